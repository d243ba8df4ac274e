#pragma once
// The auto-backup countdown of one editor window, and the interval question of File > Configure
// > AutoBack. The window's one-second timer calls Tick; the first run-out only arms the window,
// every later one writes a backup, so with an interval of one minute the first backup comes at
// the 62nd tick and then every 61 ticks.
#include <QString>

namespace morva {

class BackupCountdown {
public:
    static constexpr int TimerIntervalMs = 1000;

    // One timer tick. True when the backup is to be written now. A non-positive interval stands
    // the countdown still; a run-out while the simulator runs waits for the run to end.
    bool Tick(double intervalMinutes, bool isRunning);

    double RemainingMs() const { return remainingMs_; }
    bool Armed() const { return armed_; }

private:
    double remainingMs_ = 0;
    bool armed_ = false;
};

// The input box of the interval question.
QString AutoBackupPrompt(const QString& autoBackupFolder);
inline const QString AutoBackupTitle = QStringLiteral("Set Autobackup interval");
// The interval's text in the input box.
QString AutoBackupIntervalText(double interval);
// The typed answer as an interval: empty (also Cancel) and text that is no number give 0;
// a value above 0 and below 1 becomes 1.
double AutoBackupIntervalFromAnswer(const QString& answer);

} // namespace morva

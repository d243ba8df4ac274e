/*
 * Counts an editor window's auto-backup interval down tick by tick, and turns the interval
 * question's text into minutes and back.
 */
#include "editor/core/AutoBackupSchedule.h"
#include "shell/core/text/NumberConversions.h"

namespace morva {

bool BackupCountdown::Tick(double intervalMinutes, bool isRunning)
{
    // Written as a negation so that a NaN interval stops here too.
    if (!(intervalMinutes > 0))
        return false;
    if (remainingMs_ > 0) {
        remainingMs_ -= TimerIntervalMs;
        return false;
    }
    // The count stays run out, so the next tick asks again.
    if (isRunning)
        return false;
    // A changed interval takes effect only here, at the next reload; 2.5 minutes gives 150000 ms.
    remainingMs_ = double(TimerIntervalMs) * 60 * intervalMinutes;
    if (armed_)
        return true;
    armed_ = true;
    return false;
}

QString AutoBackupPrompt(const QString& autoBackupFolder)
{
    return QStringLiteral("Please enter number of minutes between auto-backups. Set 0 or click Cancel for no "
                          "auto-backup. ")
        + QStringLiteral("The auto-backup will be a file with the same name as your .MVT file but with the "
                         "extension .ABK (UNTTLnnn.ABK if not yet saved - ")
        + QStringLiteral(" in which case it will be in the folder)") + autoBackupFolder;
}

QString AutoBackupIntervalText(double interval)
{
    return QString::number(interval, 'g', 15);
}

double AutoBackupIntervalFromAnswer(const QString& answer)
{
    double value = answer.trimmed().isEmpty() ? 0 : Val(answer);
    // 0.5 becomes 1, while a negative value passes unchanged and Tick treats it as off.
    if (value > 0 && value < 1)
        value = 1;
    return value;
}

} // namespace morva

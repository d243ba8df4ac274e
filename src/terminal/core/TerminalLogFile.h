#pragma once
// The terminal's log and trace files: where a name leads, and writes that tell the user when a
// file cannot be written. A name without a folder (the defaults "ASCII_logfile.log",
// "Hex_logfile.log", "HMI_tracefile.txt") lives in the per-user data folder, as the program's
// other files do; the program's own folder may be read-only.
#include <QString>
#include <QStringList>
#include <QTime>

namespace morva {

// The file a log name leads to: the name itself when it names a folder, else the same name in
// the per-user data folder; empty for an empty name.
QString TerminalLogPath(const QString& name);

// The message for a log file that cannot be opened for writing.
QString LogFileFailedMessage(const QString& path);

// The time of day in the system's long time format, without the time zone.
QString SystemTimeOfDay(const QTime& time);

// Appends to and empties log files by name. A file that cannot be written is reported through
// the error box once; again only after it has been written in between.
class LogFileWriter {
public:
    // False when the file could not be written.
    bool Append(const QString& name, const QString& text);
    bool Empty(const QString& name);

private:
    bool done(const QString& path, bool written);

    QStringList reported_;
};

} // namespace morva

#pragma once
// The terminal's log and trace files: where a name leads, and writes that tell the user when a
// file cannot be written. A name without a folder (the defaults "ASCII_logfile.log",
// "Hex_logfile.log", "HMI_tracefile.txt") lives in the per-user data folder, as the program's
// other files do; the program's own folder may be read-only.
#include "shell/core/text/LogFileAppend.h"

#include <QString>
#include <QStringList>
#include <QTime>

namespace morva {

// The file a log name leads to: the name itself when it names a folder, else the same name in
// the per-user data folder; empty for an empty name.
QString TerminalLogPath(const QString& name);

// The line that marks, in a log of what the board sent, where its data was dropped: the board
// sent more than the port keeps while nothing read it. What comes right after the gap may be
// the end of something whose start was lost.
inline const QString DroppedRecordsLine = QStringLiteral(
    "*** Records were lost here: the board sent more than could be kept while a box was open; what follows may "
    "lack its start ***");
// The line that marks the same where the user closed the port (or opened another) before what
// the board had sent was all handled.
inline const QString ClosedSessionLine = QStringLiteral(
    "*** Records were lost here: the port was closed before they were handled ***");

// The message for a log file that cannot be written: the file and the system's reason.
QString LogFileFailedMessage(const QString& path, const QString& reason);

// The time of day in the system's long time format, without the time zone.
QString SystemTimeOfDay(const QTime& time);

// Appends to and empties log files by name. A file that cannot be written is reported through
// the error box once a run; where records were lost, the next write that goes through says so
// on a line of its own.
class LogFileWriter {
public:
    // False when the file could not be written.
    bool Append(const QString& name, const QString& text);
    bool Empty(const QString& name);

private:
    bool write(const QString& path, const QByteArray& bytes, LogStart start);

    QStringList reported_;
    QStringList recordsLost_;
};

} // namespace morva

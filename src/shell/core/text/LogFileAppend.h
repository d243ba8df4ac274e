#pragma once
// Logs that grow a line at a time (the start-up log, the terminal's and the panel's logs, the
// link's trace file) are opened, written and closed for each record. What the name leads to is
// looked at first, as for a file that is replaced (CheckFileWrite): opening a named pipe blocks
// until something reads it, and opening a device may act on it, so neither is ever opened.
#include <QByteArray>
#include <QString>

namespace morva {

enum class LogStart {
    Append, // the bytes go after what the file holds; a missing file is made
    Empty,  // the file is emptied (or made) first
};

// Writes the bytes to the log. False when nothing or not all was written; *error then holds why:
// the refusal (naming the file as the path gives it) or the system's reason.
//
// A writer that keeps `recordsLost` for the log learns of records lost (a full disk): a write
// that fails sets it, and the next one that goes through starts on a line of its own with
// LostRecordsLine before the bytes, and clears it.
bool WriteLogFile(const QString& path, const QByteArray& bytes, LogStart start = LogStart::Append,
                  QString* error = nullptr, bool* recordsLost = nullptr);

// The line that marks where records were lost.
extern const QLatin1StringView LostRecordsLine;

// The box of a log that cannot be written (shown once a run): the file and the reason.
QString LogWriteFailedText(const QString& path, const QString& reason);

} // namespace morva

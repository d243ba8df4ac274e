/*
 * Resolves log names to paths and writes or empties the files, reporting failures to the user.
 * Append and Empty both go through write, which keeps its memory of lost records and reported
 * failures per path.
 */
#include "terminal/core/TerminalLogFile.h"

#include "shell/core/services/ErrorBox.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/LogFileAppend.h"

#include <QDir>
#include <QLocale>

namespace morva {

QString TerminalLogPath(const QString& name)
{
    if (name.isEmpty())
        return QString();
    const QString path = LocalPath(name);
    // A name with a slash is used as a path; a bare name goes into the application data folder,
    // created if needed.
    if (path.contains(u'/'))
        return path;
    const QString folder = AppDataFolder();
    QDir().mkpath(folder);
    return folder + path;
}

QString LogFileFailedMessage(const QString& path, const QString& reason)
{
    return LogWriteFailedText(path, reason);
}

QString SystemTimeOfDay(const QTime& time)
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    // The time zone mark is dropped: "h:mm:ss t" becomes "h:mm:ss".
    format.remove(u't');
    return time.toString(format.trimmed());
}

bool LogFileWriter::Append(const QString& name, const QString& text)
{
    const QString path = TerminalLogPath(name);
    // An empty name means no file, which counts as success.
    return path.isEmpty() || write(path, text.toLatin1(), LogStart::Append);
}

bool LogFileWriter::Empty(const QString& name)
{
    const QString path = TerminalLogPath(name);
    if (path.isEmpty())
        return true;
    // Never a device, a named pipe or a folder.
    return write(path, QByteArray(), LogStart::Empty);
}

bool LogFileWriter::write(const QString& path, const QByteArray& bytes, LogStart start)
{
    // The flag goes into WriteLogFile and its new value is stored, so a loss is remembered until a
    // later write clears it.
    bool lost = recordsLost_.contains(path);
    QString reason;
    const bool written = WriteLogFile(path, bytes, start, &reason, &lost);
    recordsLost_.removeAll(path);
    if (lost)
        recordsLost_.append(path);
    // Each path is reported once per writer, so a failing file does not raise a box for every
    // line.
    if (!written && !reported_.contains(path)) {
        reported_.append(path);
        ErrorBox(LogFileFailedMessage(path, reason));
    }
    return written;
}

} // namespace morva

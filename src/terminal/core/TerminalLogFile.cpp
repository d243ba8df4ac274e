#include "terminal/core/TerminalLogFile.h"

#include "shell/core/services/ErrorBox.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/LogFileAppend.h"
#include "shell/core/text/TextFiles.h"

#include <QDir>
#include <QLocale>

namespace morva {

QString TerminalLogPath(const QString& name)
{
    if (name.isEmpty())
        return QString();
    const QString path = LocalPath(name);
    if (path.contains(u'/'))
        return path;
    const QString folder = AppDataFolder();
    QDir().mkpath(folder);
    return folder + path;
}

QString LogFileFailedMessage(const QString& path)
{
    return QStringLiteral("The log file ") + path +
           QStringLiteral(" cannot be opened for writing, so nothing is logged to it. Please choose another file "
                          "on the Settings tab.");
}

QString SystemTimeOfDay(const QTime& time)
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(u't');
    return time.toString(format.trimmed());
}

bool LogFileWriter::Append(const QString& name, const QString& text)
{
    const QString path = TerminalLogPath(name);
    return path.isEmpty() || done(path, AppendTextFile(path, text));
}

bool LogFileWriter::Empty(const QString& name)
{
    const QString path = TerminalLogPath(name);
    if (path.isEmpty())
        return true;
    // Never a device, a named pipe or a folder.
    return done(path, WriteLogFile(path, QByteArray(), LogStart::Empty));
}

bool LogFileWriter::done(const QString& path, bool written)
{
    if (written) {
        reported_.removeAll(path);
        return true;
    }
    if (!reported_.contains(path)) {
        reported_.append(path);
        ErrorBox(LogFileFailedMessage(path));
    }
    return false;
}

} // namespace morva

#include "shell/core/text/StaleSideFiles.h"
#include "shell/core/text/FileReadCheck.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>

namespace morva {

namespace {

// A writer renames its file within seconds; one untouched for a day is nobody's.
constexpr qint64 StaleAfterSeconds = 24 * 60 * 60;

// The process's name as the system keeps it; empty when there is no such process.
QByteArray processName(const QString& pid)
{
    QFile file(QStringLiteral("/proc/") + pid + QStringLiteral("/comm"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readLine(256).trimmed();
}

// ".morva32-<pid>-<n>.new"; earlier copies of the program wrote "<target>.<pid>-<n>.new".
const QRegularExpression& sideFilePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.morva32-(\\d{1,10})-\\d{1,10}\\.new$"));
    return pattern;
}

const QRegularExpression& earlierSideFilePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(.+)\\.(\\d{1,10})-\\d{1,10}\\.new$"));
    return pattern;
}

// The writer's process of a side file of the target (any target when empty); 0 when the name is
// no such file's.
qint64 sideFileWriter(const QString& name, const QString& target)
{
    QRegularExpressionMatch match = sideFilePattern().match(name);
    if (match.hasMatch())
        return match.captured(1).toLongLong();
    match = earlierSideFilePattern().match(name);
    if (match.hasMatch() && (target.isEmpty() || match.captured(1) == target))
        return match.captured(2).toLongLong();
    return 0;
}

// Removes the side files in the folder whose target is `target` (any target when empty).
int removeStale(const QString& folder, const QString& target)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    const QDateTime dayAgo = QDateTime::currentDateTimeUtc().addSecs(-StaleAfterSeconds);
    int removed = 0;
    // Only names that may be side files are looked at closer.
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral("*.new")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const qint64 writer = sideFileWriter(entry.fileName(), target);
        if (writer == 0)
            continue;
        // Only a file of the program's own making: never what a link leads to.
        if (entry.isSymLink() || !entry.isFile())
            continue;
        const bool writerGone = !IsRunningCopy(writer);
        if ((writerGone || entry.lastModified().toUTC() < dayAgo) && QFile::remove(entry.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace

std::optional<quint64> SideFileWriter(const QString& name)
{
    const QRegularExpressionMatch match = sideFilePattern().match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toULongLong();
}

QString KeptTextName(const QString& target, qint64 pid, quint32 number, quint64 inode)
{
    return QFileInfo(target).path() + QStringLiteral("/.morva32-%1-%2-%3.old").arg(pid).arg(number).arg(inode);
}

std::optional<KeptText> KeptTextOf(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.morva32-(\\d{1,10})-\\d{1,10}-(\\d{1,20})\\.old$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return KeptText{match.captured(1).toULongLong(), match.captured(2).toULongLong()};
}

QString SideFileName(const QString& target, qint64 pid, quint32 number)
{
    // Short, so that it fits wherever the target's name fits.
    return QFileInfo(target).path() + QStringLiteral("/.morva32-%1-%2.new").arg(pid).arg(number);
}

bool IsRunningCopy(qint64 pid)
{
    if (pid <= 0)
        return false;
    if (pid == QCoreApplication::applicationPid())
        return true;
    const QByteArray name = processName(QString::number(pid));
    if (name.isEmpty()) {
        // Without a name to compare, a process that exists may be a copy.
        return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
    }
    static const QByteArray own = processName(QStringLiteral("self"));
    return name == own;
}

int RemoveStaleSideFiles(const QString& target)
{
    if (target.isEmpty())
        return 0;
    // A writer replaces the file that a link leads to, and writes beside that one.
    const QFileInfo info(CheckFileWrite(target).path);
    return removeStale(info.absolutePath(), info.fileName());
}

int RemoveStaleSideFilesIn(const QString& folder)
{
    return removeStale(folder, QString());
}

} // namespace morva

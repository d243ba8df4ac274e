#include "shell/core/startup/Folders.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/TextFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva {

namespace {

std::unique_ptr<QTemporaryDir>& tempDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

// The work folder's lock file, held locked for as long as the folder is in use: the system lets
// the lock go when the process ends, however it ends, so a folder whose lock can be taken is
// nobody's. What it says proves the folder the program's own.
const char WorkFolderLockName[] = "owner.lock";

int& workFolderLock()
{
    static int fd = -1;
    return fd;
}

// What the lock file of a work folder says: the folder's name and where the system keeps it, so
// that neither a copy of the folder nor the folder under another name passes for it.
QByteArray workFolderMark(const QString& name, const struct stat& folder)
{
    return QByteArrayLiteral("Morva32 work folder ") + QFile::encodeName(name) + ' ' + QByteArray::number(quint64(folder.st_dev)) + ' '
        + QByteArray::number(quint64(folder.st_ino)) + '\n';
}

// The lock is taken on a file of another name, written, and then renamed: the lock file is never
// seen unlocked or without its words. A run killed before the rename leaves a folder that no
// later run removes.
int lockWorkFolder(const QString& folder)
{
    const QByteArray making = QFile::encodeName(folder + QStringLiteral("/owner.making"));
    const int fd = ::open(making.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    struct stat info {};
    bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(QFile::encodeName(folder).constData(), &info) == 0;
    if (locked) {
        const QByteArray mark = workFolderMark(QFileInfo(folder).fileName(), info);
        locked = ::write(fd, mark.constData(), size_t(mark.size())) == mark.size()
            && ::rename(making.constData(), QFile::encodeName(folder + u'/' + QLatin1String(WorkFolderLockName)).constData()) == 0;
    }
    if (!locked) {
        ::close(fd);
        ::unlink(making.constData());
        return -1;
    }
    return fd;
}

// The lock of a work folder that a run of this program made and no running copy uses, taken; -1
// for any other folder: without the lock file (the user's own, or a run killed before it wrote
// the file), with a lock file that names another folder (a copy, or the folder renamed), or one
// that a running copy holds. The process number in the name decides nothing.
int takeStaleWorkFolder(const QString& folder, const QString& name, const struct stat& info)
{
    const QByteArray lock = QFile::encodeName(folder + u'/' + QLatin1String(WorkFolderLockName));
    const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    const QByteArray mark = workFolderMark(name, info);
    QByteArray said(mark.size() + 1, '\0');
    struct stat held {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid()
        && ::read(fd, said.data(), size_t(said.size())) == mark.size() && said.startsWith(mark)
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    ::close(fd);
    return -1;
}

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

// A failure of a purpose is told once a run: true the first time.
bool firstReport(const QString& purpose)
{
    QString& reported = State().shell.ReportedPurposes;
    const QString mark = u'|' + purpose + u'|';
    if (reported.contains(mark))
        return false;
    reported += mark;
    return true;
}

bool reported(const QString& purpose)
{
    return State().shell.ReportedPurposes.contains(u'|' + purpose + u'|');
}

} // namespace

QString LocalPath(const QString& path)
{
#ifdef Q_OS_WIN
    return path;
#else
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
#endif
}

QString AppDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Morva32/");
}

QString IniFileFolder() { return AppDataFolder() + QStringLiteral("INIFile/"); }
QString IniFilePath() { return IniFileFolder() + QStringLiteral("Morva32.INI"); }
QString StartupLogFolder() { return AppDataFolder() + QStringLiteral("StartupLog/"); }
QString VocabFolder() { return AppDataFolder() + QStringLiteral("vocab/"); }
QString DialectListFolder() { return AppDataFolder() + QStringLiteral("DialectList/"); }
QString PermStoreFolder() { return AppDataFolder() + QStringLiteral("PermStore/"); }
QString AutoBackupFolder() { return AppDataFolder() + QStringLiteral("AutoBackup/"); }
QString LinkDataFolder() { return AppDataFolder() + QStringLiteral("MLData/"); }
QString LiveDebugFolder() { return AppDataFolder() + QStringLiteral("LiveDebug/"); }

QString TempFolder()
{
    auto& dir = tempDir();
    if (!dir || !dir->isValid() || !QFileInfo(dir->path()).isDir()) {
        // The lock file inside tells a later run whose it is and whether it is still in use.
        if (workFolderLock() >= 0)
            ::close(std::exchange(workFolderLock(), -1));
        dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Morva32-")
                                              + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
        if (dir->isValid())
            workFolderLock() = lockWorkFolder(dir->path());
        if (!dir->isValid()) {
            // Never a shared name in its place: another user could have made that folder.
            dir.reset();
            ErrorBox(NoWorkFolderMessage(), 0);
            return QString();
        }
    }
    return dir->path();
}

QString NoWorkFolderMessage()
{
    return QStringLiteral("Unable to create a private folder for temporary files in ") + QDir::tempPath() + NewLine
        + QStringLiteral("Building projects, templates and translating untitled programs will not work until it can be made.");
}

void RemoveTempFolder()
{
    auto& dir = tempDir();
    if (workFolderLock() >= 0)
        ::close(std::exchange(workFolderLock(), -1));
    if (dir) {
        dir->remove();
        dir.reset();
    }
}

int RemoveStaleWorkFolders(const QString& parent)
{
    static const QRegularExpression pattern(QStringLiteral("^Morva32-\\d{1,10}-.{6}$"));
    const QString own = tempDir() ? tempDir()->path() : QString();
    int removed = 0;
    const QStringList names = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString folder = parent + u'/' + name;
        if (!pattern.match(name).hasMatch() || folder == own)
            continue;
        // Only a folder of this user's, never what a link leads to.
        struct stat info {};
        if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        // Removed while its lock is held here.
        const int lock = takeStaleWorkFolder(folder, name, info);
        if (lock < 0)
            continue;
        if (QDir(folder).removeRecursively())
            ++removed;
        ::close(lock);
    }
    return removed;
}

bool FolderExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    QString p = LocalPath(path);
    if (!p.endsWith(u'/'))
        p.append(u'/');
    const QFileInfo info(p);
    return info.exists() && info.isDir();
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Decided by the file's description: opening a named pipe to find out would block.
    const QFileInfo info(LocalPath(path));
    return info.isFile() && info.isReadable();
}

bool EnsureFolder(const QString& path, const QString& purpose, const QString& errorCode)
{
    if (FolderExists(path))
        return true;

    QString copy = path;
    if (!copy.isEmpty() && isSeparator(copy.back()))
        copy.chop(1);

    bool failed = false;
    QStringList missing;
    for (;;) {
        qsizetype sep = -1;
        for (qsizetype i = copy.size() - 1; i >= 1; --i) {
            if (isSeparator(copy.at(i))) {
                sep = i;
                break;
            }
        }
        if (sep < 0) {
            failed = true;
            break;
        }
        missing.append(copy.mid(sep));
        copy.truncate(sep);
        if (FolderExists(copy))
            break;
    }

    if (!failed) {
        for (qsizetype i = missing.size() - 1; i >= 0; --i) {
            copy += missing.at(i);
            if (!QDir().mkdir(LocalPath(copy)) && !FolderExists(copy)) {
                failed = true;
                break;
            }
        }
        if (!failed)
            return true;
    }

    if (!firstReport(purpose))
        return false;
    ErrorBox(QStringLiteral("Unable to create a folder ") + path + NewLine
                 + QStringLiteral("for ") + purpose + QStringLiteral(".") + NewLine
                 + QStringLiteral("Please report error code ") + errorCode + QStringLiteral(" to Morva Dazudovo. ") + NewLine + NewLine
                 + QStringLiteral("It will help us if you can include details of your operating system, e.g. Win7/64-bit.") + NewLine
                 + QStringLiteral("and the program version number ") + NewLine + NewLine
                 + QStringLiteral("The program will now attempt to continue to operate without the affected feature.") + NewLine + NewLine
                 + QStringLiteral("This problem appears to be caused by differences between versions of Windows and different") + NewLine
                 + QStringLiteral("user permission levels."),
             0);
    return false;
}

int ExtensionDotPos(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (isSeparator(c))
            return 0;
        if (c == u'.')
            return int(i + 1);
    }
    return 0;
}

QString StripExtension(const QString& path)
{
    const int dot = ExtensionDotPos(path);
    return dot == 0 ? path : path.left(dot - 1);
}

void WriteStartupLog(const QString& text)
{
    // A log that cannot be written (a full disk, a folder or a named pipe in its place) is told
    // once a run, then left alone: the program writes a line for every step it takes.
    const QString purpose = QStringLiteral("startup log file");
    if (reported(purpose))
        return;
    const QString folder = StartupLogFolder();
    if (!EnsureFolder(folder, purpose, QStringLiteral("100201-1")))
        return;
    if (AppendTextLine(folder + QStringLiteral("Log.Log"), text) || !firstReport(purpose))
        return;
    ErrorBox(QStringLiteral("Failed to open ") + folder
                 + QStringLiteral(" to write log.log. Please report this to Morva using the contact information in the help menu. "
                                  "Report error code 100129-3. This will not affect the program operation"),
             0);
}

} // namespace morva

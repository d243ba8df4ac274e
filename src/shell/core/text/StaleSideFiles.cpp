#include "shell/core/text/StaleSideFiles.h"
#include "shell/core/text/FileIdentity.h"
#include "shell/core/text/FileReadCheck.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva {

namespace {

// The tag that makes a side file's name the program's own: drawn from the folder the file lies in
// (as the system knows it, whatever path leads there) and the rest of the name, so that neither a
// name the user gives a file nor a side file copied into another folder carries the right one. The
// numbers count as written, digit for digit.
QString sideFileTag(const struct stat& folder, const QString& pid, const QString& number)
{
    const QByteArray words = QByteArrayLiteral("Morva32 side file ") + QByteArray::number(quint64(folder.st_dev)) + ' '
        + QByteArray::number(quint64(folder.st_ino)) + ' ' + pid.toLatin1() + ' ' + number.toLatin1();
    return QString::fromLatin1(QCryptographicHash::hash(words, QCryptographicHash::Sha256).left(8).toHex());
}

// A folder that is not there has no files: its identity is then nobody's.
struct stat folderIdentity(const QString& folder)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        info = {};
    return info;
}

bool isSideFileName(const QString& name, const struct stat& folder)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.morva32-(\\d{1,10})-(\\d{1,10})-([0-9a-f]{16})\\.new$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() && folder.st_ino != 0
        && match.captured(3) == sideFileTag(folder, match.captured(1), match.captured(2));
}

// Removes the side file when no writer holds it: the lock is taken here, and the name is let go of
// while it is held, so that a writer that made the file just now and had not yet locked it finds
// its file gone once it has the lock, and makes another.
bool removeIfStale(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Only a plain file is opened: opening a device can act on it.
    struct stat named {};
    if (::lstat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return false;
    // For writing where it may be: some file systems (NFS) lock only for writers.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(name.constData(), O_RDWR | flags);
    if (fd < 0)
        fd = ::open(name.constData(), O_RDONLY | flags);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat held {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::lstat(name.constData(), &named) == 0 && SameFile(named, held))
        removed = ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

int removeStale(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    const struct stat identity = folderIdentity(folder);
    int removed = 0;
    const QStringList names = dir.entryList({QStringLiteral(".morva32-*.new")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (isSideFileName(name, identity) && removeIfStale(dir.filePath(name)))
            ++removed;
    }
    return removed;
}

} // namespace

QString SideFileName(const QString& target, qint64 pid, quint32 number)
{
    // Short, so that it fits wherever the target's name fits.
    const QString folder = QFileInfo(target).path();
    const QString pidText = QString::number(pid);
    const QString numberText = QString::number(number);
    return folder + QStringLiteral("/.morva32-%1-%2-%3.new").arg(pidText, numberText, sideFileTag(folderIdentity(folder), pidText, numberText));
}

int MakeSideFile(const QString& target, QByteArray* name, int* error)
{
    // Files are written from more than one thread at a time (the translator writes its outputs
    // side by side): the count is shared. A side file is made new, never opened through a file or
    // link already there.
    static std::atomic<quint32> count{0};
    *error = EEXIST;
    for (int attempt = 0; attempt < 8; ++attempt) {
        *name = QFile::encodeName(SideFileName(target, QCoreApplication::applicationPid(), ++count));
        const int fd = ::open(name->constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            *error = errno;
            if (*error == EEXIST)
                continue;
            break;
        }
        // Where the file system keeps no locks, no sweep can take one either, and the file stays.
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        const bool sweeping = !locked && errno == EWOULDBLOCK;
        struct stat info {};
        if (!sweeping && ::fstat(fd, &info) == 0 && info.st_nlink > 0) {
            *error = 0;
            return fd;
        }
        // A sweep took the file between its making and its lock: it is that sweep's to remove.
        ::close(fd);
        *error = EAGAIN;
    }
    name->clear();
    return -1;
}

int RemoveStaleSideFiles(const QString& target)
{
    if (target.isEmpty())
        return 0;
    // A writer replaces the file that a link leads to, and writes beside that one.
    return removeStale(QFileInfo(CheckFileWrite(target).path).absolutePath());
}

int RemoveStaleSideFilesIn(const QString& folder)
{
    return removeStale(folder);
}

} // namespace morva

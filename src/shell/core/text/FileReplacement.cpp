#include "shell/core/text/FileReplacement.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/StaleSideFiles.h"

#include <QCoreApplication>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace morva {

namespace {

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file about to be replaced, held open so that the kernel frees it when it is let go of,
// not in the rename; -1 when there is none (or it is not a plain file).
int holdReplacedFile(const QByteArray& path)
{
    // Only a plain file is opened: opening a device can act on it.
    struct stat named {};
    if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return -1;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_ino != named.st_ino || st.st_dev != named.st_dev) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Freeing the pages of a replaced file of some megabytes takes the kernel longer than writing
// its successor: it is done on a thread that nobody waits for.
void letGoOf(int fd)
{
    if (fd < 0)
        return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

// Writes all the bytes at the offset; 0, or the errno of the failure.
int writeAll(int fd, const char* data, qsizetype size, off_t at)
{
    while (size > 0) {
        const ssize_t n = at < 0 ? ::write(fd, data, size_t(size)) : ::pwrite(fd, data, size_t(size), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        size -= n;
        if (at >= 0)
            at += n;
    }
    return 0;
}

// Makes `to` hold what `from` holds, from the start, and waits for the disk; 0 or the errno.
int copyWhole(int from, int to)
{
    QByteArray block(1 << 16, Qt::Uninitialized);
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(from, block.data(), size_t(block.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        if (const int error = writeAll(to, block.constData(), n, at))
            return error;
        at += n;
    }
    if (::ftruncate(to, at) != 0 || ::fdatasync(to) != 0)
        return errno;
    return 0;
}

} // namespace

FileReplacement::FileReplacement(const QString& path)
{
    const FileWriteTarget target = CheckFileWrite(path);
    path_ = target.path;
    refusal_ = target.refusal;
    if (!refusal_.isEmpty())
        return;
    if (path_.isEmpty()) {
        error_ = ENOENT;
        return;
    }
    // Files are written from more than one thread at a time (the translator writes its outputs
    // side by side). The new file is made new, never opened through a file or link already there;
    // one left behind by a killed run is removed later (StaleSideFiles).
    static std::atomic<quint32> count{0};
    for (int attempt = 0; attempt < 3 && fd_ < 0; ++attempt) {
        side_ = QFile::encodeName(SideFileName(path_, QCoreApplication::applicationPid(), ++count));
        fd_ = ::open(side_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        error_ = fd_ < 0 ? errno : 0;
        if (fd_ < 0 && error_ != EEXIST)
            break;
    }
    if (fd_ < 0) {
        side_.clear();
        return;
    }
    // The old file's owner and group where the system allows it (the group alone where the user
    // is one of it), and its permission bits; the special bits only with its owner.
    struct stat old {};
    if (::lstat(QFile::encodeName(path_).constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        const bool owned = ::fchown(fd_, old.st_uid, old.st_gid) == 0;
        if (!owned)
            (void)::fchown(fd_, uid_t(-1), old.st_gid);
        (void)::fchmod(fd_, old.st_mode & (owned ? 07777 : 0777));
    }
}

FileReplacement::~FileReplacement()
{
    discard();
}

void FileReplacement::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!side_.isEmpty())
        ::unlink(side_.constData());
    side_.clear();
}

bool FileReplacement::Write(const char* data, qsizetype size)
{
    if (fd_ < 0 || error_ != 0)
        return false;
    error_ = writeAll(fd_, data, size, -1);
    return error_ == 0;
}

bool FileReplacement::Commit(Durability durability, QString* error)
{
    if (fd_ < 0) {
        if (error)
            *error = refusal_.isEmpty() ? reasonOf(error_) : refusal_;
        discard();
        return false;
    }
    if (error_ == 0 && durability == Durability::OnDisk && ::fdatasync(fd_) != 0)
        error_ = errno;
    if (::close(fd_) != 0 && error_ == 0)
        error_ = errno;
    fd_ = -1;
    if (error_ == 0) {
        const QByteArray target = QFile::encodeName(path_);
        struct stat named {};
        if (::lstat(target.constData(), &named) == 0 && S_ISREG(named.st_mode) && named.st_nlink > 1)
            return replaceLinkedFile(error);
        const int replaced = holdReplacedFile(target);
        const bool renamed = ::rename(side_.constData(), target.constData()) == 0;
        error_ = renamed ? 0 : errno; // letting go may change errno
        letGoOf(replaced);
        if (renamed) {
            side_.clear();
            return true;
        }
    }
    if (error)
        *error = reasonOf(error_);
    discard();
    return false;
}

bool FileReplacement::replaceLinkedFile(QString* error)
{
    const QByteArray target = QFile::encodeName(path_);
    QByteArray kept = side_;
    kept.replace(kept.size() - 4, 4, ".old");
    const int file = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int fresh = ::open(side_.constData(), O_RDONLY | O_CLOEXEC);
    int copy = -1;
    struct stat old {};
    struct stat made {};
    int failure = 0;
    bool keepCopy = false;
    if (file < 0 || fresh < 0)
        failure = errno;
    else if (::fstat(file, &old) != 0 || ::fstat(fresh, &made) != 0)
        failure = errno;
    else if (!S_ISREG(old.st_mode))
        failure = EINVAL;
    else if ((copy = ::open(kept.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)) < 0)
        failure = errno;
    else if ((failure = copyWhole(file, copy)) == 0) {
        // The room for the longer text is taken before the file is touched, where the file
        // system can say so.
        if (made.st_size > old.st_size && ::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, made.st_size) != 0
            && errno != EOPNOTSUPP && errno != ENOSYS)
            failure = errno;
        else if ((failure = copyWhole(fresh, file)) != 0)
            keepCopy = copyWhole(copy, file) != 0; // the old text back
    }
    for (const int fd : {file, fresh, copy}) {
        if (fd >= 0)
            ::close(fd);
    }
    if (copy >= 0 && !keepCopy)
        ::unlink(kept.constData());
    ::unlink(side_.constData());
    side_.clear();
    if (failure == 0)
        return true;
    if (error) {
        *error = reasonOf(failure);
        if (keepCopy)
            *error += QStringLiteral(". The text it had is kept in ") + QFile::decodeName(kept);
    }
    return false;
}

} // namespace morva

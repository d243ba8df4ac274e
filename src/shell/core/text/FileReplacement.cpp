#include "shell/core/text/FileReplacement.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/StaleSideFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

// The access control list of a file is an extended attribute of the system's; it is copied
// with the others, and sets the group bits of the mode to its mask.
constexpr const char* AccessListAttribute = "system.posix_acl_access";

// An extended attribute's value; empty when the file has none of that name.
QByteArray attributeOf(int fd, const char* name)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, name, nullptr, 0);
        if (size <= 0)
            return QByteArray();
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got = ::fgetxattr(fd, name, value.data(), size_t(value.size()));
        if (got >= 0)
            return value.left(got);
        if (errno != ERANGE)
            return QByteArray();
    }
    return QByteArray();
}

// The permissions of the owning group's own entry of an access control list as the system stores
// it (a version, then entries of tag, permissions and id); -1 when there is none.
int groupEntryOf(const QByteArray& acl)
{
    constexpr int HeaderSize = 4;
    constexpr int EntrySize = 8;
    constexpr quint16 GroupObject = 0x04;
    for (qsizetype at = HeaderSize; at + EntrySize <= acl.size(); at += EntrySize) {
        const auto* entry = reinterpret_cast<const uchar*>(acl.constData() + at);
        const quint16 tag = quint16(entry[0] | (entry[1] << 8));
        const quint16 permissions = quint16(entry[2] | (entry[3] << 8));
        if (tag == GroupObject)
            return permissions & 07;
    }
    return -1;
}

// Gives the new file the extended attributes of the old, as far as the system lets it (a user
// may not set another's trusted or security attributes, and some file systems keep none).
void copyAttributes(int from, int to)
{
    QByteArray names;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::flistxattr(from, nullptr, 0);
        if (size <= 0)
            return;
        names.resize(size);
        const ssize_t got = ::flistxattr(from, names.data(), size_t(names.size()));
        if (got >= 0) {
            names.truncate(got);
            break;
        }
        if (errno != ERANGE)
            return;
        names.clear();
    }
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        const QByteArray value = attributeOf(from, name.constData());
        (void)::fsetxattr(to, name.constData(), value.constData(), size_t(value.size()), 0);
    }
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

// Files are written from more than one thread at a time (the translator writes its outputs side
// by side). A side file is made new, never opened through a file or link already there; one left
// behind by a killed run is removed later (StaleSideFiles). Its descriptor, or -1 with *error.
int makeSideFile(const QString& target, QByteArray* name, int* error, quint32* number = nullptr)
{
    static std::atomic<quint32> count{0};
    int fd = -1;
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        const quint32 n = ++count;
        if (number)
            *number = n;
        *name = QFile::encodeName(SideFileName(target, QCoreApplication::applicationPid(), n));
        fd = ::open(name->constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        *error = fd < 0 ? errno : 0;
        if (fd < 0 && *error != EEXIST)
            break;
    }
    if (fd < 0)
        name->clear();
    return fd;
}

// True when both files hold the same bytes; false too when either cannot be read.
bool sameBytes(int a, int b)
{
    struct stat sa {};
    struct stat sb {};
    if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0 || sa.st_size != sb.st_size)
        return false;
    QByteArray blockA(1 << 16, Qt::Uninitialized);
    QByteArray blockB(1 << 16, Qt::Uninitialized);
    for (off_t at = 0; at < sa.st_size;) {
        const ssize_t na = ::pread(a, blockA.data(), size_t(blockA.size()), at);
        const ssize_t nb = ::pread(b, blockB.data(), size_t(na > 0 ? na : 1), at);
        if (na <= 0 || nb != na || std::memcmp(blockA.constData(), blockB.constData(), size_t(na)) != 0)
            return false;
        at += na;
    }
    return true;
}

int openPlain(const QString& path, int how)
{
    return ::open(QFile::encodeName(path).constData(), how | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// What became of one file whose save in place was cut off; empty when there is nothing to tell.
QString restoreCutOffSave(const QString& folder, const QString& keptPath, const KeptText& kept, const QString& named)
{
    const QString where = QDir::toNativeSeparators(keptPath);
    const int copy = openPlain(keptPath, O_RDONLY);
    struct stat copyInfo {};
    if (copy < 0 || ::fstat(copy, &copyInfo) != 0 || !S_ISREG(copyInfo.st_mode)) {
        if (copy >= 0)
            ::close(copy);
        return QString();
    }
    // The file is the one in the folder with the inode that the name records; of its names,
    // the one asked about first.
    const auto isTheFile = [&](const QString& path) {
        struct stat info {};
        return path != keptPath && ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode)
            && quint64(info.st_ino) == kept.inode && info.st_dev == copyInfo.st_dev;
    };
    QString target = !named.isEmpty() && isTheFile(named) ? named : QString();
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (target.isEmpty() && isTheFile(entry.filePath()))
            target = entry.filePath();
    }
    QString told;
    const int file = target.isEmpty() ? -1 : openPlain(target, O_RDWR);
    if (file < 0) {
        told = QStringLiteral("A save in ") + QDir::toNativeSeparators(folder)
            + QStringLiteral(" ended before it was whole, and the file it was saving is no longer there. The text "
                             "that file had before is kept in ")
            + where;
    } else {
        // Cut off before the file was touched, or after its new text was whole (the side file of
        // that text is still there): nothing to put back.
        bool whole = sameBytes(copy, file);
        for (const QFileInfo& entry : entries) {
            if (whole)
                break;
            const std::optional<quint64> writer = SideFileWriter(entry.fileName());
            if (!writer || *writer != kept.writer)
                continue;
            const int written = openPlain(entry.filePath(), O_RDONLY);
            whole = written >= 0 && sameBytes(written, file);
            if (written >= 0)
                ::close(written);
        }
        const QString name = QDir::toNativeSeparators(target);
        const int failure = whole ? 0 : copyWhole(copy, file);
        if (failure == 0)
            ::unlink(QFile::encodeName(keptPath).constData());
        if (failure == 0 && !whole)
            told = name + QStringLiteral(" was being saved when the program ended, before the save was whole. The text "
                                         "it had before has been put back.");
        else if (failure != 0)
            told = name + QStringLiteral(" was being saved when the program ended, before the save was whole, and the "
                                         "text it had before could not be put back: ")
                + reasonOf(failure) + QStringLiteral(". That text is kept in ") + where;
        ::close(file);
    }
    ::close(copy);
    return told;
}

} // namespace

QStringList RestoreCutOffSaves(const QString& folder, const QString& named)
{
    QStringList told;
    if (folder.isEmpty())
        return told;
    const QFileInfoList entries
        = QDir(folder).entryInfoList({QStringLiteral(".morva32-*.old")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        const std::optional<KeptText> kept = KeptTextOf(entry.fileName());
        if (!kept || entry.isSymLink() || IsRunningCopy(qint64(kept->writer)))
            continue;
        if (const QString message = restoreCutOffSave(QFileInfo(folder).absoluteFilePath(), entry.absoluteFilePath(), *kept, named);
            !message.isEmpty())
            told << message;
    }
    return told;
}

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
    // Side files that killed runs left in the folder go first.
    RemoveStaleSideFiles(path_);
    fd_ = makeSideFile(path_, &side_, &error_);
    if (fd_ < 0)
        return;
    // The old file's owner and group where the system allows it (the group alone where the user
    // is one of it), its permission bits (the special bits only with its owner), its access
    // control list and its extended attributes.
    const QByteArray oldPath = QFile::encodeName(path_);
    struct stat old {};
    if (::lstat(oldPath.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        // A file that may not be read keeps no attributes, only its mode.
        const int oldFile = holdReplacedFile(oldPath);
        const bool owned = ::fchown(fd_, old.st_uid, old.st_gid) == 0;
        if (!owned)
            (void)::fchown(fd_, uid_t(-1), old.st_gid);
        // With an access control list, the group bits are its mask, which may give the group
        // more than the list's own group entry does: the file without the list has the less.
        mode_t mode = old.st_mode & (owned ? 07777 : 0777);
        const QByteArray acl = oldFile >= 0 ? attributeOf(oldFile, AccessListAttribute) : QByteArray();
        if (const int group = groupEntryOf(acl); group >= 0)
            mode = (mode & ~mode_t(S_IRWXG)) | (mode & mode_t(group << 3));
        (void)::fchmod(fd_, mode);
        if (oldFile >= 0) {
            copyAttributes(oldFile, fd_);
            ::close(oldFile);
        }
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
    // The old text is copied into a side file of its own, which becomes the kept text (named
    // after the file's inode, so that the next open of the file finds it) only once it is whole
    // and on the disk. Until the new text is whole in the file it stays; cut off before then,
    // it is put back (RestoreCutOffSaves).
    const QByteArray target = QFile::encodeName(path_);
    const int file = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int fresh = ::open(side_.constData(), O_RDONLY | O_CLOEXEC);
    QByteArray copying;
    QByteArray kept;
    int copy = -1;
    struct stat old {};
    struct stat made {};
    int failure = 0;
    bool keepCopy = false;
    quint32 number = 0;
    if (file < 0 || fresh < 0)
        failure = errno;
    else if (::fstat(file, &old) != 0 || ::fstat(fresh, &made) != 0)
        failure = errno;
    else if (!S_ISREG(old.st_mode))
        failure = EINVAL;
    else if ((copy = makeSideFile(path_, &copying, &failure, &number)) < 0)
        ; // failure says why
    else if (::fchmod(copy, 0600) != 0) // the old text is for nobody else's eyes
        failure = errno;
    else if ((failure = copyWhole(file, copy)) == 0) {
        kept = QFile::encodeName(
            KeptTextName(path_, QCoreApplication::applicationPid(), number, quint64(old.st_ino)));
        if (::rename(copying.constData(), kept.constData()) != 0) {
            failure = errno;
            kept.clear();
        } else {
            copying.clear();
            // The room for the longer text is taken before the file is touched, where the file
            // system can say so.
            if (made.st_size > old.st_size && ::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, made.st_size) != 0
                && errno != EOPNOTSUPP && errno != ENOSYS)
                failure = errno;
            else if ((failure = copyWhole(fresh, file)) != 0)
                keepCopy = copyWhole(copy, file) != 0; // the old text back
        }
    }
    for (const int fd : {file, fresh, copy}) {
        if (fd >= 0)
            ::close(fd);
    }
    if (!copying.isEmpty())
        ::unlink(copying.constData());
    if (!kept.isEmpty() && !keepCopy)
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

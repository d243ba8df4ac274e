#include "shell/core/text/FileReplacement.h"
#include "shell/core/text/CutOffSaveRecord.h"
#include "shell/core/text/FileIdentity.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/KeptTexts.h"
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
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace morva {

namespace {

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
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !SameFile(st, named)) {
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
// *written says how far `to` was written over.
int copyWhole(int from, int to, qint64* written = nullptr)
{
    QByteArray block(1 << 16, Qt::Uninitialized);
    off_t at = 0;
    if (written)
        *written = 0;
    for (;;) {
        const ssize_t n = ::pread(from, block.data(), size_t(block.size()), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        const int error = writeAll(to, block.constData(), n, at);
        // Part of the block may have gone in: counted whole.
        if (written)
            *written = at + n;
        if (error)
            return error;
        at += n;
    }
    if (::ftruncate(to, at) != 0 || ::fdatasync(to) != 0)
        return errno;
    return 0;
}

// True while the open file holds exactly these bytes.
bool holds(int fd, const QByteArray& bytes)
{
    QByteArray now(bytes.size() + 1, Qt::Uninitialized);
    qsizetype at = 0;
    while (at < now.size()) {
        const ssize_t n = ::pread(fd, now.data() + at, size_t(now.size() - at), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        at += n;
    }
    return at == bytes.size() && std::memcmp(now.constData(), bytes.constData(), size_t(at)) == 0;
}

// Takes the lock that saves in place hold while they write, for a replacement by rename or a save
// in place. An open in another copy holds it shared for the moment of its read: that is waited for,
// a little.
bool lockForReplacing(int fd)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
            return true; // where the system keeps no locks, none is waited for
        ::usleep(10000);
    }
    return false;
}

// True while the name leads to the open file.
bool leadsTo(const QByteArray& path, const struct stat& file)
{
    struct stat named {};
    return ::stat(path.constData(), &named) == 0 && SameFile(named, file);
}

QString changedSince(const QString& path)
{
    return path + QStringLiteral(" has been changed since it was looked at. Nothing was written to it.");
}

// Why the lock could not be had: a reader holds it shared (granted to us too), a writer whole.
QString beingSaved(int fd, const QString& path)
{
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0)
        return path
            + QStringLiteral(" is being read by another copy of the program, or by another program that locks it. "
                             "Nothing was written to it: save it again in a moment.");
    return path + QStringLiteral(" is being saved by another copy of the program, or written by another program. "
                                 "Nothing was written to it.");
}

// Makes the folder's names of this moment last: the kept texts are on the disk by their names
// before the file is touched.
void syncFolderOf(const QString& path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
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
    // Side files that killed runs left in the folder go first.
    RemoveStaleSideFiles(path_);
    fd_ = MakeSideFile(path_, &side_, &error_);
    if (fd_ < 0)
        return;
    // The side file's lock goes with its descriptor; a second one holds it after the first is
    // closed, until the file is renamed or removed.
    lock_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (lock_ < 0) {
        error_ = errno;
        discard();
        return;
    }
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
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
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
            *error = refusal_.isEmpty() ? ReasonOf(error_) : refusal_;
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
        // A file with other names is not parted from them, and one that the user may write but
        // not own (a group's) keeps its owner and group: both are written in place.
        struct stat named {};
        struct stat made {};
        if (::lstat(target.constData(), &named) == 0 && S_ISREG(named.st_mode) && ::fstat(lock_, &made) == 0
            && (named.st_nlink > 1 || made.st_uid != named.st_uid || made.st_gid != named.st_gid))
            return writeInPlace(error);
        const int replaced = holdReplacedFile(target);
        // Another copy's save in place holds the file's lock while it writes: the file is never
        // replaced under it. The lock is held until the rename, so a save in place that starts
        // meanwhile finds it taken.
        const bool busy = replaced >= 0 && !lockForReplacing(replaced);
        if (present_ || busy) {
            // Read again under that lock.
            changed_ = !busy && (replaced < 0 || !holds(replaced, *present_));
            if (busy || changed_) {
                if (error)
                    *error = busy ? beingSaved(replaced, path_) : changedSince(path_);
                if (replaced >= 0)
                    ::close(replaced);
                discard();
                return false;
            }
        }
        const bool renamed = ::rename(side_.constData(), target.constData()) == 0;
        error_ = renamed ? 0 : errno; // letting go may change errno
        letGoOf(replaced);
        if (renamed) {
            side_.clear();
            discard();
            return true;
        }
    }
    if (error)
        *error = ReasonOf(error_);
    discard();
    return false;
}

bool FileReplacement::writeInPlace(QString* error)
{
    // Before the file is touched, the save is recorded, and both of its texts lie whole beside it
    // under names that say whose they are, marked as the program's before they have those names
    // (CutOffSaves); they stay locked until they go. Should the program end during the write, the
    // next open of the file finds them.
    const QByteArray target = QFile::encodeName(path_);
    const int file = ::open(target.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat old {};
    QByteArray saving;
    QByteArray before;
    QByteArray copying;
    int copy = -1;
    int failure = 0;
    bool busy = false;
    QString busyReason;
    bool keep = false; // the file may hold neither text whole: both stay
    bool unrecorded = false; // the record of saves under way could not be written
    int number = 0;
    QString recorded; // the file's path in the record of saves under way
    if (file < 0 || ::fstat(file, &old) != 0)
        failure = errno;
    else if (!S_ISREG(old.st_mode))
        failure = EINVAL;
    else if (!lockForReplacing(file)) {
        busy = true; // another copy saves it this moment, or reads it for longer than a moment
        busyReason = beingSaved(file, path_);
    } else {
        const quint64 device = quint64(old.st_dev);
        const quint64 inode = quint64(old.st_ino);
        number = FreeKeptTextNumber(path_, device, inode);
        saving = QFile::encodeName(KeptTextName(path_, device, inode, number, KeptRole::Saving));
        const QByteArray beforeName = QFile::encodeName(KeptTextName(path_, device, inode, number, KeptRole::Before));
        // Found from any of the file's names should the program end while it writes, and the kept
        // texts proved the program's from the moment they have their names; a save that could not
        // say so stops here, before anything is made.
        recorded = QFileInfo(path_).canonicalFilePath();
        failure = recorded.isEmpty() ? ENOENT : RecordCutOffSave(recorded, device, inode, number);
        unrecorded = failure != 0;
        if (unrecorded)
            recorded.clear();
        // The program's mark on both, where the file system keeps one.
        else if (MarkKeptText(lock_, device, inode, number), (failure = RenameWithoutReplacing(side_, saving)) != 0)
            saving.clear();
        else if (side_.clear(); (copy = MakeSideFile(path_, &copying, &failure)) < 0)
            ; // failure says why
        else if ((failure = TakeGroupAndMode(copy, old)) != 0) // a file to read, as the file is
            ;
        else if (MarkKeptText(copy, device, inode, number), (failure = copyWhole(file, copy)) == 0
                 && (failure = RenameWithoutReplacing(copying, beforeName)) == 0) {
            // Only names made here are ever removed.
            before = beforeName;
            copying.clear();
            syncFolderOf(path_);
            // The room for the longer text is taken before the file is touched, where the file
            // system can say so.
            struct stat made {};
            qint64 written = 0;
            if (present_ && !holds(file, *present_))
                failure = (changed_ = true, ESTALE); // another program wrote into it since it was looked at
            else if (::fstat(lock_, &made) != 0)
                failure = errno;
            else if (made.st_size > old.st_size && ::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, made.st_size) != 0
                     && errno != EOPNOTSUPP && errno != ENOSYS)
                failure = errno;
            else if ((failure = copyWhole(lock_, file, &written)) != 0)
                keep = PutBackText(copy, file, written, qint64(old.st_size)) != 0; // the old text back
            else if (!leadsTo(target, old))
                failure = ESTALE; // the name was given to another file (a program that takes no lock)
        }
    }
    // The text went into a file that no name leads to now: it stays, under a name to read.
    QString notInFile;
    if (failure == ESTALE && !changed_ && !saving.isEmpty()) {
        const QFileInfo info(path_);
        const QString readable = FreeNameBeside(info.absolutePath(), info.fileName(), QStringLiteral("unfinished-save"));
        // Under its kept name where no name to read can be given.
        notInFile = !readable.isEmpty() && RenameWithoutReplacing(saving, QFile::encodeName(readable)) == 0
            ? readable
            : QFile::decodeName(saving);
        saving.clear();
    }
    if (!copying.isEmpty())
        ::unlink(copying.constData());
    // Removed while still locked: first the text the file does not hold, so that a run that ends
    // between the two leaves the one the file holds, which the next open removes without a word.
    if (!keep) {
        const QList<QByteArray> order = failure == 0 ? QList<QByteArray>{before, saving} : QList<QByteArray>{saving, before};
        for (const QByteArray& kept : order) {
            if (!kept.isEmpty())
                ::unlink(kept.constData());
        }
        if (!recorded.isEmpty())
            ForgetCutOffSave(recorded, quint64(old.st_dev), quint64(old.st_ino), number);
    }
    for (const int fd : {copy, file}) {
        if (fd >= 0)
            ::close(fd);
    }
    discard();
    if (failure == 0 && !busy)
        return true;
    if (error) {
        if (busy)
            *error = busyReason;
        else if (changed_)
            *error = changedSince(path_);
        else if (!notInFile.isEmpty())
            *error = path_
                + QStringLiteral(" was replaced by another file while this save wrote into it, so it does not hold the "
                                 "text saved here. That text is kept in ")
                + notInFile + u'.';
        else if (unrecorded)
            *error = QStringLiteral("The record of saves under way, ") + CutOffSavesRecordPath()
                + QStringLiteral(", could not be written: ") + ReasonOf(failure)
                + QStringLiteral(". Nothing was written to the file.");
        else
            *error = ReasonOf(failure);
        if (keep)
            *error += QStringLiteral(". The text it had before is kept in ") + QFile::decodeName(before)
                + QStringLiteral(", and the text that was being saved in ") + QFile::decodeName(saving);
    }
    return false;
}

} // namespace morva

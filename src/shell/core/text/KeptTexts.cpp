#include "shell/core/text/KeptTexts.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileIdentity.h"
#include "shell/core/text/StaleSideFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace morva {

namespace {

// Kept texts larger than any source are not compared: told, never put back.
constexpr qint64 LargestCompared = qint64(256) << 20;

constexpr const char* MarkAttribute = "user.morva32.kept";

// The secret of the user's marks: 64 hexadecimal digits in a plain file of the user's own that
// nobody else may read or write.
constexpr qsizetype SecretSize = 64;

QString secretPath()
{
    return AppDataFolder() + QStringLiteral("KeptTexts.key");
}

// A key file that is no secret of the user's: anything but a plain file of the user's own, that the
// user may read and nobody else may read or write, of the secret's size. (One that merely cannot be
// read this moment is not refused.)
bool refusedKey(const struct stat& info)
{
    return !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0
        || (info.st_mode & S_IRUSR) == 0 || info.st_size != SecretSize;
}

QByteArray readSecret()
{
    const int fd = ::open(QFile::encodeName(secretPath()).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray secret(SecretSize + 1, Qt::Uninitialized);
    struct stat info {};
    const bool own = ::fstat(fd, &info) == 0 && !refusedKey(info);
    const ssize_t size = own ? ::pread(fd, secret.data(), size_t(secret.size()), 0) : -1;
    ::close(fd);
    return size == SecretSize ? secret.left(SecretSize) : QByteArray();
}

// A key file that is refused (a restore or a copy gave it group or other bits, another owner, or
// made it a link) would stop every mark from then on: it is moved aside, as
// "KeptTexts.key.refused" (then "-2", "-3" ...), so that a new one can be made. Marks made with it
// prove nothing: others may have read it.
void moveRefusedKeyAside()
{
    const QByteArray name = QFile::encodeName(secretPath());
    struct stat refused {};
    if (::lstat(name.constData(), &refused) != 0 || !refusedKey(refused))
        return;
    QString folder = AppDataFolder();
    folder.chop(1);
    TakeFreeName(folder, QStringLiteral("KeptTexts.key"), QStringLiteral(".refused"), [&](const QString& aside) {
        const QByteArray to = QFile::encodeName(aside);
        const int failure = RenameWithoutReplacing(name, to);
        struct stat moved {};
        // Another copy moved it and made a new key between the look and the rename: that one goes back.
        if (failure == 0 && ::lstat(to.constData(), &moved) == 0 && !SameFile(moved, refused))
            (void)RenameWithoutReplacing(to, name);
        return failure;
    });
}

// The secret, made where there is none yet (whole or not at all: two copies making it at once end
// with the one that was first).
QByteArray secretMade()
{
    if (QByteArray secret = readSecret(); !secret.isEmpty())
        return secret;
    if (!QDir().mkpath(AppDataFolder()))
        return QByteArray();
    moveRefusedKeyAside();
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray secret = QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex();
    QByteArray side;
    int failure = 0;
    const int out = MakeSideFile(secretPath(), &side, &failure);
    if (out < 0)
        return QByteArray();
    const bool written = ::fchmod(out, 0600) == 0
        && ::write(out, secret.constData(), size_t(secret.size())) == secret.size() && ::fdatasync(out) == 0;
    const bool closed = ::close(out) == 0;
    if (!written || !closed || RenameWithoutReplacing(side, QFile::encodeName(secretPath())) != 0)
        ::unlink(side.constData());
    return readSecret();
}

QByteArray saveOf(quint64 device, quint64 inode, int number)
{
    return QByteArray::number(device) + '-' + QByteArray::number(inode) + '-' + QByteArray::number(number);
}

// "<device>-<inode>-<number>-<the save's sum under the secret>"; empty without a secret.
QByteArray markOf(const QByteArray& secret, quint64 device, quint64 inode, int number)
{
    if (secret.isEmpty())
        return QByteArray();
    const QByteArray save = saveOf(device, inode, number);
    return save + '-' + QMessageAuthenticationCode::hash(save, secret, QCryptographicHash::Sha256).toHex();
}

// The longest name the folder's file system takes.
qsizetype longestNameIn(const QString& folder)
{
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? qsizetype(longest) : qsizetype(NAME_MAX);
}

// A name longer than a box line can hold (a box cuts a run of more than 200 characters, and clips
// a word wider than itself) is shown by its start and its end.
constexpr qsizetype LongestShownName = 80;
constexpr qsizetype ShownNameEnd = 40;

} // namespace

QString ReasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString ShownPath(const QString& path)
{
    QStringList parts = QDir::toNativeSeparators(path).split(QDir::separator());
    for (QString& part : parts) {
        if (part.size() > LongestShownName)
            part = part.left(ShownNameEnd) + QStringLiteral(" ... ") + part.right(ShownNameEnd);
    }
    return parts.join(QDir::separator());
}

QString FittedName(const QString& folder, QString name, const QString& ending)
{
    const qsizetype longest = longestNameIn(folder);
    while (!name.isEmpty() && QFile::encodeName(name + ending).size() > longest) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return name + ending;
}

QString TakeFreeName(const QString& folder, const QString& name, const QString& ending,
                     const std::function<int(const QString&)>& take, int* failure)
{
    int answer = EEXIST;
    for (int n = 1; n < 100 && answer == EEXIST; ++n) {
        const QString free
            = folder + u'/' + FittedName(folder, name, ending + (n > 1 ? u'-' + QString::number(n) : QString()));
        if ((answer = take(free)) == 0) {
            if (failure)
                *failure = 0;
            return free;
        }
    }
    if (failure)
        *failure = answer;
    return QString();
}

QString FreeNameBeside(const QString& folder, const QString& name, const QString& ending)
{
    return TakeFreeName(folder, name, u'.' + ending, [](const QString& free) {
        struct stat info {};
        if (::lstat(QFile::encodeName(free).constData(), &info) == 0)
            return EEXIST;
        return errno == ENOENT ? 0 : errno;
    });
}

QString KeptTextNameIn(const QString& file, quint64 device, quint64 inode, int number, KeptRole role, bool shortForm)
{
    const QFileInfo info(file);
    return info.path() + u'/' + (shortForm ? QString() : info.fileName())
        + QStringLiteral(".morva32-%1-%2-%3.").arg(number).arg(device).arg(inode)
        + (role == KeptRole::Before ? QStringLiteral("before") : QStringLiteral("saving"));
}

QString KeptTextName(const QString& file, quint64 device, quint64 inode, int number, KeptRole role)
{
    const QString kept = KeptTextNameIn(file, device, inode, number, role, false);
    const QFileInfo info(kept);
    // A name that does not fit takes the short form, which the record ties to the file.
    const bool fits = QFile::encodeName(info.fileName()).size() <= longestNameIn(info.path());
    return fits ? kept : KeptTextNameIn(file, device, inode, number, role, true);
}

int FreeKeptTextNumber(const QString& file, quint64 device, quint64 inode)
{
    const auto there = [](const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
    };
    int number = 1;
    while (there(KeptTextName(file, device, inode, number, KeptRole::Before))
           || there(KeptTextName(file, device, inode, number, KeptRole::Saving)))
        ++number;
    return number;
}

bool MarkKeptText(int fd, quint64 device, quint64 inode, int number)
{
    const QByteArray mark = markOf(secretMade(), device, inode, number);
    return !mark.isEmpty() && ::fsetxattr(fd, MarkAttribute, mark.constData(), size_t(mark.size()), 0) == 0;
}

int RenameWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return errno;
    // A file system that cannot rename so: a second name, then the first goes.
    if (::link(from.constData(), to.constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

int PutBackText(int before, int file, qint64 upTo, qint64 size)
{
    QByteArray block(1 << 16, Qt::Uninitialized);
    const qint64 end = qMin(upTo, size);
    // Under a file-size limit below the end, the old text would go back only in part.
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && rlim_t(end) > limit.rlim_cur)
        return EFBIG;
    for (qint64 at = 0; at < end;) {
        const ssize_t n = ::pread(before, block.data(), size_t(qMin<qint64>(block.size(), end - at)), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        for (qsizetype done = 0; done < n;) {
            const ssize_t w = ::pwrite(file, block.constData() + done, size_t(n - done), off_t(at + done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return w < 0 ? errno : ENOSPC;
            done += w;
        }
        at += n;
    }
    if (::ftruncate(file, off_t(size)) != 0 || ::fdatasync(file) != 0)
        return errno;
    return 0;
}

int TakeGroupAndMode(int fd, const struct stat& of)
{
    // The group first: a change of group may clear bits of the mode.
    struct stat made {};
    if (::fstat(fd, &made) == 0 && made.st_gid != of.st_gid)
        (void)::fchown(fd, uid_t(-1), of.st_gid);
    return ::fchmod(fd, of.st_mode & 0777) == 0 ? 0 : errno;
}

KeptFile::KeptFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Only a plain file is opened: opening a device can act on it.
    struct stat named {};
    if (path.isEmpty() || ::lstat(name.constData(), &named) != 0) {
        error_ = path.isEmpty() ? ENOENT : errno;
        return;
    }
    info_ = named;
    if (!S_ISREG(named.st_mode)) {
        error_ = EINVAL;
        return;
    }
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    fd_ = ::open(name.constData(), O_RDWR | flags);
    if (fd_ < 0)
        fd_ = ::open(name.constData(), O_RDONLY | flags);
    if (fd_ >= 0 && (::fstat(fd_, &info_) != 0 || !S_ISREG(info_.st_mode) || !SameFile(info_, named))) {
        ::close(fd_);
        fd_ = -1;
        errno = EINVAL;
    }
    error_ = fd_ < 0 ? errno : 0;
}

KeptFile::~KeptFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool KeptFile::Lock() const
{
    // Where the system keeps no locks, none is waited for.
    return fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

bool KeptFile::IsMarked(quint64 device, quint64 inode, int number) const
{
    if (fd_ < 0)
        return false;
    char value[256] = {};
    const ssize_t size = ::fgetxattr(fd_, MarkAttribute, value, sizeof value);
    const QByteArray mark = size > 0 ? markOf(readSecret(), device, inode, number) : QByteArray();
    return !mark.isEmpty() && QByteArray(value, size) == mark;
}

std::optional<QByteArray> KeptFile::Text() const
{
    if (fd_ < 0 || info_.st_size > LargestCompared)
        return std::nullopt;
    QByteArray bytes(qsizetype(info_.st_size), Qt::Uninitialized);
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::pread(fd_, bytes.data() + at, size_t(bytes.size() - at), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        at += n;
    }
    return bytes;
}

} // namespace morva

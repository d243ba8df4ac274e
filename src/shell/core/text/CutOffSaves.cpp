#include "shell/core/text/CutOffSaves.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva {

namespace {

// Kept texts larger than any source are not compared: told, never put back.
constexpr qint64 LargestCompared = qint64(256) << 20;

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

const QRegularExpression& keptPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(.+)\\.morva32-(\\d{1,9})-(\\d{1,20})-(\\d{1,20})\\.(before|saving)$"));
    return pattern;
}

// One cut-off save: the file's name in the folder, what it was, and its kept texts.
struct KeptPair {
    QString name;
    quint64 device = 0;
    quint64 inode = 0;
    QString before; // paths, empty when not there
    QString saving;
};

// An open kept text or file; the lock, when taken, goes with the descriptor.
class Held {
public:
    Held() = default;
    // Opened for writing where it may be, so that a lock can be taken where the file system
    // grants one only to writers (NFS); read-only otherwise.
    explicit Held(const QString& path, int how = O_RDONLY)
    {
        const QByteArray name = QFile::encodeName(path);
        // Only a plain file is opened: opening a device can act on it.
        struct stat named {};
        if (::lstat(name.constData(), &named) != 0) {
            error_ = errno;
            return;
        }
        if (!S_ISREG(named.st_mode)) {
            error_ = EINVAL;
            return;
        }
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        fd_ = ::open(name.constData(), O_RDWR | flags);
        if (fd_ < 0 && how == O_RDONLY)
            fd_ = ::open(name.constData(), O_RDONLY | flags);
        if (fd_ >= 0 && (::fstat(fd_, &info_) != 0 || !S_ISREG(info_.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        error_ = fd_ < 0 ? errno : 0;
    }
    ~Held()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    int Error() const { return error_; }
    const struct stat& Info() const { return info_; }
    // True only when the lock is taken here (or there is no such file): a writer at work holds
    // it, and a file that cannot be opened or locked may be a live writer's.
    bool Lock() const { return fd_ < 0 ? error_ == ENOENT : ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    // The whole text; nothing when it cannot be read or is too large to compare.
    std::optional<QByteArray> Text() const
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

private:
    int fd_ = -1;
    int error_ = 0;
    struct stat info_ {};
};

// Where the file holds the text being saved up to one point and the old text after it, the
// length of the part that is not the old text's; nothing when it holds anything else.
std::optional<qsizetype> cutOffPoint(const QByteArray& file, const QByteArray& before, const QByteArray& saving)
{
    const qsizetype size = file.size();
    qsizetype same = 0; // how far the file is the text being saved
    while (same < size && same < saving.size() && file[same] == saving[same])
        ++same;
    if (size > before.size())
        return size <= saving.size() && same == size ? std::optional<qsizetype>(size) : std::nullopt;
    if (size < before.size())
        return std::nullopt;
    qsizetype old = size; // from where on the file is the old text
    while (old > 0 && file[old - 1] == before[old - 1])
        --old;
    return old <= same ? std::optional<qsizetype>(old) : std::nullopt;
}

// Renames a kept text to a name to read beside the file; the name it has now.
QString toReadableName(const QString& kept, const QString& folder, const QString& name, const QString& ending)
{
    if (kept.isEmpty())
        return kept;
    for (int n = 1; n < 100; ++n) {
        const QString readable = folder + u'/' + name + u'.' + ending + (n > 1 ? u'-' + QString::number(n) : QString());
        const int failure = RenameWithoutReplacing(QFile::encodeName(kept), QFile::encodeName(readable));
        if (failure == 0)
            return readable;
        if (failure != EEXIST)
            break;
    }
    return kept;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// "The text it had before is kept in A, and the text that was being saved in B."
QString keptSentence(const QString& before, const QString& saving)
{
    if (!before.isEmpty() && !saving.isEmpty())
        return QStringLiteral(" The text it had before is kept in ") + shown(before)
            + QStringLiteral(", and the text that was being saved in ") + shown(saving) + u'.';
    if (!before.isEmpty())
        return QStringLiteral(" The text it had before is kept in ") + shown(before) + u'.';
    if (!saving.isEmpty())
        return QStringLiteral(" The text that was being saved is kept in ") + shown(saving) + u'.';
    return QString();
}

void removeKept(QString& path)
{
    if (!path.isEmpty() && ::unlink(QFile::encodeName(path).constData()) == 0)
        path.clear();
}

// What became of one cut-off save; empty when there is nothing to tell (yet).
QString tellOne(const QString& folder, KeptPair pair, const struct stat* opened, const QString& openedAs)
{
    const Held before(pair.before);
    const Held saving(pair.saving);
    // A writer at work holds them.
    if (!before.Lock() || !saving.Lock())
        return QString();
    const QString filePath = folder + u'/' + pair.name;
    struct stat named {};
    const bool isTheFile = ::lstat(QFile::encodeName(filePath).constData(), &named) == 0 && S_ISREG(named.st_mode)
        && quint64(named.st_dev) == pair.device && quint64(named.st_ino) == pair.inode;
    const bool isOpened = opened && quint64(opened->st_dev) == pair.device && quint64(opened->st_ino) == pair.inode;
    // Told when that file is opened.
    if (isTheFile && !isOpened)
        return QString();
    const auto keep = [&](const QString& told) {
        pair.before = toReadableName(pair.before, folder, pair.name, QStringLiteral("before-save"));
        pair.saving = toReadableName(pair.saving, folder, pair.name, QStringLiteral("unfinished-save"));
        return told + keptSentence(pair.before, pair.saving);
    };
    const QString ended = QStringLiteral(" was being saved when the program ended, before the save was whole");
    if (!isTheFile)
        return keep(shown(filePath) + ended + QStringLiteral(", and that file is no longer there."));

    const QString file = shown(openedAs.isEmpty() ? filePath : openedAs);
    const Held reading(filePath);
    if (!reading.IsOpen())
        return keep(file + ended + QStringLiteral(", and it cannot be read now: ") + reasonOf(reading.Error()) + u'.');
    if (quint64(reading.Info().st_ino) != pair.inode || quint64(reading.Info().st_dev) != pair.device)
        return QString(); // replaced this moment: looked at again at the next open
    if (!reading.Lock())
        return QString(); // being written
    const std::optional<QByteArray> now = reading.Text();
    const std::optional<QByteArray> old = before.Text();
    const std::optional<QByteArray> saved = saving.Text();
    if (now && saved && *now == *saved) {
        // The save was whole.
        removeKept(pair.before);
        removeKept(pair.saving);
        return QString();
    }
    const std::optional<qsizetype> point = now && old && saved ? cutOffPoint(*now, *old, *saved) : std::nullopt;
    if (!point)
        return keep(file + ended + QStringLiteral(", and it has been changed since. Nothing was written to it."));
    if (*now == *old) {
        removeKept(pair.before);
        return keep(file + QStringLiteral(" was being saved when the program ended, before its text was changed. "
                                          "It has the text it had before."));
    }
    const Held writing(filePath, O_RDWR);
    if (!writing.IsOpen() || writing.Info().st_ino != reading.Info().st_ino)
        return keep(file + ended + QStringLiteral(", and the text it had before could not be put back: ")
                    + reasonOf(writing.IsOpen() ? ESTALE : writing.Error()) + u'.');
    if (const int failure = PutBackText(before.Fd(), writing.Fd(), *point, old->size()))
        return keep(file + ended + QStringLiteral(", and the text it had before could not be put back: ")
                    + reasonOf(failure) + u'.');
    removeKept(pair.before);
    return keep(file + ended + QStringLiteral(". The text it had before has been put back."));
}

} // namespace

QString KeptTextName(const QString& file, quint64 device, quint64 inode, int number, KeptRole role)
{
    const QFileInfo info(file);
    return info.path() + u'/' + info.fileName()
        + QStringLiteral(".morva32-%1-%2-%3.").arg(number).arg(device).arg(inode)
        + (role == KeptRole::Before ? QStringLiteral("before") : QStringLiteral("saving"));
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

QStringList TellCutOffSaves(const QString& path)
{
    QStringList told;
    if (path.isEmpty())
        return told;
    // The folder of the file itself, when the name is a link to it.
    const QFileInfo info(path);
    QString real = info.canonicalFilePath();
    if (real.isEmpty())
        real = info.absoluteFilePath();
    const QString folder = QFileInfo(real).absolutePath();
    struct stat opened {};
    const bool isOpen = ::stat(QFile::encodeName(real).constData(), &opened) == 0;

    QMap<QString, KeptPair> pairs;
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.morva32-*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = keptPattern().match(name);
        if (!match.hasMatch())
            continue;
        KeptPair& pair = pairs[name.left(name.lastIndexOf(u'.'))];
        pair.name = match.captured(1);
        pair.device = match.captured(3).toULongLong();
        pair.inode = match.captured(4).toULongLong();
        (match.captured(5) == QLatin1String("before") ? pair.before : pair.saving) = folder + u'/' + name;
    }
    for (const KeptPair& pair : std::as_const(pairs)) {
        if (const QString message = tellOne(folder, pair, isOpen ? &opened : nullptr, path); !message.isEmpty())
            told << message;
    }
    return told;
}

} // namespace morva

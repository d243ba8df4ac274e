#include "shell/core/text/CutOffSaves.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/FileReplacement.h"
#include "shell/core/text/StaleSideFiles.h"
#include "shell/core/text/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <functional>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <climits>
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
        QStringLiteral("^(.*)\\.morva32-(\\d{1,9})-(\\d{1,20})-(\\d{1,20})\\.(before|saving)$"));
    return pattern;
}

// What earlier builds kept of a save in place that was cut off: the text before, under the
// writer's process number, a count and the file's inode.
const QRegularExpression& earlierKeptPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^\\.morva32-(\\d{1,10})-(\\d{1,10})-(\\d{1,20})\\.old$"));
    return pattern;
}

// The longest name the folder's file system takes.
qsizetype longestNameIn(const QString& folder)
{
    const long longest = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return longest > 0 ? qsizetype(longest) : qsizetype(NAME_MAX);
}

// `name` + `ending`, with as much of the name in front as the folder's file system takes.
QString fitted(const QString& folder, QString name, const QString& ending)
{
    const qsizetype longest = longestNameIn(folder);
    while (!name.isEmpty() && QFile::encodeName(name + ending).size() > longest) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return name + ending;
}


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

// Where the file holds the text being saved up to one point and the old text after it (the state
// a save cut off there leaves), the length of the part that is not the old text's; nothing when it
// holds anything else.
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

// The first name of `name` + `ending` (then "-2", "-3" ...) that nothing in the folder has.
QString freeName(const QString& folder, const QString& name, const QString& ending, int from = 1)
{
    for (int n = from; n < 100; ++n) {
        const QString free
            = folder + u'/' + fitted(folder, name, u'.' + ending + (n > 1 ? u'-' + QString::number(n) : QString()));
        struct stat info {};
        if (::lstat(QFile::encodeName(free).constData(), &info) != 0 && errno == ENOENT)
            return free;
    }
    return QString();
}

// Renames a kept text to a name to read beside the file; the name it has now.
QString toReadableName(const QString& kept, const QString& folder, const QString& name, const QString& ending)
{
    if (kept.isEmpty())
        return kept;
    for (int n = 1; n < 100; ++n) {
        const QString readable
            = folder + u'/' + fitted(folder, name, u'.' + ending + (n > 1 ? u'-' + QString::number(n) : QString()));
        const int failure = RenameWithoutReplacing(QFile::encodeName(kept), QFile::encodeName(readable));
        if (failure == 0)
            return readable;
        if (failure != EEXIST)
            break;
    }
    return kept;
}

// A name in a path as a box shows it: one longer than a box line can hold (a box cuts a run of
// more than 200 characters, and clips a word wider than itself) by its start and its end, which
// tell the file and its kept texts apart.
constexpr qsizetype LongestShownName = 80;
constexpr qsizetype ShownNameEnd = 40;

QString shown(const QString& path)
{
    QStringList parts = QDir::toNativeSeparators(path).split(QDir::separator());
    for (QString& part : parts) {
        if (part.size() > LongestShownName)
            part = part.left(ShownNameEnd) + QStringLiteral(" ... ") + part.right(ShownNameEnd);
    }
    return parts.join(QDir::separator());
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

constexpr const char* MarkAttribute = "user.morva32.kept";

QByteArray markOf(quint64 device, quint64 inode, int number)
{
    return QByteArray::number(device) + '-' + QByteArray::number(inode) + '-' + QByteArray::number(number);
}

bool isMarked(const Held& kept, quint64 device, quint64 inode, int number)
{
    if (!kept.IsOpen())
        return false;
    char value[80] = {};
    const ssize_t size = ::fgetxattr(kept.Fd(), MarkAttribute, value, sizeof value);
    return size > 0 && QByteArray(value, size) == markOf(device, inode, number);
}

// One cut-off save: the file's name in the folder (empty where the short names do not say it),
// what it was, and its kept texts.
struct KeptPair {
    QString folder;
    QString name;
    quint64 device = 0;
    quint64 inode = 0;
    int number = 0;
    bool recorded = false; // the record of saves names it
    QString before;        // paths, empty when not there
    QString saving;
};

// The name in the folder of the file of that device and inode; empty when there is none.
QString nameOfInode(const QString& folder, quint64 device, quint64 inode)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        struct stat info {};
        if (::lstat(QFile::encodeName(folder + u'/' + name).constData(), &info) == 0 && S_ISREG(info.st_mode)
            && quint64(info.st_dev) == device && quint64(info.st_ino) == inode)
            return name;
    }
    return QString();
}

// What became of one cut-off save; nothing when there is nothing to tell (yet). The file itself
// is never written here.
std::optional<CutOffSave> tellOne(KeptPair pair, const struct stat* opened, const QString& openedAs,
                                  const QString& openedName)
{
    const QString& folder = pair.folder;
    const auto there = [](const QString& path) {
        struct stat info {};
        return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0;
    };
    // Told already under another of the folder's names.
    if (!there(pair.before) && !there(pair.saving))
        return std::nullopt;
    const Held before(pair.before);
    const Held saving(pair.saving);
    // A writer at work holds them.
    if (!before.Lock() || !saving.Lock())
        return std::nullopt;
    // Only what the program proves its own is renamed or removed.
    const bool proven = pair.recorded || isMarked(before, pair.device, pair.inode, pair.number)
        || isMarked(saving, pair.device, pair.inode, pair.number);
    const bool isOpened = opened && quint64(opened->st_dev) == pair.device && quint64(opened->st_ino) == pair.inode;
    if (pair.name.isEmpty()) {
        // The short names say only the device and inode.
        pair.name = isOpened ? openedName : nameOfInode(folder, pair.device, pair.inode);
        if (pair.name.isEmpty()) {
            if (!proven)
                return std::nullopt;
            pair.before = toReadableName(pair.before, folder, QStringLiteral("cut-off-save-%1").arg(pair.inode),
                                         QStringLiteral("before-save"));
            pair.saving = toReadableName(pair.saving, folder, QStringLiteral("cut-off-save-%1").arg(pair.inode),
                                         QStringLiteral("unfinished-save"));
            CutOffSave gone;
            gone.told = QStringLiteral("A file in ") + shown(folder)
                + QStringLiteral(" was being saved when the program ended, before the save was whole, and no file "
                                 "in that folder is that file now.")
                + keptSentence(pair.before, pair.saving);
            return gone;
        }
    }
    const QString filePath = folder + u'/' + pair.name;
    struct stat named {};
    const bool isNamed = ::lstat(QFile::encodeName(filePath).constData(), &named) == 0;
    const bool isTheFile = isNamed && S_ISREG(named.st_mode) && quint64(named.st_dev) == pair.device
        && quint64(named.st_ino) == pair.inode;
    // Told when that file is opened; a file of the user's under such a name, only there.
    if (isTheFile && !isOpened)
        return std::nullopt;
    if (!proven && !(isTheFile && isOpened))
        return std::nullopt;
    CutOffSave save;
    const auto keep = [&](const QString& told) {
        if (proven) {
            pair.before = toReadableName(pair.before, folder, pair.name, QStringLiteral("before-save"));
            pair.saving = toReadableName(pair.saving, folder, pair.name, QStringLiteral("unfinished-save"));
        }
        save.told = told + keptSentence(pair.before, pair.saving);
        return save;
    };
    const QString ended = QStringLiteral(" was being saved when the program ended, before the save was whole");
    if (!isNamed)
        return keep(shown(filePath) + ended + QStringLiteral(", and that file is no longer there."));
    if (!isTheFile)
        return keep(shown(filePath) + ended
                    + QStringLiteral(", and that name leads to another file now (the file was replaced since). "
                                     "Nothing was written to it."));

    const QString file = shown(openedAs.isEmpty() ? filePath : openedAs);
    const Held reading(filePath);
    if (!reading.IsOpen())
        return keep(file + ended + QStringLiteral(", and it cannot be read now: ") + reasonOf(reading.Error()) + u'.');
    if (quint64(reading.Info().st_ino) != pair.inode || quint64(reading.Info().st_dev) != pair.device)
        return std::nullopt; // replaced this moment: looked at again at the next open
    if (!reading.Lock())
        return std::nullopt; // being written
    const std::optional<QByteArray> now = reading.Text();
    const std::optional<QByteArray> old = before.Text();
    const std::optional<QByteArray> saved = saving.Text();
    if (now && saved && *now == *saved && proven) {
        // The save was whole.
        removeKept(pair.before);
        removeKept(pair.saving);
        return std::nullopt;
    }
    if (!now)
        return keep(file + ended + QStringLiteral(", and it is too large to be compared with them."));
    save.seen = *now;
    QString seen;
    if (!before.IsOpen() && before.Error() == ENOENT && saved) {
        // The save writes into the file only once the text it had is kept beside it.
        seen = QStringLiteral(" was being saved when the program ended, before the text it had was kept, so the "
                              "save did not write into it.");
    } else if (!saving.IsOpen() && saving.Error() == ENOENT) {
        seen = ended + QStringLiteral(", and the text that was being saved is not there.");
    } else if (!old || !saved) {
        seen = ended + QStringLiteral(", and a kept text cannot be read to compare.");
    } else if (*now == *saved) {
        seen = QStringLiteral(" holds the text that was being saved when the program ended.");
    } else if (*now == *old) {
        seen = ended + QStringLiteral(", and it holds the text it had before the save.");
    } else if (const std::optional<qsizetype> point = cutOffPoint(*now, *old, *saved)) {
        seen = ended
            + (*point < now->size()
                   ? QStringLiteral(", and it holds the first %1 bytes of the text that was being saved and the text it "
                                    "had before after them, as a save cut off there leaves it.")
                         .arg(*point)
                   : QStringLiteral(", and it holds the first %1 bytes of the text that was being saved, as a save cut "
                                    "off there leaves it.")
                         .arg(*point));
    } else {
        seen = ended
            + QStringLiteral(", and it holds neither text, nor the start of the one and the end of the other: it has "
                             "been written since.");
    }
    keep(file + seen);
    save.file = openedAs.isEmpty() ? filePath : openedAs;
    if (before.IsOpen() && old && *now != *old)
        save.before = pair.before;
    if (saving.IsOpen() && saved && *now != *saved)
        save.saving = pair.saving;
    save.present = freeName(folder, pair.name, QStringLiteral("found-at-open"));
    if (save.present.isEmpty())
        save.before = save.saving = QString(); // no room for its present text: nothing is offered
    return save;
}

QString keptName(const QString& file, quint64 device, quint64 inode, int number, KeptRole role, bool shortForm)
{
    const QFileInfo info(file);
    return info.path() + u'/' + (shortForm ? QString() : info.fileName())
        + QStringLiteral(".morva32-%1-%2-%3.").arg(number).arg(device).arg(inode)
        + (role == KeptRole::Before ? QStringLiteral("before") : QStringLiteral("saving"));
}

// A text kept by an earlier build ("<folder>/.morva32-<pid>-<n>-<inode>.old"): told once, under
// a name to read. Nothing is written to any file: that build kept no text of what it was saving.
QString tellEarlier(const QString& folder, const QString& kept, quint64 inode, const struct stat* opened,
                    const QString& openedAs, const QString& openedName)
{
    const Held held(kept);
    if (!held.IsOpen() || !held.Lock())
        return QString();
    const quint64 device = quint64(held.Info().st_dev);
    if (opened && quint64(opened->st_dev) == device && quint64(opened->st_ino) == inode) {
        const QString readable = toReadableName(kept, folder, openedName, QStringLiteral("before-save"));
        return QStringLiteral("An earlier version of the program was saving ") + shown(openedAs)
            + QStringLiteral(" when it ended, before the save was whole (the file it kept names only this file's "
                             "inode number). Nothing was written to it. The text it had before is kept in ")
            + shown(readable) + u'.';
    }
    // Told when the file of that inode is opened.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        struct stat info {};
        if (::lstat(QFile::encodeName(folder + u'/' + name).constData(), &info) == 0 && S_ISREG(info.st_mode)
            && quint64(info.st_dev) == device && quint64(info.st_ino) == inode && folder + u'/' + name != kept)
            return QString();
    }
    const QString readable
        = toReadableName(kept, folder, QStringLiteral("cut-off-save-%1").arg(inode), QStringLiteral("before-save"));
    return QStringLiteral("An earlier version of the program ended while it was saving a file in ") + shown(folder)
        + QStringLiteral(", before the save was whole, and which file it was is not known. The text that file had "
                         "before is kept in ")
        + shown(readable) + u'.';
}

// The record of saves in place under way, in the per-user data folder: a line for each, with the
// file's device, inode, the kept texts' number and the file's path. It only helps to find kept
// texts from another folder, or under the short names; what is done with them is decided by the
// files themselves, as for those found beside the file.
struct Recorded {
    quint64 device = 0;
    quint64 inode = 0;
    int number = 0;
    QString path;
    bool operator==(const Recorded&) const = default;
};

QString recordPath()
{
    return AppDataFolder() + QStringLiteral("CutOffSaves.list");
}

QList<Recorded> parsed(const QByteArray& bytes)
{
    QList<Recorded> list;
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 4)
            continue;
        bool ok[3] = {};
        Recorded entry;
        entry.device = fields[0].toULongLong(&ok[0]);
        entry.inode = fields[1].toULongLong(&ok[1]);
        entry.number = fields[2].toInt(&ok[2]);
        entry.path = QFile::decodeName(QByteArray::fromPercentEncoding(fields[3]));
        if (ok[0] && ok[1] && ok[2] && entry.number > 0 && QFileInfo(entry.path).isAbsolute())
            list << entry;
    }
    return list;
}

QList<Recorded> readRecord()
{
    QFile file(recordPath());
    return file.open(QIODevice::ReadOnly) ? parsed(file.read(qint64(1) << 20)) : QList<Recorded>();
}

// The record changed under its lock (on the record file itself, which a change replaces whole);
// 0 or the errno of what failed.
int changeRecord(const std::function<void(QList<Recorded>&)>& change)
{
    const QString path = recordPath();
    const QByteArray name = QFile::encodeName(path);
    if (!QDir().mkpath(AppDataFolder()))
        return errno ? errno : EACCES;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            const int failure = errno ? errno : EINVAL;
            ::close(fd);
            return failure;
        }
        // Replaced by another copy while this one waited: its lock is on the new file.
        if (::stat(name.constData(), &named) != 0 || named.st_ino != held.st_ino || named.st_dev != held.st_dev) {
            ::close(fd);
            continue;
        }
        QByteArray bytes;
        char block[4096];
        for (off_t at = 0; bytes.size() < (1 << 20);) {
            const ssize_t n = ::pread(fd, block, sizeof block, at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            bytes.append(block, n);
            at += n;
        }
        const QList<Recorded> was = parsed(bytes);
        QList<Recorded> list = was;
        change(list);
        int failure = 0;
        if (list != was) {
            QByteArray text;
            for (const Recorded& entry : std::as_const(list))
                text += QByteArray::number(entry.device) + ' ' + QByteArray::number(entry.inode) + ' '
                    + QByteArray::number(entry.number) + ' ' + QFile::encodeName(entry.path).toPercentEncoding("/")
                    + '\n';
            QByteArray side;
            const int out = MakeSideFile(path, &side, &failure);
            if (out >= 0) {
                const auto check = [&](bool done) {
                    if (!done && failure == 0)
                        failure = errno ? errno : EIO;
                };
                check(::fchmod(out, 0600) == 0);
                if (failure == 0)
                    check(::write(out, text.constData(), size_t(text.size())) == text.size());
                if (failure == 0)
                    check(::fdatasync(out) == 0);
                check(::close(out) == 0);
                if (failure == 0)
                    check(::rename(side.constData(), name.constData()) == 0);
                if (failure != 0)
                    ::unlink(side.constData());
            } else if (failure == 0) {
                failure = EIO;
            }
        }
        ::close(fd);
        return failure;
    }
    return EAGAIN;
}

// The kept text of a recorded save, under whichever of its names is there; empty when none is.
QString recordedKept(const Recorded& entry, KeptRole role)
{
    for (const bool shortForm : {false, true}) {
        const QString kept = keptName(entry.path, entry.device, entry.inode, entry.number, role, shortForm);
        struct stat info {};
        if (::lstat(QFile::encodeName(kept).constData(), &info) == 0)
            return kept;
    }
    return QString();
}

} // namespace

QString KeptTextName(const QString& file, quint64 device, quint64 inode, int number, KeptRole role)
{
    const QString kept = keptName(file, device, inode, number, role, false);
    const QFileInfo info(kept);
    // A name that does not fit takes the short form, which the record ties to the file.
    const bool fits = QFile::encodeName(info.fileName()).size() <= longestNameIn(info.path());
    return fits ? kept : keptName(file, device, inode, number, role, true);
}

int RecordCutOffSave(const QString& file, quint64 device, quint64 inode, int number)
{
    const Recorded entry{device, inode, number, file};
    if (const int failure = changeRecord([&](QList<Recorded>& list) {
            if (!list.contains(entry))
                list << entry;
        }))
        return failure;
    // Written is not yet there: a record edited meanwhile, or one that reads back otherwise.
    return readRecord().contains(entry) ? 0 : EIO;
}

QString CutOffSavesRecordPath()
{
    return recordPath();
}

bool MarkKeptText(int fd, quint64 device, quint64 inode, int number)
{
    const QByteArray mark = markOf(device, inode, number);
    return ::fsetxattr(fd, MarkAttribute, mark.constData(), size_t(mark.size()), 0) == 0;
}

void ForgetCutOffSave(const QString& file, quint64 device, quint64 inode, int number)
{
    const Recorded entry{device, inode, number, file};
    changeRecord([&](QList<Recorded>& list) { list.removeAll(entry); });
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

QList<CutOffSave> TellCutOffSaves(const QString& path)
{
    QList<CutOffSave> told;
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
    // Saves in place recorded for this file, whichever folder they were saved in (only where the
    // recorded name still leads to the file opened), and those of this folder.
    bool stale = false;
    const QList<Recorded> record = readRecord();
    for (const Recorded& entry : record) {
        KeptPair pair;
        pair.folder = QFileInfo(entry.path).absolutePath();
        pair.name = QFileInfo(entry.path).fileName();
        pair.device = entry.device;
        pair.inode = entry.inode;
        pair.number = entry.number;
        pair.recorded = true;
        pair.before = recordedKept(entry, KeptRole::Before);
        pair.saving = recordedKept(entry, KeptRole::Saving);
        if (pair.before.isEmpty() && pair.saving.isEmpty()) {
            stale = true;
            continue;
        }
        struct stat named {};
        const bool leads = ::lstat(QFile::encodeName(entry.path).constData(), &named) == 0 && S_ISREG(named.st_mode)
            && quint64(named.st_dev) == entry.device && quint64(named.st_ino) == entry.inode;
        const bool isOpened = isOpen && quint64(opened.st_dev) == entry.device && quint64(opened.st_ino) == entry.inode;
        if (leads ? isOpened : pair.folder == folder) {
            const QString& kept = pair.saving.isEmpty() ? pair.before : pair.saving;
            pairs.insert(kept.left(kept.lastIndexOf(u'.')), pair);
        }
    }
    // Those of the folder, under either form of their names.
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.morva32-*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (const QRegularExpressionMatch earlier = earlierKeptPattern().match(name); earlier.hasMatch()) {
            if (const QString message = tellEarlier(folder, folder + u'/' + name, earlier.captured(3).toULongLong(),
                                                    isOpen ? &opened : nullptr, path, QFileInfo(real).fileName());
                !message.isEmpty())
                told << CutOffSave{message, {}, {}, {}, {}, {}};
            continue;
        }
        const QRegularExpressionMatch match = keptPattern().match(name);
        if (!match.hasMatch())
            continue;
        KeptPair& pair = pairs[folder + u'/' + name.left(name.lastIndexOf(u'.'))];
        pair.folder = folder;
        if (!pair.recorded)
            pair.name = match.captured(1);
        pair.number = match.captured(2).toInt();
        pair.device = match.captured(3).toULongLong();
        pair.inode = match.captured(4).toULongLong();
        (match.captured(5) == QLatin1String("before") ? pair.before : pair.saving) = folder + u'/' + name;
    }
    for (const KeptPair& pair : std::as_const(pairs)) {
        if (const std::optional<CutOffSave> save
            = tellOne(pair, isOpen ? &opened : nullptr, path, QFileInfo(real).fileName()))
            told << *save;
    }
    // Records whose kept texts are gone (told, or removed by their saves) go.
    if (stale) {
        changeRecord([](QList<Recorded>& list) {
            list.removeIf([](const Recorded& entry) {
                return recordedKept(entry, KeptRole::Before).isEmpty() && recordedKept(entry, KeptRole::Saving).isEmpty();
            });
        });
    }
    return told;
}

QString CutOffSave::Question() const
{
    if (!HasChoice())
        return told;
    const QString kept = QStringLiteral(" When a kept text is put back, the file's present text is kept in ")
        + shown(present) + u'.';
    if (!before.isEmpty() && !saving.isEmpty())
        return told + QStringLiteral("\r\n\r\nYes puts the text it had before back into ") + shown(file)
            + QStringLiteral(", No puts the text that was being saved into it, and Cancel keeps it as it is.") + kept;
    return told + QStringLiteral("\r\n\r\nYes puts ")
        + (before.isEmpty() ? QStringLiteral("the text that was being saved into ")
                            : QStringLiteral("the text it had before back into "))
        + shown(file) + QStringLiteral(", and No keeps it as it is.") + kept;
}

int CutOffSave::Buttons() const
{
    if (!HasChoice())
        return BoxOkOnly;
    return !before.isEmpty() && !saving.isEmpty() ? BoxYesNoCancel : BoxYesNo;
}

QString CutOffSave::Chosen(int answer) const
{
    if (!HasChoice() || answer == AnswerCancel)
        return QString();
    if (answer == AnswerYes)
        return before.isEmpty() ? saving : before;
    if (answer == AnswerNo && !before.isEmpty())
        return saving;
    return QString();
}

bool PutBackKeptText(const CutOffSave& save, const QString& kept, QString* told)
{
    const auto say = [&](const QString& what, bool done) {
        if (told)
            *told = what;
        return done;
    };
    const QString file = shown(save.file);
    const QString nothing = QStringLiteral(" Nothing was written to ") + file + u'.';
    // The file itself, when the name is a link to it.
    const QString real = QFileInfo(save.file).canonicalFilePath();
    const Held reading(real.isEmpty() ? save.file : real);
    if (!reading.IsOpen())
        return say(file + QStringLiteral(" cannot be read now: ") + reasonOf(reading.Error()) + u'.' + nothing, false);
    const std::optional<QByteArray> now = reading.Text();
    if (!now || *now != save.seen)
        return say(file + QStringLiteral(" has been changed since it was looked at.") + nothing, false);
    const Held chosen(kept);
    const std::optional<QByteArray> text = chosen.Text();
    if (!text)
        return say(shown(kept) + QStringLiteral(" cannot be read: ")
            + reasonOf(chosen.IsOpen() ? EFBIG : chosen.Error()) + u'.' + nothing, false);
    // The file's present text first, under a name of its own that nothing had.
    QByteArray side;
    int failure = 0;
    const int out = MakeSideFile(save.present, &side, &failure);
    if (out < 0)
        return say(QStringLiteral("The present text of ") + file + QStringLiteral(" cannot be kept: ") + reasonOf(failure)
            + u'.' + nothing, false);
    // A file to read, as the file is.
    if (::fchmod(out, reading.Info().st_mode & 0777) != 0)
        failure = errno;
    for (qsizetype at = 0; failure == 0 && at < now->size();) {
        const ssize_t n = ::write(out, now->constData() + at, size_t(now->size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            failure = n < 0 ? errno : ENOSPC;
        else
            at += n;
    }
    if (failure == 0 && ::fdatasync(out) != 0)
        failure = errno;
    if (::close(out) != 0 && failure == 0)
        failure = errno;
    QString present = save.present;
    if (failure == 0) {
        const QFileInfo where(save.present);
        for (int n = 2; (failure = RenameWithoutReplacing(side, QFile::encodeName(present))) == EEXIST && n < 100; ++n)
            present = where.filePath() + u'-' + QString::number(n);
    }
    if (failure != 0) {
        ::unlink(side.constData());
        return say(QStringLiteral("The present text of ") + file + QStringLiteral(" cannot be kept: ") + reasonOf(failure)
            + u'.' + nothing, false);
    }
    // Written as any save is (a cut-off of this one is found as the others are), and only while the
    // file still holds what was seen, read again under the lock that every save in place takes.
    QString reason;
    FileReplacement writing(save.file);
    writing.OnlyOver(*now);
    writing.Write(*text);
    const bool written = writing.Commit(FileReplacement::Durability::OnDisk, &reason);
    if (!written && writing.Changed())
        return say(file + QStringLiteral(" has been changed since it was looked at.") + nothing
                       + QStringLiteral(" The text it had then is kept in ") + shown(present) + u'.',
                   false);
    if (!written)
        return say(QStringLiteral("Unable to save ") + file + QStringLiteral("\r\n") + reason
                       + (reason.endsWith(u'.') ? QString() : QStringLiteral(".")) + QStringLiteral(" Its present text is kept in ")
                       + shown(present) + u'.',
                   false);
    return say(shown(kept) + QStringLiteral(" has been put back into ") + file
        + QStringLiteral(". The text it had is kept in ") + shown(present) + u'.', true);
}

SaveInPlaceHold::SaveInPlaceHold(const QString& path) : path_(path)
{
    Take();
}

SaveInPlaceHold::~SaveInPlaceHold()
{
    Release();
}

bool SaveInPlaceHold::Take()
{
    if (fd_ < 0) {
        // Only a plain file is opened: opening a device can act on it.
        const QByteArray name = QFile::encodeName(path_);
        struct stat named {};
        if (::stat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode))
            return !(busy_ = false);
        fd_ = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0)
            return !(busy_ = false);
    }
    // Where the system keeps no locks, none is waited for.
    busy_ = ::flock(fd_, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    return !busy_;
}

void SaveInPlaceHold::Release()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    busy_ = false;
}

} // namespace morva

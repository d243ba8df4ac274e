#include "shell/core/text/CutOffSaveRecord.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileIdentity.h"
#include "shell/core/text/StaleSideFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva {

namespace {

// A line: "<device> <inode> <number> <path, percent-encoded>", and " settled" once the answer to
// the save has been carried out.
constexpr char SettledWord[] = "settled";

QList<CutOffSaveEntry> parsed(const QByteArray& bytes)
{
    QList<CutOffSaveEntry> list;
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 4 && !(fields.size() == 5 && fields[4] == SettledWord))
            continue;
        bool ok[3] = {};
        CutOffSaveEntry entry;
        entry.device = fields[0].toULongLong(&ok[0]);
        entry.inode = fields[1].toULongLong(&ok[1]);
        entry.number = fields[2].toInt(&ok[2]);
        entry.path = QFile::decodeName(QByteArray::fromPercentEncoding(fields[3]));
        entry.settled = fields.size() == 5;
        if (ok[0] && ok[1] && ok[2] && entry.number > 0 && QFileInfo(entry.path).isAbsolute())
            list << entry;
    }
    return list;
}

QByteArray written(const QList<CutOffSaveEntry>& list)
{
    QByteArray text;
    for (const CutOffSaveEntry& entry : list)
        text += QByteArray::number(entry.device) + ' ' + QByteArray::number(entry.inode) + ' '
            + QByteArray::number(entry.number) + ' ' + QFile::encodeName(entry.path).toPercentEncoding("/")
            + (entry.settled ? QByteArray(" ") + SettledWord : QByteArray()) + '\n';
    return text;
}

bool sameList(const QList<CutOffSaveEntry>& a, const QList<CutOffSaveEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!a[i].SameSave(b[i]) || a[i].settled != b[i].settled)
            return false;
    }
    return true;
}

// The record's text, open as `fd` (its first megabyte: no record of saves under way is longer).
QByteArray recordText(int fd)
{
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
    return bytes;
}

// Replaces the record with the text: a new file beside it, renamed over it; 0 or the errno.
int replaceRecord(const QString& path, const QByteArray& text)
{
    int failure = 0;
    QByteArray side;
    const int out = MakeSideFile(path, &side, &failure);
    if (out < 0)
        return failure ? failure : EIO;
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
        check(::rename(side.constData(), QFile::encodeName(path).constData()) == 0);
    if (failure != 0)
        ::unlink(side.constData());
    return failure;
}

// The record changed under its lock (on the record file itself, which a change replaces whole);
// 0 or the errno of what failed.
int changeRecord(const std::function<void(QList<CutOffSaveEntry>&)>& change)
{
    const QString path = CutOffSavesRecordPath();
    const QByteArray name = QFile::encodeName(path);
    if (!QDir().mkpath(AppDataFolder()))
        return errno ? errno : EACCES;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0)
            return errno;
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            const int failure = S_ISREG(held.st_mode) || held.st_mode == 0 ? errno : EINVAL;
            ::close(fd);
            return failure;
        }
        // Replaced by another copy while this one waited: its lock is on the new file.
        if (::stat(name.constData(), &named) != 0 || !SameFile(named, held)) {
            ::close(fd);
            continue;
        }
        const QList<CutOffSaveEntry> was = parsed(recordText(fd));
        QList<CutOffSaveEntry> list = was;
        change(list);
        const int failure = sameList(list, was) ? 0 : replaceRecord(path, written(list));
        ::close(fd);
        return failure;
    }
    return EAGAIN;
}

// The line of the save, which is there once written: a record edited meanwhile, or one that reads
// back otherwise, is no record of it.
int written(const CutOffSaveEntry& entry, int failure)
{
    if (failure != 0)
        return failure;
    for (const CutOffSaveEntry& line : ReadCutOffSaveRecord()) {
        if (line.SameSave(entry) && line.settled == entry.settled)
            return 0;
    }
    return EIO;
}

// Sets the line of the save (one only) to the entry's state.
int setLine(const CutOffSaveEntry& entry)
{
    return written(entry, changeRecord([&](QList<CutOffSaveEntry>& list) {
                       list.removeIf([&](const CutOffSaveEntry& line) { return line.SameSave(entry); });
                       list << entry;
                   }));
}

} // namespace

QString CutOffSavesRecordPath()
{
    return AppDataFolder() + QStringLiteral("CutOffSaves.list");
}

QList<CutOffSaveEntry> ReadCutOffSaveRecord()
{
    // Read as every file the program reads: what is not a plain file (a named pipe, a device) is no
    // record, and opening it neither waits nor acts on it.
    const int fd = ::open(QFile::encodeName(CutOffSavesRecordPath()).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QList<CutOffSaveEntry>();
    struct stat info {};
    const QList<CutOffSaveEntry> list
        = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? parsed(recordText(fd)) : QList<CutOffSaveEntry>();
    ::close(fd);
    return list;
}

int RecordCutOffSave(const QString& file, quint64 device, quint64 inode, int number)
{
    return setLine(CutOffSaveEntry{device, inode, number, file, false});
}

int SettleCutOffSaveEntry(const CutOffSaveEntry& entry)
{
    CutOffSaveEntry settled = entry;
    settled.settled = true;
    return setLine(settled);
}

void ForgetCutOffSave(const QString& file, quint64 device, quint64 inode, int number)
{
    const CutOffSaveEntry entry{device, inode, number, file, false};
    changeRecord([&](QList<CutOffSaveEntry>& list) {
        list.removeIf([&](const CutOffSaveEntry& line) { return line.SameSave(entry); });
    });
}

void ForgetCutOffSavesIf(const std::function<bool(const CutOffSaveEntry&)>& stale)
{
    changeRecord([&](QList<CutOffSaveEntry>& list) { list.removeIf(stale); });
}

void KeepLatestCutOffSavesOf(qsizetype most, const std::function<bool(const CutOffSaveEntry&)>& of)
{
    changeRecord([&](QList<CutOffSaveEntry>& list) {
        // A line is written last when it is set: the latest lines are at the end.
        qsizetype kept = 0;
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            if (of(list[i]) && ++kept > most)
                list.removeAt(i);
        }
    });
}

} // namespace morva

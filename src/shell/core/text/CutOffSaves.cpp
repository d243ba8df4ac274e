#include "shell/core/text/CutOffSaves.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva {

namespace {

// How many lines of saves whose folder is not there (renamed, moved, on a disk not mounted now, or
// removed) the record keeps.
constexpr qsizetype MostLinesOfFoldersGone = 64;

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

bool there(const QString& path)
{
    struct stat info {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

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

// The name in the folder of the file of that device and inode; empty when there is none.
QString nameOfInode(const QString& folder, quint64 device, quint64 inode)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        struct stat info {};
        if (::lstat(QFile::encodeName(folder + u'/' + name).constData(), &info) == 0 && S_ISREG(info.st_mode)
            && IsFile(info, device, inode))
            return name;
    }
    return QString();
}

// Renames a kept text to a name to read beside the file; the name it has now.
QString toReadableName(const QString& kept, const QString& folder, const QString& name, const QString& ending)
{
    const QString readable = TakeFreeName(folder, name, u'.' + ending, [&](const QString& free) {
        return RenameWithoutReplacing(QFile::encodeName(kept), QFile::encodeName(free));
    });
    return readable.isEmpty() ? kept : readable;
}

// A second name to read for a kept text the program proves its own: "<name>.<ending>" (then "-2",
// "-3" ...) beside it, or the one an earlier look gave it (the same file). The kept name stays, so
// that the question is found again until its answer is carried out. Where the file system makes
// no second name (one without hard links), the kept text is renamed to the name to read, so that
// the box never names a file that its answer removes; *second says whether the kept name stays
// beside the name returned (where neither can be made, the kept name is returned and stays).
QString readableName(const QString& kept, const QString& folder, const QString& name, const QString& ending,
                     bool* second)
{
    *second = false;
    struct stat keptInfo {};
    if (kept.isEmpty() || ::lstat(QFile::encodeName(kept).constData(), &keptInfo) != 0)
        return kept;
    const QString linked = TakeFreeName(folder, name, u'.' + ending, [&](const QString& readable) {
        const QByteArray encoded = QFile::encodeName(readable);
        struct stat info {};
        if (::lstat(encoded.constData(), &info) == 0)
            return S_ISREG(info.st_mode) && SameFile(info, keptInfo) ? 0 : EEXIST;
        if (errno != ENOENT)
            return errno;
        return ::link(QFile::encodeName(kept).constData(), encoded.constData()) == 0 ? 0 : errno;
    });
    *second = !linked.isEmpty();
    return *second ? linked : toReadableName(kept, folder, name, ending);
}

// "The text it had before is kept in A, and the text that was being saved in B."
QString keptSentence(const QString& before, const QString& saving)
{
    if (!before.isEmpty() && !saving.isEmpty())
        return QStringLiteral(" The text it had before is kept in ") + ShownPath(before)
            + QStringLiteral(", and the text that was being saved in ") + ShownPath(saving) + u'.';
    if (!before.isEmpty())
        return QStringLiteral(" The text it had before is kept in ") + ShownPath(before) + u'.';
    if (!saving.isEmpty())
        return QStringLiteral(" The text that was being saved is kept in ") + ShownPath(saving) + u'.';
    return QString();
}

// The kept text of a recorded save, under whichever of its names is there; empty when none is.
QString recordedKept(const CutOffSaveEntry& entry, KeptRole role)
{
    for (const bool shortForm : {false, true}) {
        const QString kept = KeptTextNameIn(entry.path, entry.device, entry.inode, entry.number, role, shortForm);
        if (there(kept))
            return kept;
    }
    return QString();
}

// A writer holds the file of a save under way from before its line is written until its kept texts
// are gone.
bool writerAtWork(const CutOffSaveEntry& entry)
{
    const int fd = ::open(QFile::encodeName(entry.path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool held = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && IsFile(info, entry.device, entry.inode)
        && ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Removes the kept text under the name while it is still the file held.
void removeHeld(const QString& kept, const KeptFile& held)
{
    struct stat info {};
    const QByteArray name = QFile::encodeName(kept);
    if (!kept.isEmpty() && held.IsOpen() && ::lstat(name.constData(), &info) == 0
        && SameFile(info, held.Info()))
        ::unlink(name.constData());
}

// Another line of the same save whose kept texts are not where it says (its folder was renamed or
// moved, and they were found there since): it goes with the save's answer.
bool movedLineOf(const CutOffSaveEntry& line, const CutOffSaveEntry& save)
{
    return !line.SameSave(save) && line.device == save.device && line.inode == save.inode && line.number == save.number
        && !line.settled && recordedKept(line, KeptRole::Before).isEmpty()
        && recordedKept(line, KeptRole::Saving).isEmpty() && !writerAtWork(line);
}

// An answer carried out, by a run that ended before its kept texts were gone: they go now.
void finishSettled(const CutOffSaveEntry& entry)
{
    const KeptTextsHeld held(recordedKept(entry, KeptRole::Before), recordedKept(entry, KeptRole::Saving));
    if (!held.before.Lock() || !held.saving.Lock())
        return; // a new save of that number is at work
    removeHeld(recordedKept(entry, KeptRole::Before), held.before);
    removeHeld(recordedKept(entry, KeptRole::Saving), held.saving);
    ForgetCutOffSavesIf([&](const CutOffSaveEntry& line) {
        return (line.SameSave(entry) && line.settled && recordedKept(line, KeptRole::Before).isEmpty()
                && recordedKept(line, KeptRole::Saving).isEmpty())
            || movedLineOf(line, entry);
    });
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
    QString recordedAs;    // the file's path in the record
    QString before;        // paths, empty when not there
    QString saving;
};

// The file being opened: the name it was opened by, the file itself (after links) and what it is.
struct Opened {
    QString as;
    QString real;
    struct stat info {};
    bool there = false;

    bool Is(quint64 device, quint64 inode) const { return there && IsFile(info, device, inode); }
};

// What telling needs to end the question once it is answered.
CutOffSave pending(const KeptPair& pair, const std::shared_ptr<const KeptTextsHeld>& held)
{
    CutOffSave save;
    save.save = CutOffSaveEntry{pair.device, pair.inode, pair.number,
                                pair.recorded ? pair.recordedAs : pair.folder + u'/' + pair.name, false};
    save.keptBefore = held->before.IsOpen() ? pair.before : QString();
    save.keptSaving = held->saving.IsOpen() ? pair.saving : QString();
    save.held = held;
    return save;
}

// Told with the kept texts under names to read. A kept name that has no second name beside it (it
// was renamed to the name to read, or neither could be made and the box names it) is not removed
// by the answer; where the box names a kept name, nothing is, and the question stays with it.
void tellWith(CutOffSave& save, const KeptPair& pair, const QString& name, const QString& told, QString* before,
              QString* saving)
{
    bool second = false;
    *before = readableName(pair.before, pair.folder, name, QStringLiteral("before-save"), &second);
    if (!second)
        save.keptBefore.clear();
    *saving = readableName(pair.saving, pair.folder, name, QStringLiteral("unfinished-save"), &second);
    if (!second)
        save.keptSaving.clear();
    if ((!pair.before.isEmpty() && *before == pair.before) || (!pair.saving.isEmpty() && *saving == pair.saving)) {
        save.keptBefore.clear();
        save.keptSaving.clear();
    }
    save.told = told + keptSentence(*before, *saving);
}

// A cut-off save whose file is not the one opened and is no longer there under its name: told
// once, with no choice.
CutOffSave notice(const KeptPair& pair, const std::shared_ptr<const KeptTextsHeld>& held, const QString& told,
                  const QString& readableAs)
{
    CutOffSave save = pending(pair, held);
    QString before;
    QString saving;
    tellWith(save, pair, readableAs, told, &before, &saving);
    save.endsWithAnswer = true;
    return save;
}

const QString& ended()
{
    static const QString text = QStringLiteral(" was being saved when the program ended, before the save was whole");
    return text;
}

// The notice about a save whose file's name no longer leads to it.
CutOffSave noticeOfGone(const KeptPair& pair, const std::shared_ptr<const KeptTextsHeld>& held)
{
    const QString filePath = pair.folder + u'/' + pair.name;
    if (!there(filePath))
        return notice(pair, held, ShownPath(filePath) + ended() + QStringLiteral(", and that file is no longer there."),
                      pair.name);
    return notice(pair, held,
                  ShownPath(filePath) + ended()
                      + QStringLiteral(", and that name leads to another file now (the file was replaced since). "
                                       "Nothing was written to it."),
                  pair.name);
}

// What the file holds, told.
QString whatItHolds(const KeptTextsHeld& held, const QByteArray& now, const std::optional<QByteArray>& old,
                    const std::optional<QByteArray>& saved)
{
    if (held.before.Missing() && saved) {
        // The save writes into the file only once the text it had is kept beside it.
        return QStringLiteral(" was being saved when the program ended, before the text it had was kept, so the "
                              "save did not write into it.");
    }
    if (held.saving.Missing())
        return ended() + QStringLiteral(", and the text that was being saved is not there.");
    for (const KeptFile* kept : {&held.before, &held.saving}) {
        if (!kept->IsOpen() && !kept->Missing())
            return ended() + QStringLiteral(", and a kept text cannot be read to compare: ") + ReasonOf(kept->Error())
                + u'.';
    }
    if (!old || !saved)
        return ended() + QStringLiteral(", and a kept text is too large to be compared.");
    if (now == *saved)
        return QStringLiteral(" holds the text that was being saved when the program ended.");
    if (now == *old)
        return ended() + QStringLiteral(", and it holds the text it had before the save.");
    if (const std::optional<qsizetype> point = cutOffPoint(now, *old, *saved)) {
        return ended()
            + (*point < now.size()
                   ? QStringLiteral(", and it holds the first %1 bytes of the text that was being saved and the text it "
                                    "had before after them, as a save cut off there leaves it.")
                         .arg(*point)
                   : QStringLiteral(", and it holds the first %1 bytes of the text that was being saved, as a save cut "
                                    "off there leaves it.")
                         .arg(*point));
    }
    return ended()
        + QStringLiteral(", and it holds neither text, nor the start of the one and the end of the other: it has "
                         "been written since.");
}

// Files under the names of kept texts of the file that the user's own copies of the program did not
// write, told with the file they make doubtful: whoever wrote them may have been saving it.
CutOffSave notWritten(const QStringList& foreign, const QString& file)
{
    CutOffSave save;
    save.ofFile = true;
    save.unproved = foreign;
    const QString shown = ShownPath(file);
    save.told = (foreign.size() == 1
                     ? ShownPath(foreign[0]) + QStringLiteral(" has the name of a text that the program keeps while it saves ")
                         + shown + QStringLiteral(", but the program did not write it.")
                     : ShownPath(foreign[0]) + QStringLiteral(" and ") + ShownPath(foreign[1])
                         + QStringLiteral(" have the names of texts that the program keeps while it saves ") + shown
                         + QStringLiteral(", but the program did not write them."))
        + QStringLiteral(" Another copy of the program may have been saving the file when it ended, so ") + shown
        + QStringLiteral(" may be torn, part of one text and part of another: look at what it holds before it is used. ")
        + (foreign.size() == 1 ? QStringLiteral("Nothing was done with it.") : QStringLiteral("Nothing was done with them."));
    return save;
}

// The kept texts of the pair that the user's own copies of the program could not have written: one
// that belongs neither to the user nor to the file's owner (a save as root gives the text being
// saved the file's owner), or whose save neither the record nor the program's mark proves. They
// leave the pair: never offered for the file, renamed, removed or waited for. At the open of the
// file their names name they are told as files the program did not write.
std::optional<CutOffSave> setApart(KeptPair& pair, const Opened& opened)
{
    const QString named = pair.name.isEmpty() ? QString() : pair.folder + u'/' + pair.name;
    struct stat file = opened.info;
    const bool fileThere = opened.Is(pair.device, pair.inode)
        || (!named.isEmpty() && ::stat(QFile::encodeName(named).constData(), &file) == 0
            && IsFile(file, pair.device, pair.inode));
    QStringList foreign;
    for (QString* kept : {&pair.before, &pair.saving}) {
        if (kept->isEmpty())
            continue;
        const KeptFile text(*kept);
        if (text.Missing())
            continue;
        const uid_t owner = text.Info().st_uid;
        const bool owned = text.Info().st_nlink > 0 && (owner == ::geteuid() || (fileThere && owner == file.st_uid));
        if (owned && (pair.recorded || text.IsMarked(pair.device, pair.inode, pair.number)))
            continue;
        foreign << *kept;
        kept->clear();
    }
    // Told at the open of the file the names name: its device and inode, and its name in the folder
    // (where the names say it).
    struct stat info {};
    const bool toldHere = opened.Is(pair.device, pair.inode)
        && (named.isEmpty() || (::stat(QFile::encodeName(named).constData(), &info) == 0 && SameFile(info, opened.info)));
    if (foreign.isEmpty() || !toldHere)
        return std::nullopt;
    return notWritten(foreign, opened.as);
}

// The key of a save's kept texts in one look: the device and inode of the text being saved (of the
// text before, where it is the only one), so that kept texts reached by two paths (the record's
// and the folder's, a folder mounted at two places) are one save.
QString keyOf(const QString& before, const QString& saving)
{
    for (const QString& kept : {saving, before}) {
        struct stat info {};
        if (!kept.isEmpty() && ::lstat(QFile::encodeName(kept).constData(), &info) == 0)
            return QStringLiteral("%1:%2").arg(quint64(info.st_dev)).arg(quint64(info.st_ino));
    }
    return before + u'|' + saving;
}

// What became of one cut-off save; nothing when there is nothing to tell (yet), and *busy set when
// another copy asks about it or writes it now. The file itself is never written here.
std::optional<CutOffSave> tellOne(KeptPair pair, const Opened& opened, bool* busy)
{
    // Told and answered already under another of the folder's names.
    if (!there(pair.before) && !there(pair.saving))
        return std::nullopt;
    // Only what the program proves its own is left here (setApart): it is named again and removed.
    const auto held = std::make_shared<const KeptTextsHeld>(pair.before, pair.saving);
    const bool isOpened = opened.Is(pair.device, pair.inode);
    if (pair.name.isEmpty()) {
        // The short names say only the device and inode.
        pair.name = isOpened ? QFileInfo(opened.real).fileName() : nameOfInode(pair.folder, pair.device, pair.inode);
    }
    const auto lockedElsewhere = [&] { return !held->before.Lock() || !held->saving.Lock(); };
    const QString filePath = pair.folder + u'/' + pair.name;
    struct stat named {};
    const bool isTheFile = !pair.name.isEmpty() && ::lstat(QFile::encodeName(filePath).constData(), &named) == 0
        && S_ISREG(named.st_mode) && IsFile(named, pair.device, pair.inode);

    if (!isOpened) {
        // Told when that file is opened, under whichever name it has in the folder. One that another
        // copy asks about, later.
        if (isTheFile || lockedElsewhere())
            return std::nullopt;
        if (pair.name.isEmpty()) {
            const QString unknown = QStringLiteral("cut-off-save-%1").arg(pair.inode);
            return notice(pair, held,
                          QStringLiteral("A file in ") + ShownPath(pair.folder)
                              + QStringLiteral(" was being saved when the program ended, before the save was whole, and "
                                               "no file in that folder is that file now."),
                          unknown);
        }
        if (!nameOfInode(pair.folder, pair.device, pair.inode).isEmpty())
            return std::nullopt;
        return noticeOfGone(pair, held);
    }

    // The file opened.
    if (lockedElsewhere()) {
        *busy = true;
        return std::nullopt;
    }
    const QString file = ShownPath(opened.as);
    CutOffSave save = pending(pair, held);
    save.ofFile = true;
    QString before;
    QString saving;
    const KeptFile reading(opened.real);
    if (!reading.IsOpen()) {
        tellWith(save, pair, pair.name,
                 file + ended() + QStringLiteral(", and it cannot be read now: ") + ReasonOf(reading.Error()) + u'.',
                 &before, &saving);
        return save;
    }
    if (!IsFile(reading.Info(), pair.device, pair.inode))
        return std::nullopt; // replaced this moment: looked at again at the next open
    if (!reading.Lock()) {
        *busy = true; // being written
        return std::nullopt;
    }
    const std::optional<QByteArray> now = reading.Text();
    const std::optional<QByteArray> old = held->before.Text();
    const std::optional<QByteArray> saved = held->saving.Text();
    if (!isTheFile) {
        // Found by its device and inode alone (renamed, moved, or that name of it removed): the file
        // only while it holds what the save leaves. Another file may have the number now.
        const bool leftBySave = now
            && ((saved && *now == *saved) || (old && *now == *old)
                || (old && saved && cutOffPoint(*now, *old, *saved)));
        if (!leftBySave)
            return noticeOfGone(pair, held);
    }
    if (now
        && ((saved && *now == *saved) || (held->saving.Missing() && old && *now == *old))) {
        // The save was whole, or it failed and its text was taken away, and the file holds the
        // text it had: the one text kept is the file's.
        SettleCutOffSave(save);
        return std::nullopt;
    }
    if (!now) {
        tellWith(save, pair, pair.name,
                 file + ended() + QStringLiteral(", and it is too large to be compared with them."), &before, &saving);
        return save;
    }
    save.seen = *now;
    tellWith(save, pair, pair.name, file + whatItHolds(*held, *now, old, saved), &before, &saving);
    save.file = opened.as;
    if (held->before.IsOpen() && old && *now != *old)
        save.before = before;
    if (held->saving.IsOpen() && saved && *now != *saved)
        save.saving = saving;
    // The file's present text beside it, under the name it has where the kept texts lie, or else
    // under the name it was opened by.
    const QFileInfo real(opened.real);
    save.present = isTheFile ? FreeNameBeside(pair.folder, pair.name, QStringLiteral("found-at-open"))
                             : FreeNameBeside(real.absolutePath(), real.fileName(), QStringLiteral("found-at-open"));
    if (save.present.isEmpty())
        save.before = save.saving = QString(); // no room for its present text: nothing is offered
    save.endsWithAnswer = save.HasChoice();
    return save;
}

// A text kept by an earlier build ("<folder>/.morva32-<pid>-<n>-<inode>.old"): told once, under
// a name to read. Nothing is written to any file: that build kept no text of what it was saving.
CutOffSave tellEarlier(const QString& folder, const QString& kept, quint64 inode, const Opened& opened)
{
    const KeptFile held(kept);
    if (!held.IsOpen() || !held.Lock())
        return CutOffSave();
    const quint64 device = quint64(held.Info().st_dev);
    // Another user's file (not the user's, nor that of the file of the inode opened) is none of the
    // program's: told at that file's open, and left as it is.
    const uid_t owner = held.Info().st_uid;
    if (owner != ::geteuid() && !(opened.Is(device, inode) && owner == opened.info.st_uid))
        return opened.Is(device, inode) ? notWritten({kept}, opened.as) : CutOffSave();
    CutOffSave save;
    if (opened.Is(device, inode)) {
        const QString readable
            = toReadableName(kept, folder, QFileInfo(opened.real).fileName(), QStringLiteral("before-save"));
        save.told = QStringLiteral("An earlier version of the program was saving ") + ShownPath(opened.as)
            + QStringLiteral(" when it ended, before the save was whole (the file it kept names only this file's "
                             "inode number). Nothing was written to it. The text it had before is kept in ")
            + ShownPath(readable) + u'.';
        return save;
    }
    // Told when the file of that inode is opened.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        struct stat info {};
        if (::lstat(QFile::encodeName(folder + u'/' + name).constData(), &info) == 0 && S_ISREG(info.st_mode)
            && IsFile(info, device, inode) && folder + u'/' + name != kept)
            return save;
    }
    const QString readable
        = toReadableName(kept, folder, QStringLiteral("cut-off-save-%1").arg(inode), QStringLiteral("before-save"));
    save.told = QStringLiteral("An earlier version of the program ended while it was saving a file in ")
        + ShownPath(folder)
        + QStringLiteral(", before the save was whole, and which file it was is not known. The text that file had "
                         "before is kept in ")
        + ShownPath(readable) + u'.';
    return save;
}

} // namespace

QList<CutOffSave> TellCutOffSaves(const QString& path, bool* asked)
{
    if (asked)
        *asked = false;
    QList<CutOffSave> told;
    if (path.isEmpty())
        return told;
    // The file itself and its folder, when the name is a link to it.
    Opened opened;
    opened.as = path;
    const QFileInfo info(path);
    opened.real = info.canonicalFilePath();
    if (opened.real.isEmpty())
        opened.real = info.absoluteFilePath();
    opened.there = ::stat(QFile::encodeName(opened.real).constData(), &opened.info) == 0;
    const QString folder = QFileInfo(opened.real).absolutePath();

    QMap<QString, KeptPair> pairs;
    // Saves recorded for this file, whichever folder they were saved in and whatever its name is
    // now, and those of this folder.
    QList<CutOffSaveEntry> staleLines; // no kept texts where the line says
    for (const CutOffSaveEntry& entry : ReadCutOffSaveRecord()) {
        if (entry.settled) {
            finishSettled(entry);
            continue;
        }
        KeptPair pair;
        pair.folder = QFileInfo(entry.path).absolutePath();
        pair.name = QFileInfo(entry.path).fileName();
        pair.device = entry.device;
        pair.inode = entry.inode;
        pair.number = entry.number;
        pair.recorded = true;
        pair.recordedAs = entry.path;
        pair.before = recordedKept(entry, KeptRole::Before);
        pair.saving = recordedKept(entry, KeptRole::Saving);
        if (pair.before.isEmpty() && pair.saving.isEmpty()) {
            staleLines << entry;
            continue;
        }
        if (opened.Is(entry.device, entry.inode) || pair.folder == folder)
            pairs.insert(keyOf(pair.before, pair.saving), pair);
    }
    QList<CutOffSaveEntry> movedLines; // stale lines whose kept texts are found in this folder
    // Those of the folder, under either form of their names.
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.morva32-*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        if (const QRegularExpressionMatch earlier = earlierKeptPattern().match(name); earlier.hasMatch()) {
            const CutOffSave save = tellEarlier(folder, folder + u'/' + name, earlier.captured(3).toULongLong(), opened);
            if (!save.told.isEmpty())
                told << save;
            continue;
        }
        const QRegularExpressionMatch match = keptPattern().match(name);
        if (!match.hasMatch())
            continue;
        const QString stem = folder + u'/' + name.left(name.lastIndexOf(u'.'));
        KeptPair& pair = pairs[keyOf(stem + QStringLiteral(".before"), stem + QStringLiteral(".saving"))];
        pair.folder = folder;
        if (!pair.recorded)
            pair.name = match.captured(1);
        pair.number = match.captured(2).toInt();
        pair.device = match.captured(3).toULongLong();
        pair.inode = match.captured(4).toULongLong();
        (match.captured(5) == QLatin1String("before") ? pair.before : pair.saving) = folder + u'/' + name;
        // The kept texts of a recorded save whose folder was renamed or moved: the line proves them
        // where they are now (on a file system that keeps no marks, nothing else does).
        const auto line = std::find_if(staleLines.cbegin(), staleLines.cend(), [&](const CutOffSaveEntry& entry) {
            return entry.device == pair.device && entry.inode == pair.inode && entry.number == pair.number;
        });
        if (!pair.recorded && line != staleLines.cend()) {
            pair.recorded = true;
            pair.recordedAs = folder + u'/' + (pair.name.isEmpty() ? QFileInfo(line->path).fileName() : pair.name);
            movedLines << *line;
        }
    }
    bool busy = false;
    for (KeptPair& pair : pairs) {
        if (std::optional<CutOffSave> apart = setApart(pair, opened))
            told << *apart;
        if (std::optional<CutOffSave> save = tellOne(pair, opened, &busy))
            told << *save;
    }
    // Lines whose kept texts are gone from their folder (settled, or removed by their saves) go, but
    // not the line of a save whose writer has yet to make them, nor one whose folder is not there
    // (renamed, moved, or on a disk not mounted now: the line proves its kept texts where they are
    // found later), nor one whose kept texts were found elsewhere.
    if (!staleLines.isEmpty()) {
        const auto movedHere = [&](const CutOffSaveEntry& entry) {
            return std::any_of(movedLines.cbegin(), movedLines.cend(),
                               [&](const CutOffSaveEntry& moved) { return moved.SameSave(entry); });
        };
        ForgetCutOffSavesIf([&](const CutOffSaveEntry& entry) {
            return recordedKept(entry, KeptRole::Before).isEmpty() && recordedKept(entry, KeptRole::Saving).isEmpty()
                && there(QFileInfo(entry.path).absolutePath()) && !writerAtWork(entry) && !movedHere(entry);
        });
        // Lines whose folder is not there are kept, but not without end: every reader of every file
        // looks at each. Of those, only the latest are kept (a save cut off in a folder gone since,
        // whose line goes, is still told, by its mark or as texts the program did not write).
        KeepLatestCutOffSavesOf(MostLinesOfFoldersGone, [&](const CutOffSaveEntry& entry) {
            return !entry.settled && !there(QFileInfo(entry.path).absolutePath()) && !movedHere(entry);
        });
    }
    if (busy) {
        if (asked)
            *asked = true;
        return QList<CutOffSave>();
    }
    return told;
}

void SettleCutOffSave(const CutOffSave& save)
{
    if (!save.held || (save.keptBefore.isEmpty() && save.keptSaving.isEmpty()))
        return;
    // Settled in the record first: a run that ends while the kept names go leaves nothing to ask.
    SettleCutOffSaveEntry(save.save);
    removeHeld(save.keptBefore, save.held->before);
    removeHeld(save.keptSaving, save.held->saving);
    ForgetCutOffSavesIf([&](const CutOffSaveEntry& line) {
        return (line.SameSave(save.save) && line.settled) || movedLineOf(line, save.save);
    });
}

QString CutOffSave::Question() const
{
    if (!HasChoice())
        return told;
    const QString shownFile = ShownPath(file);
    const QString question = !before.isEmpty() && !saving.isEmpty()
        ? QStringLiteral("Put back the earlier text, put in the text that was being saved, or keep ") + shownFile
            + QStringLiteral(" as it is?")
        : (before.isEmpty() ? QStringLiteral("Put in the text that was being saved, or keep ")
                            : QStringLiteral("Put back the earlier text, or keep "))
            + shownFile + QStringLiteral(" as it is?");
    return told + QStringLiteral("\r\n\r\n") + question
        + QStringLiteral(" When a kept text is put in, the file's present text is kept in ") + ShownPath(present)
        + u'.';
}

int CutOffSave::Buttons() const
{
    if (!HasChoice())
        return BoxOkOnly;
    return !before.isEmpty() && !saving.isEmpty() ? BoxYesNoCancel : BoxYesNo;
}

QStringList CutOffSave::ButtonTexts() const
{
    if (!HasChoice())
        return QStringList();
    const QString putBack = QStringLiteral("Put back the earlier text");
    const QString putIn = QStringLiteral("Put in the text being saved");
    const QString keep = QStringLiteral("Keep the file as it is");
    if (!before.isEmpty() && !saving.isEmpty())
        return {putBack, putIn, keep};
    return {before.isEmpty() ? putIn : putBack, keep};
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

} // namespace morva

/*
 * Gathers the board's log records in file control blocks and writes them to plain, dated or
 * numbered files. An open request finds or creates a block and makes it current; text, time and
 * date then collect in its Pending until a write request ends the record. The file name is worked
 * out again at each write from the block's date stamp and number, so a new day or a new-file
 * request can move the log to another file. When messages were lost, a mark line is written or
 * kept waiting, and the next write of each log drops its record.
 */
#include "terminal/core/PanelLogFiles.h"

#include "shell/core/services/PanelTalk.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/LogFileAppend.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace morva {

namespace {

// These six digits are both the stamp in a file name and the value doHMILogWrite compares to
// notice a new day.
QString today()
{
    return Now().date().toString(QStringLiteral("yyMMdd"));
}

QString upper(const QString& text)
{
    return text.toUpper();
}

// Covers the codes below 0x20 and those from 0x7f to 0x9f, so accented Latin letters from 0xe0 up
// still pass.
bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u < 0xa0);
}

// The name as a box can show it: control characters as "?".
QString printable(const QString& name)
{
    QString shown = name;
    for (QChar& c : shown) {
        if (isControl(c))
            c = u'?';
    }
    return shown;
}

} // namespace

// Counted from 1, so a caller takes dot - 1 characters for the root and starts at index dot - 1 to
// keep the dot. For "Temp.log" it is 5.
int PanelLogFiles::FindDot(const QString& name)
{
    const qsizetype at = name.lastIndexOf(u'.');
    return at < 0 ? -1 : int(at) + 1;
}

QString PanelLogFiles::GetRoot(const QString& name)
{
    const int dot = FindDot(name);
    return dot < 0 ? name : name.left(dot - 1);
}

QString PanelLogFiles::GetExtension(const QString& name)
{
    const int dot = FindDot(name);
    // A name ending in its dot, such as "Temp.", counts as having no extension, so InitialiseFCB
    // gives it ".log".
    if (dot < 0 || dot == name.size())
        return QString();
    return name.mid(dot - 1);
}

// Keeps the last five digits: 3 gives "00003", but 100000 would give "00000" and name the wrong
// file. FindFreeFile and doHMILogWrite therefore hold numbers to LogFileNumberMost.
QString PanelLogFiles::strFileNum(qint32 number)
{
    return (QStringLiteral("00000") + QString::number(number)).right(5);
}

bool PanelLogFiles::IsPlainLogName(const QString& name)
{
    // A name such as ".log" has an empty root, and an empty Root is what marks a block as vacant,
    // so it must not get as far as CreateFCB.
    if (name.isEmpty() || name.size() > LogBaseNameMost || GetRoot(name).isEmpty())
        return false;
    if (name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || isControl(c))
            return false;
    }
    return true;
}

int PanelLogFiles::ModeOfText(const QString& text)
{
    if (!IsDottedNumber(text))
        return NoLogMode;
    const std::optional<qint32> mode = RoundToLong(Val(text));
    if (!mode)
        return BadLogMode;
    // Higher bits are dropped without complaint: "7" gives 3 and "4" gives 0.
    return *mode & (LogMode::Dated | LogMode::Numbered);
}

// The folder is read from the options at each call, so a folder changed during the run takes
// effect with the next file access.
QString PanelLogFiles::logPath(const QString& fileName) const
{
    return QDir(MyLogFolder()).filePath(fileName);
}

bool PanelLogFiles::refuseName(const QString& baseName)
{
    if (IsPlainLogName(baseName))
        return false;
    boxes_.Show(QStringLiteral("The log file name ") + printable(baseName)
               + QStringLiteral(" was refused. A log file name must be a plain file name of at most ")
               + QString::number(LogBaseNameMost)
               + QStringLiteral(" characters, with a name before its extension, and without folders, \"..\", a "
                                "drive or control characters. Please report to your equipment supplier."),
           BoxOkOnly, RefusedNameTitle, printable(baseName));
    return true;
}

bool PanelLogFiles::CreateLogDir(bool force)
{
    QString& folder = options_->hmiLogFolder;
    if (folder.isEmpty() || force) {
        const QString chosen = BrowseForFolder(FolderPrompt, folder + QChar(0), -1);
        // A browse that ends without a choice keeps the folder set before, and the result is then
        // still true if there was one.
        if (!chosen.isEmpty()) {
            folder = chosen;
            if (view_)
                view_->ShowLogFolder(folder);
        }
    }
    return !folder.isEmpty();
}

bool PanelLogFiles::stillInhibited()
{
    // Logging stops for want of a folder; the box that says so sends the user to the settings
    // tab for one. A folder set there since, by the button or typed, ends it.
    if (inhibited_ && !MyLogFolder().isEmpty())
        inhibited_ = false;
    return inhibited_;
}

void PanelLogFiles::doHMIFileOpen(const QString& baseName, const QString& modeText)
{
    if (stillInhibited())
        return;
    if (!CreateLogDir(false)) {
        MsgBox(NoFolderOnOpen, BoxOkOnly);
        inhibited_ = true;
        return;
    }
    const int mode = ModeOfText(modeText);
    if (mode == BadLogMode)
        return;
    // An empty name deselects the log. Its block and any record begun stay, and a later open by
    // the same name goes on with them.
    if (baseName.isEmpty()) {
        logFileOpen_ = false;
        return;
    }
    if (refuseName(baseName)) {
        logFileOpen_ = false;
        return;
    }
    // Known logs are looked up before a missing mode is complained of, so reopening needs no mode.
    // One given then is not applied: the block keeps the mode it was created with.
    const int found = GetFCB(baseName);
    if (found >= 0) {
        current_ = found;
        logFileOpen_ = true;
        return;
    }
    if (mode == NoLogMode) {
        boxes_.Show(QStringLiteral("Attempt to open log file ") + baseName
                   + QStringLiteral(" for the first time without specifying the mode. That file cannot be logged "
                                    "to. Please report to your equipment supplier"),
               BoxOkOnly, MissingModeTitle, baseName);
        logFileOpen_ = false;
        return;
    }
    const int created = CreateFCB(baseName, mode);
    if (created < 0)
        return;
    current_ = created;
    logFileOpen_ = true;
}

void PanelLogFiles::doHMINewFile(const QString& baseName)
{
    if (stillInhibited())
        return;
    if (!CreateLogDir(false)) {
        MsgBox(NoFolderOnNewFile, BoxOkOnly);
        inhibited_ = true;
        logFileOpen_ = false;
        return;
    }
    if (baseName.isEmpty() || refuseName(baseName))
        return;
    const int found = GetFCB(baseName);
    if (found < 0) {
        boxes_.Show(QStringLiteral("Attempt to create a new file for ") + baseName
                   + QStringLiteral(" when it has not been opened. Please report to your equipment supplier."),
               BoxOkOnly, NotOpenTitle, baseName);
        return;
    }
    // Only a request is noted here. The next write to this block acts on it, whether or not the
    // block is the current one now.
    fcbs_[found].NewFile = true;
}

void PanelLogFiles::DoHMILog(const QString& text)
{
    if (!logFileOpen_)
        return;
    QString& pending = fcbs_[current_].Pending;
    // With 1048570 characters pending, room is 6, so a text of 10 characters adds its first 6 and
    // loses 4.
    const qsizetype room = LogRecordMost - pending.size();
    if (text.size() <= room) {
        pending += text;
        return;
    }
    pending += QStringView(text).left(qMax<qsizetype>(0, room));
    // The cut above is made each time; only the box is held to one a run.
    if (longRecordReported_)
        return;
    longRecordReported_ = true;
    boxes_.Show(QStringLiteral("A record for the log file ") + printable(BuildLogFileName())
                    + QStringLiteral(" grew past ") + QString::number(LogRecordMost)
                    + QStringLiteral(" characters before it was written: what came after was dropped. Please report "
                                     "to your equipment supplier."),
                BoxOkOnly | BoxExclamation, LongRecordTitle);
}

// The stamps go through DoHMILog, so they too need an open log and count towards the record's
// limit.
void PanelLogFiles::DoHMILogTime()
{
    DoHMILog(Now().time().toString(QStringLiteral("HHmmss")));
}

void PanelLogFiles::DoHMILogDate()
{
    DoHMILog(today());
}

// Letter case is ignored, so "Temp.log" and "TEMP.LOG" share a block. A name without an extension
// takes the first block with that root, whatever its extension: "temp" can find "Temp.txt".
int PanelLogFiles::GetFCB(const QString& baseName) const
{
    const QString root = upper(GetRoot(baseName));
    const QString extension = upper(GetExtension(baseName));
    for (int i = 0; i < LogFcbCount; ++i) {
        const LogFcb& fcb = fcbs_[i];
        if (fcb.Root.isEmpty() || upper(fcb.Root) != root)
            continue;
        if (extension.isEmpty() || upper(fcb.Extension) == extension)
            return i;
    }
    return -1;
}

int PanelLogFiles::NextVacantFCB() const
{
    for (int i = 0; i < LogFcbCount; ++i) {
        if (fcbs_[i].Root.isEmpty())
            return i;
    }
    return -1;
}

// The name must have passed refuseName first: its root is not empty then, and storing it in
// InitialiseFCB is what takes the block.
int PanelLogFiles::CreateFCB(const QString& baseName, int mode)
{
    const int index = NextVacantFCB();
    if (index < 0) {
        boxes_.Show(QStringLiteral("Failed to allocate an FCB for log file ") + baseName
                   + QStringLiteral(". No free FCBs. Please report this to you equipment supplier."),
               BoxOkOnly, NoFcbTitle, baseName);
        return -1;
    }
    InitialiseFCB(index, baseName, mode);
    return index;
}

void PanelLogFiles::InitialiseFCB(int index, const QString& baseName, int mode)
{
    const QString date = today();
    LogFcb& fcb = fcbs_.at(index);
    fcb.Root = GetRoot(baseName);
    fcb.Extension = GetExtension(baseName);
    if (fcb.Extension.isEmpty())
        fcb.Extension = QStringLiteral(".log");
    fcb.Mode = mode & (LogMode::Dated | LogMode::Numbered);
    fcb.DateStamp.clear();
    fcb.FileNumber = 0;
    fcb.Pending.clear();
    fcb.Written = false;
    fcb.DroppedMark.clear();
    fcb.RecordCut = false;
    // The stamp and number are picked up from files already in the folder, so a log from an
    // earlier run is carried on, not begun again.
    switch (fcb.Mode) {
    case LogMode::Dated:
        if (QFileInfo::exists(logPath(fcb.Root + QStringLiteral("-_") + date + fcb.Extension)))
            fcb.DateStamp = date;
        break;
    case LogMode::Numbered:
        fcb.FileNumber = qMax(0, FindFreeFile(fcb.Root + QStringLiteral("_-"), fcb.Extension));
        break;
    case LogMode::Dated | LogMode::Numbered:
        fcb.FileNumber = qMax(0, FindFreeFile(fcb.Root + QStringLiteral("-_") + date + QStringLiteral("_-"),
                                              fcb.Extension));
        // Needed along with the number: with an empty stamp the first write would see a new day
        // and set the number just found back to 0.
        fcb.DateStamp = date;
        break;
    default:
        break;
    }
}

qint32 PanelLogFiles::FindFreeFile(const QString& prefix, const QString& extension) const
{
    // Numbers past the five digits name no file.
    const auto exists = [&](qint32 n) {
        return n <= LogFileNumberMost && QFileInfo::exists(logPath(prefix + strFileNum(n) + extension));
    };
    // With files 00000 to 02345, 1000 and 2000 exist and 3000 does not, so the search below runs
    // down from 3000 and stops at 2345. The steps rely on the thousands being used without a gap.
    qint32 n = 1000;
    while (exists(n))
        n += 1000;
    for (qint32 m = n; m >= n - 1000; --m) {
        if (exists(m))
            return m;
    }
    return 0;
}

QString PanelLogFiles::fileName(const LogFcb& fcb)
{
    QString name = fcb.Root;
    if (fcb.Mode & LogMode::Dated)
        name += QStringLiteral("-_") + fcb.DateStamp;
    if (fcb.Mode & LogMode::Numbered)
        name += QStringLiteral("_-") + strFileNum(fcb.FileNumber);
    return name + fcb.Extension;
}

void PanelLogFiles::doHMILogWrite()
{
    // Nothing is written for a log that no open request has selected.
    if (!logFileOpen_)
        return;
    LogFcb& fcb = fcbs_[current_];
    // The flag is cleared as it is read, so one gap costs each log one write. DroppedMark is left
    // alone and still goes before the next record written.
    if (std::exchange(fcb.RecordCut, false)) {
        // Whatever of this record came after the gap; the mark says records were lost here.
        fcb.Pending.clear();
        return;
    }
    const QString date = today();
    qint32 number = fcb.FileNumber;
    // A new-file request moves a numbered log on by one, from 3 to 4.
    if ((fcb.Mode & LogMode::Numbered) && fcb.NewFile)
        ++number;
    // A new day comes after the increment and overrides it: number 7 on 150326 becomes 0 on
    // 150327, even with a new file asked for.
    if ((fcb.Mode & LogMode::Dated) && date != fcb.DateStamp)
        number = 0;
    // NewFile stays set and the stamp is not moved, so later records are dropped too until, in a
    // dated log, a new day brings the number back to 0.
    if (number > LogFileNumberMost) {
        // Every number is used: the record is dropped rather than emptying number 00000.
        fcb.Pending.clear();
        return;
    }
    // Written speaks of the file named now. Left set after a change of name, it would let markGap
    // append to a file this block has not written to.
    if (number != fcb.FileNumber || date != fcb.DateStamp)
        fcb.Written = false;
    // Both must be stored before BuildLogFileName, which reads them from the block.
    fcb.FileNumber = number;
    fcb.DateStamp = date;

    const QString path = logPath(BuildLogFileName());
    // Never a device, a named pipe or a folder, whether the record starts the file or is added
    // to it; a log that cannot be written is told once a run.
    const LogStart start = fcb.NewFile ? LogStart::Empty : LogStart::Append;
    QString error;
    const QString mark = fcb.DroppedMark.isEmpty() ? QString() : fcb.DroppedMark + NewLine;
    if (WriteLogFile(path, (mark + fcb.Pending + NewLine).toLatin1(), start, &error, &recordsLost_)) {
        // Cleared only on success, so after a failed write the mark waits for the next record.
        fcb.DroppedMark.clear();
        fcb.Written = true;
    } else if (!writeFailureReported_) {
        writeFailureReported_ = true;
        MsgBox(LogWriteFailedText(path, error), BoxOkOnly | BoxExclamation);
    }
    // The record ends here whether or not it was written; otherwise its text would run into the
    // next one.
    fcb.Pending.clear();
    fcb.NewFile = false;
}

void PanelLogFiles::MarkRecordsLost()
{
    markGap(DroppedRecordsLine);
    // Set for each block in use, not just the current one, since the lost messages may have
    // belonged to another log.
    for (LogFcb& fcb : fcbs_)
        fcb.RecordCut = !fcb.Root.isEmpty();
}

void PanelLogFiles::EndSession(bool bytesLost)
{
    if (bytesLost)
        markGap(ClosedSessionLine);
    // RecordCut is cleared so that the next session's first record is kept. A waiting DroppedMark
    // stays and goes before that record.
    for (LogFcb& fcb : fcbs_) {
        fcb.Pending.clear();
        fcb.RecordCut = false;
    }
}

void PanelLogFiles::markGap(const QString& line)
{
    for (LogFcb& fcb : fcbs_) {
        if (fcb.Root.isEmpty())
            continue;
        fcb.Pending.clear();
        const QByteArray mark = (line + NewLine).toLatin1();
        // Written is tested first, so a log with no record in its present file is not touched and
        // its line waits in DroppedMark, as it does when the append fails.
        const bool marked =
            fcb.Written && WriteLogFile(logPath(fileName(fcb)), mark, LogStart::Append, nullptr, &recordsLost_);
        // A block that starts its file afresh at the next record marks that one as well.
        fcb.DroppedMark = !marked || fcb.NewFile ? line : QString();
    }
}

} // namespace morva

/*
 * Turns a build script into one merged program. Build reads the script, empties a work file for
 * each segment and feeds the source-list lines one by one to SegmentSourceFile; when all were
 * handled, MergeSegments joins the work files and the host opens the result. A template is first
 * unpacked and run, and the source it generates is then read like a listed file. The source files
 * of a build share one segment list, so its once-only states carry over from file to file. Build
 * steps answer -1 for done and 0 for failed.
 */
#include "editor/core/ProjectBuilder.h"
#include "editor/core/EditorState.h"
#include "instructions/core/LineText.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/LineTags.h"
#include "shell/core/text/LogFileAppend.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/SourceFileGate.h"

#include <QFile>
#include <QLocale>

namespace morva {

namespace {

// The segment file that the lines of a source file go to, open for appending. Writes are
// gathered into blocks, so a full disk may show only when the file is closed: a failure there
// counts as much as a failed write. After a failure, Path() names the file that failed and
// Reason() says why.
class SegmentWriter {
public:
    // The file before is closed first, while path_ still names it, so a failure to write its last
    // block is reported under its own name. The empty append has the new file answer for itself
    // before any line is gathered for it.
    bool Open(const QString& path)
    {
        if (!Close())
            return false;
        path_ = path;
        open_ = WriteLogFile(path_, QByteArray(), LogStart::Append, &reason_);
        return open_;
    }
    // Lines gather until the block holds at least 65536 bytes, so true means only that nothing has
    // failed so far.
    bool Write(const QString& line)
    {
        block_ += line.toLatin1() + "\r\n";
        return block_.size() < BlockSize || send();
    }
    // Writes what is gathered and closes the file; false when anything written to it since it
    // was opened failed.
    bool Close()
    {
        if (!open_)
            return true;
        // Cleared before the last block is sent, so a second Close does nothing and returns true.
        // No destructor does this work: lines still gathered when the writer goes away are
        // dropped, so the caller must close it to keep them.
        open_ = false;
        return send();
    }
    QString Path() const { return path_; }
    QString Reason() const { return reason_; }

private:
    static constexpr qsizetype BlockSize = 1 << 16;

    bool send()
    {
        const bool written = block_.isEmpty() || WriteLogFile(path_, block_, LogStart::Append, &reason_);
        // Emptied after a failure too, so that the lost block is not sent again with later lines
        // or into the next file.
        block_.clear();
        return written;
    }

    QString path_;
    QByteArray block_;
    QString reason_;
    bool open_ = false;
};

// The date and time in the system's general form.
QString generalDateTime(const QDateTime& when)
{
    const QLocale locale;
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // In a Qt time format "t" stands for the time zone. A bare time has none to show, so the
    // letter goes, and trimming takes the blank it leaves behind.
    timeFormat.remove(u't');
    return locale.toString(when.date(), QLocale::ShortFormat) + u' '
        + locale.toString(when.time(), timeFormat.trimmed());
}

QString cannotFindMessage(const QString& path)
{
    QString text = QStringLiteral("I can't find the file ") + NewLine + path + NewLine
        + QStringLiteral("that is called for in your build file.") + NewLine + NewLine
        + QStringLiteral("If you specify a file name without a folder (path), it is assumed to be in the same folder "
                         "as your b1d file.")
        + QStringLiteral(" Otherwise the full path you specify will be used.") + NewLine + NewLine;
    if (path.size() > 120)
        text += QStringLiteral("Hint: It is possible that your full path and file name are too long.");
    return text;
}

QString badSpecifierMessage(const QString& path, const QString& line)
{
    return QStringLiteral("In source file ") + path + QStringLiteral(" the segment specifier ") + NewLine + line
        + QStringLiteral(" is invalid. It is either malformed or not in the list of valid segments in your build file.");
}

QString workFileMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Builder cannot write its work file ") + path + NewLine + reason;
}

// The first segment from 1 on with the name; -1 when there is none.
int findSegment(const SegmentList& segments, const QString& name)
{
    // Segment 0 takes the lines before a file's first specifier and cannot be reached by name. The
    // compare is exact; callers pass the name in upper case.
    for (int k = 1; k < segments.size(); ++k) {
        if (segments.at(k).Name == name)
            return k;
    }
    return -1;
}

} // namespace

// Both references are kept, not copied, so the host and the values must outlive the builder.
ProjectBuilder::ProjectBuilder(BuilderHost& host, EditorState& values)
    : host_(host)
    , values_(values)
{
}

// Without a work folder the work files have no name at all, never one outside it.
QString ProjectBuilder::SegmentFilePath(int index)
{
    const QString work = TempFolder();
    return work.isEmpty() ? QString() : work + u'/' + QString::number(index) + QStringLiteral(".seg");
}

QString ProjectBuilder::MergeFilePath()
{
    const QString work = TempFolder();
    return work.isEmpty() ? QString() : work + QStringLiteral("/merge.tmp");
}

void ProjectBuilder::Build(const QString& scriptPath)
{
    if (scriptPath.isEmpty())
        return;
    EditorState& editor = values_;
    workFileFailed_ = false;

    // The merged program is named after the script: a script without an extension cannot name it.
    const QString programPath = MergedProgramPath(scriptPath);
    if (programPath.isEmpty()) {
        ErrorBox(QStringLiteral("The build file ") + scriptPath
                 + QStringLiteral(" has no extension (such as .b1d), so the merged program cannot be named after it."));
        host_.CloseBuilderWindow();
        return;
    }

    editor.LastBuildScript = scriptPath;
    const QString work = TempFolder();
    if (work.isEmpty() || !EnsureFolder(work, QStringLiteral(" Temporary Builder files"), QStringLiteral("100202-1"))) {
        MsgBox(NoTempFolderMessage, BoxCritical | BoxOkOnly, QStringLiteral("This didn't work out"));
        host_.CloseBuilderWindow();
        return;
    }

    const FileRead scriptFile = ReadSourceText(LocalPath(scriptPath), scriptPath);
    const QStringList lines = scriptFile.Lines();
    if (!scriptFile.read) {
        ErrorBox(scriptFile.refusal.isEmpty() ? QStringLiteral("The build file ") + scriptPath + QStringLiteral(" cannot be read.")
                                              : scriptFile.refusal);
        editor.SilentRebuild = 0;
        host_.CloseBuilderWindow();
        return;
    }
    const BuildScript script = ParseBuildScript(lines);
    if (script.Silent)
        editor.SilentRebuild = -1;
    // A silent build skips the question and uses IncludeSourceTrace as it stands.
    if (editor.SilentRebuild == 0) {
        const int answer =
            MsgBox(TraceQuestion, BoxYesNo | BoxQuestion, QStringLiteral("How do you want to do this?"));
        editor.IncludeSourceTrace = answer == AnswerYes ? -1 : 0;
    }
    const QString folder = ScriptFolder(scriptPath);

    if (!script.HasMarker) {
        ErrorBox(NoMarkerMessage);
        editor.SilentRebuild = 0;
        host_.CloseBuilderWindow();
        return;
    }

    SegmentList segments = script.Segments;
    // SegmentWriter only appends, so whatever an earlier build left must go before the first line
    // is sorted. The truncating open also creates the file of a segment that will get no lines,
    // which MergeSegments still has to open.
    for (int i = 0; i < segments.size(); ++i) {
        segments[i].SegFile = SegmentFilePath(i);
        QFile empty(segments[i].SegFile);
        if (FileWriteRefusal(empty.fileName()).isEmpty() && empty.open(QIODevice::WriteOnly | QIODevice::Truncate))
            empty.close();
    }

    // Stays 0 when the script lists no source lines, which leads to the empty-build message below.
    // The loop stops at the first 0, so -1 after it means that every line was handled.
    int last = 0;
    bool anyHandled = false;
    for (const QString& line : script.SourceLines) {
        last = SegmentSourceFile(line, segments, folder, editor.IncludeSourceTrace);
        if (last == 0)
            break;
        anyHandled = true;
    }

    if (last == -1) {
        if (MergeSegments(segments, scriptPath) == -1) {
            // The host must be done with the merged file when it returns, because cleanUp removes
            // it right after. The program path only names the window; nothing is written there
            // here.
            if (host_.OpenMergedFile(MergeFilePath(), programPath)) {
                if (editor.SilentRebuild == 0)
                    MsgBox(ReadOnlyMergeMessage, BoxOkOnly, QStringLiteral("Read only File"));
            }
            host_.UpdateStatusBar();
        }
    } else if (!anyHandled && !workFileFailed_) {
        // A work file that could not be written has had its box: the build file was not empty.
        ErrorBox(EmptyBuildMessage);
    }

    cleanUp(segments);
    // Silence holds for one build: the next one asks again unless the flag is set anew.
    editor.SilentRebuild = 0;
}

void ProjectBuilder::workFileFailed(const QString& path, const QString& reason)
{
    workFileFailed_ = true;
    ErrorBox(workFileMessage(path, reason));
}

// Runs after a failed build as well as a good one. Segments without a work file path are passed
// over, and removing a file that was never made merely returns false.
void ProjectBuilder::cleanUp(const SegmentList& segments)
{
    for (const SegmentRecord& segment : segments) {
        if (!segment.SegFile.isEmpty())
            QFile::remove(segment.SegFile);
    }
    QFile::remove(MergeFilePath());
    host_.CloseBuilderWindow();
}

// On entry path names the template, on success the source file its program generated; after a
// failure it is unchanged and the box has been shown. The text is the template's name as the
// script gives it and serves only the messages. On success the builder window stays up, and
// SegmentSourceFile hides it.
bool ProjectBuilder::runTemplate(const QString& text, QString* path)
{
    host_.ShowTemplateProgress(*path);
    Beep();
    const QString work = TempFolder();
    const SplitResult split = SplitTemplate(*path, work);
    if (split.Status != TemplateSplit::Done) {
        // A refusal from the split says more than the status does, so it goes first; the failed
        // file and its reason follow when there is one.
        QString message = split.Refusal.isEmpty() ? TemplateSplitMessage(split.Status, text) : split.Refusal;
        if (!split.Failed.isEmpty())
            message += NewLine + split.Failed + NewLine + split.Reason;
        ErrorBox(message);
        host_.HideBuilderWindow();
        return false;
    }
    const EmitResult result = templates_.RunEmit(split.Base, work);
    if (result != EmitResult::Generated) {
        ErrorBox(TemplateRunMessage(result, text));
        host_.HideBuilderWindow();
        return false;
    }
    *path = TemplateOutputPath(split.Base, work);
    return true;
}

// Reads the file line by line with one output open at a time, starting in segment 0. A specifier
// changes the output, the skip state or just its own line. OnceInline and OnceOnly are changed in
// the caller's list, so a block placed by one source file is left out of the later ones. The list
// must hold at least segment 0.
int ProjectBuilder::SegmentSourceFile(const QString& line, SegmentList& segments, const QString& scriptFolder,
                                      int trace)
{
    const QString text = StripComment(line);
    if (text.isEmpty())
        return -1;
    QString path = ResolveSourcePath(text, scriptFolder);
    // From here on path is the generated file, so trace lines and line tags name that file and not
    // the template.
    if (IsTemplatePath(path) && !runTemplate(text, &path))
        return 0;
    host_.HideBuilderWindow();

    const FileRead source = ReadSourceText(path);
    if (!source.read) {
        ErrorBox(source.refusal.isEmpty() ? cannotFindMessage(path) : source.refusal);
        return 0;
    }
    const QStringList lines = source.Lines();

    SegmentWriter out;
    if (!out.Open(segments.at(0).SegFile)) {
        workFileFailed(segments.at(0).SegFile, out.Reason());
        return 0;
    }
    // Opening a segment first closes the one before, so the failure may belong to either; the
    // writer's Path() tells which.
    auto switchTo = [&](int k) {
        if (out.Open(segments.at(k).SegFile))
            return true;
        workFileFailed(out.Path(), out.Reason());
        return false;
    };
    auto put = [&](const QString& text) {
        if (out.Write(text))
            return true;
        workFileFailed(out.Path(), out.Reason());
        return false;
    };
    // With trace off there is nothing to write, and that counts as success.
    auto putTrace = [&](const QString& name, int lineNumber) {
        return !trace || put(AddLineTag(SegmentTraceText(name, path, lineNumber), lineNumber, path, LineType::BuilderComment));
    };

    bool skip = false;
    int lineNumber = 0;
    for (const QString& current : lines) {
        ++lineNumber;
        QString written = current;
        bool write = true;
        // The specifier may stand anywhere in the line. Only what follows its ">" is kept, so text
        // before the ";<" is not written.
        const qsizetype i = current.indexOf(QLatin1String(";<"));
        if (i >= 0) {
            // Any specifier ends the skipping of a repeated block; the branches below turn it on
            // again where needed.
            skip = false;
            const qsizetype j = current.indexOf(u'>');
            if (current.mid(i, 5).toUpper() == QLatin1String(";<=IF")) {
                // A conditional line: the segment being filled does not change.
                if (j - i <= 5) {
                    ErrorBox(badSpecifierMessage(path, current));
                    return 0;
                }
                // For ";<=IF CODE>nop" i is 0 and j is 10, so the name is the 4 characters from
                // index 6 and "nop" is left to write. The check above turns away a missing ">" (j
                // is -1) and ";<=IF>" (j - i is 5), whose length of -1 would make mid() take the
                // whole rest of the line.
                const QString name = current.mid(i + 6, j - i - 6).trimmed().toUpper();
                written = current.mid(j + 1);
                // An unknown name is no error here, unlike in a plain specifier: the line is just
                // left out.
                const int k = findSegment(segments, name);
                if (k < 0 || segments.at(k).Discard != 0)
                    write = false;
                else if (trace)
                    written += ConditionalTraceText(name);
            } else {
                // A missing ">" gives a negative difference and is refused. So is a name shorter
                // than two characters: ";<A>" gives 3, while ";<AB>" gives 4 and passes.
                if (j - i <= 3) {
                    ErrorBox(badSpecifierMessage(path, current));
                    return 0;
                }
                const QString name = current.mid(i + 2, j - i - 2).toUpper();
                written = current.mid(j + 1);
                const int k = findSegment(segments, name);
                if (k < 0) {
                    ErrorBox(badSpecifierMessage(path, current));
                    return 0;
                }
                SegmentRecord& segment = segments[k];
                // The inline state is looked at first, so it decides for a segment that carries
                // both marks. In both, 1 means that the block is still to come and 2 that it has
                // been placed.
                if (segment.OnceInline == 1) {
                    // The first such block stays where it stands, in the segment being filled.
                    if (!putTrace(name, lineNumber))
                        return 0;
                    segment.OnceInline = 2;
                } else if (segment.OnceInline == 2) {
                    // The output stays as it was, so the lines after the next specifier are not
                    // lost if that one is conditional or inline.
                    skip = true;
                } else if (segment.OnceOnly == 1) {
                    // A DISCARD segment is filled like the others; MergeSegments leaves it out.
                    if (!switchTo(k))
                        return 0;
                    if (!putTrace(name, lineNumber))
                        return 0;
                    segment.OnceOnly = 2;
                } else if (segment.OnceOnly == 2) {
                    skip = true;
                } else {
                    if (!switchTo(k))
                        return 0;
                    if (!putTrace(name, lineNumber))
                        return 0;
                }
            }
        }
        // A false write drops this one line, while skip drops all lines up to the next specifier.
        // The tag keeps the line's number in its own source file, as lineNumber counts dropped
        // lines too.
        if (write && !skip && !put(AddLineTag(written, lineNumber, path, LineType::BuilderSource)))
            return 0;
    }
    // The last block is written only now, so a full disk may first show here.
    if (!out.Close()) {
        workFileFailed(out.Path(), out.Reason());
        return 0;
    }
    return -1;
}

// Once ok is false no more parts are read, and the first failure decides the reason shown. The
// work files must be closed by now, or their last lines would be missing.
int ProjectBuilder::MergeSegments(const SegmentList& segments, const QString& scriptPath)
{
    const QString work = TempFolder();
    if (work.isEmpty() || !EnsureFolder(work, QStringLiteral(" Builder temporary files"), QStringLiteral("100202-1")))
        return 0;
    QFile merged(MergeFilePath());
    // Emptied whole: never a device, a named pipe or a folder in the work folder's place. The
    // reason of the first failure is kept: the refusal, the merged file's or a part's.
    QString reason = FileWriteRefusal(merged.fileName());
    bool ok = reason.isEmpty() && merged.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok) {
        const QString header = AddLineTag(MergeHeaderText(generalDateTime(Now()), scriptPath), 0, scriptPath, LineType::BuilderComment);
        ok = merged.write(header.toLatin1() + "\r\n") >= 0;
    }
    for (const SegmentRecord& segment : segments) {
        if (!ok)
            break;
        if (segment.Discard != 0)
            continue;
        // The bytes are joined unchanged. Each line was written with its own CR LF, so the next
        // segment starts on a fresh line, and an empty work file adds nothing.
        QFile part(segment.SegFile);
        ok = part.open(QIODevice::ReadOnly);
        if (ok) {
            const QByteArray bytes = part.readAll();
            ok = part.error() == QFileDevice::NoError;
            if (!ok)
                reason = part.fileName() + NewLine + part.errorString();
            else
                ok = merged.write(bytes) >= 0;
        } else {
            reason = part.fileName() + NewLine + part.errorString();
        }
    }
    // Pushes out what Qt still buffers, so that a write error shows while its text can be asked
    // for.
    if (ok)
        ok = merged.flush();
    // Taken before close(), which can clear the error. A reason already set by the refusal or by a
    // part is kept.
    if (!ok && reason.isEmpty())
        reason = merged.errorString();
    merged.close();
    // Closing can fail by itself, and then the file counts as not written.
    if (ok && merged.error() != QFileDevice::NoError) {
        ok = false;
        reason = merged.errorString();
    }
    if (!ok) {
        // A merged file with lines missing would open as if it were whole.
        workFileFailed(MergeFilePath(), reason);
        return 0;
    }
    return -1;
}

QString BuildExplanation()
{
    return QStringLiteral("The project builder can only be used when there are no open files. Please close all files "
                          "and then select Builder from the file menu.")
        + NewLine + NewLine
        + QStringLiteral("Build is a feature introduced in Morva/PC V8.20.xx. It lets you keep you source modules in "
                         "separate files, along with any test code, ")
        + QStringLiteral("and then build a complete project file off a simple 'build script'. It allows better "
                         "management of larger projects, and encourages modular programming and code re-use.")
        + NewLine + NewLine
        + QStringLiteral("Build is a documented in the Morva Knowledge Base. Just search for 'builder'.");
}

// For a split that did not succeed; runTemplate does not ask for Done, which is listed only so
// that the switch names it and would get the general text at the end.
QString TemplateSplitMessage(TemplateSplit status, const QString& text)
{
    switch (status) {
    case TemplateSplit::NoExtension:
        return QStringLiteral("Builder cannot use the template file ") + text
            + QStringLiteral(": its file name has no extension.");
    case TemplateSplit::NoProgram:
        return QStringLiteral("The template file ") + text
            + QStringLiteral(" holds no program: there is no zero byte after its data.");
    case TemplateSplit::CannotWrite:
        return QStringLiteral("Builder cannot unpack the template file ") + text
            + QStringLiteral(" into its temporary folder.");
    case TemplateSplit::CannotOpen:
    case TemplateSplit::Done:
        break;
    }
    return QStringLiteral("Builder cannot open the template file ") + text;
}

// Tells a program that cannot run here from the other failures, which share one text; runTemplate
// calls it only when nothing was generated.
QString TemplateRunMessage(EmitResult result, const QString& text)
{
    if (result == EmitResult::CannotRun)
        return QStringLiteral("The template file ") + text
            + QStringLiteral(" holds a program that cannot run on this system. Templates whose programs were made for "
                             "another platform cannot be used here.");
    return QStringLiteral("The template file ") + text + QStringLiteral(" failed to generate a .mvt file");
}

} // namespace morva

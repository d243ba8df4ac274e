// The project builder without windows: build scripts, the sorting of source lines into segments,
// the merged file with its tags, templates run as programs, and the work files.
#include "editor/core/BuildScript.h"
#include "editor/core/EditorState.h"
#include "editor/core/ProjectBuilder.h"
#include "editor/core/TemplateProgram.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/LineTags.h"
#include "shell/core/text/TextFiles.h"
#include "support/Doubles.h"
#include "support/FifoGuard.h"
#include "support/FileSizeLimit.h"
#include "support/SourceFileStates.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace morva::test {

namespace {

// A merged line: its text without the tag, and the tag's fields.
struct MergedLine {
    QString text;
    // Line and type stay at -1 when there is no tag or the tag does not match the pattern, so a
    // test that expects real values fails instead of passing by chance.
    int line = -1;
    int type = -1;
    QString file;
};

// Cuts a merged line at LineTagMark: the text is what stands before it, and the fields are read
// from what follows.
MergedLine splitTag(const QString& tagged)
{
    MergedLine out;
    const qsizetype mark = tagged.indexOf(QChar(LineTagMark));
    // Covers both a line without a mark (-1) and a mark at position 0, where there is no character
    // in front of it to drop.
    if (mark < 1) {
        out.text = tagged;
        return out;
    }
    // The character just before the mark belongs to the tag, not the text, hence mark - 1. The
    // blanks in front of it are then removed, so blanks that ended the source line are lost to the
    // tests too.
    QString text = tagged.left(mark - 1);
    while (text.endsWith(u' '))
        text.chop(1);
    out.text = text;
    // Two blanks stand between the type and the file. The greedy last group runs to the final
    // bracket, so a file name may itself contain "]".
    static const QRegularExpression tag(QStringLiteral("^L\\[(\\d+)\\] T\\[(\\d+)\\]  F\\[(.*)\\]$"));
    const QRegularExpressionMatch m = tag.match(tagged.mid(mark + 1));
    if (m.hasMatch()) {
        out.line = m.captured(1).toInt();
        out.type = m.captured(2).toInt();
        out.file = m.captured(3);
    }
    return out;
}

// Stands in for the builder's window. Progress calls go into events in the order they arrive,
// while the merged program is captured inside OpenMergedFile.
class RecordingBuilderHost : public BuilderHost {
public:
    void ShowTemplateProgress(const QString& templatePath) override { events << QStringLiteral("show ") + templatePath; }
    void HideBuilderWindow() override { events << QStringLiteral("hide"); }
    void CloseBuilderWindow() override { events << QStringLiteral("close"); }
    bool OpenMergedFile(const QString& mergePath, const QString& programPath) override
    {
        ++opened;
        // The merged file and the list of work files have to be read during this call, because the
        // builder has removed them by the time Build returns.
        merged = ReadTextLines(mergePath);
        program = programPath;
        // Sorted by name, so tests can compare the list with a fixed one.
        workFiles = QDir(TempFolder()).entryList(QDir::Files, QDir::Name);
        workFiles.removeAll(QStringLiteral("owner.lock")); // the folder's own
        return openResult;
    }
    void UpdateStatusBar() override { events << QStringLiteral("status"); }

    // The merged lines after the header, without their tags.
    QStringList Texts() const
    {
        QStringList texts;
        // Starts at 1 to skip the header line. When nothing was opened, merged is empty and so is
        // the result.
        for (qsizetype i = 1; i < merged.size(); ++i)
            texts << splitTag(merged.at(i)).text;
        return texts;
    }

    QStringList events;
    QStringList merged;
    QString program;
    QStringList workFiles;
    int opened = 0;
    bool openResult = true;
};

class ProjectBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh folder for each test keeps scripts and sources with the same short names, such
        // as t.b1d, from meeting.
        folder = TestHome() + QStringLiteral("/build-") + QUuid::createUuid().toString(QUuid::Id128);
        QDir().mkpath(folder);
    }
    void TearDown() override { QDir(folder).removeRecursively(); }

    // Writes a text file of the test folder (lines joined with CR LF) and returns its path.
    QString Write(const QString& name, const QStringList& lines)
    {
        const QString path = folder + u'/' + name;
        // Makes the subfolder for names such as "lib/UTIL.MVT".
        QDir().mkpath(QFileInfo(path).absolutePath());
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a path.
        EXPECT_TRUE(WriteTextLines(path, lines));
        return path;
    }
    QString WriteBytes(const QString& name, const QByteArray& bytes)
    {
        // For content that must reach the disk byte for byte, such as templates with zero bytes.
        // The QFile closes when it goes out of scope, so the data is written out before the caller
        // builds.
        const QString path = folder + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A build answered "No" to the trace question.
    void BuildWithoutTrace(const QString& script)
    {
        // The answer has to be queued before Build, because the box is asked and answered inside
        // that call.
        Doubles().messages.answers << AnswerNo;
        builder.Build(script);
    }
    // Looks for segment files and the merge file alone. An unpacked template's .dat and .exe stay
    // in the same folder after a build and are not counted.
    QStringList WorkFilesLeft() const { return QDir(TempFolder()).entryList({QStringLiteral("*.seg"), QStringLiteral("merge.tmp")}, QDir::Files); }
    QStringList ErrorTexts() const
    {
        QStringList texts;
        for (const ShownBox& box : Doubles().errorBox.shown)
            texts << box.text;
        return texts;
    }

    QString folder;
    // host and values are declared before builder because members are constructed in that order
    // and the builder is given both.
    RecordingBuilderHost host;
    EditorState values;
    ProjectBuilder builder{host, values};
};

} // namespace

TEST(BuildScriptNames, SegmentNameLines)
{
    struct Row {
        const char* line;
        bool names;
        QString name;
        int discard, onceOnly, onceInline;
    };
    // A discarded segment is marked with -1, the two once kinds with 1. Names come out in upper
    // case, and a comment after the name is ignored.
    const Row rows[] = {
        {"main", true, "MAIN", 0, 0, 0},
        {"  subs   ; the subroutines", true, "SUBS", 0, 0, 0},
        {"SUBS DISCARD", true, "SUBS", -1, 0, 0},
        {"TEST ONCEONLY", true, "TEST", 0, 1, 0},
        {"TEST ONEONLY", true, "TEST", 0, 1, 0},
        {"INL ONCEINLINE", true, "INL", 0, 0, 1},
        {"MAIN DISCARD ONCEONLY", true, "MAIN", -1, 0, 0},   // keywords after DISCARD are cut off with it
        {"DISCARD", true, "DISCARD", 0, 0, 0},               // no name before the keyword
        {"\tTABBED", true, " TABBED", 0, 0, 0},              // a leading tab leaves one blank
        {"; only a comment", false, "", 0, 0, 0},
        {"   ", false, "", 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // A new record for each row, so a flag set by one line cannot show up in the next.
        SegmentRecord segment;
        const bool names = ParseSegmentName(QString::fromLatin1(row.line), &segment);
        EXPECT_EQ(names, row.names);
        // Without a name there is nothing to compare in the record; if the two answers differ, the
        // check above has already reported it.
        if (!names || !row.names)
            continue;
        EXPECT_EQ(segment.Name, row.name);
        EXPECT_EQ(segment.Discard, row.discard);
        EXPECT_EQ(segment.OnceOnly, row.onceOnly);
        EXPECT_EQ(segment.OnceInline, row.onceInline);
    }
}

TEST(BuildScriptNames, ScriptSectionsAndPaths)
{
    // The line that holds "#---" ends the list and gives no segment itself, so the two segments
    // are the unnamed one and MAIN; SUBS is not among them. Everything after that line is a source
    // line, ";#SILENT" included.
    const BuildScript script = ParseBuildScript(
        {"MAIN", "SUBS ;#--- in a comment still ends the list", "MORE", ";#SILENT", "A.MVT"});
    ASSERT_EQ(script.Segments.size(), 2);
    EXPECT_EQ(script.Segments.at(0).Name, UnnamedSegment);
    EXPECT_TRUE(script.HasMarker);
    EXPECT_EQ(script.SourceLines, QStringList({"MORE", ";#SILENT", "A.MVT"}));
    EXPECT_TRUE(script.Silent);
    // The silent mark counts only at the very start of a line: one blank in front of it is enough
    // to switch it off.
    EXPECT_FALSE(ParseBuildScript({" ;#SILENT", "#---"}).Silent);

    // A relative name is joined to the script's folder, while one that starts with a slash, a
    // drive letter or a double backslash is taken as a full path. Backslashes become slashes
    // either way.
    EXPECT_EQ(ResolveSourcePath("MAIN.MVT", "/p/"), "/p/MAIN.MVT");
    EXPECT_EQ(ResolveSourcePath("lib\\UTIL.MVT", "/p/"), "/p/lib/UTIL.MVT");
    EXPECT_EQ(ResolveSourcePath("/x/Y.MVT", "/p/"), "/x/Y.MVT");
    EXPECT_EQ(ResolveSourcePath("D:\\X\\Y.MVT", "/p/"), "D:/X/Y.MVT");
    EXPECT_EQ(ResolveSourcePath("\\\\server\\share\\Y.MVT", "/p/"), "//server/share/Y.MVT");
    // The folder keeps the separators of the script's path, including the last one, so a name can
    // be appended directly.
    EXPECT_EQ(ScriptFolder("/p/q/PROJ.b1d"), "/p/q/");
    EXPECT_EQ(ScriptFolder("C:\\P\\PROJ.b1d"), "C:\\P\\");
    EXPECT_EQ(MergedProgramPath("C:\\P\\PROJ.b1d"), "C:\\P\\PROJ.mvt");
    EXPECT_EQ(MergedProgramPath("/p/PROJ.build"), "/p/PROJ.mvt");
    // The only dot is in the folder's name, so the script has no extension to replace and the
    // result is empty.
    EXPECT_EQ(MergedProgramPath("/p.d/PROJ"), "");
    // The base name ends at the first dot, not the last, so ".v2" goes as well.
    EXPECT_EQ(FileBaseName("C:\\T\\GEN.v2.tp1"), "GEN");
}

TEST_F(ProjectBuilderTest, MergesSegmentsInScriptOrderWithTags)
{
    // A1 and A2 come before any specifier and so fall into the unnamed segment, which is merged
    // first.
    const QString source = Write("prog.mvt", {"A1", "A2", ";<SUBS>", "S1", "S2", ";<MAIN>", "M1"});
    const QString script = Write("proj.b1d", {"MAIN", "SUBS DISCARD", "TEST ONCEONLY", "#---", "prog.mvt"});
    BuildWithoutTrace(script);

    ASSERT_EQ(host.opened, 1);
    // The empty line is what remains of ";<MAIN>", a specifier with nothing after it. S1 and S2
    // went to the discarded SUBS, and TEST received no lines.
    EXPECT_EQ(host.Texts(), QStringList({"A1", "A2", "", "M1"}));
    EXPECT_EQ(host.program, folder + QStringLiteral("/proj.mvt"));

    const MergedLine header = splitTag(host.merged.at(0));
    EXPECT_TRUE(header.text.startsWith(";>>>>> Builder: Built at ")) << qPrintable(header.text);
    EXPECT_TRUE(header.text.endsWith(" from " + script));
    EXPECT_EQ(header.line, 0);
    EXPECT_EQ(header.type, 5);
    EXPECT_EQ(header.file, script);
    const MergedLine m1 = splitTag(host.merged.at(4));
    // Line numbers count the source file's own lines, specifiers included: M1 is the seventh line
    // of prog.mvt although it is the fourth line after the header here.
    EXPECT_EQ(m1.line, 7);
    EXPECT_EQ(m1.type, 6);
    EXPECT_EQ(m1.file, source);

    // The work files were named by their index; none is left.
    EXPECT_EQ(host.workFiles, QStringList({"0.seg", "1.seg", "2.seg", "3.seg", "merge.tmp"}));
    // Seen from inside the open call there were four segment files: 0 for the unnamed segment,
    // then MAIN, SUBS and TEST in script order. The discarded and the unfilled segment have a file
    // too.
    EXPECT_TRUE(WorkFilesLeft().isEmpty());
    // The first box is the trace question and the second the notice about the read-only file. A
    // silent build shows neither.
    ASSERT_EQ(Doubles().messages.boxes.size(), 2);
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, "How do you want to do this?");
    EXPECT_EQ(Doubles().messages.boxes.at(1).title, "Read only File");
    EXPECT_EQ(values.LastBuildScript, script);
    // "No" is stored as 0 and "Yes" as -1.
    EXPECT_EQ(values.IncludeSourceTrace, 0);
    EXPECT_EQ(values.SilentRebuild, 0);
    EXPECT_TRUE(host.events.contains("status"));
    EXPECT_EQ(host.events.last(), "close");
}

TEST_F(ProjectBuilderTest, OnceOnlyAndOnceInlineBlocksAcrossFiles)
{
    Write("a.mvt", {";<TEST>", "T1", ";<MAIN>", "AM", ";<INL>", "I1", ";<MAIN>", "AM2"});
    // T2, T3 and I2 are dropped because the first file has already supplied TEST and INL. Their
    // specifiers leave no empty line either.
    Write("b.mvt", {";<TEST>", "T2", "T3", ";<MAIN>", "BM", ";<INL>", "I2", ";<MAIN>", "BM2"});
    const QString script = Write("p.b1d", {"MAIN", "TEST ONCEONLY", "INL ONCEINLINE", "#---", "a.mvt", "b.mvt"});
    BuildWithoutTrace(script);

    // TEST comes last although a.mvt starts with it: the merge follows the script's segment order,
    // not the order in the sources.
    ASSERT_EQ(host.opened, 1);
    // MAIN holds the first INL block where it stood; TEST holds only the first file's block.
    EXPECT_EQ(host.Texts(), QStringList({"", "AM", "", "I1", "", "AM2", "", "BM", "", "BM2", "", "T1"}));
}

TEST_F(ProjectBuilderTest, ConditionalLinesFollowTheSegmentList)
{
    // A conditional line is kept when its segment is listed and not discarded. The word IF and the
    // name match in either case, and the text after ">" is kept with its leading blank.
    Write("c.mvt", {"FIRST", ";<=IF SUBS> X", ";<=if discarded>Y", ";<=IF UNKNOWN> Z", "LAST"});
    struct Row {
        const char* segments;
        QStringList expected;
    };
    const Row rows[] = {
        {"SUBS", {"FIRST", " X", "LAST"}},
        {"SUBS DISCARD", {"FIRST", "LAST"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.segments);
        // Assigning a new value clears the record but keeps the same object, so the builder goes
        // on reporting to it.
        host = RecordingBuilderHost();
        // DISCARDED is a segment name that merely begins with the keyword. The second word
        // discards it, so the Y line is dropped in both rows.
        const QString script = Write("c.b1d", {row.segments, "DISCARDED DISCARD", "#---", "c.mvt"});
        BuildWithoutTrace(script);
        EXPECT_EQ(host.Texts(), row.expected);
        // An unknown name in a conditional line just drops that line. In a plain specifier, such
        // as ";<NOSUCH>", it stops the build.
        EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
    }
}

TEST_F(ProjectBuilderTest, TraceLinesMarkSwitchesAndConditionalLines)
{
    const QString source = Write("t.mvt", {"U", ";<MAIN>", "M", ";<=IF MAIN> C"});
    const QString script = Write("t.b1d", {"MAIN", "#---", "t.mvt"});
    Doubles().messages.answers << AnswerYes;
    builder.Build(script);

    EXPECT_EQ(values.IncludeSourceTrace, -1);
    // Header, U, the trace line, the empty line left by the specifier, M and the conditional line.
    // The trace line is added in front of the empty line and does not replace it.
    ASSERT_EQ(host.merged.size(), 6);
    const MergedLine trace = splitTag(host.merged.at(2));
    EXPECT_EQ(trace.text, ";>>>>> Builder: MAIN from " + source + " Line 2");
    EXPECT_EQ(trace.type, 5);
    EXPECT_EQ(trace.line, 2);
    // For a conditional line the note is appended to the line itself and not set above it, so the
    // line keeps type 6 and no line is added.
    EXPECT_EQ(splitTag(host.merged.at(5)).text, " C;>>>>> Builder: Conditionally included line, segment name MAIN");
    EXPECT_EQ(splitTag(host.merged.at(5)).type, 6);
}

TEST_F(ProjectBuilderTest, BadSpecifiersStopTheBuild)
{
    // The last entry has a ">" before the specifier and none after it: a closing bracket counts
    // only when it follows the ";<".
    const char* bad[] = {";<A>", ";<NOSUCH>", ";<=IF>", "> ;<MAIN"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        ResetDoubles();
        Doubles().Install();
        host = RecordingBuilderHost();
        Write("good.mvt", {"G"});
        Write("bad.mvt", {"OK", QString::fromLatin1(line), "NEVER"});
        // good.mvt is listed on both sides of the bad file. The first one means the build is not
        // empty, so one message is expected; the second must not be reached.
        const QString script = Write("b.b1d", {"MAIN", "#---", "good.mvt", "bad.mvt", "good.mvt"});
        BuildWithoutTrace(script);
        EXPECT_EQ(host.opened, 0);
        EXPECT_EQ(ErrorTexts().size(), 1);
        // Leaves the row before at(0) is used on an empty list, yet lets the remaining rows run,
        // which an ASSERT would not.
        if (ErrorTexts().isEmpty())
            continue;
        EXPECT_TRUE(ErrorTexts().at(0).startsWith("In source file " + folder + "/bad.mvt the segment specifier "));
        EXPECT_TRUE(ErrorTexts().at(0).contains(QString::fromLatin1(line) + " is invalid."));
        EXPECT_TRUE(WorkFilesLeft().isEmpty());
    }

    // A failing first line: its own message, then the empty-build one.
    ResetDoubles();
    Doubles().Install();
    // bad.mvt is still the file written by the last row of the loop. With no good.mvt listed in
    // front of it, a second message follows the first.
    const QString script = Write("b2.b1d", {"MAIN", "#---", "bad.mvt"});
    BuildWithoutTrace(script);
    ASSERT_EQ(ErrorTexts().size(), 2);
    EXPECT_EQ(ErrorTexts().at(1), EmptyBuildMessage);
}

TEST_F(ProjectBuilderTest, TextBeforeASpecifierIsLost)
{
    Write("g.mvt", {"GOTO X ;<MAIN> rest", "M"});
    BuildWithoutTrace(Write("g.b1d", {"MAIN", "#---", "g.mvt"}));
    // Text in front of the specifier is dropped, but text after the closing bracket stays as a
    // line of the new segment. That is why a bare specifier elsewhere leaves an empty line.
    EXPECT_EQ(host.Texts(), QStringList({" rest", "M"}));
}

TEST_F(ProjectBuilderTest, SourceNamesInTheThreePathForms)
{
    Write("MAIN.MVT", {"in the script's folder"});
    Write("lib/UTIL.MVT", {"in a folder under it"});
    // This folder lies outside the script's, so its file can be found only if the full path is
    // used as it stands.
    const QString other = TestHome() + QStringLiteral("/elsewhere-") + QUuid::createUuid().toString(QUuid::Id128);
    QDir().mkpath(other);
    ASSERT_TRUE(WriteTextLines(other + QStringLiteral("/Y.MVT"), {"named in full"}));
    // No segment is listed, so the three files go to the unnamed segment in the order given. The
    // comment after the last path must not become part of the file name.
    const QString script = Write("paths.b1d", {"#---", "MAIN.MVT", "lib\\UTIL.MVT", other + "/Y.MVT  ; full path"});
    BuildWithoutTrace(script);
    // TearDown removes only the fixture's own folder. The merged text is already held by the host,
    // so this one can go before the checks.
    QDir(other).removeRecursively();

    EXPECT_EQ(host.Texts(), QStringList({"in the script's folder", "in a folder under it", "named in full"}));
    // The tag holds the resolved path with forward slashes, not the name as the script wrote it.
    EXPECT_EQ(splitTag(host.merged.at(2)).file, folder + "/lib/UTIL.MVT");
}

TEST_F(ProjectBuilderTest, RefusalsAndEmptyBuilds)
{
    // No "#---": the message and nothing else.
    const QString noMarker = Write("m.b1d", {"MAIN", "a.mvt"});
    BuildWithoutTrace(noMarker);
    EXPECT_EQ(ErrorTexts(), QStringList({NoMarkerMessage}));
    EXPECT_EQ(host.opened, 0);

    // An empty source list.
    ResetDoubles();
    Doubles().Install();
    BuildWithoutTrace(Write("e.b1d", {"MAIN", "#---"}));
    EXPECT_EQ(ErrorTexts(), QStringList({EmptyBuildMessage}));

    // A listed file that is missing.
    ResetDoubles();
    Doubles().Install();
    BuildWithoutTrace(Write("x.b1d", {"#---", "missing.mvt"}));
    // A listed file that does not exist leads to two messages, the first of which names it by its
    // full path.
    ASSERT_EQ(ErrorTexts().size(), 2);
    EXPECT_TRUE(ErrorTexts().at(0).startsWith("I can't find the file \r\n" + folder + "/missing.mvt\r\n"));
    EXPECT_FALSE(ErrorTexts().at(0).contains("Hint:"));

    // A script whose name has no extension, and one that cannot be read: refused, nothing built.
    ResetDoubles();
    Doubles().Install();
    // A known earlier value, so that the check below shows the field being replaced.
    values.LastBuildScript = "/before.b1d";
    builder.Build(Write("noext", {"#---", "missing.mvt"}));
    builder.Build(folder + "/absent.b1d");
    ASSERT_EQ(ErrorTexts().size(), 2);
    EXPECT_TRUE(ErrorTexts().at(0).contains("has no extension"));
    EXPECT_TRUE(ErrorTexts().at(1).contains("cannot be read"));
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty()); // no trace question either
    // The script is remembered even though it could not be read, so this field does not tell
    // whether a build succeeded.
    EXPECT_EQ(values.LastBuildScript, folder + "/absent.b1d");
    EXPECT_EQ(host.opened, 0);
    EXPECT_TRUE(WorkFilesLeft().isEmpty());
}

// A disk that fills while the first source file is sorted: the process may not grow a file past
// a few hundred bytes until the builder turns to the next source file. The work files' writes
// are buffered, so the failure shows only when a segment file is flushed and closed.
class FillingDiskHost : public RecordingBuilderHost {
public:
    // A build that stops in the first source file may never reach the second hide. The limit
    // applies to the whole process, so it must not outlive this host.
    ~FillingDiskHost() override { lift(); }
    void HideBuilderWindow() override
    {
        RecordingBuilderHost::HideBuilderWindow();
        // The builder hides its window as it turns to a source file, which makes this call the
        // signal for where it stands: the first one sets the limit, later ones lift it.
        if (++hides_ == 1) {
            ::getrlimit(RLIMIT_FSIZE, &saved_);
            rlimit small = saved_;
            // Only the soft limit is lowered. With the hard limit left alone, the old value can be
            // put back without special rights.
            small.rlim_cur = 300;
            // By default SIGXFSZ ends the process. When it is ignored, the write fails with an
            // error instead, which is what the builder has to notice.
            previous_ = std::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &small);
            limited_ = true;
        } else {
            lift();
        }
    }

private:
    void lift()
    {
        // Makes a second call harmless: both the next hide and the destructor may come here.
        if (!limited_)
            return;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        // The signal's handling is restored after the limit, so there is no moment when an
        // oversized write could still end the process.
        std::signal(SIGXFSZ, previous_);
        limited_ = false;
    }
    int hides_ = 0;
    bool limited_ = false;
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

// A segment file that cannot take its lines stops the build, whether it is the one filled last
// or one the lines moved on from, with trace lines or without; nothing truncated is merged.
TEST_F(ProjectBuilderTest, AWorkFileThatCannotBeWrittenStopsTheBuild)
{
    QStringList many;
    // Forty lines of 43 or 44 characters come to 1750 bytes before line ends and tags, far beyond
    // the limit of 300.
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("LINE%1 ; a line long enough to fill the disk").arg(i);
    struct Case {
        const char* name;
        QStringList first; // the file sorted while the disk fills
        int segment;       // the segment whose file overflows
        int trace;
    };
    // Segment numbers count from the unnamed segment at 0, so MAIN is 1 and SUBS is 2. In the
    // second case the lines move on to MAIN, so the file that overflowed is no longer the one
    // being filled when the source ends.
    const QList<Case> cases = {
        {"segment filled last", QStringList{";<MAIN>"} << many, 1, 0},
        {"segment left for another", QStringList{";<SUBS>"} << many << ";<MAIN>" << "M", 2, 0},
        {"with trace lines", QStringList{";<MAIN>"} << many, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDoubles();
        Doubles().Install();
        Write("first.mvt", c.first);
        Write("second.mvt", {";<MAIN>", "N"});
        const QString script = Write("f.b1d", {"MAIN", "SUBS", "#---", "first.mvt", "second.mvt"});
        // A new host for each case, since the count of hides has to start at zero for the limit to
        // be set.
        FillingDiskHost filling;
        ProjectBuilder fillingBuilder(filling, values);
        // A silent build keeps the trace setting it is given instead of asking. The flag goes back
        // to 0 with a build, so it is set again for every case.
        values.SilentRebuild = -1;
        values.IncludeSourceTrace = c.trace;
        fillingBuilder.Build(script);
        // The file and the system's reason, and no other box (the build file was not empty).
        EXPECT_EQ(ErrorTexts(), QStringList{"Builder cannot write its work file " + ProjectBuilder::SegmentFilePath(c.segment)
                                            + "\r\nFile too large"})
            << ErrorTexts().join("|").toStdString();
        EXPECT_EQ(filling.opened, 0);
        EXPECT_TRUE(WorkFilesLeft().isEmpty());
    }
}

TEST_F(ProjectBuilderTest, SilentBuildsAskNothingAndKeepTheTraceAnswer)
{
    Write("s.mvt", {";<MAIN>", "M"});
    const QString script = Write("s.b1d", {";#SILENT", "MAIN", "#---", "s.mvt"});
    values.IncludeSourceTrace = -1;
    builder.Build(script);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    // Header, trace line, the empty line of the specifier and M: the -1 stored beforehand was used
    // without a question.
    ASSERT_EQ(host.merged.size(), 4);
    EXPECT_TRUE(splitTag(host.merged.at(1)).text.startsWith(";>>>>> Builder: MAIN from "));
    EXPECT_EQ(values.SilentRebuild, 0);

    // Rebuild's silent flag: the same, for a script without ";#SILENT".
    host = RecordingBuilderHost();
    values.IncludeSourceTrace = 0;
    // This flag makes a single build silent. The check at the end shows that the build has set it
    // back to 0.
    values.SilentRebuild = -1;
    builder.Build(Write("r.b1d", {"MAIN", "#---", "s.mvt"}));
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_EQ(host.Texts(), QStringList({"", "M"}));
    EXPECT_EQ(values.SilentRebuild, 0);
}

TEST_F(ProjectBuilderTest, SegmentNamesNeverNameWorkFiles)
{
    // The names are made of path steps in both separator styles, and a file named after either
    // would land outside the work folder.
    Write("w.mvt", {";<..\\..\\ESCAPE>", "E", ";<../../ESCAPE2>", "F"});
    BuildWithoutTrace(Write("w.b1d", {"..\\..\\ESCAPE", "../../ESCAPE2", "#---", "w.mvt"}));
    // The odd names still work as segment names: both segments are found and merged in order.
    EXPECT_EQ(host.Texts(), QStringList({"", "E", "", "F"}));
    EXPECT_EQ(host.workFiles, QStringList({"0.seg", "1.seg", "2.seg", "merge.tmp"}));
    // Two levels above the work folder is where "../../ESCAPE2" would have led.
    const QDir above(TempFolder() + QStringLiteral("/../.."));
    EXPECT_TRUE(above.entryList({QStringLiteral("*ESCAPE*")}).isEmpty());
}

// ---- templates ----

namespace {

QByteArray templateBytes(const QByteArray& data, const QByteArray& program)
{
    // The first zero byte divides the two parts, so the data must not contain one; the program
    // may.
    return data + '\0' + program;
}

} // namespace

TEST_F(ProjectBuilderTest, TemplateProgramWritesTheSource)
{
    // The program checks its call and its folder, then writes the source from the template's data.
    const QByteArray program = "#!/bin/sh\n"
                               "[ \"$1\" = EMIT ] || exit 3\n"
                               "[ -f gen.dat ] || exit 4\n"
                               "printf ';<MAIN>\\r\\n' > gen.mvt\n"
                               "cat gen.dat >> gen.mvt\n";
    // The template unpacks as gen.dat and gen.exe. If the script is called without EMIT or cannot
    // see gen.dat, it exits before gen.mvt exists and the build fails, so a merged result proves
    // both.
    const QString tp = WriteBytes("gen.tp1", templateBytes("FROM-DATA\r\n", program));
    BuildWithoutTrace(Write("t.b1d", {"MAIN", "#---", "gen.tp1"}));

    ASSERT_EQ(host.opened, 1) << qPrintable(ErrorTexts().join('|'));
    EXPECT_EQ(host.Texts(), QStringList({"", "FROM-DATA"}));
    // The tag names the generated source in the work folder and not the template it came from.
    EXPECT_EQ(splitTag(host.merged.at(2)).file, TempFolder() + "/gen.mvt");
    EXPECT_TRUE(host.events.contains("show " + tp));
    EXPECT_EQ(Doubles().sounds.beeps, 1);
    EXPECT_TRUE(QFileInfo(TempFolder() + "/gen.exe").isExecutable());
    // The unpacked program must give other users no right to read, write or run it.
    EXPECT_EQ(QFile(TempFolder() + "/gen.exe").permissions() & (QFile::ReadOther | QFile::ExeOther | QFile::WriteOther),
              QFile::Permissions());
}

// While the template's program runs, the windows go on answering: a timer keeps firing.
TEST_F(ProjectBuilderTest, EventsAreHandledWhileTheTemplateProgramRuns)
{
    // The program leaves a file named "started" first and makes gen.mvt only after its sleep.
    // Between the two it is certain to be running.
    const QByteArray program = "#!/bin/sh\n"
                               ": > started\n"
                               "sleep 0.4\n"
                               "printf ';<MAIN>\\r\\nX\\r\\n' > gen.mvt\n";
    WriteBytes("gen.tp1", templateBytes("D", program));
    // A mark left by an earlier run would make ticks count before the program has started.
    QFile::remove(TempFolder() + "/started");
    int ticksWhileRunning = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        // Ticks before the start and after the result are ignored, so events handled elsewhere in
        // the build cannot satisfy the test.
        if (QFile::exists(TempFolder() + "/started") && !QFile::exists(TempFolder() + "/gen.mvt"))
            ++ticksWhileRunning;
    });
    ticks.start(20);
    BuildWithoutTrace(Write("t.b1d", {"MAIN", "#---", "gen.tp1"}));
    ticks.stop();
    ASSERT_EQ(host.opened, 1) << qPrintable(ErrorTexts().join('|'));
    EXPECT_EQ(host.Texts(), QStringList({"", "X"}));
    // At 20 ms a tick, 0.4 seconds leave room for about twenty. Asking for three leaves a slow
    // machine some slack, while a blocked event loop would give none.
    EXPECT_GE(ticksWhileRunning, 3);
}

TEST_F(ProjectBuilderTest, TemplateFailuresStopTheBuild)
{
    struct Row {
        const char* what;
        QByteArray bytes;
        QString message;
    };
    // The rows cover a program that ends without output, one that outlasts the wait, one the
    // system cannot start and a template with no dividing zero byte. The MZ bytes need their
    // length given because they contain zeros.
    const Row rows[] = {
        {"writes nothing", templateBytes("D", "#!/bin/sh\nexit 0\n"), "The template file gen.tp1 failed to generate a .mvt file"},
        {"never ends", templateBytes("D", "#!/bin/sh\nexec sleep 30\n"), "The template file gen.tp1 failed to generate a .mvt file"},
        {"made for another platform", templateBytes("D", QByteArray("MZ\x90\x00\x03\x00\x00\x00", 8)),
         "The template file gen.tp1 holds a program that cannot run on this system."},
        {"no zero byte", QByteArray("only data"), "The template file gen.tp1 holds no program"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ResetDoubles();
        Doubles().Install();
        host = RecordingBuilderHost();
        // The wait follows a clock that runs four seconds a look.
        qint64 now = 0;
        // Every look at the clock moves it on by 4000 ms, so the wait runs out after a few looks
        // instead of in real time. The lambda refers to this row's own counter, so each row
        // installs a new one.
        builder.Templates().Clock = [&now] { return now += 4000; };
        WriteBytes("gen.tp1", row.bytes);
        BuildWithoutTrace(Write("t.b1d", {"MAIN", "#---", "gen.tp1"}));
        EXPECT_EQ(host.opened, 0);
        EXPECT_FALSE(ErrorTexts().isEmpty());
        if (ErrorTexts().isEmpty())
            continue;
        EXPECT_TRUE(ErrorTexts().at(0).startsWith(row.message)) << qPrintable(ErrorTexts().at(0));
        EXPECT_TRUE(host.events.contains("hide"));
        EXPECT_TRUE(WorkFilesLeft().isEmpty());
    }
}

// A script that names a device, a named pipe or a UTF-16 file, and a script or a template that
// is one: the build stops at once with a box naming the file, and nothing is merged.
TEST_F(ProjectBuilderTest, FilesThatAreNoProgramTextsStopTheBuildByName)
{
    const QString pipe = folder + "/pipe.mvt";
    FifoGuard guard(pipe);
    ASSERT_TRUE(guard.Made());
    // The byte order mark FF FE and then "; x" with two bytes to a character. The length is given
    // because the text contains zero bytes.
    const QString wide = WriteBytes("wide.mvt", QByteArray("\xFF\xFE;\0 \0x\0", 8));
    // The extension decides how a listed file is treated, so the same pipe is also linked under a
    // template's name.
    ASSERT_TRUE(QFile::link(pipe, folder + "/pipe.tp1"));
    struct Row {
        const char* what;
        QString script;
        QString message;
    };
    const Row rows[] = {
        {"a source that is /dev/zero", Write("z.b1d", {"MAIN", "#---", "/dev/zero"}),
         "/dev/zero is a device, not an ordinary file."},
        {"a source that is a named pipe", Write("p.b1d", {"MAIN", "#---", "pipe.mvt"}),
         pipe + " is a named pipe (FIFO), not an ordinary file."},
        {"a UTF-16 source", Write("w.b1d", {"MAIN", "#---", "wide.mvt"}), wide + " is UTF-16 text"},
        {"a template that is a named pipe", Write("t.b1d", {"MAIN", "#---", "pipe.tp1"}),
         folder + "/pipe.tp1 is a named pipe (FIFO), not an ordinary file."},
        {"a script that is a named pipe", pipe.chopped(4) + ".b1d", pipe.chopped(4) + ".b1d is a named pipe"},
    };
    // chopped(4) takes off ".mvt", which makes this link pipe.b1d, the script of the last row.
    // That row needed just the path, so the link can be made after the table.
    ASSERT_TRUE(QFile::link(pipe, pipe.chopped(4) + ".b1d"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ResetDoubles();
        Doubles().Install();
        BuildWithoutTrace(row.script);
        EXPECT_EQ(host.opened, 0);
        ASSERT_FALSE(ErrorTexts().isEmpty());
        // For the linked names the message gives the path the script used and not the pipe behind
        // it.
        EXPECT_TRUE(ErrorTexts().at(0).startsWith(row.message)) << qPrintable(ErrorTexts().at(0));
        EXPECT_TRUE(WorkFilesLeft().isEmpty());
    }
    // Opening a pipe for reading blocks until someone writes to it, so the builder has to
    // recognise it without opening it.
    EXPECT_FALSE(guard.Unblocked()) << "the builder opened the named pipe";
}

// A source the script lists, or the script itself, that another copy of the program is saving in
// place or whose save in place a killed run cut off: the build waits for the save and merges the
// whole text once it ends; otherwise it stops with a box that names the file, and no torn text is
// merged.
TEST_F(ProjectBuilderTest, NoHalfWrittenFileIsMerged)
{
    // The two texts differ in the LOADX operand, so the merged result tells which of them was
    // read.
    const QByteArray before = ";<MAIN>\r\n LOADX 1 ; the text before the save\r\n";
    const QByteArray saving = ";<MAIN>\r\n LOADX 2 ; the text being saved, longer than the old one\r\n";
    const QString cutOff = " was being saved when a run of the program ended, before the save was whole. It was not "
                           "read, so that no half-written text is used: open it in the editor, which asks what the "
                           "file is to hold, and then try again.";
    const QString beingSaved = " is being saved by another copy of the program (or written by another program that "
                               "locks it). It was not read, so that no half-written text is used: try again once the "
                               "save is done.";
    struct Row {
        const char* state;
        bool script; // the script is the file, else the source it lists
        bool cut;    // a save cut off, else a copy at work
        bool endsInTime;
        bool others = false; // the save cut off was another user's
    };
    const Row rows[] = {
        {"a source cut off", false, true, false},
        {"a script cut off", true, true, false},
        {"a source cut off by another user's copy", false, true, false, true},
        {"a script cut off by another user's copy", true, true, false, true},
        {"a source whose save ends within the wait", false, false, true},
        {"a source whose save outlasts the wait", false, false, false},
        {"a script whose save outlasts the wait", true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        ResetDoubles();
        Doubles().Install();
        host = RecordingBuilderHost();
        // Script and source are written anew for every row, since each row spoils one of them and
        // the folder is emptied at the end.
        const QString script = Write("p.b1d", {"MAIN", "#---", "F.mvt"});
        const QString source = Write("F.mvt", {});
        const QString file = row.script ? script : source;
        QFile scriptFile(script);
        ASSERT_TRUE(scriptFile.open(QIODevice::ReadOnly));
        // When the script is the file being saved, its own bytes serve as the earlier text, so it
        // remains a valid script.
        const QByteArray scriptText = scriptFile.readAll();
        scriptFile.close();
        if (row.others) {
            if (::geteuid() != 0)
                continue; // the kept texts are given to another user only as root
            ASSERT_TRUE(LeaveAnotherUsersCutOffSave(file, row.script ? scriptText : before,
                                                    row.script ? scriptText + "F.mvt\r\n" : saving, 12, 60005));
            BuildWithoutTrace(script);
        } else if (row.cut) {
            ASSERT_TRUE(LeaveCutOffSave(file, row.script ? scriptText : before, row.script ? scriptText + "F.mvt\r\n" : saving, 12));
            BuildWithoutTrace(script);
        } else {
            // The source gets its earlier text first. Where the source is the file being saved,
            // the copy then replaces that text with the longer one.
            ASSERT_TRUE(WriteBinaryFile(source, before));
            auto copy = CopySavingInPlace(file, row.script ? scriptText : saving);
            // The build runs inside this call, while the copy is at work on the file. The flag
            // says whether the save ends within the builder's wait.
            WhileACopySaves(*copy, row.endsInTime, [&] { BuildWithoutTrace(script); });
        }
        if (row.endsInTime) {
            EXPECT_EQ(host.opened, 1);
            EXPECT_TRUE(ErrorTexts().isEmpty()) << qPrintable(ErrorTexts().join("|"));
            // The merged line is the new text in full: the builder waited and did not fall back on
            // the earlier version.
            EXPECT_EQ(host.Texts(), QStringList({"", " LOADX 2 ; the text being saved, longer than the old one"}));
        } else {
            EXPECT_EQ(host.opened, 0);
            ASSERT_FALSE(ErrorTexts().isEmpty());
            EXPECT_EQ(ErrorTexts().at(0), row.others ? MayBeTornRefusal(file) : file + (row.cut ? cutOff : beingSaved));
        }
        EXPECT_TRUE(WorkFilesLeft().isEmpty());
        // Clears whatever the row's save left beside the file, so the next row starts from an
        // empty folder.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
}

// Without a work folder a build stops before it writes anything, and a template is not
// unpacked anywhere else.
TEST_F(ProjectBuilderTest, NoWorkFolderStopsTheBuild)
{
    Write("n.mvt", {";<MAIN>", "M"});
    const QString script = Write("n.b1d", {"MAIN", "#---", "n.mvt"});
    WriteBytes("gen.tp1", QByteArray("data\0prog", 9));
    // Taken after the files are written and kept until the test ends, so the build and the direct
    // call to SplitTemplate both run without a work folder.
    NoWorkFolder none;
    BuildWithoutTrace(script);
    EXPECT_EQ(ErrorTexts(), QStringList({NoWorkFolderMessage()}));
    // The one box is about the missing folder. The trace question is not asked, so the build stops
    // before that point.
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.at(0).text, NoTempFolderMessage);
    EXPECT_EQ(host.opened, 0);
    EXPECT_EQ(SplitTemplate(folder + "/gen.tp1", QString()).Status, TemplateSplit::CannotWrite);
    // A path put together from no folder and the file name would point to the root of the disk, so
    // nothing may have appeared there.
    EXPECT_FALSE(QFile::exists("/gen.dat"));
}

// A template that cannot be unpacked (a full disk) is refused with the file and the reason.
TEST_F(ProjectBuilderTest, ATemplateThatCannotBeUnpackedSaysWhy)
{
    // The 3000 bytes of data pass the limit of 1000, so unpacking fails on the .dat file, the one
    // the message is expected to name.
    WriteBytes("big.tp1", QByteArray(3000, 'd') + '\0' + QByteArray(10, 'p'));
    const QString script = Write("big.b1d", {"MAIN", "#---", "big.tp1"});
    {
        // The inner block lifts the limit before the checks run, so it covers the build alone.
        test::FileSizeLimit limit(1000);
        BuildWithoutTrace(script);
    }
    ASSERT_FALSE(ErrorTexts().isEmpty());
    EXPECT_EQ(ErrorTexts().at(0), TemplateSplitMessage(TemplateSplit::CannotWrite, "big.tp1") + "\r\n" + TempFolder()
                                      + "/big.dat\r\nFile too large");
    EXPECT_EQ(host.opened, 0);
}

TEST(TemplateUnpacking, SplitsDataAndProgram)
{
    const QString work = TempFolder();
    const QString path = TestHome() + QStringLiteral("/DEMO.v1.tp1");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Fourteen bytes: "data", a zero, "prog", a zero and "tail". The length is given because a
    // plain literal would end at the first zero.
    file.write(QByteArray("data\0prog\0tail", 14));
    file.close();

    const SplitResult split = SplitTemplate(path, work);
    ASSERT_EQ(split.Status, TemplateSplit::Done);
    // The base stops at the first dot, so the ".v1" does not appear in the names of the unpacked
    // files.
    EXPECT_EQ(split.Base, "DEMO");
    QFile dat(work + "/DEMO.dat");
    ASSERT_TRUE(dat.open(QIODevice::ReadOnly));
    EXPECT_EQ(dat.readAll(), QByteArray("data"));
    QFile exe(work + "/DEMO.exe");
    ASSERT_TRUE(exe.open(QIODevice::ReadOnly));
    // Only the first zero byte divides the file. The second belongs to the program, which comes
    // out as nine bytes with the zero in place.
    EXPECT_EQ(exe.readAll(), QByteArray("prog\0tail", 9));

    const QString noDot = TestHome() + QStringLiteral("/NODOT");
    QFile plain(noDot);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    // This file has data, a zero and a program, so the lack of an extension is the one reason to
    // refuse it.
    plain.write(QByteArray("a\0b", 3));
    plain.close();
    EXPECT_EQ(SplitTemplate(noDot, work).Status, TemplateSplit::NoExtension);
    EXPECT_EQ(SplitTemplate(TestHome() + "/absent.tp1", work).Status, TemplateSplit::CannotOpen);
    // There is no fixture to clean up here, and the test home is shared with other tests.
    QFile::remove(path);
    QFile::remove(noDot);
}

} // namespace morva::test

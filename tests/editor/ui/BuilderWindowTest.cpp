// The builder with the editor windows: the merged window, its first save, Rebuild, the main
// window's Build dialog, the editor's Build explanation and template editing.
#include "EditorTestSupport.h"
#include "editor/core/EditorState.h"
#include "editor/core/ProjectBuilder.h"
#include "editor/ui/BuilderDialogs.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmBuilder.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "support/Doubles.h"
#include "support/Waits.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

namespace morva::test {

namespace {

// Scripted answers in place of the file dialogs. Both dialogs take from the front of one queue,
// whichever asks first, and an empty queue gives an empty path, which callers treat as Cancel, so
// an unplanned call cannot block the test.
class ScriptedBuilderDialogs : public BuilderDialogs {
public:
    QString OpenBuildScript(QWidget*) override
    {
        ++scriptCalls;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString OpenTemplate(QWidget*) override
    {
        ++templateCalls;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    int scriptCalls = 0;
    int templateCalls = 0;
};

class BuilderWindowTest : public EditorTest {
protected:
    // The base set-up comes first because the document list and the test folder come from it. The
    // two files belong together: proj.b1d names prog.mvt and the tag MAIN, and the merged program
    // takes the script's name, proj.mvt.
    void SetUp() override
    {
        EditorTest::SetUp();
        documents.SetBuilderDialogs(&builderDialogs);
        WriteFile("prog.mvt", "A\r\n;<MAIN>\r\nM\r\n");
        script = WriteFile("proj.b1d", "MAIN\r\n#---\r\nprog.mvt\r\n");
    }
    // The builder window is unloaded before the base fixture is torn down, so that it does not
    // carry over into the next test.
    void TearDown() override
    {
        UnloadBuilderWindow();
        EditorTest::TearDown();
    }
    // A build with the trace question answered No; the merged window.
    frmNotePad* BuildOnce()
    {
        // The answer has to be queued before the build starts, since the question is put while
        // StartBuild runs.
        Doubles().messages.answers << AnswerNo;
        StartBuild(documents, script);
        return documents.Current();
    }
    // Gives the window's text as the user sees it, without the source tag at the end of a line.
    // Trimming also drops a line's own indentation, so compare with unindented text.
    QStringList UntaggedLines(frmNotePad* window)
    {
        QStringList lines;
        for (int i = 0; i < window->Text1->LineCount(); ++i) {
            QString line = window->Text1->GetLine(i);
            const qsizetype mark = line.indexOf(QChar(255));
            // The cut falls one character before the 0xFF mark: with the mark at 20 the first 19
            // characters stay, and trimming removes the padding. A line without a mark (-1), or
            // with it in front (0), is kept whole.
            if (mark > 0)
                line = line.left(mark - 1).trimmed();
            lines << line;
        }
        return lines;
    }

    ScriptedBuilderDialogs builderDialogs;
    QString script;
};

} // namespace

TEST_F(BuilderWindowTest, MergedProgramOpensReadOnlyUnderTheScriptsName)
{
    frmNotePad* window = BuildOnce();
    ASSERT_NE(window, nullptr);
    const QString program = FolderPath() + "/proj.mvt";
    EXPECT_EQ(window->windowTitle(), program); // not upper-cased
    EXPECT_EQ(window->Document().Fields().Path, program);
    EXPECT_TRUE(window->Text1->ReadOnly());
    EXPECT_EQ(window->Text1->GetLineNo(), 0);
    EXPECT_TRUE(window->mnuFTranslate->isEnabled());
    EXPECT_TRUE(window->mnuFRebuild->isEnabled());
    EXPECT_FALSE(window->Text1->Modified());
    QStringList lines = UntaggedLines(window);
    lines.removeFirst(); // the header
    // The tag line ;<MAIN> of the source comes out as an empty line between A and M.
    EXPECT_EQ(lines.mid(0, 3), QStringList({"A", "", "M"}));
    // Merging must leave none of its working files behind in the temporary folder.
    EXPECT_TRUE(QDir(TempFolder()).entryList({"*.seg", "merge.tmp"}, QDir::Files).isEmpty());
    EXPECT_FALSE(BuilderWindow(documents).isVisible());
    EXPECT_TRUE(BuilderWindow(documents).lblBuildFileName->text().isEmpty());
    // The first box is the trace question that BuildOnce answers, so the read-only notice is the
    // second, at index 1.
    ASSERT_EQ(Doubles().messages.boxes.size(), 2);
    EXPECT_EQ(Doubles().messages.boxes.at(1).text, ReadOnlyMergeMessage);
}

TEST_F(BuilderWindowTest, FirstSaveOverAnExistingFileAsks)
{
    // Written before the build, so that the first save meets a file under the merged program's
    // name.
    const QString program = WriteFile("proj.mvt", "OLD\r\n");
    frmNotePad* window = BuildOnce();
    ASSERT_NE(window, nullptr);
    // The merged program's document, not the builder, knows that its first save is to come.
    EXPECT_TRUE(window->Document().Fields().MergedUnsaved);
    Doubles().messages.boxes.clear();

    Doubles().messages.answers << AnswerNo;
    window->mnuFSave_Click();
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_TRUE(Doubles().messages.boxes.at(0).text.startsWith("The file " + program + " already exists."));
    EXPECT_EQ(ReadFile(program), "OLD\r\n");
    // No leaves both the old file and the flag as they were, which is why the next save asks
    // again.
    EXPECT_TRUE(window->Document().Fields().MergedUnsaved);

    Doubles().messages.answers << AnswerYes;
    window->mnuFSave_Click();
    EXPECT_TRUE(ReadFile(program).contains("Builder: Built at"));
    EXPECT_FALSE(window->Document().Fields().MergedUnsaved);

    // Asked once: later saves write without a question.
    window->mnuFSave_Click();
    // One box from the save answered No and one from the save answered Yes; the third save adds
    // none.
    EXPECT_EQ(Doubles().messages.boxes.size(), 2);

    // A window opened from a file, and a merged file saved where none was, are not asked about.
    QFile::remove(program);
    Doubles().messages.boxes.clear();
    window->Kill();
    // Handles the events still pending from the close before the same script is built again.
    QTest::qWait(0);
    frmNotePad* again = BuildOnce();
    Doubles().messages.boxes.clear();
    again->mnuFSave_Click();
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_TRUE(ReadFile(program).contains("Builder: Built at"));
}

TEST_F(BuilderWindowTest, RebuildReplacesTheMergedWindowSilently)
{
    frmNotePad* first = BuildOnce();
    ASSERT_NE(first, nullptr);
    // QPointer turns null when the window is destroyed, so the check after the rebuild never
    // touches a deleted object.
    QPointer<frmNotePad> old = first;
    // The source changes between the two builds, so finding M2 proves that the files were merged
    // again and not just shown again.
    WriteFile("prog.mvt", "B\r\n;<MAIN>\r\nM2\r\n");
    Doubles().messages.boxes.clear();

    Rebuild(documents);
    QTest::qWait(0);
    EXPECT_TRUE(old.isNull() || !documents.OpenSlots().contains(old->Slot()));
    ASSERT_EQ(documents.OpenSlots().size(), 1);
    frmNotePad* rebuilt = documents.Current();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->windowTitle(), FolderPath() + "/proj.mvt");
    EXPECT_TRUE(UntaggedLines(rebuilt).contains("M2"));
    // Other boxes are allowed here; what must not come back are the trace question and the
    // read-only notice.
    for (const ShownBox& box : Doubles().messages.boxes) {
        EXPECT_NE(box.title, "How do you want to do this?");
        EXPECT_NE(box.title, "Read only File");
    }
    // The silent mode has to end with the rebuild, or it would still be set for the next ordinary
    // build.
    EXPECT_EQ(documents.Values().SilentRebuild, 0);
}

TEST_F(BuilderWindowTest, RebuildStopsWhenTheWindowStaysOpen)
{
    frmNotePad* window = BuildOnce();
    ASSERT_NE(window, nullptr);
    window->Document().Fields().NoClose = QStringLiteral("T"); // its close is refused
    Doubles().messages.boxes.clear();
    Rebuild(documents);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, "No can do!");
    EXPECT_EQ(documents.OpenSlots().size(), 1);
    // Lets the window close again, so that the refusal does not outlast the test.
    window->Document().Fields().NoClose = QStringLiteral("F");
}

TEST_F(BuilderWindowTest, MainWindowsBuildDialogAndTheEditorsExplanation)
{
    // One empty answer stands for Cancel: no window opens and no script is remembered.
    builderDialogs.answers = {QString()};
    BuildWithDialog(documents);
    EXPECT_TRUE(documents.OpenSlots().isEmpty());
    EXPECT_TRUE(documents.Values().LastBuildScript.isEmpty());

    builderDialogs.answers = {script};
    Doubles().messages.answers << AnswerNo;
    BuildWithDialog(documents);
    // The count runs over both calls, the cancelled one included.
    EXPECT_EQ(builderDialogs.scriptCalls, 2);
    ASSERT_EQ(documents.OpenSlots().size(), 1);
    EXPECT_EQ(documents.Values().LastBuildScript, script);

    documents.Current()->RunMenuCommand("mnuFBuild");
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(Doubles().errorBox.shown.at(0).text, BuildExplanation());
    EXPECT_EQ(documents.OpenSlots().size(), 1); // it builds nothing
}

TEST_F(BuilderWindowTest, EditTemplateStartsItsProgramInTheWorkFolder)
{
    // The program notes its argument and its current folder, then ends.
    const QString marker = FolderPath() + "/edit-call.txt";
    const QByteArray program = "#!/bin/sh\nprintf '%s\\n%s\\n' \"$1\" \"$(pwd)\" > '" + marker.toLocal8Bit() + "'\n";
    // A template is data, a zero byte, then the program. The zero is added as a character because
    // a string literal passed to QByteArray would end at it.
    const QString tp = WriteFile("MYTPL.tp1", QByteArray("data") + '\0' + program);
    builderDialogs.answers = {tp};
    EditTemplate(documents);

    // The file is there before the program has written it: wait for both lines.
    QStringList call;
    ASSERT_TRUE(WaitUntil([&] { return (call = ReadTextLines(marker)).size() >= 2; })) << "the program did not note its call";
    ASSERT_EQ(call.size(), 2);
    EXPECT_EQ(call.at(0), "/P" + FolderPath() + "/");
    // The shell may report the folder with symbolic links resolved, so both sides are brought to
    // their canonical form.
    EXPECT_EQ(QDir(call.at(1)).canonicalPath(), QDir(TempFolder()).canonicalPath());
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());

    // A template without a program is refused with a message; Cancel does nothing.
    builderDialogs.answers = {WriteFile("EMPTY.tp1", "only data"), QString()};
    EditTemplate(documents);
    EditTemplate(documents);
    // Two calls, one box: the template without a program gives the message and the cancelled
    // dialog adds nothing.
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_TRUE(Doubles().errorBox.shown.at(0).text.contains("holds no program"));
}

} // namespace morva::test

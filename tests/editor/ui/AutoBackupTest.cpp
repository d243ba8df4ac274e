// The auto-backup of editor windows: its schedule on the window's timer, where the backup goes,
// and that it leaves the document, its caption, its flags and its undo history alone.
#include "EditorTestSupport.h"
#include "editor/core/EditorPreferences.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/startup/Folders.h"
#include "support/Doubles.h"

#include <QAction>
#include <QDir>
#include <QFile>

namespace morva::test {

namespace {

// Runs the window's one-second timer n times; returns the ticks (1-based) at which the main
// window showed "AUTOBACK".
QList<int> tick(frmNotePad* window, QMainWindow* main, int n)
{
    QList<int> backups;
    // The lambda reads this by reference, so it must exist before the loop: a title change inside
    // the timer call is filed under the tick being run.
    int current = 0;
    auto connection = QObject::connect(main, &QWidget::windowTitleChanged, main, [&](const QString& title) {
        if (title == "AUTOBACK")
            backups.append(current);
    });
    // The timer's handler is called directly, so the ticks take no real time.
    for (current = 1; current <= n; ++current)
        window->tmrAutoBack_Timer();
    // The lambda refers to local variables of this call, so the connection must not outlive it.
    QObject::disconnect(connection);
    return backups;
}

} // namespace

TEST_F(EditorTest, BackupNextToTheFileLeavesTheDocumentAlone)
{
    const QString path = WriteFile("PROG.MVT", "line 1\r\n");
    ASSERT_EQ(OpenSourceFile(documents, path, false), -1);
    frmNotePad* window = documents.Current();
    window->Text1->setCursorPosition(1, 0);
    Type(window, "line 2");
    // Read-only is set after the typing, so the backup has to work on a locked document with
    // unsaved changes and then restore "Read Only" and not some default mode word.
    window->Text1->SetReadOnly(true);
    documents.UpdateStatusBar();
    const QString caption = window->windowTitle();
    ASSERT_EQ(caption, "*" + path.toUpper());

    EXPECT_EQ(tick(window, main.get(), 61), QList<int>{});
    EXPECT_FALSE(QFile::exists(FolderPath() + "/PROG.abk"));
    // `tick` counts from 1 in each call, so the 1 here is the 62nd tick overall.
    EXPECT_EQ(tick(window, main.get(), 1), QList<int>{1}) << "the 62nd tick";
    EXPECT_EQ(ReadFile(FolderPath() + "/PROG.abk"), "line 1\r\nline 2");
    EXPECT_EQ(ReadFile(path), "line 1\r\n");
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(window->Document().Fields().ChangedSinceSave, "T");
    EXPECT_EQ(main->windowTitle(), "Read Only") << "the mode word comes back whole";
    window->Text1->SetReadOnly(false);
    EXPECT_TRUE(window->Text1->isUndoAvailable());
    // One undo takes back the typed text, so the backup added no undo step of its own and did not
    // clear the history.
    window->Text1->undo();
    EXPECT_EQ(window->Text1->Bytes(), "line 1\r\n");

    // Then every 61 ticks, changed or not.
    EXPECT_EQ(tick(window, main.get(), 122), (QList<int>{61, 122}));
    EXPECT_EQ(ReadFile(FolderPath() + "/PROG.abk"), "line 1\r\n");
}

TEST_F(EditorTest, UntitledWindowsAreBackedUpInTheBackupFolder)
{
    documents.NewUntitledDocument();
    documents.NewUntitledDocument();
    frmNotePad* window = Window(documents.NewUntitledDocument());
    Type(window, "draft");
    const bool modified = window->Text1->Modified();
    tick(window, main.get(), 62);
    // A window without a file takes its backup name from its number, here the third untitled
    // window, and the backup holds the unsaved text.
    EXPECT_EQ(ReadFile(AutoBackupFolder() + "UNTTL003.ABK"), "draft");
    EXPECT_EQ(window->Text1->Modified(), modified);
    EXPECT_EQ(window->windowTitle(), "*Untitled:3");
    EXPECT_EQ(main->windowTitle(), "EDIT");
}

TEST_F(EditorTest, BackupNeverOverwritesTheDocumentsOwnFile)
{
    const QString path = WriteFile("NOTES.abk", "original");
    ASSERT_EQ(OpenSourceFile(documents, path, false), -1);
    frmNotePad* window = documents.Current();
    Type(window, "changed ");
    // The backup of NOTES.abk would carry the name of the document itself. 62 + 61 ticks reach two
    // due times, and neither may write or show a box.
    tick(window, main.get(), 62 + 61);
    EXPECT_EQ(ReadFile(path), "original");
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

TEST_F(EditorTest, BackupIntoAnUnwritablePlaceIsSkippedSilently)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    // The backup folder's place is taken by a file: the folder cannot be made.
    QFile::remove(AutoBackupFolder().chopped(1));
    // The parent folder must exist before a file can be created under the backup folder's name;
    // `chopped(1)` removes the trailing separator from that name.
    QDir().mkpath(AppDataFolder());
    { QFile f(AutoBackupFolder().chopped(1)); ASSERT_TRUE(f.open(QIODevice::WriteOnly)); }
    tick(window, main.get(), 62 + 61);
    // Two due times pass, but the failure to make the folder is reported at the first only.
    EXPECT_EQ(Doubles().errorBox.shown.size(), 1) << "the folder box, once per run";
    EXPECT_EQ(main->windowTitle(), "EDIT");
}

TEST_F(EditorTest, IntervalQuestionSetsTheIntervalForEveryWindow)
{
    frmNotePad* window = Window(documents.NewUntitledDocument());
    QAction* item = window->findChild<QAction*>("mnuAutoback");
    struct Row {
        const char* answer;
        double interval;
    };
    // An answer of 0.5 is raised to 1, while -3 and 2.5 are taken as they are and an empty answer
    // gives 0, which switches the backup off.
    for (const Row& row : {Row{"0.5", 1}, Row{"-3", -3}, Row{"", 0}, Row{"2.5", 2.5}}) {
        Doubles().messages.inputAnswers = {row.answer};
        item->trigger();
        EXPECT_EQ(documents.Preferences().AutoBackupInterval, row.interval) << row.answer;
    }
    ASSERT_EQ(Doubles().messages.prompts.size(), 4);
    EXPECT_TRUE(Doubles().messages.prompts[0].endsWith("in which case it will be in the folder)" + AutoBackupFolder()));

    // No interval: the countdown stands still and no backup is written.
    documents.Preferences().AutoBackupInterval = 0;
    // 200 ticks are well past the 62 after which a backup was due with the interval the other
    // tests run with.
    tick(window, main.get(), 200);
    EXPECT_FALSE(QFile::exists(AutoBackupFolder() + "UNTTL001.ABK"));
}

} // namespace morva::test

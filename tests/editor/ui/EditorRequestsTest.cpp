// The editor window's requests: the stored image, forwarded keys, the link state, the symbol
// services, the read-only open and the tutorial locks.
#include "EditorTestSupport.h"
#include "editor/core/DocumentRequests.h"
#include "editor/core/EditorState.h"
#include "editor/core/ImageFiles.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace morva::test {

namespace {

// The dialects as the editor sees them: putting one in force ("4:" and the dialect) answers
// from a script, and both that and the comparison ("5:" and the board's dialect) are recorded.
class FakeDialects : public DialectChoice {
public:
    // Notes the request before answering and ignores the second argument. The raw answer goes
    // back, so the default 0 and a test's -1 both reach the caller as they are.
    int CompareWithBoard(const QString& boardDialect, const QString&) override
    {
        calls.append("5:" + boardDialect);
        return answer;
    }
    // Succeeds for an answer of 0 or more, so a test makes a dialect unknown by setting answer to
    // -1. The call is noted first and therefore shows in calls even when it fails.
    bool PutInForce(const QString& dialect) override
    {
        calls.append("4:" + dialect);
        return answer >= 0;
    }
    QStringList calls;
    int answer = 0;
};

class EditorRequests : public EditorTest {
protected:
    // The base fixture must run first, since it attaches the document list and initialises it. The
    // records are emptied last, so that a test sees only what its own requests caused, not what
    // opening the first document did.
    void SetUp() override
    {
        EditorTest::SetUp();
        // The base fixture has handed over command parts without dialects. This call names the
        // translator and its flags again together with the dialects, and comes before the first
        // document is made.
        documents.SetCommandParts(
            {.translator = &recordingTranslator, .dialects = &dialects, .translatorFlags = &translatorFlags});
        window = Window(documents.NewUntitledDocument());
        dialects.calls.clear();
        otherWindows.ClearCalls();
        unhandled.calls.clear();
    }
    void TearDown() override
    {
        unhandled.calls.clear();
        EditorTest::TearDown();
    }
    int Call(int code, CallArgs& args) { return window->CallForm(code, args); }
    // For requests whose written-back arguments don't matter: args is local and is lost on return.
    // A test that reads an answer out of an argument has to pass its own CallArgs to the overload
    // above.
    int Call(int code, const QString& first = QString(), const QString& second = QString())
    {
        CallArgs args;
        args[1] = first;
        args[2] = second;
        return window->CallForm(code, args);
    }
    // Built one code at a time because the images hold zeros in the middle, and a plain string
    // literal turned into a QString would end at the first of them.
    static QString Latin1(std::initializer_list<int> codes)
    {
        QString s;
        for (int c : codes)
            s.append(QChar(c));
        return s;
    }

    FakeDialects dialects;
    frmNotePad* window = nullptr;
};

} // namespace

TEST_F(EditorRequests, StoredImageKindsSetImageFlagAndDialect)
{
    struct Row {
        const char* what;
        QString stored;
        QString image;
        bool stale;
        int dialect;
        bool notRecognised;
    };
    // The first character is the kind. For 0xFE and 0x7E the last three characters are a trailer:
    // a zero, then the dialect as a signed 16-bit number, high byte first, so 0 5 gives 5 and 0xFF
    // 0xFF gives -1. 0xFE also marks the image stale. Kinds 0 and 127 have no trailer and keep
    // everything after the first character. The last row has two characters after its kind where
    // the trailer needs three, so it is refused.
    const Row rows[] = {
        {"empty", QString(), QString(), false, 0, false},
        {"FE with 00 FF FF", Latin1({0xFE, 'a', 'b', 0xE9, 0, 0xFF, 0xFF}), Latin1({'a', 'b', 0xE9}), true, -1, false},
        {"7E with 00 00 05", Latin1({0x7E, 'a', 0, 0, 5}), "a", false, 5, false},
        {"kind 0 keeps the trailer bytes", Latin1({0x00, 'a', 0, 0, 5}), Latin1({'a', 0, 0, 5}), false, 0, false},
        {"kind 127", Latin1({0x7F, 'z', 0, 0, 9}), Latin1({'z', 0, 0, 9}), false, 0, false},
        {"unknown kind keeps the last dialect", Latin1({0x41, 'a', 'b', 'c', 0, 0, 7}), QString(), false, 0, true},
        {"scrambled kind", Latin1({0x7D, 'a', 'b', 'c', 0, 0, 7}), QString(), false, 0, true},
        {"too short for its trailer", Latin1({0xFE, 0, 7}), QString(), false, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Doubles().errorBox.shown.clear();
        dialects.calls.clear();
        // Each row starts from dialect 0. Without this the -1 or 5 of an earlier row would still
        // be there for the rows that leave the dialect alone.
        window->Document().Fields().ImageDialect = 0;
        // A non-empty image beforehand shows that the empty and the refused rows really clear it.
        // ImageStale is not reset here: the 0xFE row leaves it true, and the next row passes only
        // if the load clears it.
        window->Document().Fields().BoardImage = "previous";
        EXPECT_EQ(Call(frmNotePad::RequestLoadProgramImage, row.stored), 0);
        EXPECT_EQ(window->Document().Fields().BoardImage, row.image.toLatin1());
        EXPECT_EQ(window->Document().Fields().ImageStale, row.stale);
        EXPECT_EQ(window->Document().Fields().ImageDialect, row.dialect);
        // One call is expected per load, even for a refused image: those rows record "4:0", the
        // dialect the document already had.
        EXPECT_EQ(dialects.calls, QStringList{"4:" + QString::number(row.dialect)}) << "the dialect is put in force";
        EXPECT_EQ(Doubles().errorBox.shown.size(), row.notRecognised ? 1 : 0);
        if (row.notRecognised)
            EXPECT_TRUE(Doubles().errorBox.shown.value(0).text.startsWith(ImageFormatNotRecognisedMessage));
    }
}

TEST_F(EditorRequests, AnImageOfAnUnknownDialectIsLoadedWithACaution)
{
    // Makes PutInForce fail, as for a dialect this program doesn't have.
    dialects.answer = -1;
    // The trailer's bytes 0x01 and 0x2C are 1 * 256 + 44 = 300. The failure costs only a message:
    // the image and its dialect number stay in the document.
    Call(frmNotePad::RequestLoadProgramImage, Latin1({0x7E, 'a', 0, 0x01, 0x2C}));
    EXPECT_EQ(window->Document().Fields().BoardImage, "a");
    EXPECT_EQ(window->Document().Fields().ImageDialect, 300);
    // An assertion that ends the test, because the next check indexes the first message.
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_TRUE(Doubles().errorBox.shown[0].text.startsWith("CAUTION: The file you just loaded was translated with a "
                                                            "dialect unknown to this version of Morva/PC."));
}

TEST_F(EditorRequests, ForwardedKeys)
{
    // The answer tells the window the key was pressed in whether the key was a command (1) and
    // so used up, or not (0).
    const auto key = [this](int code, int shift) { return Call(frmNotePad::RequestHandleShortcutKey, QString::number(code), QString::number(shift)); };
    EXPECT_EQ(key(116, 0), 1);      // F5
    EXPECT_EQ(key(119, 1), 1);      // Shift+F8
    EXPECT_EQ(key(123, 1), 1);      // Shift+F12
    EXPECT_EQ(key(123, 2), 1);      // Ctrl+F12
    EXPECT_EQ(key(118, 2), 1);      // Ctrl+F7
    EXPECT_EQ(key(84, 3), 0);       // Ctrl+Shift+T: nothing
    EXPECT_EQ(key(120, 2), 0);      // Ctrl+F9: the menus' key, not the table's
    EXPECT_EQ(key('A', 0), 0);      // a letter typed in a tool window
    // Three of the keys end as menu clicks: F5, Shift+F8 and Ctrl+F7, in the order pressed. The
    // two F12 keys leave no click here.
    EXPECT_EQ(unhandled.clicks, (QStringList{"mnuRunGo", "mnuRunSub", "mnuRunReset"}));
    // Shift+F12 asked the translator; Ctrl+F12 without a board is refused, as its item is
    // disabled (the key is used up).
    EXPECT_EQ(recordingTranslator.translated.size(), 1);
    EXPECT_FALSE(window->mnuFtxltDownload->isEnabled());
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    key(123, 0);      // F12: the download checks, which compare the dialects first
    // value() gives an empty string for a position outside the list, so if nothing was recorded
    // the check fails instead of the test program stopping.
    EXPECT_EQ(dialects.calls.value(dialects.calls.size() - 1), "5:-1");

    // Ctrl+T toggles the timers window and tells it to remember; the same key with Ctrl+Shift does nothing.
    otherWindows.ClearCalls();
    // 84 is the code of the letter T, and 2 is Ctrl alone.
    key(84, 2);
    ASSERT_EQ(otherWindows.Calls().size(), 1);
    EXPECT_EQ(otherWindows.Calls()[0].window, "frmTimers");
    EXPECT_EQ(otherWindows.Calls()[0].code, 11);

    // Ctrl+N opens a new document.
    key('N', 2);
    // The untitled document made in SetUp and the new one.
    EXPECT_EQ(documents.OpenSlots().size(), 2);
}

// A forwarded key is refused where the same key pressed in this window is: while its item or a
// menu above it is disabled (the File menu while a step's PAUSE waits, the menus a tutorial
// locks, a blind file's Translate). The key is used up and nothing runs.
TEST_F(EditorRequests, AForwardedKeyIsRefusedWhileItsMenuItemIsDisabled)
{
    const auto key = [this](int code, int shift) { return Call(frmNotePad::RequestHandleShortcutKey, QString::number(code), QString::number(shift)); };
    unhandled.clicks.clear();
    // This disables the File menu, which every refusal down to the Ctrl+S check depends on; hence
    // the assertion that follows.
    window->SetEditingEnabled(false);
    ASSERT_FALSE(window->mnuFile->isEnabled());
    EXPECT_EQ(key(123, 1), 1) << "Shift+F12, used up";
    EXPECT_TRUE(recordingTranslator.translated.isEmpty());
    key(123, 0); // F12
    EXPECT_TRUE(dialects.calls.isEmpty()) << "no download checks";
    key('N', 2);
    key('S', 2);
    EXPECT_EQ(documents.OpenSlots().size(), 1);
    // Saving the untitled document would have asked for a name, so a count of 0 shows that Ctrl+S
    // never got as far as the save.
    EXPECT_EQ(dialogs.saveCalls, 0);
    // The Run menu stays enabled: F8 steps on.
    key(119, 0);
    EXPECT_EQ(unhandled.clicks, QStringList{"mnuRunStep"});
    window->SetEditingEnabled(true);
    // The same key works once editing is enabled again, so it was the disabled menu that held it
    // back before.
    key(123, 1);
    EXPECT_EQ(recordingTranslator.translated.size(), 1);

    unhandled.clicks.clear();
    // Only the menu is disabled here, not the items in it, so the request has to look at the menus
    // above an item as well as at the item itself.
    window->mnuRun->setEnabled(false);
    EXPECT_EQ(key(119, 0), 1);
    EXPECT_EQ(key(116, 1), 1);
    EXPECT_TRUE(unhandled.clicks.isEmpty());
    window->mnuRun->setEnabled(true);
    window->mnuFTranslate->setEnabled(false);
    key(123, 1);
    // Still the one translation from before the menus were locked.
    EXPECT_EQ(recordingTranslator.translated.size(), 1);
    window->mnuFTranslate->setEnabled(true);
    window->mnuWindow->setEnabled(false);
    otherWindows.ClearCalls();
    key('T', 2);
    EXPECT_TRUE(otherWindows.Calls().isEmpty());
}

TEST_F(EditorRequests, F9EndsARunOnlyWhileOneIsInProgress)
{
    // Editing is disabled with the run flag at 0, so the first F9 has something it could wrongly
    // enable. The key still answers 1, but the File menu must stay disabled.
    window->SetEditingEnabled(false);
    EXPECT_EQ(Call(frmNotePad::RequestHandleShortcutKey, "120", "0"), 1) << "the Break key, used up";
    EXPECT_FALSE(window->mnuFile->isEnabled()) << "nothing runs: nothing happens";
    EXPECT_EQ(runFlag.IsRunning(), 0);

    // Any run in progress will do for this test; -1 is the set value of the flag. The caption is
    // then refreshed by hand, so that "RUN" is there to be replaced when the second F9 ends the
    // run.
    runFlag.SetIsRunning(-1);
    documents.UpdateStatusBar();
    EXPECT_EQ(documents.MainCaption(), "RUN");
    Call(frmNotePad::RequestHandleShortcutKey, "120", "0");
    EXPECT_EQ(runFlag.IsRunning(), 0);
    EXPECT_TRUE(window->mnuFile->isEnabled());
    EXPECT_TRUE(window->Text1->isEnabled());
    EXPECT_NE(documents.MainCaption(), "RUN");
}

// The board link as the document's commands ask it: connected as the test says.
class ConnectedLink : public BoardDownloader {
public:
    // Only BoardConnected varies in these tests; the other answers are fixed and nothing is sent.
    bool DownloadProgram(const QByteArray&, int) override { return false; }
    void RunBoard() override {}
    bool BoardConnected() const override { return connected; }
    int DownloadStatus() const override { return 0; }
    bool connected = false;
};

TEST_F(EditorRequests, LinkStateRefreshesTheTranslateMenusFromTheLink)
{
    ConnectedLink link;
    window->Commands().SetParts({.board = &link});
    // State 3 appears with the link both up and down, so the result must come from asking the link
    // and not from the number passed. In the last row only the first word, "x", is sent.
    const struct {
        const char* state;
        bool connected;
    } rows[] = {{"1", true}, {"2", true}, {"0", false}, {"3", true}, {"3", false}, {"x reads as 0", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        link.connected = row.connected;
        // Set to the opposite of what is expected, so the check passes only if the request really
        // refreshed the item.
        window->mnuFtxltDownload->setEnabled(!row.connected);
        Call(frmNotePad::RequestLinkStateChanged, QString(row.state).section(u' ', 0, 0));
        EXPECT_EQ(window->mnuFtxltDownload->isEnabled(), row.connected) << "the menus are refreshed in every case";
    }
    // The link is a local object and the window lives until TearDown, so the window must let go of
    // it before the test ends.
    window->Commands().SetParts({});
}

TEST_F(EditorRequests, SymbolServicesOfTheDocument)
{
    window->Text1->LoadBytes("COUNT EQU 12\r\n LOADX COUNT\r\n");
    CallArgs args;
    args[1] = "COUNT";
    // The value comes from the text just loaded, where COUNT is equated to 12.
    EXPECT_EQ(Call(frmNotePad::RequestSymbolValue, args), 12);

    CallArgs nvem;
    EXPECT_EQ(Call(frmNotePad::RequestGetNvem0Data, nvem), -1);
    // On failure the request returns -1 and puts the message for the user in argument 1, which is
    // why this call needs its own CallArgs.
    EXPECT_EQ(nvem.at(1), "Your program uses NVEM page zero instructions but has no NVEM0 directive.");
    CallArgs label;
    label[1] = "Tbl";
    EXPECT_EQ(Call(frmNotePad::RequestNvem0LabelAddress, label), -1);
}

TEST_F(EditorRequests, RefreshSymbolsRebuildsAStaleContextOnce)
{
    // Counted from here because opening the document may already have rebuilt the context. The
    // first request rebuilds it and clears the flag; the second finds the flag clear and does
    // nothing.
    const int before = window->ContextRebuilds();
    window->Document().Fields().ContextStale = true;
    Call(frmNotePad::RequestRefreshSymbols);
    Call(frmNotePad::RequestRefreshSymbols);
    EXPECT_EQ(window->ContextRebuilds(), before + 1);
    EXPECT_FALSE(window->Document().Fields().ContextStale);
}

TEST_F(EditorRequests, LineServiceAndStepsGoToTheSimulator)
{
    CallArgs record(10);
    record[1] = "Start";
    EXPECT_EQ(Call(frmNotePad::RequestGotoLine, record), 0);
    Call(frmNotePad::RequestParseCurrentLine, record);
    Call(frmNotePad::RequestGotoNextTextLine, record);
    CallArgs target;
    target[1] = "Loop";
    Call(frmNotePad::RequestGotoLabel, target);
    // The caller's label comes back unchanged.
    EXPECT_EQ(target.at(1), "Loop");
    Call(frmNotePad::RequestStepLine);
    // Going to a line and going to a label both end in service 3, which is why it appears twice.
    // Stepping bypasses the line service.
    EXPECT_EQ(unhandled.calls, (QStringList{"SourceLineService 3", "SourceLineService 4", "SourceLineService 31",
                                                  "SourceLineService 3", "ExecuteCurrentLine 0"}));
    // These two go through the menu items' clicks, so they are recorded in clicks and not in
    // calls.
    Call(frmNotePad::RequestResetSimulation);
    Call(frmNotePad::RequestRunProgram);
    EXPECT_EQ(unhandled.clicks, (QStringList{"mnuRunReset", "mnuRunGo"}));
}

TEST_F(EditorRequests, OpenReadOnlyAndUnknownCodes)
{
    const QString path = WriteFile("TUTE.MVT", "text");
    // -1 means opened and 0 not opened, as the missing file below shows.
    EXPECT_EQ(Call(frmNotePad::RequestOpenFileReadOnly, path), -1);
    EXPECT_TRUE(documents.Current()->Text1->ReadOnly());
    EXPECT_EQ(Call(frmNotePad::RequestOpenFileReadOnly, FolderPath() + "/NONE.MVT"), 0);

    // A code the window doesn't serve answers 0 and leaves the arguments alone.
    for (int code : {16, 18, 30, 32, 99, -1}) {
        CallArgs args;
        args[1] = "x";
        EXPECT_EQ(Call(code, args), 0) << code;
        EXPECT_EQ(args.at(1), "x");
    }
}

TEST_F(EditorRequests, TutorialLocks)
{
    // The lock takes the mini tutorial's submenu but leaves Help itself and Connect usable.
    QList<QMenu*> locked = {window->mnuFile, window->mnuEdit, window->mnuSearch, window->mnuRun, window->mnuWindow,
                            window->mnuH_MiniTute};
    Call(frmNotePad::RequestDisableEditorMenus);
    for (QMenu* m : locked)
        EXPECT_FALSE(m->isEnabled()) << m->objectName().toStdString();
    EXPECT_TRUE(window->mnuConnect->isEnabled());
    EXPECT_TRUE(window->mnuHelp->isEnabled());
    Call(frmNotePad::RequestEnableEditorMenus);
    for (QMenu* m : locked)
        EXPECT_TRUE(m->isEnabled()) << m->objectName().toStdString();

    // A tutorial's document handed over to the user.
    const QString path = WriteFile("LESSON.MVT", "lesson");
    ASSERT_EQ(OpenSourceFile(documents, path, true), -1);
    frmNotePad* lesson = documents.Current();
    lesson->Document().Fields().NoClose = "T";
    CallArgs none;
    lesson->CallForm(frmNotePad::RequestDisableEditorMenus, none);
    lesson->CallForm(frmNotePad::RequestEndTutorialDocument, none);
    EXPECT_EQ(lesson->windowTitle(), "Untitled");
    for (QMenu* m : {lesson->mnuFile, lesson->mnuEdit, lesson->mnuSearch, lesson->mnuRun, lesson->mnuWindow})
        EXPECT_TRUE(m->isEnabled());
    // Ending the tutorial unlocks one menu fewer than RequestEnableEditorMenus does: the mini
    // tutorial stays disabled.
    EXPECT_FALSE(lesson->mnuH_MiniTute->isEnabled());
    EXPECT_EQ(lesson->Document().Fields().NoClose, "F");
    EXPECT_FALSE(lesson->Text1->ReadOnly());
    // Saving asks for a name: the lesson file is no longer the document's.
    dialogs.saveAnswers = {""};
    lesson->mnuFSave->trigger();
    EXPECT_EQ(dialogs.saveCalls, 1);
    EXPECT_EQ(ReadFile(path), "lesson");
}

TEST_F(EditorRequests, TheImageIsWrittenWithTheSource)
{
    const QString path = WriteFile("PROG.MVT", "text");
    ASSERT_EQ(OpenSourceFile(documents, path, false), -1);
    frmNotePad* doc = documents.Current();
    QByteArray code(50, '\x01');
    doc->Document().Fields().BoardImage = code;
    doc->Document().Fields().ImageDialect = -1;
    // Typing is what makes the image stale, as it no longer matches the source.
    EditorTest::Type(doc, "x");
    EXPECT_TRUE(doc->Document().Fields().ImageStale);
    doc->mnuFSave->trigger();
    // The image goes beside the source under the same base name. The expected bytes carry the
    // stale mark and the dialect, so both survive a reopen.
    EXPECT_EQ(ReadFile(FolderPath() + "/PROG.b1n"), ImageFileBytes(code, true, -1));

    // Reopened, the image comes back through request 0.
    doc->Text1->SetModified(false);
    // The window has to be gone before the file is opened again, or the checks could read the
    // fields set above instead of those loaded from disk.
    ASSERT_TRUE(doc->Kill());
    ASSERT_EQ(OpenSourceFile(documents, path, false), -1);
    EXPECT_EQ(documents.Current()->Document().Fields().BoardImage, code);
    EXPECT_TRUE(documents.Current()->Document().Fields().ImageStale);
    EXPECT_EQ(documents.Current()->Document().Fields().ImageDialect, -1);

    // A source named like an image file is not read as its own image.
    const QString self = WriteFile("SELF.b1n", "A program");
    ASSERT_EQ(OpenSourceFile(documents, self, false), -1);
    EXPECT_TRUE(documents.Current()->Document().Fields().BoardImage.isEmpty());
    // The text begins with "A", which is 0x41, a kind the load request refuses. Had the source
    // been taken for its own image, a message would be here.
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
}

} // namespace morva::test

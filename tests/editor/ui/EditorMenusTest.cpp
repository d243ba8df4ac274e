// The editor window's menus: the whole tree with captions, keys and states, the Window toggles of
// the simulator windows, the arrangements, the Edit commands of their own, the configuration and
// help items, and printing.
#include "EditorTestSupport.h"
#include "editor/core/EditorPreferences.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/EditorDocuments.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/Printing.h"
#include "editor/ui/frmNotePad.h"
#include "support/SessionInstructions.h"
#include "shell/core/services/MakerSite.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/text/LineTags.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/ModalWindow.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/StandInWindow.h"
#include "support/ui/ModalBoxes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QMap>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <Qsci/qsciprinter.h>

namespace morva::test {

namespace {

// Makes one row of the tree: object name, caption and shortcut between bars, then the flags in the
// fixed order hidden, checked, disabled. An item without a shortcut keeps its last bar, as in
// "mnuFClose|&Close|". The shortcut is in Qt's portable form, so the rows do not depend on the
// system's key names.
QString describe(const QAction* a)
{
    QString flags;
    if (!a->isVisible())
        flags += " hidden";
    if (a->isChecked())
        flags += " checked";
    if (a->isVisible() && !a->isEnabled()) // a hidden item counts as disabled too
        flags += " disabled";
    return a->objectName() + '|' + a->text() + '|' + a->shortcut().toString() + flags;
}

// Lists a menu depth first, in the order shown, with two more spaces for each level. A submenu's
// row has a name and a title but no shortcut field, which tells it from an item's row. The entries
// of a hidden menu are listed too, so Options still shows its items.
void walk(const QList<QAction*>& actions, const QString& indent, QStringList& out)
{
    for (const QAction* a : actions) {
        if (a->isSeparator()) {
            out.append(indent + '-');
        } else if (QMenu* m = a->menu<QMenu*>()) {
            QString flags = a->isVisible() ? QString() : QStringLiteral(" hidden");
            out.append(indent + m->objectName() + '|' + m->title() + flags);
            walk(m->actions(), indent + "  ", out);
        } else {
            out.append(indent + describe(a));
        }
    }
}

class EditorMenus : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        window = Window(documents.NewUntitledDocument());
        otherWindows.ClearCalls();
    }
    // Finds an action at any depth below the window by its object name. The spelling has to match
    // exactly, odd capitals included (mnUWindowTimers, MnuWUV), since findChild gives null for an
    // unknown name.
    QAction* Item(const char* name) { return window->findChild<QAction*>(name); }
    frmNotePad* window = nullptr;
};

// The Dialects window's dialog: the user's choice is put in force while it is shown.
class ChoosingDialects : public CallFormTarget {
public:
    // Notes the call as code and second argument, for example "3:5". The choice goes straight to
    // the session's instructions and the result is 0 either way, so the caller cannot tell a
    // choice from Cancel by the return value.
    int CallForm(int code, CallArgs& args) override
    {
        asked.append(QString::number(code) + ':' + args.at(1));
        if (code == 3 && chosen)
            test::SessionInstructions().SetCurrentDialect(*chosen);
        return 0;
    }
    QStringList asked;
    std::optional<int> chosen; // none: Cancel
};

} // namespace

TEST_F(EditorMenus, TheWholeTree)
{
    QStringList tree;
    walk(window->menuBar->actions(), QString(), tree);
    // In the captions "&" marks the mnemonic and "&&" is a printed ampersand. The row
    // mnuRecentFile0 is an ordinary action whose caption is "-", not a separator, so it has a name
    // and flags of its own.
    const QStringList expected = {
        "mnuFile|&File",
        "  mnuFNew|&New|Ctrl+N",
        "  mnuFOpen|&Open...|Ctrl+O",
        "  mnuFClose|&Close|",
        "  mnuFSave|&Save|Ctrl+S",
        "  mnuFSaveAs|Save &As...|",
        "  mnuFSaveObject|Save Ob&ject File| hidden",
        "  -",
        "  mnuFOpenTemplate|Edit template ...|",
        "  mnuFBuild|Build|",
        "  -",
        "  mnuFilePrint|&Print...|",
        "  mnuFilePageSetup|Page Se&tup...| hidden",
        "  mnuFilePrintSetup|P&rint Setup...|",
        "  -",
        "  mnuFConfigure|Conf&igure",
        "    mnuFCBoardType|&Board Type|",
        "    mnuHCDialect|&Dialect|",
        "    -",
        "    mnuFCCommPort|&Comm Port|",
        "    mnuAutoback|&AutoBack|",
        "    -",
        "    mnuFont|&Font|",
        "  -",
        "  mnuFTranslate|Translate for &Module|Shift+F12",
        "  mnuFDownLoad|&DownLoad to module|F12",
        "  mnuFtxltDownload|Translate && &GO!|Ctrl+F12 disabled",
        "  mnuFRebuild|Rebuild|Ctrl+Shift+F12 disabled",
        "  mnuFReloadAndGo|Reload and Go|Ctrl+Shift+F11 disabled",
        "  mnuFPreprocess|Pre-process|",
        "  -",
        "  mnuFExit|E&xit|",
        "  mnuRecentFile0|-| hidden",
        "  mnuRecentFile1|RecentFile1| hidden",
        "  mnuRecentFile2|RecentFile2| hidden",
        "  mnuRecentFile3|RecentFile3| hidden",
        "  mnuRecentFile4|RecentFile4| hidden",
        "mnuEdit|&Edit",
        "  mnuEditUndo|&Undo|Ctrl+Z",
        "  mnuEditRedo|&Redo|Ctrl+Y",
        "  -",
        "  mnuECut|Cu&t|Ctrl+X",
        "  mnuECopy|&Copy|Ctrl+C",
        "  mnuEPaste|&Paste|Ctrl+V",
        "  mnuEditDelete|Delete|",
        "  -",
        "  mnuESelectAll|Select &All|",
        "  mnuEditClearAll|C&lear All|",
        "  mnuETime|Time/&Date|",
        "mnuSearch|&Search",
        "  mnuSFind|&Find...|Ctrl+F",
        "  mnuSearchReplace|&Replace...|Ctrl+H",
        "  mnuSFindNext|Re&peat|F3",
        "mnuOptions|&Options hidden",
        "  mnuOToolbar|&Toolbar|",
        "  -",
        "  mnuEditWrap|&Wrap|",
        "  mnuEditWordWrap|Wrap W&hole Words| checked",
        "  -",
        "  mnuOptionsDragDrop|&Drag && Drop Blocks| checked",
        "mnuRun|&Run",
        "  mnuRunReset|R&eset|Ctrl+F7",
        "  mnuRunSetNext|&Set Next instruction|Ctrl+F9",
        "  mnuRunStep|Step highlighted line|F8",
        "  mnuRunSub|Step S&ubroutine|Shift+F8",
        "  mnuRunGo|&Go (from highlight)|F5",
        "  mnuRunRestart|&Restart (from the top)|Shift+F5",
        "  mnuRunBreak|&Breakpoint|F9",
        "  mnu|&Permanent memory",
        "    mnuPermOK|&OK| checked",
        "    mnuPermOld|O&ld|",
        "    mnuPermBad|&No data|",
        "mnuWindow|&Window",
        "  mnuWCascade|Cascade|",
        "  mnuWindowTileHorizontal|Tile Horizontal|",
        "  mnuWindowTileVertical|Tile Vertical|",
        "  -",
        "  ColourPicker|Colour Picker|",
        "  -",
        "  mnuWAnalog|&Analog|Ctrl+A",
        "  mnuWDataMem|&Data Memory|Ctrl+D",
        "  mnuWFP|&Floating Point|Ctrl+P",
        "  mnuWIOsim|&Input/Output|Ctrl+I",
        "  mnuWModule|&Module|Ctrl+M",
        "  mnuWLCD|&RAZED|Ctrl+L",
        "  mnuWRegisters|&Registers|Ctrl+R",
        "  mnUWindowTimers|&Timers|Ctrl+T",
        "  MnuWUV|&UV|Ctrl+U",
        "  mnuWQC|OB&QC|Ctrl+Q",
        "  mnuWNVEM|&NVEM|",
        "  mnuWSerial|&Serial|",
        "  mnuWTSP|TS&P|",
        "  mnuWCommandPad|&CommandPad|",
        "  mnuNexlo|Nexlo|",
        "  -",
        "  mnuBackDrop|Anti-static mat|Ctrl+B",
        "mnuConnect|&Connect",
        "  mnuPort|COM &Port|",
        "  mnuModule|&Module window|",
        "mnuHelp|&Help",
        "  mnuHelpContents|Classic help file|F1",
        "  mnuHelpDialectList|Dialect listing|",
        "  hlpKeyWordHelp|KeyWord help (online)|Ctrl+F1",
        "  mnuHSearch|&Instruction lookup|Shift+F1 hidden",
        "  mnuHInstructions|&Instructions| hidden",
        "  mnuExamples|Examples| hidden",
        "  mnuHelpWhatsNew|&What's New (online)|",
        "  mnuH_MiniTute|&Mini tutorials",
        "    mnuAutoDem|Intro (Quick tour)|",
        "  mnuHQuickLane|&Quick-lane Tutorial|",
        "  mnuHelpTutorial|&Classic Tutorial|",
        "  -",
        "  mnuH_Online|Other &online resources",
        "    mnuHContactUs|Contact us|",
        "    mnuHMVH|Morva &Knowledge Base",
        "      mnuMVH_Controllers|Controller documentation|",
        "      mnuMVH_Tutes|Tutorials|",
        "      mnuMVH_ProgRef|Programming reference|",
        "  mnuProducts|Products| hidden",
        "  -",
        "  mnuHelpAbout|&About|",
        "  mnuHSecrets|Secret features| hidden",
    };
    // A wrong count does not stop the test, so the rows are still compared up to the shorter list.
    // One entry too many or too few shifts the rows after it: look at the first row reported.
    EXPECT_EQ(tree.size(), expected.size());
    for (int i = 0; i < qMin(tree.size(), expected.size()); ++i)
        EXPECT_EQ(tree[i].toStdString(), expected[i].toStdString()) << "row " << i;
}

TEST_F(EditorMenus, WindowTogglesAndTheirRememberRequests)
{
    StandInWindows& standIns = otherWindows;
    // Each row pairs a menu item with the window it toggles and the request codes expected after
    // showing and hiding it. An empty list means that the window is toggled without a request.
    const struct {
        const char* item;
        const char* window;
        QList<int> codes; // after two clicks
    } rows[] = {
        {"mnuWAnalog", "frmAnalog", {9, 9}},     {"mnuWDataMem", "frmDataMem", {7, 7}},
        {"mnuWFP", "frmFPoint", {7, 7}},         {"mnuWLCD", "frmLCD", {3, 3}},
        {"mnuWRegisters", "frmVP", {6, 6}},      {"mnUWindowTimers", "frmTimers", {11, 11}},
        {"MnuWUV", "frmUV", {4, 4}},             {"mnuWNVEM", "frmNVEM", {20, 20}},
        {"mnuWModule", "frmComms", {}},          {"mnuWQC", "frmOBQC", {}},
        {"mnuWSerial", "frmSIO", {}},            {"mnuNexlo", "frmNexlo", {}},
        {"mnuWCommandPad", "frmCommandPad", {4, 4}}, {"mnuWTSP", "frmTSP", {20, 20}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        StandInWindow* target = standIns.Find(row.window);
        EXPECT_NE(target, nullptr);
        if (!target)
            continue;
        EXPECT_FALSE(target->Visible());
        Item(row.item)->trigger();
        EXPECT_TRUE(target->Visible());
        Item(row.item)->trigger();
        EXPECT_FALSE(target->Visible());
        EXPECT_EQ(target->Codes(), row.codes);
    }

    // Connect > Module window only ever shows the communications window.
    StandInWindow* comms = standIns.Find("frmComms");
    // The loop has left this window hidden. Two clicks on a toggle would hide it again, so being
    // visible afterwards shows that the item does not toggle.
    Item("mnuModule")->trigger();
    Item("mnuModule")->trigger();
    EXPECT_TRUE(comms->Visible());
}

TEST_F(EditorMenus, InputOutputSuppressedByTheCommandLine)
{
    StandInWindows& standIns = otherWindows;
    StandInWindow* io = standIns.Find("frmIOsim");
    // The switch stands behind a file name, so it has to be found among the arguments and not just
    // in first place.
    State().shell.CommandArguments = {"prog.mvt", "/NoIO"};
    Item("mnuWIOsim")->trigger();
    EXPECT_FALSE(io->Visible());
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, NoIONoticeText);
    // The window is shown directly, past the menu, so that the next click has something to hide
    // while the switch is still in force.
    io->SetVisible(true);
    Item("mnuWIOsim")->trigger();
    EXPECT_FALSE(io->Visible());
    EXPECT_EQ(Doubles().messages.boxes.size(), 1) << "hiding needs no notice";
    EXPECT_EQ(io->Codes(), (QList<int>{9, 9}));

    State().shell.CommandArguments = {"/noio"};
    Item("mnuWIOsim")->trigger();
    EXPECT_TRUE(io->Visible()) << "the switch is case-sensitive";
}

TEST_F(EditorMenus, AntiStaticMatComesAndGoes)
{
    // Counts the mats on screen among the top-level widgets. A mat that exists but is hidden does
    // not count; the comparison gives 0 or 1, which is added up.
    const auto visibleMats = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == "frmBackground" && w->isVisible();
        return n;
    };
    Item("mnuBackDrop")->trigger();
    EXPECT_EQ(visibleMats(), 1);
    Item("mnuBackDrop")->trigger();
    EXPECT_EQ(visibleMats(), 0);
    // A second round, since the item must be able to bring the mat back after it has gone once.
    Item("mnuBackDrop")->trigger();
    EXPECT_EQ(visibleMats(), 1);
    Item("mnuBackDrop")->trigger();
    // Carries out deletions that were put off until the event loop runs, so that no mat waiting
    // for its deletion reaches the next test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(EditorMenus, TilingAndCascading)
{
    // The arrangements are judged by how two windows lie to each other, so a second document is
    // needed.
    frmNotePad* second = Window(documents.NewUntitledDocument());
    Item("mnuWindowTileHorizontal")->trigger();
    const QRect a = window->geometry();
    const QRect b = second->geometry();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(a.width(), b.width());
    // Tiled horizontally, the windows lie one above the other and each takes the full width of the
    // workspace; tiled vertically below, the full height.
    EXPECT_EQ(a.width(), main->area->viewport()->width());
    EXPECT_FALSE(a.intersects(b)) << "one above the other";
    EXPECT_EQ(a.left(), b.left());

    Item("mnuWindowTileVertical")->trigger();
    EXPECT_EQ(window->geometry().top(), second->geometry().top());
    EXPECT_EQ(window->geometry().height(), main->area->viewport()->height());
    EXPECT_FALSE(window->geometry().intersects(second->geometry())) << "side by side";

    Item("mnuWCascade")->trigger();
    // Cascaded windows are offset but overlap, which tells them from both ways of tiling.
    EXPECT_NE(window->geometry().topLeft(), second->geometry().topLeft());
    EXPECT_TRUE(window->geometry().intersects(second->geometry()));
}

TEST_F(EditorMenus, SelectAllKeepsTheView)
{
    QByteArray text;
    // Far more lines than the view can hold, so that it can be scrolled and a jump to the top or
    // the end would show.
    for (int i = 0; i < 300; ++i)
        text += "line " + QByteArray::number(i) + "\r\n";
    window->Text1->LoadBytes(text);
    window->Text1->setFirstVisibleLine(120);
    // The line is read back because the control decides how far it really scrolls. It must be
    // above 0, or a view that jumped to the top would go unnoticed.
    const int first = window->Text1->firstVisibleLine();
    ASSERT_GT(first, 0);
    Item("mnuESelectAll")->trigger();
    // The selection counts line ends as well, so its length equals that of the loaded bytes; the
    // text is plain ASCII, one byte to a character.
    EXPECT_EQ(window->Text1->selectedText().size(), text.size());
    EXPECT_EQ(window->Text1->firstVisibleLine(), first);
}

TEST_F(EditorMenus, TimeAndDateAreTypedAtTheCaret)
{
    // The expected text is made from the test's clock, which the menu item reads too, so the two
    // agree whenever the test runs.
    const QString stamp = frmNotePad::TimeDateText(Doubles().clock.Now());
    ASSERT_FALSE(stamp.isEmpty());
    window->Text1->LoadBytes("ab");
    window->Text1->setCursorPosition(0, 1);
    window->Text1->setFocus();
    Item("mnuETime")->trigger();
    EXPECT_EQ(QString::fromLatin1(window->Text1->Bytes()), "a" + stamp + "b");
    EXPECT_EQ(window->Document().Fields().ChangedSinceSave, "T") << "typed as by the user";

    // Overtype replaces what the text runs over.
    const QString filler(stamp.size() + 3, u'x');
    window->Text1->LoadBytes(filler.toLatin1());
    window->Text1->setCursorPosition(0, 0);
    window->Text1->ExecuteCmd(EditorControl::CmdOverwrite);
    Item("mnuETime")->trigger();
    EXPECT_EQ(QString::fromLatin1(window->Text1->Bytes()), stamp + "xxx");
}

TEST_F(EditorMenus, ConfigureDialectTakesWhateverIsInForce)
{
    ChoosingDialects dialects;
    // The registry is given the address of a local object, so it has to be unregistered before the
    // test ends.
    Windows().Register("frmDialects", &dialects);
    window->Document().Fields().DocumentDialect = 5;
    test::SessionInstructions().SetCurrentDialect(5);
    dialects.chosen = 16;
    Item("mnuHCDialect")->trigger();
    EXPECT_EQ(dialects.asked, QStringList{"3:5"});
    // The document started with 5. The dialog put 16 in force during the call, and the item takes
    // over what is in force once the call returns.
    EXPECT_EQ(window->Document().Fields().DocumentDialect, 16);

    // Cancelled: the dialect in force still becomes the document's.
    test::SessionInstructions().SetCurrentDialect(7);
    dialects.chosen.reset();
    Item("mnuHCDialect")->trigger();
    EXPECT_EQ(window->Document().Fields().DocumentDialect, 7);
    Windows().Unregister("frmDialects", &dialects);
}

TEST_F(EditorMenus, HelpPagesAndBoxes)
{
    State().shell.MakerSiteAddress = "http://127.0.0.1:9";
    // Each page is the site address, a slash and the item's own file. The shell double notes what
    // would be opened, so no browser starts.
    const struct {
        const char* item;
        const char* page;
    } rows[] = {
        {"mnuHelpWhatsNew", "http://127.0.0.1:9/morva32_dl.htm"},
        {"mnuHContactUs", "http://127.0.0.1:9/contact_form.htm"},
        {"mnuMVH_Controllers", "http://127.0.0.1:9/mvh/2740.htm"},
        {"mnuMVH_Tutes", "http://127.0.0.1:9/mvh/1975.htm"},
        {"mnuMVH_ProgRef", "http://127.0.0.1:9/mvh/617.htm"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        Doubles().shell.opened.clear();
        Item(row.item)->trigger();
        EXPECT_EQ(Doubles().shell.opened.size(), 1);
        // The count above does not stop the test, so value(0) is used: on an empty list it gives a
        // default value where an index would be out of range.
        EXPECT_EQ(Doubles().shell.opened.value(0).toString(), row.page);
    }
    // Without a site address nothing is opened, and one box per click says why.
    State().shell.MakerSiteAddress.clear();
    Doubles().shell.opened.clear();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        Doubles().messages.boxes.clear();
        Item(row.item)->trigger();
        EXPECT_TRUE(Doubles().shell.opened.isEmpty());
        ASSERT_EQ(Doubles().messages.boxes.size(), 1);
        EXPECT_EQ(Doubles().messages.boxes[0].text, NoMakerSiteMessage());
        EXPECT_EQ(Doubles().messages.boxes[0].title, "No web site address");
    }
    // The message has to tell the user both the setting to add and the file it belongs in.
    EXPECT_TRUE(NoMakerSiteMessage().contains("MakerSiteAddress=<address> into " + MakerSiteSettingsPath()));

    Item("mnuHelpAbout")->trigger();
    EXPECT_EQ(dialogs.aboutCalls, 1);
}

TEST_F(EditorMenus, ItemsWithNothingToRunAreReported)
{
    // No dialog is registered for the board type in this test, so that item falls through to the
    // report like the others. The names must arrive in the order of the clicks, once each.
    for (const char* name : {"mnuFCBoardType", "mnuFCCommPort", "mnuPort", "mnuRunStep"})
        Item(name)->trigger();
    EXPECT_EQ(unhandled.clicks, (QStringList{"mnuFCBoardType", "mnuFCCommPort", "mnuPort", "mnuRunStep"}));
}

TEST_F(EditorMenus, BoardTypeItemShowsTheRegisteredDialog)
{
    // The local dialog has two roles: as a CallFormTarget it can be registered under a name, and
    // as ShowsModally it can be shown. The counter proves that the click reached ShowModal.
    struct BoardTypeDialog : CallFormTarget, ShowsModally {
        int CallForm(int, CallArgs&) override { return 0; }
        void ShowModal() override { ++shown; }
        int shown = 0;
    } dialog;
    Windows().Register("frmBoardType", &dialog);
    Item("mnuFCBoardType")->trigger();
    // Unregistered right after the click, since the registry must not keep the address of a local
    // object.
    Windows().Unregister("frmBoardType", &dialog);
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_TRUE(unhandled.clicks.isEmpty());
}

TEST_F(EditorMenus, PrintingTheActiveDocumentToAPdf)
{
    // The printed pages are checked by turning them back into text with an outside program;
    // without it the test is skipped, not failed.
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    window->Text1->LoadBytes("; blinker\r\nStart: LOADX 5\r\n OUTPUT 1 ; lamp on\r\n");
    const QString pdf = FolderPath() + "/print.pdf";

    // Cancel prints nothing.
    Item("mnuFilePrint")->trigger();
    EXPECT_EQ(dialogs.printCalls, 1);
    EXPECT_FALSE(QFile::exists(pdf));

    dialogs.printToPdf = pdf;
    Item("mnuFilePrint")->trigger();
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess reader;
    // The dash sends the text to standard output, from where it is read once the process has
    // ended.
    reader.start(pdftotext, {pdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QString text = QString::fromUtf8(reader.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Start: LOADX 5")) << text.toStdString();
    EXPECT_TRUE(text.contains("OUTPUT 1 ; lamp on")) << text.toStdString();

    Item("mnuFilePrintSetup")->trigger();
    EXPECT_EQ(dialogs.printSetupCalls, 1);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << "a cancelled set-up says nothing";
}

} // namespace morva::test

namespace morva::test {

// Print Setup chooses the printer (and its paper) on the program's printer without printing;
// Print then starts from that choice.
TEST_F(EditorMenus, PrintSetupChoosesThePrinterThatPrintUses)
{
    // Puts Qt's own dialogs in place of the doubles, because the test is about what the real
    // set-up dialog offers and stores.
    documents.SetDialogs(&qtDialogs);
    const QString pdf = FolderPath() + "/chosen.pdf";
    QString title;
    QString okText;
    bool printerChoice = false;
    // The click does not return until the dialog closes, so the code that works the dialog is
    // queued beforehand and runs in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        // Another dialog than the expected one is closed, or the click would never return. The
        // title then stays empty and the checks below fail.
        if (!dialog) {
            if (modal)
                modal->reject();
            return;
        }
        title = dialog->windowTitle();
        // The fields are found by the object names they have inside Qt's print dialog, "printers"
        // and "filename"; they are not names of the program.
        printerChoice = dialog->findChild<QComboBox*>("printers") != nullptr;
        for (auto* buttons : dialog->findChildren<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                okText = ok->text();
        }
        if (auto* file = dialog->findChild<QLineEdit*>("filename"))
            file->setText(pdf);
        dialog->accept();
    });
    Item("mnuFilePrintSetup")->trigger();
    EXPECT_EQ(title, "Print Setup");
    EXPECT_TRUE(printerChoice) << "the printer can be chosen";
    EXPECT_EQ(okText, "OK") << "setting up prints nothing";
    // The file entered in the set-up dialog has to be on the program's shared printer, from which
    // a later Print starts, while the PDF itself must not exist yet.
    EXPECT_EQ(ProgramPrinter(main.get(), documents).outputFileName(), pdf);
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace morva::test

namespace morva::test {

// File > Print offers to print to a file beside the document, named after it, and the printed
// pages carry its file name as their title below a top margin. The offer once came from the
// caption (its "*" and the upper-cased path), a file in no folder that exists. A document never
// saved is offered "Untitled.pdf" in the documents folder, or in the home folder when there is
// none (it was once offered in the missing folder, then refused as not writable).
TEST_F(EditorMenus, PrintOffersAFileBesideTheDocumentAndTitlesThePage)
{
    documents.SetDialogs(&qtDialogs);
    const QString documentsPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The name has two dots on purpose: only the last suffix is replaced, so Pump.v2.mvt is
    // offered as Pump.v2.pdf and not as Pump.pdf.
    const QString source = WriteFile("Pump.v2.mvt", "Start: LOADX 5\r\n GoTo Start\r\n");
    ASSERT_EQ(OpenSourceFile(documents, source, false), -1);
    frmNotePad* saved = documents.Current();
    saved->Text1->setFocus();
    QTest::keyClicks(saved->Text1, "; changed\r"); // the caption gets its "*"
    ASSERT_TRUE(saved->windowTitle().startsWith('*'));

    // One print of a document, with the documents folder present or missing, and the path that the
    // dialog should offer.
    struct Case {
        frmNotePad* document;
        bool documentsFolder;
        QString offered;
    };
    for (const Case& c : {Case{saved, false, FolderPath() + "/Pump.v2.pdf"},
                          Case{window, false, QDir::homePath() + "/Untitled.pdf"},
                          Case{window, true, documentsPath + "/Untitled.pdf"}}) {
        SCOPED_TRACE(qPrintable(c.offered));
        // The fallback to the home folder shows only when the documents folder is missing, so the
        // folder is removed with everything in it, wherever QStandardPaths points, and made again
        // for the last case.
        if (c.documentsFolder)
            QDir().mkpath(documentsPath);
        else
            QDir(documentsPath).removeRecursively();
        // Each case activates its document first, so that the offer is made for that one and not
        // for the window of the case before.
        documents.Workspace()->setActiveSubWindow(c.document);
        QString shown;
        // Set up before the click, which blocks until the dialog closes. Rejecting it means that
        // the name offered is read but nothing is printed.
        test::WhenModal<QPrintDialog>([&](QPrintDialog* dialog) {
            if (auto* file = dialog->findChild<QLineEdit*>("filename"))
                shown = file->text();
            dialog->reject();
        });
        c.document->findChild<QAction*>("mnuFilePrint")->trigger();
        EXPECT_EQ(shown, c.offered);
    }

    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Back to the doubles, which print to a given file without a dialog, for the check of the page
    // itself.
    documents.SetDialogs(&dialogs);
    dialogs.printToPdf = FolderPath() + "/printed.pdf";
    documents.Workspace()->setActiveSubWindow(saved);
    saved->findChild<QAction*>("mnuFilePrint")->trigger();
    ASSERT_TRUE(QFile::exists(dialogs.printToPdf));
    QProcess reader;
    // With -bbox the tool gives each word together with its position on the page, which plain text
    // would not show.
    reader.start(pdftotext, {"-bbox", dialogs.printToPdf, "-"});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const QString boxes = QString::fromUtf8(reader.readAllStandardOutput());
    // The first group is the top edge of the word and the second the word itself; the attributes
    // between them are skipped.
    const QRegularExpression word(R"re(<word xMin="[\d.]+" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    const QRegularExpressionMatch first = word.match(boxes);
    ASSERT_TRUE(first.hasMatch()) << boxes.toStdString();
    EXPECT_EQ(first.captured(2), "Pump.v2.mvt") << "the page's title";
    // Positions count from the top of the page in points, 72 to the inch, so 36 is half an inch.
    EXPECT_GE(first.captured(1).toDouble(), 36.0) << "half an inch at least above the first line";
    EXPECT_TRUE(boxes.contains(">LOADX<"));
}

// The pre-processed text prints as its window shows it: the source tag each line carries far to
// the right, out of view, is left off the page, and the pages carry the window's name, which the
// file offered takes too. It prints as the same program typed into a window of its own does, on as
// many pages. The tags (with their 0xFF mark) once printed whole, on three times as many pages,
// under the title "Untitled".
TEST_F(EditorMenus, ThePreprocessedTextPrintsAsItsWindowShowsIt)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QStringList program;
    QStringList tagged;
    // Enough lines for more than one page. Each tenth is labelled, so 140 gives "Step140: LOADX
    // 140 ; count"; the others count modulo 8, so 13 gives " OUTPUT 5".
    for (int i = 0; i < 150; ++i) {
        QString line = i % 10 == 0 ? QStringLiteral("Step%1: LOADX %1 ; count").arg(i) : QStringLiteral(" OUTPUT %1").arg(i % 8);
        // The user's own text holds the character 0xFF, the same as the mark in a tag. Cutting the
        // line at the first one found would lose the rest of it on paper.
        if (i == 7)
            line = QStringLiteral(" TEXT \"caf\u00e9 \u00ff\" ; a mark of the user's own stays");
        program.append(line);
        // The same line goes into both lists, once plain and once tagged, so the two printouts
        // differ just in what the tags add.
        tagged.append(AddLineTag(line, i, QStringLiteral("pump.mvt"), LineType::Program));
    }
    // Prints a document to the given PDF and returns the text of its pages. The document is
    // activated first, because printing follows the active window.
    const auto printed = [&](frmNotePad* document, const QString& pdf) {
        dialogs.printToPdf = pdf;
        documents.Workspace()->setActiveSubWindow(document);
        document->findChild<QAction*>("mnuFilePrint")->trigger();
        QProcess reader;
        reader.start(pdftotext, {pdf, "-"});
        EXPECT_TRUE(reader.waitForFinished(30000));
        return QString::fromUtf8(reader.readAllStandardOutput());
    };
    frmNotePad* typed = Window(documents.NewUntitledDocument());
    // The program goes in as Latin-1, in which the accented letter and the 0xFF character take one
    // byte each.
    typed->Text1->LoadBytes((program.join("\r\n") + "\r\n").toLatin1());
    const QString plain = printed(typed, FolderPath() + "/typed.pdf");

    EditorDocuments editor(documents);
    editor.ShowPreprocessedText(FolderPath().toUpper() + "/PUMP_preprocessed.mvt", tagged);
    frmNotePad* preprocessed = documents.Active();
    ASSERT_NE(preprocessed, typed);
    // Makes sure that the tags really are in the window; without them the comparison of the pages
    // would prove nothing. The extra line end stands for the empty last line after the program.
    ASSERT_EQ(preprocessed->Text1->GetLines().join('\n').toStdString(), (tagged.join('\n') + '\n').toStdString())
        << "the window holds the tags";
    const QString text = printed(preprocessed, FolderPath() + "/preprocessed.pdf");
    const QString documentsPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The offers are listed in the order of printing: index 0 is the typed program, index 1 the
    // pre-processed one. The upper-cased folder is not the one on disk, so the offer falls back to
    // the documents folder, or to the home folder without one.
    EXPECT_EQ(dialogs.printFilesOffered.value(1).toStdString(),
              ((QFileInfo(documentsPath).isDir() ? documentsPath : QDir::homePath()) + "/PUMP_preprocessed.pdf")
                  .toStdString());

    EXPECT_FALSE(text.contains("L[0000")) << text.toStdString();
    EXPECT_TRUE(text.contains("caf\u00e9 \u00ff") && text.contains("Step140: LOADX 140")) << text.toStdString();
    EXPECT_TRUE(text.trimmed().startsWith("PUMP_preprocessed.mvt")) << "the page's title";
    EXPECT_TRUE(plain.trimmed().startsWith("Untitled"));
    // The tool ends each page with a form feed, so counting them counts the pages.
    EXPECT_EQ(text.count('\f'), plain.count('\f')) << "as many pages";
    // Reduces the pages to their words, so that spacing and page breaks do not matter, and takes
    // out the title, the one thing that should differ. It works because both titles are single
    // words that the program itself does not contain.
    const auto body = [](const QString& pages, const QString& title) {
        QStringList words = pages.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        words.removeAll(title);
        return words.join(' ').toStdString();
    };
    EXPECT_EQ(body(text, "PUMP_preprocessed.mvt"), body(plain, "Untitled")) << "the same lines";
}

// Every menu opens from the keyboard: each menu's title has a mnemonic that no other entry
// beside it takes (the Connect menu had none).
TEST_F(EditorMenus, EveryMenuHasAMnemonicOfItsOwn)
{
    // A std::function, because the check calls itself for submenus and a plain lambda cannot name
    // itself.
    std::function<void(const QList<QAction*>&, const QString&)> check = [&](const QList<QAction*>& actions,
                                                                              const QString& where) {
        // Counted afresh for each menu, since a mnemonic has to be unique just among the entries
        // shown together.
        QMap<QChar, int> uses;
        for (const QAction* a : actions) {
            const qsizetype amp = a->text().indexOf(QRegularExpression("&[^&]"));
            // The letter after the ampersand is counted without regard to case: "COM &Port" counts
            // for p. Hidden entries take no letter away from the others.
            if (a->isVisible() && !a->isSeparator() && amp >= 0)
                ++uses[a->text().at(amp + 1).toLower()];
        }
        // A second pass, because a menu can clash with an entry that comes after it. Plain items
        // are counted above but judged here only through a menu that shares their letter.
        for (const QAction* a : actions) {
            QMenu* menu = a->menu<QMenu*>();
            if (!menu || !a->isVisible())
                continue;
            const QString title = where + a->text();
            const qsizetype amp = a->text().indexOf(QRegularExpression("&[^&]"));
            EXPECT_GE(amp, 0) << "no mnemonic: " << title.toStdString();
            // Without a mnemonic the position is -1 and adding one would pick the caption's first
            // letter, so such a menu is reported once, above, and left out here.
            if (amp >= 0)
                EXPECT_EQ(uses.value(a->text().at(amp + 1).toLower()), 1) << "shared mnemonic: " << title.toStdString();
            check(menu->actions(), title + " > ");
        }
    };
    check(window->menuBar->actions(), QString());
}

} // namespace morva::test

namespace morva::test {

// File > Configure > Font, then OK with no change, or with only the size changed: the editor
// keeps the font it shows (upright, the same family) and the settings keep it upright. The dialog
// was once handed a family the system lacks and answered with a substitute's oblique style, and
// opened on that oblique style when it came first among the styles of the same weight.
TEST_F(EditorMenus, FontOkWithoutAChangeOrWithANewSizeKeepsWhatTheEditorShows)
{
    documents.SetDialogs(&qtDialogs);
    // 0 stands for OK without a change, 14 for a new size. The second round starts from the
    // settings that the first has stored.
    for (const int newSize : {0, 14}) {
        SCOPED_TRACE(newSize);
        documents.ApplyEditorFont(window->Slot());
        // QFontInfo describes the font really in use after the system's substitution, not the one
        // asked for, so it is what the user sees.
        const QFontInfo before(window->Text1->Font());
        ASSERT_FALSE(before.italic());
        QString opened;
        // Starts as true, so that the check below fails if the dialog never came up.
        bool openedSlanted = true;
        test::WhenModal<QFontDialog>([&](QFontDialog* dialog) {
            const QFontInfo shown(dialog->currentFont());
            opened = shown.family();
            openedSlanted = shown.style() != QFont::StyleNormal;
            if (newSize != 0) {
                // The size box is the one line the user can type into.
                for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
                    if (!edit->isReadOnly())
                        edit->setText(QString::number(newSize));
                }
            }
            dialog->accept();
        });
        Item("mnuFont")->trigger();
        EXPECT_EQ(opened, before.family()) << "the dialog opens on the font the editor shows";
        EXPECT_FALSE(openedSlanted) << "the dialog opens on the upright style";
        const QFontInfo after(window->Text1->Font());
        EXPECT_FALSE(after.italic());
        EXPECT_EQ(after.family(), before.family());
        EXPECT_EQ(after.pointSize(), newSize != 0 ? newSize : before.pointSize());
        EXPECT_EQ(documents.Preferences().EditorFontItalic, 0);
        EXPECT_EQ(documents.Preferences().EditorFontBold, 0);
    }
}

// Open and Save As start in the user's own folder, then in the folder a file was last chosen
// in; never in the current folder (the program's own, read-only once installed). A folder that
// the caller gives still holds.
TEST_F(EditorMenus, OpenAndSaveAsStartInTheUsersFolders)
{
    documents.SetDialogs(&qtDialogs);
    const QString program = FolderPath() + "/program";
    QDir().mkpath(program);
    const QString previous = QDir::currentPath();
    // The current folder is made different from each folder expected below, so a dialog that
    // started in it would be noticed.
    QDir::setCurrent(program);
    const QString chosen = WriteFile("Chosen.mvt", "LOAD 1\r\n");
    const QString given = FolderPath() + "/given";
    QDir().mkpath(given);

    struct Case {
        const char* what;
        std::function<void()> open;
        QString startsIn;
        QString choose; // empty: Cancel
    };
    const std::function<void()> fileOpen = [this] { Item("mnuFOpen")->trigger(); };
    const std::function<void()> saveAs = [this] { Item("mnuFSaveAs")->trigger(); };
    // The order matters, since each case builds on the folder left by those before. The first has
    // no earlier choice and starts at home; choosing Chosen.mvt moves the start to its folder. The
    // caller's folder holds for one dialog, and as that is cancelled, the last case starts beside
    // Chosen.mvt again.
    const Case cases[] = {
        {"Open, first", fileOpen, QDir::homePath(), chosen},
        {"Save As, after an open", saveAs, FolderPath(), ""},
        {"Open from a caller's folder", [this, given] { OpenWithDialog(documents, given); }, given, ""},
        {"Open, after all that", fileOpen, FolderPath(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString folder;
        test::WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            folder = dialog->directory().absolutePath();
            if (c.choose.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(c.choose);
                // QFileDialog makes accept protected, while QDialog has it public. The call is
                // virtual, so the file dialog's own version still runs.
                static_cast<QDialog*>(dialog)->accept();
            }
        });
        c.open();
        EXPECT_EQ(folder, QDir(c.startsIn).absolutePath());
    }
    // The current folder belongs to the whole process, so later tests would otherwise start in
    // this one's folder.
    QDir::setCurrent(previous);
}

} // namespace morva::test


namespace morva::test {

// The rules of the menus: a run locks File, Edit and Search with the editor (Run, Window and Help
// stay for Break and the simulator windows); opening Options ticks its items from the main
// window's toolbar and the active editor control.
TEST_F(EditorMenus, RunLockAndOptionsCheckMarks)
{
    const QStringList lockedByARun = {"mnuFile", "mnuEdit", "mnuSearch"};
    const QStringList open = {"mnuRun", "mnuWindow", "mnuConnect", "mnuHelp"};
    // Locks first and unlocks second, so that both directions are tested and the window ends up
    // editable again.
    for (const bool enabled : {false, true}) {
        window->SetEditingEnabled(enabled);
        for (const QString& name : lockedByARun)
            EXPECT_EQ(window->findChild<QMenu*>(name)->isEnabled(), enabled) << name.toStdString();
        for (const QString& name : open)
            EXPECT_TRUE(window->findChild<QMenu*>(name)->isEnabled()) << name.toStdString();
        EXPECT_EQ(window->Text1->isEnabled(), enabled);
    }

    // A child widget counts as visible only while its parents are, so the toolbar's tick could not
    // be tested in a hidden main window.
    ASSERT_TRUE(main->isVisible());
    auto* toolbar = new QWidget(main.get());
    // The toolbar is known by this object name, so a plain widget carrying it is enough for the
    // test.
    toolbar->setObjectName("picToolbar");
    EditorControl* control = window->Text1;
    // Two settings follow the loop's value and two its opposite, so an item that took its tick
    // from the wrong setting in the other pair would fail. The second round turns all four round.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        toolbar->setVisible(on);
        control->SetWrapAutomatically(on);
        control->SetWrapWholeWords(!on);
        control->SetSelDragDropEnable(!on);
        // The ticks are refreshed when the menu opens, so its handler is called after the settings
        // have changed and before the items are read.
        window->mnuOptions_Open();
        EXPECT_EQ(Item("mnuOToolbar")->isChecked(), on);
        EXPECT_EQ(Item("mnuEditWrap")->isChecked(), on);
        EXPECT_EQ(Item("mnuEditWordWrap")->isChecked(), !on);
        EXPECT_EQ(Item("mnuOptionsDragDrop")->isChecked(), !on);
    }
    delete toolbar;
}

} // namespace morva::test

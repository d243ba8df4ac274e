// Hot keys in the editor control act through the window's menu items, and do nothing while the
// item or its menu is disabled: the control never applies its own meaning of them.
#include "EditorTestSupport.h"
#include "editor/core/EditorState.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPointer>
#include <QTest>

namespace morva::test {

namespace {

// Each test starts from one untitled document holding the same two lines and a clipboard holding
// "PASTED", so a key that wrongly edits, cuts or copies shows up as a difference from these known
// values.
class HotKeyTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        window = Window(documents.NewUntitledDocument());
        // Qt matches shortcuts and gives keyboard focus only in the active window, so the wait
        // comes before setFocus. A failed ASSERT in SetUp also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        window->Text1->LoadBytes("first line\r\nsecond line\r\n");
        window->Text1->setFocus();
        QApplication::clipboard()->setText("PASTED");
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window->Text1, key, modifiers);
    }
    // Not owned here. A test that closes this window must point the field at another one before it
    // calls Key again, as the reload test does.
    frmNotePad* window = nullptr;
};

} // namespace

TEST_F(HotKeyTest, EditKeysWorkThroughTheirMenuItemsOnly)
{
    // The caret is at the start of the freshly loaded text, so the paste lands before "first". One
    // undo then takes it all back, and the later comparisons can use the loaded text again.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(window->Text1->Bytes().startsWith("PASTEDfirst")) << window->Text1->Bytes().constData();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Text1->Bytes(), "first line\r\nsecond line\r\n");

    window->findChild<QAction*>("mnuEPaste")->setEnabled(false);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window->Text1->Bytes(), "first line\r\nsecond line\r\n") << "item disabled: the key does nothing";
    window->findChild<QAction*>("mnuEPaste")->setEnabled(true);

    window->mnuEdit->setEnabled(false);
    // Everything is selected by a direct command, not by a key. Without a selection, cut and copy
    // would have nothing to act on and the checks below would prove nothing.
    window->Text1->ExecuteCmd(EditorControl::CmdSelectAll);
    for (Qt::Key key : {Qt::Key_V, Qt::Key_X, Qt::Key_C, Qt::Key_Z, Qt::Key_Y})
        Key(key, Qt::ControlModifier);
    EXPECT_EQ(window->Text1->Bytes(), "first line\r\nsecond line\r\n") << "menu disabled: nothing cut or pasted";
    EXPECT_EQ(QApplication::clipboard()->text(), "PASTED") << "nothing copied";
}

TEST_F(HotKeyTest, KeysOfOtherMenusReachTheirItems)
{
    otherWindows.ClearCalls();
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(window->Text1->hasSelectedText()) << "Ctrl+A is the Analog item's key, not select all";
    Key(Qt::Key_K, Qt::ControlModifier);
    Key(Qt::Key_F6, Qt::ControlModifier);
    Key(Qt::Key_F5);
    Key(Qt::Key_F8, Qt::ShiftModifier);
    Key(Qt::Key_F12, Qt::ShiftModifier);
    Key(Qt::Key_T, Qt::ControlModifier);
    // The list is compared whole and in order, so a stray click recorded for Ctrl+K or Ctrl+F6
    // would fail here too.
    EXPECT_EQ(unhandled.clicks, (QStringList{"mnuRunGo", "mnuRunSub"}));
    // Each recorded call becomes the window's name and its code, so a call to frmAnalog with code
    // 9 reads "frmAnalog 9".
    QStringList told;
    for (const RecordedCall& call : otherWindows.Calls())
        told.append(call.window + ' ' + QString::number(call.code));
    EXPECT_EQ(told, (QStringList{"frmAnalog 9", "frmTimers 11"})) << "the toggled windows remember their state";
    EXPECT_EQ(recordingTranslator.translated, QList<TranslatedDocument*>{&window->Document()})
        << "Shift+F12 asks the translator";
    EXPECT_EQ(window->Text1->Bytes(), "first line\r\nsecond line\r\n");

    // Both recorders are emptied so that the checks below see only the three keys that follow.
    // This time just the menus are disabled, not their items.
    unhandled.clicks.clear();
    otherWindows.ClearCalls();
    window->mnuRun->setEnabled(false);
    window->mnuWindow->setEnabled(false);
    Key(Qt::Key_F5);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(unhandled.clicks.isEmpty()) << unhandled.clicks.join(',').toStdString();
    EXPECT_TRUE(otherWindows.Calls().isEmpty());
    EXPECT_EQ(window->Text1->Bytes(), "first line\r\nsecond line\r\n");
}

TEST_F(HotKeyTest, CtrlShiftF12RebuildsOrReloadsAndGoes)
{
    // Never saved: nothing to reload.
    Key(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(unhandled.clicks.isEmpty());

    // Reload and Go closes the window, opens its file again and translates it.
    const QString path = WriteFile("RELOAD.MVT", "; reloaded\r\n");
    // The document was never saved, so its path is set by hand to give the reload a file to open.
    window->Document().Fields().Path = path;
    window->Text1->SetModified(false);
    window->mnuFReloadAndGo->setEnabled(true);
    otherWindows.ClearCalls();
    // The QPointer turns null when the window is deleted, while the plain pointer in the fixture
    // would be left dangling.
    QPointer<frmNotePad> old = window;
    Key(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    // No event loop runs between the key and the check, so the deferred deletion has to be
    // delivered by hand; until then the closed window would still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(documents.Current(), nullptr);
    window = documents.Current();
    EXPECT_EQ(window->Text1->Bytes(), "; reloaded\r\n");
    ASSERT_FALSE(recordingTranslator.translated.isEmpty());
    EXPECT_EQ(recordingTranslator.translated.last(), &window->Document()) << "the reopened window translated";
    // The reopened window has a new editor control, so the focus given in SetUp does not carry
    // over to it.
    window->Text1->setFocus();

    unhandled.clicks.clear();
    window->mnuFRebuild->setEnabled(false);
    window->mnuFile->setEnabled(false);
    Key(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(unhandled.clicks.isEmpty()) << "the File menu is locked";

    // With Rebuild enabled the key rebuilds the last build script: the window closes first.
    window->mnuFile->setEnabled(true);
    window->mnuFRebuild->setEnabled(true);
    // No such file is written, so the error box naming absent.b1d shows that the key chose the
    // rebuild over the reload.
    documents.Values().LastBuildScript = FolderPath() + "/absent.b1d";
    old = window;
    Key(Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(unhandled.clicks.isEmpty());
    EXPECT_TRUE(old.isNull());
    ASSERT_FALSE(Doubles().errorBox.shown.isEmpty());
    EXPECT_TRUE(Doubles().errorBox.shown.last().text.contains("absent.b1d cannot be read"));
}

TEST_F(HotKeyTest, InsertKeysToggleTypingModeAndReadOnly)
{
    EXPECT_EQ(main->labelInsert->text(), "Ins");
    Key(Qt::Key_Insert);
    // The typing mode is kept in the document list's values, and the control's overwrite mode is
    // its opposite: InsertMode false goes with overwriteMode true and "Ovr".
    EXPECT_FALSE(documents.Values().InsertMode);
    EXPECT_TRUE(window->Text1->overwriteMode());
    EXPECT_EQ(main->labelInsert->text(), "Ovr");
    EXPECT_FALSE(main->labelInsert->autoFillBackground());
    Key(Qt::Key_Insert);
    EXPECT_EQ(main->labelInsert->text(), "Ins");

    Key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(window->Text1->ReadOnly());
    EXPECT_EQ(main->labelInsert->text(), "R/O");
    EXPECT_TRUE(main->labelInsert->autoFillBackground());
    EXPECT_EQ(main->windowTitle(), "Read Only");
    // Shift+Insert must change neither state: the document stays read-only and the typing mode
    // stays insert.
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_TRUE(window->Text1->ReadOnly());
    EXPECT_TRUE(documents.Values().InsertMode);
    Key(Qt::Key_Insert, Qt::ControlModifier);
    // "R/O" only covers the typing mode on the label. InsertMode stayed true meanwhile, so "Ins"
    // comes back when read-only ends.
    EXPECT_EQ(main->labelInsert->text(), "Ins");
    EXPECT_EQ(main->windowTitle(), "EDIT");
}

} // namespace morva::test

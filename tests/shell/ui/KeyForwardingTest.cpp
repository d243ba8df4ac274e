#include "shell/core/windows/KeyForwarding.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/ui/WindowHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace morva;

namespace {

class StandInEditor : public CallFormTarget {
public:
    int CallForm(int code, CallArgs& args) override
    {
        const int key = args.at(1).toInt();
        if (key >= 16 && key <= 18)
            return 0; // the modifier keys go to the editor too; its table ignores them
        calls.append({code, key, args.at(2).toInt()});
        if (!commandKeys.contains(key))
            return 0;
        if (moveFocusTo) {
            QApplication::setActiveWindow(moveFocusTo);
            moveFocusTo->setFocus();
        }
        return 1;
    }
    struct Call { int code, key, shift; };
    QList<Call> calls;
    QList<int> commandKeys;          // the keys that run a command (answer 1)
    QWidget* moveFocusTo = nullptr;  // where a command puts the focus

};

struct ToolWindow {
    QWidget window;
    QLineEdit* txtValue;
    QListWidget* lstItems;
    QPushButton* cmdOther;
    ToolWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        txtValue = new QLineEdit(&window);
        lstItems = new QListWidget(&window);
        lstItems->addItems({"one", "two"});
        lstItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
        cmdOther = new QPushButton("Other", &window);
        layout->addWidget(txtValue);
        layout->addWidget(lstItems);
        layout->addWidget(cmdOther);
        ForwardShortcutKeys(&window, {txtValue, lstItems});
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

TEST(ForwardKeyToEditor, GoesThroughTheMainWindowToTheCurrentEditor)
{
    // Before the main window is made, a key goes nowhere.
    ForwardKeyToEditor(Windows(), 116, 0);

    StandInEditor main;
    Windows().Register(MainWindowName, &main);
    ForwardKeyToEditor(Windows(), 116, 2);
    ASSERT_EQ(main.calls.size(), 1);
    EXPECT_EQ(main.calls.at(0).code, MdiForwardShortcutKey);
    EXPECT_EQ(main.calls.at(0).key, 116);
    EXPECT_EQ(main.calls.at(0).shift, 2);

    // The main window's part: to the document window of the current slot, none for slot 0.
    StandInEditor editor;
    Windows().RegisterDocument(1, &editor);
    CallArgs args{QStringLiteral("119"), QStringLiteral("3")};
    SendKeyToDocument(Windows(), 0, args);
    EXPECT_TRUE(editor.calls.isEmpty());
    SendKeyToDocument(Windows(), 1, args);
    ASSERT_EQ(editor.calls.size(), 1);
    EXPECT_EQ(editor.calls.at(0).code, DocumentShortcutKeyRequest);
    EXPECT_EQ(editor.calls.at(0).key, 119);
    EXPECT_EQ(editor.calls.at(0).shift, 3);
}

TEST(ForwardShortcutKeys, EachKeyPressReachesTheEditorOnce)
{
    StandInEditor editor; // the main window, which hands the keys on
    Windows().Register(MainWindowName, &editor);
    ToolWindow tool;

    // A listed control with the focus; the line edit ignores F5, so the window sees it too.
    tool.txtValue->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), tool.txtValue);
    QTest::keyClick(tool.txtValue, Qt::Key_F5);
    ASSERT_EQ(editor.calls.size(), 1);
    EXPECT_EQ(editor.calls.at(0).key, 116);
    EXPECT_EQ(editor.calls.at(0).shift, 0);

    QTest::keyClick(tool.txtValue, Qt::Key_F8, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(editor.calls.size(), 2);
    EXPECT_EQ(editor.calls.at(1).key, 119);
    EXPECT_EQ(editor.calls.at(1).shift, 3);

    // A letter typed into the line edit is still forwarded once (and typed).
    QTest::keyClick(tool.txtValue, Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(editor.calls.size(), 3);
    EXPECT_EQ(editor.calls.at(2).key, 'N');
    EXPECT_EQ(editor.calls.at(2).shift, 2);

    // A control that is not listed passes the key up to its window, which forwards it.
    tool.cmdOther->setFocus();
    QTest::keyClick(tool.cmdOther, Qt::Key_F9);
    ASSERT_EQ(editor.calls.size(), 4);
    EXPECT_EQ(editor.calls.at(3).key, 120);
}

// A key that runs a command is used up where it was pressed: forwarded once though the command
// moved the focus elsewhere, and not taken by the control (Ctrl+A selects no item). Every other
// key still forwards and goes on to the control.
TEST(ForwardShortcutKeys, ACommandKeyIsUsedUpWhereItWasPressed)
{
    StandInEditor editor;
    Windows().Register(MainWindowName, &editor);
    QLineEdit elsewhere;
    elsewhere.show();
    editor.commandKeys = {'A', 116};
    editor.moveFocusTo = &elsewhere;
    ToolWindow tool;

    const QList<std::pair<const char*, QWidget*>> places = {{"a listed control", tool.lstItems},
                                                             {"a control that is not listed", tool.cmdOther}};
    for (const auto& [where, place] : places) {
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_A, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                             std::pair{Qt::Key_F5, Qt::KeyboardModifiers()}}) {
            QApplication::setActiveWindow(&tool.window);
            place->setFocus();
            editor.calls.clear();
            QTest::keyClick(place, key, modifiers);
            EXPECT_EQ(editor.calls.size(), 1) << where << " " << key;
        }
    }

    QApplication::setActiveWindow(&tool.window);
    tool.lstItems->clearSelection();
    tool.lstItems->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    tool.lstItems->setFocus();
    QTest::keyClick(tool.lstItems, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(tool.lstItems->selectedItems().isEmpty()) << "the command's key does not reach the control";
    QApplication::setActiveWindow(&tool.window);
    tool.lstItems->setFocus();
    editor.calls.clear();
    QTest::keyClick(tool.lstItems, Qt::Key_End);
    EXPECT_EQ(tool.lstItems->currentRow(), 1) << "a key that is no command goes on to the control";
    EXPECT_EQ(editor.calls.size(), 1) << "and is forwarded once";
    Windows().Unregister(MainWindowName, &editor);
}

// In a text box the keys that edit its text act there, though the editor's table had a command
// for each: none is forwarded, the focus stays in the box, and nothing is typed elsewhere.
TEST(ForwardShortcutKeys, TheKeysThatEditATextBoxAreItsOwn)
{
    StandInEditor editor;
    Windows().Register(MainWindowName, &editor);
    QLineEdit elsewhere; // the document, where a command would put the focus
    elsewhere.show();
    editor.commandKeys = {'A', 'C', 'X', 'V', 'Z', '7', 13};
    editor.moveFocusTo = &elsewhere;
    ToolWindow tool;
    QLineEdit* box = tool.txtValue;
    QSignalSpy returns(box, &QLineEdit::returnPressed);

    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::function<void()> before;
        std::function<bool()> done;
    };
    const QList<Case> cases = {
        {"select all", Qt::Key_A, Qt::ControlModifier, [] {}, [box] { return box->selectedText() == "12"; }},
        {"copy", Qt::Key_C, Qt::ControlModifier, [box] { box->selectAll(); },
         [] { return QApplication::clipboard()->text() == "12"; }},
        {"cut", Qt::Key_X, Qt::ControlModifier, [box] { box->selectAll(); }, [box] { return box->text().isEmpty(); }},
        {"paste", Qt::Key_V, Qt::ControlModifier, [] { QApplication::clipboard()->setText("34"); },
         [box] { return box->text() == "1234"; }},
        {"undo", Qt::Key_Z, Qt::ControlModifier, [box] { box->insert("5"); }, [box] { return box->text() == "12"; }},
        {"a typed character", Qt::Key_7, Qt::NoModifier, [] {}, [box] { return box->text() == "127"; }},
        {"Return", Qt::Key_Return, Qt::NoModifier, [&returns] { returns.clear(); },
         [&returns] { return returns.size() == 1; }},
    };
    for (const Case& c : cases) {
        QApplication::setActiveWindow(&tool.window);
        box->setFocus();
        box->setText("12");
        box->end(false);
        c.before();
        editor.calls.clear();
        QTest::keyClick(box, c.key, c.modifiers);
        EXPECT_TRUE(c.done()) << c.name << ": the box's text is " << box->text().toStdString();
        EXPECT_TRUE(editor.calls.isEmpty()) << c.name;
        EXPECT_EQ(QApplication::focusWidget(), box) << c.name;
        EXPECT_EQ(elsewhere.text(), QString()) << c.name;
    }
    Windows().Unregister(MainWindowName, &editor);
}

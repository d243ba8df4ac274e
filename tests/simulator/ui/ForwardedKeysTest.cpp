// The editor's keys pressed in the tool windows that pass them on: each runs its command once,
// wherever in the window the focus is, and goes no further.
#include "ToolWindows.h"
#include "support/StateResets.h"
#include "support/ui/ForwardedKeyRuns.h"
#include "support/ui/KeysToCurrentDocument.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>

namespace morva::test {
namespace {

using ForwardedKeysTest = ToolWindowsTest;

// The boxes of a window that the user types into and that take the focus.
QList<QWidget*> textBoxes(QWidget* window)
{
    QList<QWidget*> boxes;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
            continue;
        const auto* combo = qobject_cast<QComboBox*>(w);
        const bool inner = qobject_cast<QAbstractSpinBox*>(w->parentWidget())
            || qobject_cast<QComboBox*>(w->parentWidget());
        if ((qobject_cast<QLineEdit*>(w) && !inner) || qobject_cast<QAbstractSpinBox*>(w)
            || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || (combo && combo->isEditable()))
            boxes.append(w);
    }
    return boxes;
}

} // namespace

// Each key of the table, pressed with the focus on each control of each window that passes keys
// on, runs its command exactly once; a command moves the focus, and the key must not be taken up
// again by the window it was pressed in.
TEST_F(ForwardedKeysTest, EachKeyRunsItsCommandOnceFromEveryWindowThatPassesKeysOn)
{
    QLineEdit elsewhere; // the window the focus goes to when a command runs
    elsewhere.show();
    KeysToCurrentDocument mainWindow;
    CountingEditor editor(&elsewhere);

    // The controls that keep their keys to themselves, as their windows' descriptions say.
    const QHash<QString, QStringList> keeping = {
        {"frmDialects", {"txtHelp", "txtDialectEntry", "Command1"}},
    };
    const auto windows = toolWindows();
    ASSERT_EQ(ForwardedKeys().size(), 19) << "the table of forwarded keys";
    int total = 0;
    int kept = 0; // Ctrl+letters kept by a control as its own
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> window(make());
        total += ExpectEachKeyRunsOnce(window.get(), name, editor, keeping.value(QString::fromLatin1(name)), &kept);
        if (HasFailure())
            return;
    }
    EXPECT_LT(kept, total / 10) << "of " << total << " key presses";
}

// In a text box of any of these windows, Ctrl+A is the box's (select all, or what the box makes
// of it), and what is typed next (77 and Return) goes into the box: no command runs, the focus
// stays, and nothing is typed into the document.
TEST_F(ForwardedKeysTest, KeysTypedInATextBoxStayInIt)
{
    QLineEdit document; // where a command would put the focus
    document.show();
    KeysToCurrentDocument mainWindow;
    CountingEditor editor(&document);

    int boxes = 0;
    for (const auto& [name, make] : toolWindows()) {
        std::unique_ptr<QWidget> window(make());
        window->show();
        for (QWidget* box : textBoxes(window.get())) {
            ++boxes;
            const std::string where = std::string(name) + " " + box->objectName().toStdString();
            QApplication::setActiveWindow(window.get());
            box->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), box) << where;
            editor.runs.clear();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QStringLiteral("77"));
            EXPECT_EQ(QApplication::focusWidget(), box) << where;
            // Return may end the window (a dialog's default button): it too runs no command.
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_TRUE(editor.runs.isEmpty()) << where;
            EXPECT_EQ(document.text(), QString()) << where;
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(boxes, 0);
}

} // namespace morva::test

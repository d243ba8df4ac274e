/*
 * Finds the keys that ForwardedCommandFor maps to a command, presses each one with the focus at
 * different places in a window, and counts what reaches CountingEditor::CallForm. The two sides
 * meet in the editor's runs map, emptied before each press and read under the code and shift state
 * that the key list carries. The editor must be alive, and so registered, while the keys are
 * pressed.
 */
#include "support/ui/ForwardedKeyRuns.h"
#include "editor/core/ShortcutKeys.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/windows/KeyForwarding.h"
#include "support/CurrentTestDocument.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace morva::test {

QString ForwardedKey::Name() const
{
    return QKeySequence(QKeyCombination(modifiers, key)).toString();
}

QList<ForwardedKey> ForwardedKeys()
{
    QList<ForwardedKey> keys;
    const auto add = [&keys](Qt::Key key, int code) {
        // Shift state 0 is no modifier, 1 is Shift and 2 is Ctrl. A state that selects no command
        // gives no entry, so one key appears up to three times.
        for (int shift = 0; shift <= 2; ++shift) {
            if (ForwardedCommandFor(code, shift) == ForwardedCommand::None)
                continue;
            const Qt::KeyboardModifiers modifiers = shift == 1 ? Qt::ShiftModifier
                                                    : shift == 2 ? Qt::ControlModifier
                                                                 : Qt::NoModifier;
            keys.append({key, modifiers, code, shift});
        }
    };
    // Key and code advance together: i = 4 pairs Qt::Key_F5 with code 116.
    for (int i = 0; i < 24; ++i)
        add(Qt::Key(Qt::Key_F1 + i), 112 + i);
    for (int i = 0; i < 26; ++i)
        add(Qt::Key(Qt::Key_A + i), 'A' + i);
    return keys;
}

CountingEditor::CountingEditor(QWidget* elsewhere)
    : elsewhere_(elsewhere)
{
    Windows().RegisterDocument(1, this);
    SetCurrentDocument(1);
}

CountingEditor::~CountingEditor()
{
    Windows().UnregisterDocument(1, this);
}

int CountingEditor::CallForm(int code, CallArgs& args)
{
    if (code != DocumentShortcutKeyRequest)
        return 0;
    const int key = args.at(1).toInt();
    const int shift = args.at(2).toInt();
    if (ForwardedCommandFor(key, shift) == ForwardedCommand::None)
        return 0;
    ++runs[{key, shift}];
    // The focus leaves the pressed window here, so ExpectEachKeyRunsOnce activates the window and
    // sets the focus again before every key.
    QApplication::setActiveWindow(elsewhere_);
    elsewhere_->setFocus();
    return 1;
}

int ExpectEachKeyRunsOnce(QWidget* window, const char* name, CountingEditor& editor, const QStringList& keeping,
                          int* kept)
{
    window->show();
    QList<QWidget*> places = {window};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(window) && w->isEnabled()
            && !keeping.contains(w->objectName()))
            places.append(w);
    }
    const QList<ForwardedKey> keys = ForwardedKeys();
    int pressed = 0;
    for (QWidget* place : places) {
        for (const ForwardedKey& key : keys) {
            QApplication::setActiveWindow(window);
            place->setFocus();
            // The window itself is never skipped: if another widget holds the focus, that widget
            // gets the key, and if none does, the window gets it.
            if (QApplication::focusWidget() != place && place != window)
                continue; // a control that will not take the focus
            editor.runs.clear();
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
            QTest::keyClick(target, key.key, key.modifiers);
            ++pressed;
            const int runs = editor.runs.value({key.code, key.shift});
            const bool functionKey = key.key >= Qt::Key_F1 && key.key <= Qt::Key_F24;
            const std::string where = std::string(name) + ", " + key.Name().toStdString() + " with the focus on "
                                      + place->metaObject()->className() + " " + place->objectName().toStdString();
            if (functionKey || place == window)
                EXPECT_EQ(runs, 1) << where;
            else
                EXPECT_LE(runs, 1) << where;
            if (runs != 1 && kept)
                ++*kept;
            // HasFailure also sees failures from earlier in the same test, in which case pressing
            // stops after the first key.
            if (::testing::Test::HasFailure())
                return pressed;
        }
    }
    EXPECT_GE(pressed, keys.size()) << name;
    return pressed;
}

} // namespace morva::test

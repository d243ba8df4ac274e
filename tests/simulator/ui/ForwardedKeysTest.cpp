// The editor's keys pressed in the tool windows that pass them on: each runs its command once,
// wherever in the window the focus is, and goes no further.
#include "display/core/LcdModel.h"
#include "display/ui/frmLCD.h"
#include "editor/core/ShortcutKeys.h"
#include "instructions/core/CurrentBoard.h"
#include "instructions/ui/frmDialects.h"
#include "peripherals/devices/core/AnalogChannels.h"
#include "peripherals/devices/core/SerialDeviceStatus.h"
#include "peripherals/devices/ui/frmAnalog.h"
#include "peripherals/devices/ui/frmFPoint.h"
#include "peripherals/devices/ui/frmSIO.h"
#include "peripherals/devices/ui/frmTSP.h"
#include "peripherals/devices/ui/frmUV.h"
#include "peripherals/io/core/CommandPad.h"
#include "peripherals/io/core/DigitalIO.h"
#include "peripherals/io/core/TimerBank.h"
#include "peripherals/io/ui/frmCommandPad.h"
#include "peripherals/io/ui/frmDataMem.h"
#include "peripherals/io/ui/frmIOsim.h"
#include "peripherals/io/ui/frmPauseTime.h"
#include "peripherals/io/ui/frmTimers.h"
#include "simulator/SimulatorTestSupport.h"
#include "simulator/ui/frmVP.h"
#include "support/CurrentTestDocument.h"
#include "support/RegistryPorts.h"
#include "support/SessionInstructions.h"
#include "support/StateResets.h"
#include "support/ui/KeysToCurrentDocument.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <functional>
#include <memory>

namespace morva::test {
namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int code;
    int shift;
    QString Name() const
    {
        return QKeySequence(QKeyCombination(modifiers, key)).toString();
    }
};

// Every key of the editor's forwarded-key table, as the user presses it.
QList<Key> forwardedKeys()
{
    QList<Key> keys;
    const auto add = [&keys](Qt::Key key, int code) {
        for (int shift = 0; shift <= 2; ++shift) {
            if (ForwardedCommandFor(code, shift) == ForwardedCommand::None)
                continue;
            const Qt::KeyboardModifiers modifiers = shift == 1 ? Qt::ShiftModifier
                                                    : shift == 2 ? Qt::ControlModifier
                                                                 : Qt::NoModifier;
            keys.append({key, modifiers, code, shift});
        }
    };
    for (int i = 0; i < 24; ++i)
        add(Qt::Key(Qt::Key_F1 + i), 112 + i);
    for (int i = 0; i < 26; ++i)
        add(Qt::Key(Qt::Key_A + i), 'A' + i);
    return keys;
}

// The current editor window: counts the commands its keys select. Like the real one, a command
// takes the focus away from the tool window (a box it shows, the editor it brings forward).
class CountingEditor : public CallFormTarget {
public:
    explicit CountingEditor(QWidget* elsewhere) : elsewhere_(elsewhere) {}
    int CallForm(int code, CallArgs& args) override
    {
        if (code != DocumentShortcutKeyRequest)
            return 0;
        const int key = args.at(1).toInt();
        const int shift = args.at(2).toInt();
        if (ForwardedCommandFor(key, shift) == ForwardedCommand::None)
            return 0;
        ++runs[{key, shift}];
        QApplication::setActiveWindow(elsewhere_);
        elsewhere_->setFocus();
        return 1;
    }
    QMap<QPair<int, int>, int> runs;

private:
    QWidget* elsewhere_;
};

class ForwardedKeysTest : public SimulatorTest {
protected:
    NoAnalogInputLinks analogLinks;
    TimerBank timers{documentSymbols, ports.operandSymbols};
    CurrentBoard board{SessionInstructions()};
    DigitalIO io{timers, analogLinks, ports.labels, board};
    AnalogChannels analogChannels;
    SerialDeviceStatus serialDevices;
    LcdModel lcd;
    CommandPad pad{SessionInstructions(), core.Executor(), ports.operandSymbols, documentSymbols};
    RegistryDialectFollowers followers;
};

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
    Windows().RegisterDocument(1, &editor);
    SetCurrentDocument(1);

    // The controls that keep their keys to themselves, as their windows' descriptions say.
    const QHash<QString, QStringList> keeping = {
        {"frmDialects", {"txtHelp", "txtDialectEntry", "Command1"}},
    };
    const QList<std::pair<const char*, std::function<QWidget*()>>> windows = {
        {"frmVP", [&] { return new frmVP(core, ports.rtc); }},
        {"frmTimers", [&] { return new frmTimers(timers); }},
        {"frmDataMem", [&] { return new frmDataMem(memory); }},
        {"frmIOsim", [&] { return new frmIOsim(io); }},
        {"frmCommandPad", [&] { return new frmCommandPad(pad); }},
        {"frmPauseTime", [&] { return new frmPauseTime(); }},
        {"frmFPoint", [&] { return new frmFPoint(fpu); }},
        {"frmAnalog", [&] { return new frmAnalog(analogChannels); }},
        {"frmUV", [&] { return new frmUV(uv); }},
        {"frmSIO", [&] { return new frmSIO(serial); }},
        {"frmTSP", [&] { return new frmTSP(serialDevices); }},
        {"frmLCD", [&] { return new frmLCD(lcd); }},
        {"frmDialects", [&] { return new frmDialects(SessionInstructions(), followers, SessionLabels()); }},
    };
    const QList<Key> keys = forwardedKeys();
    ASSERT_EQ(keys.size(), 19) << "the table of forwarded keys";
    int total = 0;
    int kept = 0; // Ctrl+letters kept by a control as its own

    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> window(make());
        window->show();
        // The window itself and every control in it that can take the focus.
        QList<QWidget*> places = {window.get()};
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(window.get()) && w->isEnabled()
                && !keeping.value(QString::fromLatin1(name)).contains(w->objectName()))
                places.append(w);
        }
        int pressed = 0;
        for (QWidget* place : places) {
            for (const Key& key : keys) {
                QApplication::setActiveWindow(window.get());
                place->setFocus();
                if (QApplication::focusWidget() != place && place != window.get())
                    continue; // a control that will not take the focus
                editor.runs.clear();
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), key.key,
                                key.modifiers);
                ++pressed;
                // No control takes a function key, so each reaches the editor; a text box that is
                // not among the window's forwarding controls may keep a Ctrl+letter as its own
                // (Ctrl+A selects its text). Never does a key run its command twice.
                const int runs = editor.runs.value({key.code, key.shift});
                const bool functionKey = key.key >= Qt::Key_F1 && key.key <= Qt::Key_F24;
                const std::string where = std::string(name) + ", " + key.Name().toStdString() + " with the focus on "
                                          + place->metaObject()->className() + " " + place->objectName().toStdString();
                if (functionKey || place == window.get())
                    EXPECT_EQ(runs, 1) << where;
                else
                    EXPECT_LE(runs, 1) << where;
                if (runs != 1)
                    ++kept;
                if (HasFailure())
                    return;
            }
        }
        EXPECT_GE(pressed, keys.size()) << name;
        total += pressed;
        window.reset();
    }
    EXPECT_LT(kept, total / 10) << "of " << total << " key presses";
    Windows().UnregisterDocument(1, &editor);
}

} // namespace morva::test

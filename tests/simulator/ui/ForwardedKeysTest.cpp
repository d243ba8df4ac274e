// The editor's keys pressed in the tool windows that pass them on: each runs its command once,
// wherever in the window the focus is, and goes no further.
#include "display/core/LcdModel.h"
#include "display/ui/frmLCD.h"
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
#include "support/RegistryPorts.h"
#include "support/SessionInstructions.h"
#include "support/StateResets.h"
#include "support/ui/ForwardedKeyRuns.h"
#include "support/ui/KeysToCurrentDocument.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <functional>
#include <memory>

namespace morva::test {
namespace {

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

} // namespace morva::test

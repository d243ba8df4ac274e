/*
 * Builds the models that the simulator's windows display as members of one test fixture, and pairs
 * each window's name with a function that makes the window from them. Calling toolWindows() makes
 * no window; a window comes into being when a test calls the second half of a pair. The models
 * belong to the fixture, while the new window belongs to whoever made the call.
 */
#pragma once
// The simulator's tool windows over their models, made one at a time by the tests that go
// through every window.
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

#include <QList>
#include <functional>
#include <utility>

namespace morva::test {

class ToolWindowsTest : public SimulatorTest {
protected:
    NoAnalogInputLinks analogLinks;
    TimerBank timers{documentSymbols, ports.operandSymbols};
    CurrentBoard board{SessionInstructions()};
    // Members are built in the order they are declared, so timers, analogLinks and board must stay
    // above this line: they are handed over here and have to exist by then.
    DigitalIO io{timers, analogLinks, ports.labels, board};
    AnalogChannels analogChannels;
    SerialDeviceStatus serialDevices;
    LcdModel lcd;
    CommandPad pad{SessionInstructions(), core.Executor(), ports.operandSymbols, documentSymbols};
    // Used just by the frmDialects entry below; as a member it outlasts the call that makes that
    // window.
    RegistryDialectFollowers followers;

    // Every window that passes keys on, by name.
    QList<std::pair<const char*, std::function<QWidget*()>>> toolWindows()
    {
        // The lambdas capture the fixture, not copies of its models, so the list must not be used
        // after the fixture is gone. Calling the frmTimers entry twice gives two separate windows,
        // both made from the one timers member.
        return {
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
    }
};

} // namespace morva::test

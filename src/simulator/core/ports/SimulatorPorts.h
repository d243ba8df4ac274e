#pragma once
// What the simulator needs of the models around it, one small interface each. The models
// implement them (the timers, the digital I/O, the quadrature counter, the simulated serial
// port, the data memory, the U and V registers, the non-volatile memory, the symbol tables) and
// app/ hands them over once, in one SimulatorPorts, when it makes the simulator. Families of
// instructions add the interfaces they call as they come.
#include "instructions/core/CurrentBoard.h"
#include "instructions/core/InstructionSet.h"
#include "instructions/core/MemoryLabels.h"
#include "instructions/core/OperandSymbols.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "editor/core/TutorialFlags.h"
#include "simulator/core/clock/RtcRegisters.h"
#include "simulator/core/document/DocumentSymbolReset.h"
#include "simulator/core/ports/AnalogChannelsPort.h"
#include "simulator/core/ports/DataMemoryPort.h"
#include "simulator/core/ports/DevicePorts.h"
#include "simulator/core/ports/DigitalIOPort.h"
#include "simulator/core/ports/DisplayPort.h"
#include "simulator/core/ports/FloatUnitPort.h"
#include "simulator/core/ports/NvMemoryPort.h"
#include "simulator/core/ports/PeripheralResets.h"
#include "simulator/core/ports/SerialPortPort.h"
#include "simulator/core/ports/TimePorts.h"
#include "simulator/core/ports/TimerValuesPort.h"
#include "simulator/core/ports/UVRegistersPort.h"
#include "simulator/core/run/RunFlag.h"
#include "translator/core/TranslatorFlags.h"

#include <QByteArray>
#include <QString>

namespace morva {

// The digital outputs: one instruction step of the output pulse.
class PulseTicks {
public:
    virtual ~PulseTicks() = default;
    virtual void TickPulse() = 0;
};

// The on-board quadrature counter, advanced by simulated seconds.
class QuadratureCounterAdvance {
public:
    virtual ~QuadratureCounterAdvance() = default;
    virtual void AdvanceQuadrature(double seconds) = 0;
};

// The eight event boxes of the register window's clock frame: the user ticks them to make an
// RTC event happen; the instructions that look at one untick it (RTCTESTEVENT, GOIFRTCEVENT,
// WAITFORRTCEVENT).
class RtcEventBoxes {
public:
    virtual ~RtcEventBoxes() = default;
    // Whether box n (0 to 7) was ticked; it is unticked.
    virtual bool TakeEvent(int n) = 0;
};

// The simulated real-time clock of the register window (RtcClock).
class RealTimeClock : public RtcEventBoxes {
public:
    // The clock takes the PC's date and time.
    virtual void SetClockFromPc() = 0;
    // Redraws the clock frame from the staging registers.
    virtual void ShowClockFrame() = 0;
    // The clock, the staging registers and the event table.
    virtual RtcRegisters& Registers() = 0;
};

// The symbol names of the digital inputs and outputs, which the I/O window shows on hover: the
// IEQU and OEQU lines name them as the program runs over them.
class IoPointNames {
public:
    virtual ~IoPointNames() = default;
    // point: 0 to 100.
    virtual void NameInput(int point, const QString& name) = 0;
    virtual void NameOutput(int point, const QString& name) = 0;
};

// The board link: whether a board answers (PAUSE then lasts its real time).
class LinkedBoard {
public:
    virtual ~LinkedBoard() = default;
    virtual bool BoardConnected() const = 0;
};

struct SimulatorPorts {
    TimersPort& timers;
    PulseTicks& pulse;
    // Advanced by every instruction's time step and by PAUSE.
    QuadratureCounterAdvance& quadratureAdvance;
    RealTimeClock& clock;
    SerialPortPort& serial;
    DataMemoryPort& memory;
    IoPointNames& ioNames;
    DigitalIOPort& io;
    // U and V; the clock texts go into U from index 0, V becoming their count.
    UVRegistersPort& uv;
    NvMemoryPort& nv;
    DocumentSymbolReset& documentSymbols;
    // Where names in operands are looked up as lines run: the translator's source ("#EQU"
    // symbols of the last translation, the active document's definitions).
    OperandSymbolSource& symbols;
    // The floating-point unit: W and Q.
    FloatUnitPort& floats;
    // The character display.
    DisplayPort& display;
    // The analog channels, the quadrature counter, the serial-device panel and the network.
    AnalogChannelsPort& analog;
    QuadratureCounterPort& quadrature;
    TspStatusPort& tsp;
    NetworkStatusPort& network;
    // The main window's status bar, refreshed as a wait sets and clears the run flag.
    RunStatusDisplay& status;
    // The countdown window of PAUSE.
    PauseCountdown& pause;
    // Where a wait reports the time it took.
    SimulatedReceiveBox& rxSim;
    // The timers' values by number (FSETTIMER, FGETTIMER).
    TimerValuesPort& timerValues;
    // The peripherals that Run > Reset puts back into their power-on state.
    PeripheralResets& resets;
    // The main window's banners: an instruction not simulated, a run while a board waits.
    MainWindowNotices& notices;
    LinkedBoard& board;
    // The memory and I/O labels: MEQU lines label memory as they run, a rebuild of the simulation
    // context clears them.
    MemoryLabels& labels;
    // The dialect in force, which sets the ranges of PAUSE and the timed waits and admits the task
    // instructions.
    const TargetBoard& target;
    // The vocabulary of the dialect in force, in which the executor looks the lines' mnemonics up.
    const InstructionSet& instructions;
    // The run control's flag: -1 while the program runs. app/ makes it and hands it to the
    // editor and the digital I/O as well.
    RunFlag& run;
    // The mini tutorial plays: the task queue's reset tells no one.
    const TutorialStatus& tutorial;
    // The translator's flags: what the program uses, the line read last, the document's names.
    TranslatorFlags& translator;
};

} // namespace morva

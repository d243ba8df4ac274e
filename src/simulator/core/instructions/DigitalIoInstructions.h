#pragma once
// The digital I/O and timer family: outputs (OUTPUT, ON, OFF, PULSE0, OUTPUTM), input reads and
// jumps, the key latches, the software timers (START, STOP, TEST, SETTIMER), the count-down
// register C (SETCOUNT7, GETCOUNT7), BLINKMASK, and the waits for an input with and without a
// time-out. The I/O window and the timers own their state; these handlers own the registers.
#include "simulator/core/clock/SimulatedClock.h"
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"

namespace morva {

int ExecuteDigitalIoInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports,
                                SimulatedClock& clock);

// The member an upper-case mnemonic decodes to.
DecodedMember DecodeDigitalIoMember(const QString& upper);

} // namespace morva

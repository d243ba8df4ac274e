#pragma once
// The simulated-time family: the pending-tick reads (GETTICK10, GETTICK100), the soft timers
// kept in data memory (STSTART, STTEST, FSTTIMESINCE), the time mark (MARKTIME, LOOPIFTIMING),
// the time scale (STSCALE), the waits for a 100 ms tick and for a clock event (WAITFORTICK100,
// WAITFORRTCEVENT) and PAUSE. Inside the task queue the waits yield and are tried again; outside
// it they wait in real time.
#include "simulator/core/clock/SimulatedClock.h"
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"

namespace morva {

int ExecuteTimeInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports,
                           SimulatedClock& clock);

// "The timer duration is invalid. It must lie between 0 and " & most.
QString TimerDurationMessage(int most);

// The member an upper-case mnemonic decodes to.
DecodedMember DecodeTimeMember(const QString& upper);

} // namespace morva

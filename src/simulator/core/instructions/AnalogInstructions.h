#pragma once
// The analog instructions: ANINA .. ANINJ and ANIN push the stack and load X from an analog input
// channel; ANOUTA .. ANOUTN and ANOUT write X to an output channel and pop. ANOUTA and ANOUTB are
// first checked against the board rule that forbids them beside the OBCA_ counter instructions.
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"

namespace morva {

int ExecuteAnalogInstruction(InstructionCall& call, ProcessorState& processor, AnalogChannelsPort& analog,
                             TranslatorFlags& translator, const TargetBoard& board);

// An operand that names no channel.
QString InvalidArgumentValueMessage();

} // namespace morva

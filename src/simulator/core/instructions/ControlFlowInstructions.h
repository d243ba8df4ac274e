#pragma once
// The instructions that choose the next line: jumps to labels, subroutine calls and returns on
// the return stack, the forms that test X or compare it with a value, the X/Y comparisons, the
// computed BRANCH to the n-th TARGET line, and SUSPEND and RESUME with their return point in
// data memory.
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/instructions/InstructionFamilies.h"
#include "simulator/core/ports/DataMemoryPort.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"
#include "simulator/core/run/RegisterWindowModel.h"

namespace morva {

int ExecuteControlFlowInstruction(InstructionCall& call, ProcessorState& processor, DataMemoryPort& memory);

// The member an upper-case mnemonic decodes to.
DecodedMember DecodeControlFlowMember(const QString& upper);

} // namespace morva

#pragma once
// The instructions of the U and V registers: bytes between U and X, data memory, the
// non-volatile memory and quoted text of the line, V as a count, and jumps on bits of U. No
// member applies the I, J or task offset: indices and addresses are used as written. The
// members that move U to and from the floating-point registers W and Q (WTOU, UTOW, QTOU,
// UTOQ) are not simulated yet.
#include "simulator/core/InstructionCall.h"
#include "simulator/core/InstructionFamilies.h"
#include "simulator/core/ProcessorState.h"
#include "simulator/core/RegisterWindowModel.h"
#include "simulator/core/SimulatorPorts.h"

namespace morva {

int ExecuteUVInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports);

} // namespace morva

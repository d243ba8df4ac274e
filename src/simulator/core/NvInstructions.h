#pragma once
// The instructions of the non-volatile memory: the four registers (Page, Pointer, RecLen,
// RecNum) from operands, from and to X, pointer arithmetic, records between the memory and data
// memory, single bytes, and the registers and floats moved to and from W and Q. The memory
// checks every range and the executor passes its refusals on.
#include "simulator/core/InstructionCall.h"
#include "simulator/core/InstructionFamilies.h"
#include "simulator/core/ProcessorState.h"
#include "simulator/core/RegisterWindowModel.h"
#include "simulator/core/SimulatorPorts.h"

namespace morva {

int ExecuteNvInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports);

} // namespace morva

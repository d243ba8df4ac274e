#pragma once
// The instructions of the non-volatile memory: the four registers (Page, Pointer, RecLen,
// RecNum) from operands, from and to X, pointer arithmetic, records between the memory and data
// memory, and single bytes. The memory checks every range and the executor passes its refusals
// on. The members that use the floating-point registers W and Q (NVFPUTPTRW, NVFGETPTRW,
// NVFPUTRECNUMW, NVFGETRECNUMW, NVFGETENDW, NVFREADW, NVFREADQ, NVFWRITEW) are not simulated yet.
#include "simulator/core/InstructionCall.h"
#include "simulator/core/InstructionFamilies.h"
#include "simulator/core/ProcessorState.h"
#include "simulator/core/RegisterWindowModel.h"
#include "simulator/core/SimulatorPorts.h"

namespace morva {

int ExecuteNvInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports);

} // namespace morva

#pragma once
// The instructions of the non-volatile memory: the four registers (Page, Pointer, RecLen,
// RecNum) from operands, from and to X, pointer arithmetic, records between the memory and data
// memory, single bytes, and the registers and floats moved to and from W and Q. The memory
// checks every range and the executor passes its refusals on.
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/instructions/InstructionFamilies.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"
#include "simulator/core/run/RegisterWindowModel.h"

namespace morva {

int ExecuteNvInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports);

// The member an upper-case mnemonic decodes to.
DecodedMember DecodeNvMember(const QString& upper);

} // namespace morva

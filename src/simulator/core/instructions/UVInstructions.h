#pragma once
// The instructions of the U and V registers: bytes between U and X, data memory, the
// non-volatile memory and quoted text of the line, the floating-point registers W and Q as four
// bytes of U, V as a count, and jumps on bits of U. No member applies the I, J or task offset:
// indices and addresses are used as written.
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/instructions/InstructionFamilies.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"
#include "simulator/core/run/RegisterWindowModel.h"

namespace morva {

// The refusal of a read of four bytes that would pass the end of U.
QString UVPastEndMessage();

int ExecuteUVInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports);

// The member an upper-case mnemonic decodes to.
DecodedMember DecodeUVMember(const QString& upper);

} // namespace morva

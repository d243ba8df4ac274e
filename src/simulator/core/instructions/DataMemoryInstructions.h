#pragma once
// The instructions that work on data-memory bytes: loads and stores between X and memory,
// setting a byte, counting a byte up or down, jumps, calls and returns on a byte's value, the
// copies between data memory and the shadow memory, the key-beep switch, and the definition
// lines as the program runs over them (IEQU and OEQU name I/O points, MEQU labels rows).
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/instructions/InstructionFamilies.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"
#include "simulator/core/run/RegisterWindowModel.h"

namespace morva {

int ExecuteDataMemoryInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports);

// The member an upper-case mnemonic decodes to.
DecodedMember DecodeDataMemoryMember(const QString& upper);

} // namespace morva

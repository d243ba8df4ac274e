#pragma once
// The instructions on semaphores, the single-bit flags of data memory: semaphore s of base byte
// b is bit (s And 7) of byte b + s \ 8, and an auto-allocated semaphore (256 or more) is its
// own bit address. Tests, sets, clears, toggles, loads and stores, jumps, calls, returns and
// waits.
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/instructions/InstructionFamilies.h"
#include "simulator/core/ports/DataMemoryPort.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"
#include "simulator/core/run/RegisterWindowModel.h"

namespace morva {

int ExecuteSemaphoreInstruction(InstructionCall& call, ProcessorState& processor, DataMemoryPort& memory);

// The member an upper-case mnemonic decodes to.
DecodedMember DecodeSemaphoreMember(const QString& upper);

} // namespace morva

#pragma once
// The instructions on semaphores, the single-bit flags of data memory: semaphore s of base byte
// b is bit (s And 7) of byte b + s \ 8, and an auto-allocated semaphore (256 or more) is its
// own bit address. Tests, sets, clears, toggles, loads and stores, jumps, calls, returns and
// waits.
#include "simulator/core/DataMemoryPort.h"
#include "simulator/core/InstructionCall.h"
#include "simulator/core/InstructionFamilies.h"
#include "simulator/core/ProcessorState.h"
#include "simulator/core/RegisterWindowModel.h"
#include "simulator/core/SimulatorPorts.h"

namespace morva {

int ExecuteSemaphoreInstruction(InstructionCall& call, ProcessorState& processor, DataMemoryPort& memory);

} // namespace morva

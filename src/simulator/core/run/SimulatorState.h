#pragma once
// The simulated processor's registers, J and task-queue flag, and the prefixes of the
// instruction being executed: each ProcessorState holds one (ProcessorState::Flags), which the
// executor sets and the address offsets of an instruction read (InstructionCall::processor).
#include <QtGlobal>

namespace morva {

struct SimulatorState {
    bool InTaskQueue = false;
    bool NOJFlag = false;  // the instruction being executed has the "NOJ:" prefix
    bool IASJFlag = false; // ... the "IASJ:" prefix
    qint16 Registers[7] = {}; // X, Y, Z, T, C, I, R
    qint16 JRegister = 0;     // the running task's J register
};

} // namespace morva

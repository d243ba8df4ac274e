#pragma once
// The simulated processor's registers, J and task-queue flag, and the prefixes of the
// instruction being executed: one set for the process, which every ProcessorState uses unless
// it is given its own. For the simulator's own files (and tests); other subsystems ask the
// simulator's interfaces. ResetSimulatorState() restores the start-up values (tests).
#include <QtGlobal>

namespace morva {

struct SimulatorState {
    bool InTaskQueue = false;
    bool NOJFlag = false;  // the instruction being executed has the "NOJ:" prefix
    bool IASJFlag = false; // ... the "IASJ:" prefix
    qint16 Registers[7] = {}; // X, Y, Z, T, C, I, R
    qint16 JRegister = 0;     // the running task's J register
};

SimulatorState& SimulatorValues();
void ResetSimulatorState();

} // namespace morva

/*
 * Holds one program-wide state, built on first use and reset to defaults.
 */
#include "simulator/core/run/SimulatorState.h"

namespace morva {

SimulatorState& SimulatorValues()
{
    static SimulatorState state;
    return state;
}

void ResetSimulatorState()
{
    SimulatorValues() = SimulatorState();
}

} // namespace morva

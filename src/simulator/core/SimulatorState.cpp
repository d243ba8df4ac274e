/*
 * Holds the one shared state, made at first use; a reset assigns defaults in place, so references
 * already handed out stay valid.
 */
#include "simulator/core/SimulatorState.h"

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

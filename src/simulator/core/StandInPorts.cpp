#include "simulator/core/StandInPorts.h"
#include "simulator/core/ProcessorState.h"

namespace morva {

void StandInPorts::TimeStep()
{
    ++timeSteps;
    AdvanceQuadrature(ProcessorState::SecondsPerInstruction);
}

} // namespace morva

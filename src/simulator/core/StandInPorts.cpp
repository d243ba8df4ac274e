#include "simulator/core/StandInPorts.h"
#include "shell/core/AppState.h"
#include "simulator/core/ProcessorState.h"

namespace morva {

IoAnswer StandInDigitalIO::WaitInput(int input, InputTest, int& periods)
{
    record(QStringLiteral("WaitInput"), input);
    periods = 0;
    return IoAnswer::Value(WaitMatched);
}

IoAnswer StandInDigitalIO::TimedWaitInput(int input, qint32, InputTest, int& elapsed)
{
    record(QStringLiteral("TimedWaitInput"), input);
    elapsed = 0;
    return IoAnswer::Value(WaitMatched);
}

void StandInPorts::TimeStep()
{
    ++timeSteps;
    AdvanceQuadrature(ProcessorState::SecondsPerInstruction);
}

void StandInPorts::NameInput(int point, const QString& name)
{
    namedInputs.append({point, name});
    State().peripherals.InputSymbolNames[point] = name;
}

void StandInPorts::NameOutput(int point, const QString& name)
{
    namedOutputs.append({point, name});
    State().peripherals.OutputSymbolNames[point] = name;
}

} // namespace morva

#include "simulator/core/clock/SimulatedClock.h"

namespace morva {

void SimulatedClock::TimeStep()
{
    // The counter channel counts 50 us an instruction whatever the time scale.
    quadrature_.AdvanceQuadrature(ProcessorState::SecondsPerInstruction);

    ProcessorState& p = processor_;
    int units = p.Tick10Accumulator + p.TimeScale;
    while (units >= UnitsPerTick10) {
        units -= UnitsPerTick10;
        p.Tick10Count = qint16((p.Tick10Count + 1) & 255);
        if (++p.StTicks >= TickWrap)
            p.StTicks = 0;
    }
    p.Tick10Accumulator = qint16(units);

    // At most one 100 ms tick a step; a large time scale catches up over the next steps.
    units = p.Tick100Accumulator + p.TimeScale;
    if (units >= UnitsPerTick100) {
        units -= UnitsPerTick100;
        p.Tick100Count = qint16((p.Tick100Count + 1) & 255);
    }
    p.Tick100Accumulator = qint16(units);
}

void SimulatedClock::TickAdvance(qint32 ticks)
{
    rxSim_.SetRxSimText(QStringLiteral("Waited ") + QString::number(qint64(ticks) * 10) + QStringLiteral("mS"));
    if (ticks <= 0)
        return;
    ProcessorState& p = processor_;
    p.Tick10Count = qint16((p.Tick10Count + (ticks & 255)) & 255);
    p.Tick100Count = qint16((p.Tick100Count + ticks / 10) & 255);
    // The odd 10 ms ticks go to the 100 ms accumulator in its own units.
    int units = p.Tick100Accumulator + (ticks % 10) * UnitsPerTick10;
    if (units >= UnitsPerTick100) {
        units -= UnitsPerTick100;
        p.Tick100Count = qint16((p.Tick100Count + 1) & 255);
    }
    p.Tick100Accumulator = qint16(units);
}

qint32 SimulatedClock::ElapsedTicks(qint32 start, qint32 now)
{
    return now < start ? now - start + TickWrap : now - start;
}

qint32 SimulatedClock::Now() const
{
    return processor_.InTaskQueue() ? processor_.TaskQueueNow : processor_.StTicks;
}

} // namespace morva

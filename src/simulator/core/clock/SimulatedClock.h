#pragma once
// Simulated time. The controller keeps time by counting instructions, not by the PC's clock:
// every executed instruction is TimeScale units of 50 us. 200 units make a 10 ms tick of the
// 24-bit tick counter StTicks and of the pending 10 ms ticks that programs poll, 2,000 units a
// pending 100 ms tick. A wait that ran in real time hands its length to TickAdvance.
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"

namespace morva {

class SimulatedClock {
public:
    static constexpr int UnitsPerTick10 = 200;    // 50 us units in 10 ms
    static constexpr int UnitsPerTick100 = 2000;  // and in 100 ms
    static constexpr qint32 TickWrap = 16777216;  // StTicks counts 0..16,777,215
    static constexpr int TicksPerQuarterSecond = 25;

    SimulatedClock(ProcessorState& processor, QuadratureCounterAdvance& quadrature, SimulatedReceiveBox& rxSim)
        : processor_(processor), quadrature_(quadrature), rxSim_(rxSim)
    {
    }

    // One instruction: the counter channel by 50 us, the tick counters by TimeScale units.
    void TimeStep();
    // A wait of ticks (10 ms each) that ran in real time: the pending 10 ms and 100 ms ticks
    // advance, in the units of TimeStep; StTicks does not. The comms monitor reports it.
    void TickAdvance(qint32 ticks);

    // now - start across the 24-bit wrap.
    static qint32 ElapsedTicks(qint32 start, qint32 now);
    // The soft timers' now: the task switch's tick count inside the task queue, else StTicks.
    qint32 Now() const;

private:
    ProcessorState& processor_;
    QuadratureCounterAdvance& quadrature_;
    SimulatedReceiveBox& rxSim_;
};

} // namespace morva

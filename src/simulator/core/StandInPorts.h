#pragma once
// Stand-ins for the models the simulator reaches that are not built yet: each counts what it is
// asked, so that tests and the stand-in windows can show it. The time step advances the
// quadrature stand-in by one instruction's time, as the real time step will.
#include "simulator/core/SimulatorPorts.h"

namespace morva {

class StandInPorts : public TimerTicks,
                     public PulseTicks,
                     public QuadratureCounterAdvance,
                     public SimulatedTime,
                     public RealTimeClock,
                     public SerialPortReset {
public:
    void TickTimers() override { ++timerTicks; }
    void TickPulse() override { ++pulseTicks; }
    void AdvanceQuadrature(double seconds) override
    {
        ++quadratureSteps;
        quadratureSeconds += seconds;
    }
    void TimeStep() override;
    void SetClockFromPc() override { ++clockSets; }
    void ShowClockFrame() override { ++clockFrames; }
    void Reset() override { ++serialResets; }

    // The ports, every one of them this object.
    SimulatorPorts Ports() { return SimulatorPorts{*this, *this, *this, *this, *this}; }

    long long timerTicks = 0;
    long long pulseTicks = 0;
    long long timeSteps = 0;
    long long quadratureSteps = 0;
    double quadratureSeconds = 0;
    int clockSets = 0;
    int clockFrames = 0;
    int serialResets = 0;
};

} // namespace morva

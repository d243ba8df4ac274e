#pragma once
// Stand-ins for the models the simulator reaches that are not built yet: each counts what it is
// asked, so that tests and the stand-in windows can show it. The time step advances the
// quadrature stand-in by one instruction's time, as the real time step will. The I/O point
// names are recorded and written to the shared symbol-name arrays that the I/O window reads.
// Operand names go to the active document alone (no "#EQU" symbols, no labels). The data memory
// is a model of its own and is handed in.
#include "simulator/core/SimulatorPorts.h"

#include <QList>
#include <QPair>

namespace morva {

class StandInPorts : public TimerTicks,
                     public PulseTicks,
                     public QuadratureCounterAdvance,
                     public SimulatedTime,
                     public RealTimeClock,
                     public SerialPortReset,
                     public IoPointNames {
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
    void NameInput(int point, const QString& name) override;
    void NameOutput(int point, const QString& name) override;

    // The ports, every one of them this object but the data memory.
    SimulatorPorts Ports(DataMemoryPort& memory)
    {
        return SimulatorPorts{*this, *this, *this, *this, *this, memory, *this, operandSymbols};
    }

    DocumentSymbolSource operandSymbols;

    long long timerTicks = 0;
    long long pulseTicks = 0;
    long long timeSteps = 0;
    long long quadratureSteps = 0;
    double quadratureSeconds = 0;
    int clockSets = 0;
    int clockFrames = 0;
    int serialResets = 0;
    QList<QPair<int, QString>> namedInputs;
    QList<QPair<int, QString>> namedOutputs;
};

} // namespace morva

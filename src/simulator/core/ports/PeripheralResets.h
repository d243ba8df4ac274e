#pragma once
// The models that Run > Reset puts back into their power-on state, in the order the reset takes
// them; each is shown afresh by its window. app/ hands the resets over with the simulator's ports.
#include "simulator/core/run/SimulatorCodes.h"

#include <QString>

namespace morva {

enum class Peripheral { UV, Quadrature, DataMemory, Timers, IO, FloatingPoint, Display, Nvem };

class PeripheralResets {
public:
    virtual ~PeripheralResets() = default;
    virtual void Reset(Peripheral peripheral) = 0;
};

// The window that shows the peripheral, which takes its ResetPeripheral request.
inline QString PeripheralWindowName(Peripheral peripheral)
{
    switch (peripheral) {
    case Peripheral::UV:
        return SimulatorWindows::UV;
    case Peripheral::Quadrature:
        return SimulatorWindows::Quadrature;
    case Peripheral::DataMemory:
        return SimulatorWindows::DataMemory;
    case Peripheral::Timers:
        return SimulatorWindows::Timers;
    case Peripheral::IO:
        return SimulatorWindows::IO;
    case Peripheral::FloatingPoint:
        return SimulatorWindows::FloatingPoint;
    case Peripheral::Display:
        return SimulatorWindows::Display;
    case Peripheral::Nvem:
        return SimulatorWindows::Nvem;
    }
    return {};
}

} // namespace morva

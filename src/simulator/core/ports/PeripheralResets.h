#pragma once
// The models that Run > Reset puts back into their power-on state, in the order the reset takes
// them; each is shown afresh by its window. app/ hands the resets over with the simulator's ports.
namespace morva {

enum class Peripheral { UV, Quadrature, DataMemory, Timers, IO, FloatingPoint, Display, Nvem };

class PeripheralResets {
public:
    virtual ~PeripheralResets() = default;
    virtual void Reset(Peripheral peripheral) = 0;
};

} // namespace morva

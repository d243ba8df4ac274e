#pragma once
// The floating-point instruction executor: the F-prefix instructions on the texts of W and Q
// (arithmetic, tests, conversions to and from X, transfers to and from data memory, analog
// channels, timers and output 0). It answers a FloatStatus; on a failure W and Q keep their
// texts and no byte of data memory has changed.
#include "instructions/core/MemoryLabels.h"
#include "instructions/core/OperandSymbols.h"
#include "peripherals/devices/core/FloatAnalogPort.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "simulator/core/ports/DataMemoryPort.h"
#include "simulator/core/ports/FloatUnitPort.h"
#include "simulator/core/ports/TimerValuesPort.h"

namespace morva {

struct FloatExecutorPorts {
    DataMemoryPort& memory;
    FloatAnalogPort& analog;
    TimerValuesPort& timers;
    OperandSymbolSource& symbols; // symbols of FLOADW and FLOADQ
    MainWindowNotices& notices;   // the IEEE conversions, which are not simulated
    // The data memory's labels, which name the window's rows, and the fEQU constants of FLOADW
    // and FLOADQ.
    const MemoryLabels& labels;
};

// W and Q are changed in place only when the status is not FloatFailed.
int ExecuteFloatInstruction(FloatInstruction& instruction, QString& w, QString& q, const FloatExecutorPorts& ports);

} // namespace morva

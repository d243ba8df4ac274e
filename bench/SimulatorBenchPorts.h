#pragma once
// The simulator as the benchmarks run it: the tests' stand-in ports, with the real data memory,
// U registers, non-volatile memory, serial port and floating-point unit, so that a program of
// every family runs as it does in the program.
#include "peripherals/devices/core/FloatUnit.h"
#include "peripherals/devices/core/SimSerialPort.h"
#include "peripherals/devices/core/UVRegisters.h"
#include "peripherals/io/core/DataMemory.h"
#include "peripherals/io/core/NvMemory.h"
#include "support/PeripheralStandIns.h"
#include "support/RegistryNvem0Source.h"
#include "support/simulator/StandInPorts.h"

namespace morva {

struct SimulatorBenchPorts {
    SimulatorPorts Ports() { return ports.Ports(memory, uv, nv, serial, fpu); }

    StandInFloatVariableRefresh floats;
    RegistryDocumentSymbolReset symbols;
    StandInPorts ports;
    DataMemory memory{floats, symbols, ports.operandSymbols, ports.labels};
    UVRegisters uv;
    RegistryNvem0Source nvem0;
    NvMemory nv{nvem0};
    SimSerialPort serial;
    StandInFloatAnalog analog;
    FloatUnit fpu{FloatExecutorPorts{memory, analog, ports.timerValues, ports.operandSymbols, ports.notices, ports.labels}};
};

} // namespace morva

#pragma once
// The instructions of the board's small devices and those accepted without simulation: the
// on-board quadrature counter (OBQC_), the network (NEXLO...), the serial-device transfers
// (TSP...), the key beep (KBEEP), and the instructions that only raise the main window's
// not-simulated banner. The devices are status windows in which the user sets what the
// simulated device reports.
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/instructions/InstructionFamilies.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"

namespace morva {

// family: Devices, Tsp or Network.
int ExecuteDeviceInstruction(InstructionFamily family, InstructionCall& call, ProcessorState& processor,
                             const SimulatorPorts& ports);

// The member an upper-case mnemonic decodes to.
DecodedMember DecodeDeviceMember(const QString& upper);

} // namespace morva

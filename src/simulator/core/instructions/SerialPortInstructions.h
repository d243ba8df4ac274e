#pragma once
// The serial-port instructions: the receive-buffer reads of the simulated serial port
// (COMRX_..., COMTX_SPACE, COM_FLAGS) and the parsing of received text copied into a
// data-memory buffer (IFINDXINBUF, IIFGETNUM, IIGETHEX, IISTRFIND), with R as the "nothing
// found" flag. A bad operand or a buffer past the end of data memory is shown in the error box
// at once; the step then ends with an empty message.
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"

namespace morva {

int ExecuteSerialPortInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports);

// The member an upper-case mnemonic decodes to.
DecodedMember DecodeSerialPortMember(const QString& upper);

} // namespace morva

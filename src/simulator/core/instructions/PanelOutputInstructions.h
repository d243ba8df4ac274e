#pragma once
// The print instructions (IIPRINTFILL, IIPRINTTEXT, IIPRINTNVTEXT, IIFPRINTWFW, IIFPRINTWVW and
// the X members): each builds a byte string and sends it to a destination. Destinations 0 to
// 249 are data-memory buffers (the bytes go from (destination + I) And 255 on, and I advances
// by their number); 251 is the board's serial port; any other destination takes nothing.
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"

namespace morva {

int ExecutePanelOutputInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports);

// The member an upper-case mnemonic decodes to.
DecodedMember DecodePanelOutputMember(const QString& upper);

} // namespace morva

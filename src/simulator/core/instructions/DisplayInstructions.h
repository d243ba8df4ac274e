#pragma once
// The character-display family: every mnemonic that contains "RAZED_" (the member chosen by the
// upper-case name from its sixth character on, "_TEXT" for RAZED_TEXT) and WAITFORLCD. Most
// members keep a copy of what they displayed, or of the cursor they set, in U from byte 0.
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"

namespace morva {

int ExecuteDisplayInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports);

// The member an upper-case mnemonic decodes to.
DecodedMember DecodeDisplayMember(const QString& upper);

} // namespace morva

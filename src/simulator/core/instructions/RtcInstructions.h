#pragma once
// The real-time clock family: every mnemonic that begins "RTC", GOIFRTCEVENT, and the clock
// texts that these and the display instructions put into U and on the character display.
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/instructions/InstructionFamilies.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"
#include "simulator/core/run/RegisterWindowModel.h"

namespace morva {

int ExecuteRtcInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports);

// The staging hh, mm and ss as two digits each, joined by "/" (the date after RTCREADDATE) or
// by ":".
QString DateText(const RtcStaging& staging);
QString TimeText(const RtcStaging& staging);

// The first length characters of TimeText into U, V their count; with toDisplay also at the
// display's cursor.
void ClockTimeToUV(const SimulatorPorts& ports, int length, bool toDisplay);
// DateText likewise.
void ClockDateToUV(const SimulatorPorts& ports, bool toDisplay);
// U[0] = dm and U[1] = dn, V = 2; with toDisplay the display writes the day text of dm and dn.
void ClockDayMaskToUV(const SimulatorPorts& ports, bool toDisplay);

// The member an upper-case mnemonic decodes to.
DecodedMember DecodeRtcMember(const QString& upper);

} // namespace morva

#pragma once
// The pass-2 encoders of the directives that make no code: the definition family, which is only
// listed, and the NVEM page-0 data directives; and the Quick-lane alert shown before the first
// Quick-lane form of a dialect.
#include "translator/core/PassTwoLine.h"

namespace morva {

// True for the operand types encoded here (99-104, 106).
bool IsDataDirectiveType(int operandType);
bool EncodeDataDirective(PassTwoLine& line);

// Shows the Quick-lane alert unless it has been shown since the dialect was last chosen.
void ShowQuickLaneAlert();

} // namespace morva

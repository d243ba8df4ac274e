#pragma once
// Pass 2's expansions of the macro entries (the display, clock-display and counter
// instructions) and of the Quick-lane entries, each into its fixed sequence of ordinary
// instructions, listed against its one source line.
#include "translator/core/SpecialEncodings.h"

namespace morva {

class InstructionExpansions : public SpecialEncodings {
public:
    bool EncodeMacro(PassTwoLine& line) override;
    bool EncodeQuickLane(PassTwoLine& line) override;
};

} // namespace morva

#pragma once
// The expansions of the macro entries ("!" names, operand type 888: the display and counter
// instructions) and of the Quick-lane entries ("$" names, operand type 999) into sequences of
// ordinary instructions. Pass 2 hands such a line to the expansions of its run.
#include "translator/core/PassTwoLine.h"

namespace morva {

class SpecialEncodings {
public:
    virtual ~SpecialEncodings() = default;
    // Expands the line, ending with its listing step; false when it failed.
    virtual bool EncodeMacro(PassTwoLine& line) = 0;
    virtual bool EncodeQuickLane(PassTwoLine& line) = 0;
};

} // namespace morva

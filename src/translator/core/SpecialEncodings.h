#pragma once
// The expansions of the macro entries ("!" names, operand type 888: the display and counter
// instructions) and of the Quick-lane entries ("$" names, operand type 999) into sequences of
// ordinary instructions. Pass 2 hands such a line to the installed expansions.
#include "translator/core/PassTwoLine.h"

namespace morva {

class SpecialEncodings {
public:
    virtual ~SpecialEncodings() = default;
    // Expands the line, ending with its listing step; false when it failed.
    virtual bool EncodeMacro(PassTwoLine& line) = 0;
    virtual bool EncodeQuickLane(PassTwoLine& line) = 0;
};

// Stands in until the expansions are built: such a line fails the translation with a message
// naming the instruction, so that no image is made without its bytes.
class SpecialEncodingsStandIn : public SpecialEncodings {
public:
    bool EncodeMacro(PassTwoLine& line) override;
    bool EncodeQuickLane(PassTwoLine& line) override;
};

// The expansions in force (the stand-in until others are installed).
SpecialEncodings& InstalledSpecialEncodings();
// nullptr: back to the stand-in. The caller keeps ownership.
void InstallSpecialEncodings(SpecialEncodings* encodings);

} // namespace morva

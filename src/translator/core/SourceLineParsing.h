#pragma once
// Splitting a source line into the fields that the translator's passes and the simulator's step
// routine work with.
#include "shell/core/windows/CallArgs.h"

#include <QString>

namespace morva {

// The results of ParseLine.
enum ParseLineResult : int {
    CodeLineResult = 0,    // a line to process, with or without a mnemonic
    CommentLineResult = 3, // the first token starts with ";" or "*"
    LoneHashResult = 4,    // the line is a lone "#"
    BadLabelResult = -2,   // element 1 holds "Bad label"
};

// Splits a line whose comment is already removed (StripComment) and consumes it. Fills element 2
// (the label, without a trailing ":"), 3 (the mnemonic), 4 (the first operand token, unless it
// holds "*" or ";") and 5 (the whole operand text); element 1 gets "Bad label" for a lone ":".
// Elements it does not set stay as the caller cleared them.
int ParseLine(QString& line, LineRecord& record);

} // namespace morva

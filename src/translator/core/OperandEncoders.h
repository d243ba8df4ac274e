#pragma once
// The pass-2 encoders of the ordinary operand types: how the operand of a line is read, checked
// and turned into bytes after the opcode.
#include "translator/core/PassTwoLine.h"

namespace morva {

// True when the operand type has an encoder here (0-25, 69, 96, 105, 109, 114, 1051).
bool IsOperandEncoderType(OperandType operandType);

// Encodes the line by its operand type and lists it; false when it failed (its message has been
// shown, or there was none to show).
bool EncodeOperands(PassTwoLine& line);

// The float operand of element 4 as the four bytes of the controller's float, after the bytes
// already in the line; element 4 is cleared. Shared with NV0FNUM.
bool AppendFloatOperand(PassTwoLine& line);

} // namespace morva

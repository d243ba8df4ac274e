#pragma once
// The number arguments of the simulated peripherals' requests: decimal text (a leading blank is
// accepted) rounded to a whole number, kept within the range of its type instead of wrapping.
#include "shell/core/windows/CallArgs.h"

namespace morva {

// Within -32768 to 32767.
int Int16Argument(const CallArgs& args, int i);
// Within the range of a 32-bit integer.
qint32 Int32Argument(const CallArgs& args, int i);

} // namespace morva

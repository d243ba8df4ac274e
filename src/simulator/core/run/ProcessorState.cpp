/*
 * Zeroes the processor's working registers and counters, and resizes the return stack, which
 * blanks it.
 */
#include "simulator/core/run/ProcessorState.h"

#include <algorithm>

namespace morva {

// subStackSize_ is declared before returnStack_, so it already holds 4 when the stack is sized
// from it.
ProcessorState::ProcessorState()
    : returnStack_(size_t(subStackSize_))
{
}

void ProcessorState::Reset()
{
    GosubDepth = 0;
    for (qint16& r : shared_.Registers)
        r = 0;
    StTicks = 0;
    TimeMark = 0;
    TaskQueueNow = 0;
    InstructionsSinceYield = 0;
    LoggedReturns = 0;
}

bool ProcessorState::SetSubStackSize(int n)
{
    if (n == subStackSize_)
        return false;
    subStackSize_ = std::clamp(n, MinSubStackSize, MaxSubStackSize);
    returnStack_.assign(size_t(subStackSize_), QString());
    GosubDepth = 0;
    return true;
}

} // namespace morva

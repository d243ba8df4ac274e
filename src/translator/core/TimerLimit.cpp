/*
 * Holds one timer count for the whole process; a set value lasts until the next set or reset.
 */
#include "translator/core/TimerLimit.h"

namespace morva {

namespace {

constexpr int BoardTimers = 8;

int& limit()
{
    static int timers = BoardTimers;
    return timers;
}

} // namespace

int TimerLimit()
{
    return limit();
}

void SetTimerLimit(int timers)
{
    limit() = timers;
}

void ResetTimerLimit()
{
    limit() = BoardTimers;
}

} // namespace morva

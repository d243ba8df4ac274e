/*
 * Lets pending events run at intervals: the first check is always due, later ones count from the
 * end of the last DoEvents, so time spent handling events is left out.
 */
#include "simulator/core/clock/EventPacer.h"
#include "shell/core/services/Services.h"

namespace morva {

bool EventPacer::Due() const
{
    return fresh_ || services().clock->MonotonicMs() - last_ >= IntervalMs;
}

void EventPacer::Yield()
{
    fresh_ = false;
    DoEvents();
    last_ = services().clock->MonotonicMs();
}

bool EventPacer::YieldIfDue()
{
    if (!Due())
        return false;
    Yield();
    return true;
}

} // namespace morva

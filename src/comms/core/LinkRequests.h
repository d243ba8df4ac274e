#pragma once
// The requests that the board link makes of windows whose codes no lower subsystem names yet.
#include "shell/core/windows/MainWindowRequests.h"
#include "simulator/core/run/SimulatorCodes.h"

#include <QString>

namespace morva {

enum LinkedWindowRequest : int {
    TimersLinkStateChanged = 9,
    TimersSetTimerGroups = 10, // args(1) chr 100-ms timers, args(2) chr 10-ms timers
    FPointLinkStateChanged = 5,
};

} // namespace morva

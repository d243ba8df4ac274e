#pragma once
// The requests that the board link makes of windows whose codes no lower subsystem names yet.
#include <QString>

namespace morva {

inline const QString TimersWindowName = QStringLiteral("frmTimers");
inline const QString FPointWindowName = QStringLiteral("frmFPoint");
inline const QString UVWindowNameForLink = QStringLiteral("frmUV");
inline const QString MainWindowName = QStringLiteral("frmMDI");

enum LinkedWindowRequest : int {
    TimersLinkStateChanged = 9,
    TimersSetTimerGroups = 10, // args(1) chr 100-ms timers, args(2) chr 10-ms timers
    FPointLinkStateChanged = 5,
};

} // namespace morva

#pragma once
// The timers window (frmTimers): its name, its settings section and its requests, answered by its
// model TimerBank. Numbers travel as decimal text, "chr" ones as one character whose code is the
// number.
#include <QString>

namespace morva {

inline const QString TimersWindowName = QStringLiteral("frmTimers");
inline const QString TimersSettingsSection = QStringLiteral("[TIMERS]");

enum TimerRequest : int {
    TimerResetPeripheral = 0,
    TimerLoadSettings = 1,
    TimerSaveSettings = 2,
    TimerTick = 3,
    TimerSet = 4,              // args(1) timer, args(2) value
    TimerGet = 5,              // args(1) timer -> the value
    TimerStop = 6,             // args(1) timer
    TimerStart = 7,            // args(1) timer
    TimerGetCount = 8,         // -> TimerCount
    TimerLinkStateChanged = 9, // args(1) the link state
    TimerSetGroups = 10,       // args(1), args(2) chr: the 100 ms and 10 ms timers
    TimerRememberVisibility = 11,
    TimerGetText = 12,         // args(1) timer; args(2) receives the value box's text
};

} // namespace morva

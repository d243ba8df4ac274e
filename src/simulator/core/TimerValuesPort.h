#pragma once
// The software timers' values by timer number, as the floating-point instructions move them
// between W and the timers (FSETTIMER, FGETTIMER). The timers' model implements it.
#include <QString>

namespace morva {

class TimerValuesPort {
public:
    virtual ~TimerValuesPort() = default;
    // Loads the timer with the value; the timers' refusal (an invalid timer number), or empty.
    virtual QString SetTimer(int timer, qint32 value) = 0;
    // The timer's value text into text; the refusal, or empty.
    virtual QString GetTimerText(int timer, QString& text) = 0;
};

} // namespace morva

#pragma once
// The software timers' values by timer number, as the floating-point instructions move them
// between W and the timers (FSETTIMER, FGETTIMER). The timers' model implements it.
#include "simulator/core/ports/TimePorts.h"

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

// The timers' values through the bank of timers the instructions drive.
class TimerValuesOfBank : public TimerValuesPort {
public:
    explicit TimerValuesOfBank(TimersPort& timers) : timers_(timers) {}
    QString SetTimer(int timer, qint32 value) override { return timers_.SetTimer(timer, value).refusal; }
    QString GetTimerText(int timer, QString& text) override
    {
        const TimerAnswer answer = timers_.GetTimer(timer);
        if (answer.ok())
            text = QString::number(answer.value);
        return answer.refusal;
    }

private:
    TimersPort& timers_;
};

} // namespace morva

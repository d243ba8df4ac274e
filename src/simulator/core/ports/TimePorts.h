#pragma once
// What the timer instructions, the waits and PAUSE need of the models and windows around the
// simulator: the software timers, the pause countdown window, the main window's status bar and
// the comms monitor's simulated-receive box, which reports the time a wait took.
#include "simulator/core/ports/DataMemoryPort.h"

#include <QString>

namespace morva {

// The software timers: one instruction step (every Step-th call each running timer loses 1).
class TimerTicks {
public:
    virtual ~TimerTicks() = default;
    virtual void TickTimers() = 0;
};

// A timer's value, or the timers' refusal of the number or the value with its message.
using TimerAnswer = MemoryAnswer;

// The bank of software timers as the instructions drive it (the timers model, TimerBank).
class TimersPort : public TimerTicks {
public:
    // The timer loaded with the value (0 to 32767) and running.
    virtual TimerAnswer SetTimer(int timer, int value) = 0;
    // The timer's value.
    virtual TimerAnswer GetTimer(int timer) = 0;
    virtual TimerAnswer StopTimer(int timer) = 0;
    virtual TimerAnswer StartTimer(int timer) = 0;
};

// The countdown window of PAUSE (frmPauseTime): shown while a pause runs outside the task queue.
// The user may close it, which ends the pause.
class PauseCountdown {
public:
    virtual ~PauseCountdown() = default;
    virtual void ShowPause() = 0;
    // False once the user has closed it.
    virtual bool PauseVisible() const = 0;
    // The count left, as the window shows it (" 5").
    virtual void ShowCount(const QString& count) = 0;
    virtual void HidePause() = 0;
};

// The main window's mode word and status fields ("RUN" while IsRunning is set).
class RunStatusDisplay {
public:
    virtual ~RunStatusDisplay() = default;
    virtual void UpdateStatusBar() = 0;
};

// The comms monitor's simulated-receive box (txtRxSim), where a wait reports its length.
class SimulatedReceiveBox {
public:
    virtual ~SimulatedReceiveBox() = default;
    virtual void SetRxSimText(const QString& text) = 0;
};

} // namespace morva

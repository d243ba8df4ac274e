#pragma once
// The number of timers a program may name: TIMER and the other timer instructions accept
// timers 0 to TimerLimit() - 1. The board's eight until the timer bank's groups change it.
namespace morva {

int TimerLimit();
void SetTimerLimit(int timers);
// The board's eight again (tests).
void ResetTimerLimit();

} // namespace morva

#pragma once
// The waits that run in real time outside the task queue: the untimed waits for an input or a
// condition, the timed waits for an input and PAUSE. Each sets the run flag (IsRunning) to -1
// while it waits, so that Break ends it also during a single step, and puts the flag back
// afterwards unless the wait was stopped. The time waited advances the simulated ticks.
#include "simulator/core/clock/SimulatedClock.h"
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/ports/SimulatorPorts.h"

#include <functional>

namespace morva {

// Inside the task queue a wait never blocks: the step state of its line tells a first visit
// (StepFirstRun) from a later one, and a wait that goes on keeps StepStillWaiting and yields.
int StepStateOf(const InstructionCall& call);
int KeepWaiting(InstructionCall& call);

// The run flag set to -1 for a wait, and what becomes of it afterwards; the status bar follows.
class WaitRunFlag {
public:
    WaitRunFlag(RunFlag& run, RunStatusDisplay& status);
    // The flag back as it was (the wait ended by itself, or was refused).
    void Restore();
    // The run stopped (Break).
    void Stopped();
    // The flag kept only where it was set before: -1 stays only when it was -1 before.
    void AndRestore();
    int Saved() const { return saved_; }

private:
    RunFlag& run_;
    RunStatusDisplay& status_;
    int saved_;
};

// The untimed wait outside the task queue: wait(periods) runs the I/O window's wait loop and
// reports the quarter seconds waited (WaitMatched or WaitEnded); they reach TickAdvance as
// 10 ms ticks, at least minTicks when the wait was met. Outcome 0, or -2 when the window
// refused (the run flag is then restored).
int WaitInRealTime(InstructionCall& call, const SimulatorPorts& ports, SimulatedClock& clock,
                   const std::function<IoAnswer(int& periods)>& wait, int minTicks = 0);

// PAUSE n outside the task queue: the counters advance by n ticks at once, then the program
// waits n x 10 ms while a board is connected, else the compressed time of n, showing the count
// left in the pause window. Break, the user closing the window, or a move of the highlight end
// it early. Outcome 0.
int PauseInRealTime(const SimulatorPorts& ports, SimulatedClock& clock, ProcessorState& processor, qint32 n);

} // namespace morva

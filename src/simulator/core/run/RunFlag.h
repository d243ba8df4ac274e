#pragma once
// The run flag of the simulator's run control: -1 while the program runs (Go, a step into a
// subroutine, a wait), else 0. app/ makes it once and hands it to the simulator's ports, to the
// editor (which reads it and ends a run) and to the digital I/O (its waits and the board's
// bidirectional points).
#include "editor/core/ProgramRunFlag.h"

namespace morva {

class RunFlag : public ProgramRunFlag {
public:
    int IsRunning() const override { return running_; }
    void SetIsRunning(int running) override { running_ = running; }

private:
    int running_ = 0;
};

} // namespace morva

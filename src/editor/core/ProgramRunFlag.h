#pragma once
// Whether the simulator runs the program: -1 while Run > Go, a step into a subroutine or a wait
// runs it, else 0. The simulator's run control owns the flag; the editor reads it (the status
// bar, editing locked, the close question) and ends a run (a window closing, the tutorial's
// Next) through this interface, which app/ hands over.
namespace morva {

class ProgramRunFlag {
public:
    virtual ~ProgramRunFlag() = default;
    virtual int IsRunning() const = 0;
    virtual void SetIsRunning(int running) = 0;
};

} // namespace morva

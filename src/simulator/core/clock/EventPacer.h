#pragma once
// Yielding to the event loop by time: a run executes lines until about 10 ms have passed and
// then lets the event loop deliver what waits, so that it keeps its speed and Break still
// answers within a frame.
#include <QtGlobal>

namespace morva {

class EventPacer {
public:
    static constexpr qint64 IntervalMs = 10;

    // The next YieldIfDue yields.
    void Restart() { fresh_ = true; }
    bool Due() const;
    // Lets the event loop run now.
    void Yield();
    // Lets the event loop run when the interval has passed since it last ran; true when it ran.
    bool YieldIfDue();

private:
    qint64 last_ = 0;
    bool fresh_ = true;
};

} // namespace morva

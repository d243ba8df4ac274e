#pragma once
// How a test waits for what is to come. On a busy machine (a build beside the tests, a runner
// with other jobs) the program's timers fire late and the other end of a line answers late: a
// test that counts events in a fixed time, or gives up after a short one, fails there with
// nothing wrong. So a test waits for the events it counts, up to a bound that only a program that
// is stuck reaches, and goes on the moment they have come. A wait that shows something does NOT
// happen keeps a fixed time: it cannot wait for an event.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace morva::test {

// The bound of every wait for something that is to come. Long: the sanitized build handling a
// megabyte a slice at a time beside eight busy processes takes more than 30 s.
inline constexpr int EventWaitMs = 120000;

// Runs the event loop until the condition holds or mostMs have passed; its final value. The
// condition is asked once after each pass of the loop, never twice in a row.
template <typename Condition>
bool WaitUntil(Condition condition, int mostMs = EventWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() >= mostMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // What was let go with deleteLater goes, as in the program's own event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}

// For a wait that shows something does NOT happen: runs the event loop for ms and tells whether
// the condition held all along (false at the first time it does not).
template <typename Condition>
bool HoldsFor(Condition condition, int ms)
{
    return !WaitUntil([&condition] { return !condition(); }, ms);
}

} // namespace morva::test

/*
 * Runs waits and pauses by the PC's time and hands their length to the simulated ticks.
 * WaitRunFlag saves the run flag and holds it at -1 meanwhile; the wait or pause then chooses
 * whether the flag is restored, cleared, or ANDed with the saved value. The step-state helpers
 * serve waits that yield instead of blocking.
 */
#include "simulator/core/clock/RealTimeWaits.h"
#include "instructions/core/NumberDisplay.h"
#include "shell/core/services/Services.h"

#include <cmath>

namespace morva {

namespace {

constexpr int PauseSleepMs = 5;
constexpr double SecondsPerDay = 86400;

double secondsSinceMidnight()
{
    return Now().time().msecsSinceStartOfDay() / 1000.0;
}

// The count of the pause window: a leading blank for 0 and above.
QString countText(qint64 count)
{
    return count >= 0 ? u' ' + QString::number(count) : QString::number(count);
}

} // namespace

int StepStateOf(const InstructionCall& call)
{
    return call.record.at(FieldStepState).toInt();
}

int KeepWaiting(InstructionCall& call)
{
    call.record[FieldStepState] = QString::number(StepStillWaiting);
    return OutcomeWait;
}

WaitRunFlag::WaitRunFlag(RunFlag& run, RunStatusDisplay& status) : run_(run), status_(status), saved_(run.IsRunning())
{
    run_.SetIsRunning(-1);
    status_.UpdateStatusBar();
}

void WaitRunFlag::Restore()
{
    run_.SetIsRunning(saved_);
    status_.UpdateStatusBar();
}

void WaitRunFlag::Stopped()
{
    run_.SetIsRunning(0);
    status_.UpdateStatusBar();
}

// A flag still at -1 has all bits set, so the AND gives back the saved value; a flag cleared to 0
// during the pause stays 0, so a stop is not undone.
void WaitRunFlag::AndRestore()
{
    run_.SetIsRunning(run_.IsRunning() & saved_);
    status_.UpdateStatusBar();
}

int WaitInRealTime(InstructionCall& call, const SimulatorPorts& ports, SimulatedClock& clock,
                   const std::function<IoAnswer(int& periods)>& wait, int minTicks)
{
    WaitRunFlag flag(ports.run, ports.status);
    int periods = 0;
    const IoAnswer answer = wait(periods);
    const bool met = answer.ok() && answer.value == WaitMatched;
    // The window counts quarter seconds; the ticks are 10 ms.
    qint32 ticks = qint32(periods) * SimulatedClock::TicksPerQuarterSecond;
    // Only a met wait is raised to the minimum: 0 periods with minTicks 1 count as 1 tick, while 3
    // periods give 75 ticks, or 750 ms.
    if (met && ticks < minTicks)
        ticks = minTicks;
    clock.TickAdvance(ticks);
    ports.io.EndWait();
    if (!answer.ok()) {
        flag.Restore();
        return call.fail(answer.refusal);
    }
    if (met)
        flag.Restore();
    else
        flag.Stopped();
    return OutcomeNext;
}

int PauseInRealTime(const SimulatorPorts& ports, SimulatedClock& clock, ProcessorState& processor, qint32 n)
{
    clock.TickAdvance(n);
    const double seconds = ports.board.BoardConnected() ? n * 0.01 : double(LogScaleSeconds(n));
    // Leaving here also keeps the division by seconds below away from zero.
    if (seconds <= 0)
        return OutcomeNext;

    ports.pause.ShowPause();
    WaitRunFlag flag(ports.run, ports.status);
    // The time of day measures the pause: each look adds what passed since the last one, a
    // day more when midnight came between them.
    double last = secondsSinceMidnight();
    double waited = 0;
    qint64 shown = 0;
    while (ports.pause.PauseVisible()) {
        WaitForEvents(PauseSleepMs);
        if (ports.run.IsRunning() != -1 || processor.EndWaitRequested)
            break;
        const double now = secondsSinceMidnight();
        double step = now - last;
        // From 86399.9 to 0.1 the difference is -86399.8; adding a day gives the true 0.2 s.
        if (step < 0)
            step += SecondsPerDay;
        last = now;
        waited += step;
        if (waited >= seconds)
            break;
        // The time left is scaled back to ticks, so the count runs down from n even when the time
        // is compressed: n = 500 over 5 s shows 300 after 2 s.
        const qint64 left = std::llround((seconds - waited) * n / seconds);
        if (left >= 0)
            ports.pause.ShowCount(countText(left));
        if (left != shown) {
            shown = left;
            ports.timers.TickTimers();
            ports.pulse.TickPulse();
            ports.quadratureAdvance.AdvanceQuadrature(0.01);
        }
    }
    flag.AndRestore();
    ports.pause.HidePause();
    return OutcomeNext;
}

} // namespace morva

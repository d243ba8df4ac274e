// The output pulse and the waits for an input. A wait sleeps in the event loop between its tests
// of the input, so that clicks, board reports and Break reach it; while it waits, simulated time
// advances by real time: a timer tick and a pulse step every quarter second, or, in a timed wait,
// one for each 10 ms unit its countdown shows.
#include "instructions/core/NumberDisplay.h"
#include "peripherals/io/core/DigitalIO.h"
#include "shell/core/services/Services.h"

#include <cmath>
#include <limits>

namespace morva {

namespace {

constexpr int PulseOverrun = 5; // a pulse of length n runs for n + 5 steps

qint64 nowMs()
{
    return services().clock->MonotonicMs();
}

} // namespace

void DigitalIO::TickPulse()
{
    // Only output 0 has a running pulse counter.
    qint32& count = io_.PulseCount[0];
    if (count <= 0)
        return;
    --count;
    refreshOutput(0);
    if (count == 0)
        PushOutputs(); // the board sees the pulse end
}

void DigitalIO::StartPulse(int output, qint32 length)
{
    if (!isPoint(output))
        return;
    qint32& count = io_.PulseCount[size_t(output)];
    if (length <= 0)
        count = 0;
    else
        count = length > std::numeric_limits<qint32>::max() - PulseOverrun ? std::numeric_limits<qint32>::max()
                                                                             : length + PulseOverrun;
    refreshOutput(output);
    PushOutputs();
}

IoAnswer DigitalIO::WaitInput(int input, InputTest test, int& periods)
{
    class InputMatches : public WaitCondition {
    public:
        InputMatches(DigitalIO& io, int input, InputTest test) : io_(io), input_(input), test_(test) {}
        bool Met() override { return io_.TestInput(input_, test_); }

    private:
        DigitalIO& io_;
        int input_;
        InputTest test_;
    };
    InputMatches matches(*this, input, test);
    return WaitUntil(input, matches, periods);
}

IoAnswer DigitalIO::WaitUntil(int input, WaitCondition& condition, int& periods)
{
    periods = 0;
    if (!inputExists(input))
        return IoAnswer::Refused(ReadInputMessage(input));
    setLabelShown(input, false);
    qint64 blinkStart = nowMs();
    while (!condition.Met()) {
        WaitForEvents(WaitSleepMs);
        if (!programRunning())
            break;
        const qint64 now = nowMs();
        if (now - blinkStart > WaitBlinkMs) {
            blinkStart = now;
            setLabelShown(input, !pictures_[size_t(input)].labelShown);
            timers_.TickTimers();
            TickPulse();
            if (periods < MostWaitPeriods)
                ++periods;
        }
    }
    return IoAnswer::Value(programRunning() ? WaitMatched : WaitEnded);
}

IoAnswer DigitalIO::TimedWaitInput(int input, qint32 timeoutUnits, InputTest test, int& elapsed)
{
    elapsed = 0;
    if (timeoutUnits <= 0)
        return IoAnswer::Refused(TimedWaitTimeoutMessage());
    if (!inputExists(input))
        return IoAnswer::Refused(ReadInputMessage(input));
    setLabelShown(input, false);
    qint64 blinkStart = nowMs();
    timedWaitArmed_ = true;

    // A linked board counts real 10 ms units; the simulation its compressed time.
    double seconds = 0;
    if (links_.board && links_.board->BoardConnected()) {
        seconds = timeoutUnits * 0.01;
        applyAnalogDriven(); // the switches answer the right-click again
    } else {
        seconds = LogScaleSeconds(timeoutUnits);
    }
    const qint32 units = timeoutUnits;
    const qint64 start = nowMs();
    int result = WaitMatched;
    qint64 remainingShown = 0;
    while (!TestInput(input, test)) {
        WaitForEvents(WaitSleepMs);
        const qint64 now = nowMs();
        if (!programRunning()) {
            result = WaitBroken;
            break;
        }
        const double waited = double(now - start) / 1000;
        if (waited > seconds || !timedWaitArmed_) {
            result = WaitEnded; // timed out, or failed by a right-click
            break;
        }
        const qint64 remaining = std::llround((seconds - waited) * units / seconds);
        elapsed = int(units - remaining);
        if (remaining != remainingShown) {
            remainingShown = remaining;
            timers_.TickTimers();
            TickPulse();
        }
        setCaption(u' ' + QString::number(remaining) + QStringLiteral(" R-click=fail"));
        if (now - blinkStart > WaitBlinkMs) {
            blinkStart = now;
            setLabelShown(input, !pictures_[size_t(input)].labelShown);
        }
    }
    return IoAnswer::Value(result);
}

void DigitalIO::EndWait()
{
    for (PointPicture& picture : pictures_)
        picture.labelShown = true;
    panelChanged();
    setCaption(QStringLiteral("I/O window"));
    timedWaitArmed_ = false;
}

} // namespace morva

// The waits for an input with a test clock: each pass of the event loop moves the clock on, and
// what the user or the board does arrives at a given time.
#include "DigitalIOTestSupport.h"
#include "support/Doubles.h"

#include <QSet>
#include <functional>

namespace morva::test {
namespace {

class DigitalIOWaitsTest : public DigitalIOTest {
protected:
    DigitalIOWaitsTest()
    {
        io.RebuildPanel();
        run.SetIsRunning(-1); // the executor sets the run flag for a wait
        Doubles().pump.processQtEvents = false;
        Doubles().pump.onPump = [this] {
            Doubles().clock.Advance(stepMs);
            labelStates.insert(io.Picture(3).labelShown);
            if (at && Doubles().clock.elapsed >= atMs) {
                const auto action = at;
                at = nullptr;
                action();
            }
        };
    }
    // The action runs in the pass that reaches the time.
    void At(qint64 ms, std::function<void()> action)
    {
        atMs = ms;
        at = std::move(action);
    }
    qint64 Now() const { return Doubles().clock.elapsed; }
    // Break at a time after now.
    void BreakAfter(qint64 ms)
    {
        run.SetIsRunning(-1);
        At(Now() + ms, [this] { run.SetIsRunning(0); });
    }

    qint64 stepMs = 1;
    qint64 atMs = 0;
    std::function<void()> at;
    QSet<bool> labelStates; // what label 3 showed, pass by pass
};

TEST_F(DigitalIOWaitsTest, AnImmediateMatchTakesNoTime)
{
    io.SetInput(3, true);
    EXPECT_EQ(Request(IoWaitInput, {"3", "ON"}), WaitMatched);
    EXPECT_EQ(args.at(2), QStringLiteral(" 0"));
    EXPECT_EQ(timers.ticks, 0);
    EXPECT_EQ(Doubles().pump.calls, 0);
}

TEST_F(DigitalIOWaitsTest, TimePassesByQuarterSecondsWhileWaiting)
{
    io.SetInput(3, true);
    io.StartPulse(0, 100);
    At(2000, [&] { io.SetInput(3, false); });
    EXPECT_EQ(Request(IoWaitInput, {"3", "OFF"}), WaitMatched);
    EXPECT_NEAR(args.at(2).toInt(), 8, 1);
    EXPECT_EQ(args.at(2).at(0), u' ');
    EXPECT_EQ(timers.ticks, args.at(2).toInt());
    EXPECT_EQ(io.IoState().PulseCount[0], 105 - timers.ticks) << "one pulse step a tick";
    EXPECT_NEAR(Now(), 2000, 2);
    EXPECT_EQ(labelStates, (QSet<bool>{true, false})) << "the label blinks";
    Request(IoEndWait, {});
    EXPECT_TRUE(io.Picture(3).labelShown);
    EXPECT_EQ(io.Caption(), QStringLiteral("I/O window"));
}

TEST_F(DigitalIOWaitsTest, BreakEndsAWait)
{
    BreakAfter(500);
    EXPECT_EQ(Request(IoWaitInput, {"3", "ON"}), WaitEnded);
    BreakAfter(500);
    EXPECT_EQ(Request(IoTimedWaitInput, {"3", "300", "ON"}), WaitBroken);
    // An unknown mode never matches: only Break ends it.
    io.SetInput(3, true);
    BreakAfter(300);
    EXPECT_EQ(Request(IoWaitInput, {"3", "on"}), WaitEnded);
}

TEST_F(DigitalIOWaitsTest, TimedWaitLength)
{
    struct Case {
        bool connected;
        const char* startTime;
        const char* units;
        qint64 lengthMs; // the wait's length in real time
    };
    const Case cases[] = {
        {true, "10:00:00", "300", 3000},    // a linked board counts real 10 ms units
        {true, "23:59:59", "500", 5000},    // across midnight
        {false, "10:00:00", "300", 18458},  // the simulation's compressed time
        {false, "10:00:00", "40000", 32575}, // more than 32767 units is accepted
    };
    for (const Case& c : cases) {
        links.connected = c.connected;
        Doubles().clock.now = QDateTime(QDate(2026, 1, 2), QTime::fromString(QString::fromLatin1(c.startTime)));
        stepMs = 10;
        timers.ticks = 0;
        QStringList captions;
        At(Now() + 1001, [&] { captions.append(io.Caption()); });
        const qint64 start = Now();
        EXPECT_EQ(Request(IoTimedWaitInput, {"2", QString::fromLatin1(c.units), "ON"}), WaitEnded) << c.units;
        EXPECT_NEAR(Now() - start, c.lengthMs, 20) << c.units;
        const int units = QString::fromLatin1(c.units).toInt();
        EXPECT_NEAR(args.at(2).toInt(), units, units / 1000 + 1) << "the elapsed units";
        EXPECT_TRUE(io.TimedWaitArmed());
        Request(IoEndWait, {});
        EXPECT_FALSE(io.TimedWaitArmed());
        if (c.connected) {
            // The caption counts the units down; the timers tick once for each unit shown.
            EXPECT_EQ(captions, QStringList{u' ' + QString::number(units - 100) + QStringLiteral(" R-click=fail")});
            EXPECT_NEAR(timers.ticks, units, 2);
        }
    }
}

TEST_F(DigitalIOWaitsTest, TimedWaitEndsOnAMatchOrARightClick)
{
    links.connected = true;
    stepMs = 10;
    At(1000, [&] { io.SetInput(2, true); });
    EXPECT_EQ(Request(IoTimedWaitInput, {"2", "300", "ON"}), WaitMatched);
    EXPECT_NEAR(args.at(2).toInt(), 100, 1);

    // A right-click on a switch fails the wait, also while a stopped board holds the switches.
    Request(IoLinkStateChanged, {"2"});
    At(Now() + 500, [&] { io.SwitchMouseUp(6, true, MouseKeys::None); });
    const qint64 start = Now();
    EXPECT_EQ(Request(IoTimedWaitInput, {"2", "300", "OFF"}), WaitEnded);
    EXPECT_NEAR(Now() - start, 500, 20);
    EXPECT_NEAR(args.at(2).toInt(), 50, 2);
}

TEST_F(DigitalIOWaitsTest, KeyPressMadeBeforeTheWait)
{
    io.SetKeyBeep(true);
    io.SetInput(5, true);
    io.SetInput(5, false);
    EXPECT_EQ(Request(IoWaitInput, {"5", "KON"}), WaitMatched);
    EXPECT_EQ(Latch(5), KeyLatch::Idle) << "the press is consumed";
    EXPECT_EQ(Doubles().sounds.beeps, 1);
    EXPECT_EQ(Doubles().pump.calls, 0);
}

} // namespace
} // namespace morva::test

// Simulated time: the tick arithmetic of an instruction and of a wait, the pending-tick reads,
// the soft timers across the 24-bit wrap, the time scale, and the waits and PAUSE inside the task
// queue and in real time outside it.
#include "simulator/TimeTestSupport.h"

#include <cmath>

namespace morva::test {
namespace {

class SimulatedTimeTest : public TimeTest {
protected:
    SimulatedClock& Clock() { return timed.Executor().Clock(); }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            Clock().TimeStep();
    }
    // Seconds the test's clock moved.
    double Waited() const { return Doubles().clock.elapsed / 1000.0; }
};

TEST_F(SimulatedTimeTest, InstructionsMakeTicksByTheTimeScale)
{
    const struct {
        int scale;
        int steps;
        qint32 stTicks;
        int tick10;
        int tick100;
        int accumulator10;
    } cases[] = {
        {1, 199, 0, 0, 0, 199},
        {1, 200, 1, 1, 0, 0},
        {1, 2000, 10, 10, 1, 0},
        {255, 1, 1, 1, 0, 55},
        {255, 7, 8, 8, 0, 185},
        {255, 8, 10, 10, 1, 40}, // 8 x 255 = 2,040 units
        {0, 5000, 0, 0, 0, 0},   // STSCALE 0 stops simulated time
    };
    for (const auto& c : cases) {
        P().Reset();
        P().Tick10Accumulator = P().Tick100Accumulator = P().Tick10Count = P().Tick100Count = 0;
        P().TimeScale = qint16(c.scale);
        Steps(c.steps);
        EXPECT_EQ(P().StTicks, c.stTicks) << c.scale << " x " << c.steps;
        EXPECT_EQ(P().Tick10Count, c.tick10) << c.scale << " x " << c.steps;
        EXPECT_EQ(P().Tick100Count, c.tick100) << c.scale << " x " << c.steps;
        EXPECT_EQ(P().Tick10Accumulator, c.accumulator10) << c.scale << " x " << c.steps;
    }
    // One instruction is 50 us of counter time whatever the scale.
    EXPECT_NEAR(ports.quadratureSeconds, (199 + 200 + 2000 + 1 + 7 + 8 + 5000) * 0.00005, 1e-9);
}

TEST_F(SimulatedTimeTest, TheTickCounterWrapsAt24Bits)
{
    P().StTicks = 16777215;
    P().Tick10Count = 255;
    P().Tick10Accumulator = 199;
    P().TimeScale = 1;
    Steps(1);
    EXPECT_EQ(P().StTicks, 0);
    EXPECT_EQ(P().Tick10Count, 0);
    EXPECT_EQ(SimulatedClock::ElapsedTicks(16777200, 10), 26);
    EXPECT_EQ(SimulatedClock::ElapsedTicks(10, 36), 26);
}

TEST_F(SimulatedTimeTest, AWaitAdvancesThePendingTicksInTheUnitsOfTheTimeStep)
{
    P().TimeScale = 1;
    Clock().TickAdvance(5); // 50 ms waited
    EXPECT_EQ(P().Tick10Count, 5);
    EXPECT_EQ(P().Tick100Count, 0);
    EXPECT_EQ(ports.rxSim.text, QStringLiteral("Waited 50mS"));
    // and 50 ms of instructions make the 100 ms tick (the wait's half tick counts as 1,000 units)
    Steps(999);
    EXPECT_EQ(P().Tick100Count, 0);
    Steps(1);
    EXPECT_EQ(P().Tick100Count, 1);
    EXPECT_EQ(P().StTicks, 5) << "a wait does not move the tick counter";

    Clock().TickAdvance(1234);
    EXPECT_EQ(P().Tick10Count, (5 + 5 + 1234) & 255);
    EXPECT_EQ(P().Tick100Count, 1 + 123);
}

TEST_F(SimulatedTimeTest, GetTickReadsAndConsumesOnePendingTick)
{
    P().TimeScale = 0;
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Run("GETTICK10"), OutcomeNext);
    EXPECT_EQ(Stack(), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(P().Tick10Count, 0);
    P().Tick100Count = 2;
    EXPECT_EQ(Run("GetTick100"), OutcomeNext);
    EXPECT_EQ(P().X(), 2);
    EXPECT_EQ(P().Tick100Count, 1);
}

TEST_F(SimulatedTimeTest, SoftTimersCountAcrossTheWrap)
{
    P().TimeScale = 0;
    P().StTicks = 16777210;
    EXPECT_EQ(Run("STSTART", "10"), OutcomeNext);
    EXPECT_EQ(memory.Cell(10), 0xFF);
    EXPECT_EQ(memory.Cell(11), 0xFF);
    EXPECT_EQ(memory.Cell(12), 0xFA);
    P().StTicks = 5;
    EXPECT_EQ(Run("STTEST", "10,20"), OutcomeNext);
    EXPECT_EQ(P().X(), 255) << "11 ticks elapsed, below 20";
    EXPECT_EQ(Run("STTEST", "10,11"), OutcomeNext);
    EXPECT_EQ(P().X(), 0);
    EXPECT_EQ(Run("FSTTIMESINCE", "10"), OutcomeNext);
    EXPECT_EQ(ports.floats.w, QStringLiteral("11"));

    // Inside the task queue "now" is the tick count of the last task switch.
    P().TaskQueueNow = 3;
    EXPECT_EQ(Run("STSTART", "20", StepFirstRun), OutcomeNext);
    EXPECT_EQ(memory.Cell(22), 3);
}

TEST_F(SimulatedTimeTest, OperandFailuresOfTheTimeInstructions)
{
    const struct {
        const char* mnemonic;
        const char* operand;
        QString message;
    } cases[] = {
        {"STTEST", "10", QStringLiteral("STTEST instruction should have two arguments.")},
        {"STTEST", "10,ABC!", QStringLiteral("The timer duration is invalid. It must lie between 0 and 16777215")},
        {"PAUSE", "-5", QStringLiteral("The PAUSE time is invalid. Hint: It depends on the dialect.")},
        {"STSTART", "249", QStringLiteral("You have attempted to store data in data memory that doesn't exist.")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeError) << c.mnemonic;
        EXPECT_TRUE(Message().startsWith(c.message)) << c.mnemonic << ": " << Message().toStdString();
    }
}

TEST_F(SimulatedTimeTest, LoopIfTimingJumpsUntilTheTimeSinceTheMarkExceedsTheDuration)
{
    P().TimeScale = 0;
    P().TimeMark = 16777210;
    P().StTicks = 4; // 10 ticks since the mark
    EXPECT_EQ(Run("LOOPIFTIMING", "10,Again", StepFirstRun), OutcomeNext);
    EXPECT_EQ(Message(), QStringLiteral("Again"));
    P().StTicks = 5;
    EXPECT_EQ(Run("LOOPIFTIMING", "10,Again", StepFirstRun), OutcomeNext);
    EXPECT_EQ(Message(), QString());
    EXPECT_EQ(Run("LOOPIFTIMING", "X!,Again", StepFirstRun), OutcomeError);
    EXPECT_EQ(Message(), TimerDurationMessage(16777215));
}

TEST_F(SimulatedTimeTest, StScaleRefusesAValueOverAByteInTheErrorBox)
{
    EXPECT_EQ(Run("STSCALE", "256"), OutcomeError);
    EXPECT_EQ(Message(), QString()) << "shown already";
    EXPECT_EQ(ErrorBoxes(), QStringList{"256 is not a valid argument"});
    EXPECT_EQ(Run("STSCALE", "255"), OutcomeNext);
    EXPECT_EQ(P().TimeScale, 255);
}

TEST_F(SimulatedTimeTest, WaitsInsideTheTaskQueueYieldAtLeastOnce)
{
    EXPECT_EQ(RunTimeFamily("WAITFORTICK100", "", StepFirstRun), OutcomeWait);
    EXPECT_EQ(record.at(FieldStepState), QStringLiteral("2"));
    EXPECT_EQ(RunTimeFamily("WAITFORTICK100", "", StepStillWaiting), OutcomeNext);

    EXPECT_EQ(Run("WAITFORRTCEVENT", "8", StepFirstRun), OutcomeWait);
    EXPECT_EQ(Run("WAITFORRTCEVENT", "8", StepStillWaiting), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("Invalid RTC event number"));

    EXPECT_EQ(Run("WAITFORRTCEVENT", "2", StepStillWaiting), OutcomeWait);
    ports.rtc.SetEventBox(2, true);
    EXPECT_EQ(Run("WAITFORRTCEVENT", "2", StepStillWaiting), OutcomeNext);
    EXPECT_FALSE(ports.rtc.EventBox(2)) << "the event is taken";
}

TEST_F(SimulatedTimeTest, PauseInsideTheTaskQueueCountsTicksSeenAtTaskSwitches)
{
    P().TaskQueueNow = 16777200;
    EXPECT_EQ(Run("PAUSE", "100", StepFirstRun), OutcomeWait);
    EXPECT_EQ(P().TimeMark, 16777200);
    const struct {
        qint32 elapsed;
        int outcome;
    } cases[] = {{0, OutcomeWait}, {100, OutcomeWait}, {101, OutcomeNext}};
    for (const auto& c : cases) {
        P().TaskQueueNow = (16777200 + c.elapsed) & 0xFFFFFF;
        EXPECT_EQ(Run("PAUSE", "100", StepStillWaiting), c.outcome) << c.elapsed;
        EXPECT_EQ(P().LastPauseElapsed, c.elapsed);
    }
}

TEST_F(SimulatedTimeTest, PauseOutsideTheQueueWaitsItsRealTime)
{
    const struct {
        const char* operand;
        bool board;
        double seconds;
    } cases[] = {
        {"1", false, 2.0},
        {"0", false, 0.01},
        {"4", false, 6.0},
        {"32767", false, 2 * std::log2(32767.0) + 2},
        {"50", true, 0.5},
    };
    for (const auto& c : cases) {
        Doubles().clock.elapsed = 0;
        ports.board.connected = c.board;
        ports.pause.counts.clear();
        OnEachPump(10);
        EXPECT_EQ(Run("PAUSE", QString::fromLatin1(c.operand)), OutcomeNext) << c.operand;
        EXPECT_NEAR(Waited(), c.seconds, 0.015) << c.operand;
        EXPECT_FALSE(ports.pause.visible) << c.operand;
        for (const QString& count : ports.pause.counts)
            EXPECT_TRUE(count.startsWith(u' ')) << c.operand << ": " << count.toStdString();
        EXPECT_EQ(ports.run.IsRunning(), 0) << "put back after the pause";
    }
    ports.board.connected = false;
    ports.pause.counts.clear();
    Run("PAUSE", "1");
    EXPECT_EQ(ports.pause.counts.first(), QStringLiteral(" 1"));
    EXPECT_EQ(ports.pause.counts.last(), QStringLiteral(" 0"));
    ports.board.connected = true;

    // With a board, PAUSE 0 ends at once without the window.
    const int shows = ports.pause.shows;
    Doubles().clock.elapsed = 0;
    EXPECT_EQ(Run("PAUSE", "0"), OutcomeNext);
    EXPECT_EQ(ports.pause.shows, shows);
    EXPECT_EQ(Waited(), 0);
}

TEST_F(SimulatedTimeTest, PauseAdvancesTheTicksByItsNominalLength)
{
    P().TimeScale = 0;
    OnEachPump(50);
    Run("PAUSE", "25");
    EXPECT_EQ(P().Tick10Count, 25);
    EXPECT_EQ(P().Tick100Count, 2);
    EXPECT_EQ(ports.rxSim.text, QStringLiteral("Waited 250mS"));
}

TEST_F(SimulatedTimeTest, APauseOverMidnightEndsAfterItsLength)
{
    Doubles().clock.now = QDateTime(QDate(2026, 1, 2), QTime(23, 59, 59));
    OnEachPump(10);
    Run("PAUSE", "3");
    EXPECT_NEAR(Waited(), 2 * std::log2(3.0) + 2, 0.015);
}

TEST_F(SimulatedTimeTest, BreakOrClosingThePauseWindowEndsThePause)
{
    ports.run.SetIsRunning(-1);
    OnEachPump(10, [this] {
        if (Doubles().clock.elapsed >= 1000)
            ports.run.SetIsRunning(0);
    });
    Run("PAUSE", "1");
    EXPECT_NEAR(Waited(), 1.0, 0.015);
    EXPECT_EQ(ports.run.IsRunning(), 0);

    ports.run.SetIsRunning(-1);
    Doubles().clock.elapsed = 0;
    OnEachPump(10, [this] {
        if (Doubles().clock.elapsed >= 500)
            ports.pause.visible = false;
    });
    Run("PAUSE", "1");
    EXPECT_NEAR(Waited(), 0.5, 0.015);
    EXPECT_EQ(ports.run.IsRunning(), -1) << "a run goes on after the user closed the window";
}

TEST_F(SimulatedTimeTest, WaitsOutsideTheQueueEndWhenTheirConditionHolds)
{
    P().TimeScale = 0;
    EXPECT_EQ(RunTimeFamily("WAITFORRTCEVENT", "9"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("Invalid RTC event number"));
    EXPECT_EQ(Doubles().pump.calls, 0) << "refused before waiting";

    OnEachPump(10, [this] {
        if (Doubles().clock.elapsed >= 600)
            ports.rtc.SetEventBox(3, true);
    });
    const int statusBefore = ports.statusUpdates;
    EXPECT_EQ(RunTimeFamily("WAITFORRTCEVENT", "3"), OutcomeNext);
    EXPECT_NEAR(Waited(), 0.6, 0.015);
    EXPECT_FALSE(ports.rtc.EventBox(3)) << "the event is taken";
    EXPECT_EQ(ports.rxSim.text, QStringLiteral("Waited 500mS")) << "two quarter seconds";
    EXPECT_EQ(P().Tick10Count, 50);
    EXPECT_EQ(ports.run.IsRunning(), 0);
    EXPECT_EQ(ports.statusUpdates, statusBefore + 2);

    Doubles().clock.elapsed = 0;
    OnEachPump(10);
    EXPECT_EQ(RunTimeFamily("WAITFORTICK100"), OutcomeNext);
    EXPECT_NEAR(Waited(), 0.1, 0.015);
    EXPECT_EQ(P().Tick100Count, 5 + 1) << "the wait for a 100 ms tick makes one";
}

TEST_F(SimulatedTimeTest, AnInputWaitCountsItsQuarterSecondsAsTenMillisecondTicks)
{
    P().TimeScale = 0;
    OnEachPump(10, [this] {
        if (Doubles().clock.elapsed >= 1100)
            io.SetInput(3, true);
    });
    EXPECT_EQ(Run("WAITON", "3"), OutcomeNext);
    EXPECT_EQ(ports.rxSim.text, QStringLiteral("Waited 1000mS"));
    EXPECT_EQ(P().Tick100Count, 10);
    EXPECT_EQ(io.Caption(), QStringLiteral("I/O window"));
}

} // namespace
} // namespace morva::test

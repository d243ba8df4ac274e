// The digital I/O and timer instructions against the real I/O and timers models: outputs, the
// pulse, masked writes, reads and jumps, the timer handlers and their messages, and the waits
// for an input inside and outside the task queue.
#include "simulator/TimeTestSupport.h"

namespace morva::test {
namespace {

// Instructions go through Run, and their effects are read from the I/O model, the timers model and
// the registers. The time a wait sees is set by hand, through TaskQueueNow in the task queue and
// through the fake clock outside it.
class DigitalIoInstructionsTest : public TimeTest {
protected:
    DigitalIoInstructionsTest() { P().TimeScale = 0; }
    bool Output(int i) const { return io.IoState().OutputState[size_t(i)]; }
};

TEST_F(DigitalIoInstructionsTest, OutputsTakeXOrTheirConstant)
{
    SetStack(0, 9, 8, 7);
    // Output 4 is switched on first, so that OUTPUT with X = 0 has something to turn off.
    io.WriteOutput(4, true);
    EXPECT_EQ(Run("OUTPUT", "4"), OutcomeNext);
    EXPECT_FALSE(Output(4));
    EXPECT_EQ(Stack(), (QList<int>{9, 8, 7, 7})) << "popped";
    EXPECT_EQ(Run("ON", "5"), OutcomeNext);
    EXPECT_TRUE(Output(5));
    EXPECT_EQ(Run("OFF", "5"), OutcomeNext);
    EXPECT_FALSE(Output(5));
    EXPECT_EQ(Stack(), (QList<int>{9, 8, 7, 7})) << "ON and OFF leave the registers";

    EXPECT_EQ(Run("OUTPUT", "99"), OutcomeError);
    EXPECT_TRUE(Message().startsWith(QStringLiteral("You have attempted to output to 99, which does not exist.")));
    // The stack is still the one left by the first OUTPUT, so a pop made before the output number
    // was checked would show.
    EXPECT_EQ(Stack(), (QList<int>{9, 8, 7, 7})) << "no pop after a refusal";
}

TEST_F(DigitalIoInstructionsTest, PulseLengthIsTheOperandTimesX)
{
    SetStack(10, 1, 2, 3);
    EXPECT_EQ(Run("PULSE0", "3"), OutcomeNext);
    // Operand 3 times X = 10 gives 30, and the count is kept with 5 added.
    EXPECT_EQ(io.IoState().PulseCount[0], 30 + 5);
    EXPECT_EQ(Stack(), (QList<int>{1, 2, 3, 3}));

    // An operand that is no byte number is refused before the stack moves.
    EXPECT_EQ(Run("PULSE0", "300"), OutcomeError);
    EXPECT_EQ(Message(),
              QStringLiteral("The argument value (or symbol) in this instruction is not a valid value for the "
                             "instruction."));
    EXPECT_EQ(Stack(), (QList<int>{1, 2, 3, 3}));
}

TEST_F(DigitalIoInstructionsTest, OutputMWritesXUnderTheMaskInY)
{
    SetStack(0b00000101, 0b00000011, 0, 0); // value 5, mask 3
    // Bit 0 is 1 in value and mask, so output 8 goes on. Bit 1 is 0 in the value but set in the
    // mask, so output 9, switched on here, must go off. Bit 2 is 1 in the value but not in the
    // mask, so output 10 stays as it was.
    io.WriteOutput(9, true);
    EXPECT_EQ(Run("OUTPUTM", "8"), OutcomeNext);
    EXPECT_TRUE(Output(8));
    EXPECT_FALSE(Output(9));
    EXPECT_FALSE(Output(10)) << "outside the mask";
    // Value and mask are both consumed, so the stack drops by two places.
    EXPECT_EQ(Stack(), (QList<int>{0, 0, 0, 0}));
}

TEST_F(DigitalIoInstructionsTest, ReadsPushTheirResult)
{
    io.SetInput(2, true);
    io.WriteOutput(3, true);
    // Single reads give 255 for on and 0 for off. The M forms gather a group into one number with
    // bit 0 at the operand: input 2 gives 4 and output 3 gives 8.
    const struct {
        const char* mnemonic;
        const char* operand;
        int x;
    } cases[] = {
        {"INPUT", "2", 255}, {"INPUTF", "1", 0}, {"INPUTR", "2", 255}, {"INPUTO", "3", 255},
        {"INPUTFM", "0", 4}, {"INPUTOM", "0", 8}, {"INPUTK", "2", 255},
    };
    for (const auto& c : cases) {
        // The stack is filled again for each read, so the expected {x, 1, 2, 3} shows exactly one
        // push.
        SetStack(1, 2, 3, 4);
        EXPECT_EQ(Run(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeNext) << c.mnemonic;
        EXPECT_EQ(Stack(), (QList<int>{c.x, 1, 2, 3})) << c.mnemonic;
    }
}

TEST_F(DigitalIoInstructionsTest, InputJumpsAndTheirOperandMessages)
{
    io.SetInput(5, true);
    EXPECT_EQ(Run("GOIFINON", "5,Loop"), OutcomeNext);
    EXPECT_EQ(Message(), QStringLiteral("Loop"));
    EXPECT_EQ(Run("GOIFINOFF", "5,Loop"), OutcomeNext);
    // A jump not taken also gives OutcomeNext; the empty label is what stands for the next line.
    EXPECT_EQ(Message(), QString());

    const QString twoArguments = QStringLiteral("GoIfInOn instruction should have two arguments.");
    // A blank on either side of the comma counts as a missing argument. T is refused as a reserved
    // name, and 300 fails because it is no byte value.
    const struct {
        const char* operand;
        QString message;
    } cases[] = {
        {"5,", twoArguments},
        {",Loop", twoArguments},
        {"5", twoArguments},
        {"T,Loop",
         QStringLiteral("You may not refer to an input number as \"T\" or \"F\". Those are reserved for special "
                        "Boolean values True and False.")},
        {"300,Loop",
         QStringLiteral("GoIfInOn requires two arguments separated by comma. The first must be an input number. The "
                        "second must be a target line label.")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run("GoIfInOn", QString::fromLatin1(c.operand)), OutcomeError) << c.operand;
        EXPECT_EQ(Message(), c.message) << c.operand;
    }
}

TEST_F(DigitalIoInstructionsTest, TimerHandlers)
{
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Run("SETTIMER", "3,40"), OutcomeNext);
    EXPECT_EQ(timers.ValueText(3), QStringLiteral("40"));
    EXPECT_EQ(Run("TEST", "3"), OutcomeNext);
    // TEST pushes 255 while the timer still has time left, here 40.
    EXPECT_EQ(Stack(), (QList<int>{255, 1, 2, 3}));
    EXPECT_EQ(Run("STOP", "3"), OutcomeNext);
    EXPECT_TRUE(timers.Stopped(3));
    EXPECT_EQ(Run("START", "3"), OutcomeNext);
    EXPECT_FALSE(timers.Stopped(3));
    timers.Zero(3);
    EXPECT_EQ(Run("TEST", "3"), OutcomeNext);
    EXPECT_EQ(P().X(), 0) << "a timer run down to 0";

    const QString timerText = QStringLiteral(
        "The TIMER instruction requires two arguments separated by a comma. The first is the timer number, the "
        "second is the interval.\r\nExample:\r\n    TIMER   3,1234    'Set Timer 3 to interval = 1234 x 0.1S");
    // Timer 8 does not exist and has its own message. For SETTIMER a missing interval, a missing
    // number and an unreadable number share one text, while 40000 has a proper timer and fails for
    // exceeding 32767.
    const struct {
        const char* mnemonic;
        const char* operand;
        QString message;
    } cases[] = {
        {"Start", "", QStringLiteral("The Start command needs a timer number")},
        {"STOP", "X!", QStringLiteral("The timer number is not valid")},
        {"TEST", "8", TimerMissingMessage(8)},
        {"SETTIMER", "3", timerText},
        {"SETTIMER", ",100", timerText},
        {"SETTIMER", "X!,100", timerText},
        {"SETTIMER", "3,40000", QStringLiteral("The timer duration is invalid. It must lie between 0 and 32767")},
    };
    for (const auto& c : cases) {
        SetStack(1, 2, 3, 4);
        EXPECT_EQ(Run(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeError) << c.operand;
        EXPECT_EQ(Message(), c.message) << c.mnemonic << " " << c.operand;
        // No refusal may push a result or take an argument off the stack.
        EXPECT_EQ(Stack(), (QList<int>{1, 2, 3, 4})) << c.mnemonic;
    }
}

TEST_F(DigitalIoInstructionsTest, CountRegisterAndBlinkMask)
{
    SetStack(7, 1, 2, 3);
    EXPECT_EQ(Run("SETCOUNT7"), OutcomeNext);
    EXPECT_EQ(P().C(), 7);
    EXPECT_EQ(Run("GETCOUNT7"), OutcomeNext);
    // SETCOUNT7 pops the 7 and GETCOUNT7 pushes it back, which restores the first stack. Without
    // the pop it would read 7, 7, 1, 2.
    EXPECT_EQ(Stack(), (QList<int>{7, 1, 2, 3}));
    EXPECT_EQ(Run("BLINKMASK", ""), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("You have forgotten to provide a blink mask"));
    EXPECT_EQ(Run("BLINKMASK", "T"), OutcomeError) << "no T or F";
    EXPECT_EQ(Run("BLINKMASK", "5"), OutcomeNext);
    // Two of the three BLINKMASK runs were refused and still count here.
    EXPECT_EQ(ports.notices.notSimulated, QStringList(3, QStringLiteral("BLINKMASK")))
        << "the banner, before the operand is looked at";
}

TEST_F(DigitalIoInstructionsTest, WaitsInsideTheTaskQueue)
{
    io.SetInput(2, true);
    EXPECT_EQ(Run("WAITON", "2", StepFirstRun), OutcomeWait) << "yields first even when the input is on";
    // On a later visit the input is really tested: 2 is on, so WAITON is done, while WAITOFF below
    // has to keep waiting.
    EXPECT_EQ(Run("WAITON", "2", StepStillWaiting), OutcomeNext);
    EXPECT_EQ(Run("WAITOFF", "2", StepStillWaiting), OutcomeWait);

    // A timed wait: the time mark at the first visit, a time-out when the interval has passed.
    P().TaskQueueNow = 100;
    EXPECT_EQ(Run("WAITONT", "4,10", StepFirstRun), OutcomeWait);
    EXPECT_EQ(P().TimeMark, 100);
    // Nine units after the mark at 100 is still inside the interval of 10; at 110 the difference
    // reaches 10 and the wait ends.
    P().TaskQueueNow = 109;
    EXPECT_EQ(Run("WAITONT", "4,10", StepStillWaiting), OutcomeWait);
    // The stack is filled just before the visit that ends the wait, so the pushed 0 for a time-out
    // can be seen.
    SetStack(1, 2, 3, 4);
    P().TaskQueueNow = 110;
    EXPECT_EQ(Run("WAITONT", "4,10", StepStillWaiting), OutcomeNext);
    EXPECT_EQ(Stack(), (QList<int>{0, 1, 2, 3})) << "timed out";
    // Only 5 units have passed since the mark and input 2 is on, so the match ends the wait and
    // 255 is pushed.
    P().TaskQueueNow = 105;
    EXPECT_EQ(Run("WAITONT", "2,10", StepStillWaiting), OutcomeNext);
    EXPECT_EQ(P().X(), 255) << "matched";
    // Mark and present time are both 105. The elapsed 0 already reaches the interval of 0, and
    // input 2 is still on, so WAITOFFT cannot end by a match.
    P().TimeMark = 105;
    EXPECT_EQ(Run("WAITOFFT", "2,0", StepStillWaiting), OutcomeNext);
    EXPECT_EQ(P().X(), 0) << "an interval of 0 times out on the second visit";
}

TEST_F(DigitalIoInstructionsTest, TimedWaitOperands)
{
    const QString twoArguments = QStringLiteral(
        "The WAITONT instruction requires two arguments separated by a comma. The first is the input number, the "
        "second is the timeout interval.\r\n");
    const QString duration = QStringLiteral("The timer duration is invalid. It must lie between 0 and 32767");
    struct Case {
        int dialect;
        const char* operand;
        QString message;
    };
    // A missing comma or input number is an argument error, but an empty interval is reported as a
    // bad duration. An interval of 0 outside the task queue ends in the time-out message as an
    // error, where inside the queue it pushes 0.
    const Case cases[] = {
        {AnythingGoes, "2", twoArguments},
        {AnythingGoes, ",5", twoArguments},
        {AnythingGoes, "2,", duration},
        {15, "2,40000", duration},
        {AnythingGoes, "2,0", TimedWaitTimeoutMessage()},
    };
    for (const Case& c : cases) {
        SelectDialectWithWindows(c.dialect);
        // The flag is cleared before each case so that the last check can tell whether a refused
        // wait left the simulator marked as running.
        ports.run.SetIsRunning(0);
        EXPECT_EQ(Run("WAITONT", QString::fromLatin1(c.operand)), OutcomeError) << c.dialect << " " << c.operand;
        EXPECT_EQ(Message(), c.message) << c.dialect << " " << c.operand;
        EXPECT_EQ(ports.run.IsRunning(), 0) << c.operand;
    }
}

TEST_F(DigitalIoInstructionsTest, AWaitRefusedForItsInputPutsTheRunFlagBack)
{
    for (const char* mnemonic : {"WAITON", "WAITONT"}) {
        ports.run.SetIsRunning(0);
        // WAITONT needs an interval as well. Input 50 does not exist, so both forms get past their
        // operands and fail at the input.
        const QString operand = QLatin1String(mnemonic) == QLatin1String("WAITON") ? "50" : "50,10";
        EXPECT_EQ(Run(QString::fromLatin1(mnemonic), operand), OutcomeError) << mnemonic;
        EXPECT_TRUE(Message().startsWith(QStringLiteral("You have attempted to get input 50"))) << mnemonic;
        EXPECT_EQ(ports.run.IsRunning(), 0) << mnemonic << ": a failed step leaves the simulator stopped";
    }
}

TEST_F(DigitalIoInstructionsTest, TimedWaitOutsideTheQueuePushesItsResult)
{
    // The wait has to see the input change while it is running: the callback switches input 6 on
    // once the fake clock has reached 1000.
    OnEachPump(10, [this] {
        if (Doubles().clock.elapsed >= 1000)
            io.SetInput(6, true);
    });
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Run("WAITONT", "6,1000"), OutcomeNext);
    // The match pushes 255, and the flag checked next is 0 again although the wait ran outside a
    // running program.
    EXPECT_EQ(Stack(), (QList<int>{255, 1, 2, 3}));
    EXPECT_EQ(ports.run.IsRunning(), 0);

    // A Break during the wait: no push, the run stops.
    io.SetInput(6, false);
    ports.run.SetIsRunning(-1);
    // The clock goes back to 0, or the callback below would stop the run at its first call instead
    // of at 300.
    Doubles().clock.elapsed = 0;
    OnEachPump(10, [this] {
        if (Doubles().clock.elapsed >= 300)
            ports.run.SetIsRunning(0);
    });
    EXPECT_EQ(Run("WAITONT", "6,1000"), OutcomeNext);
    // This is the stack the first wait left behind. A push after the Break would have moved 255
    // into Y.
    EXPECT_EQ(Stack(), (QList<int>{255, 1, 2, 3}));
    EXPECT_EQ(ports.run.IsRunning(), 0);
}

} // namespace
} // namespace morva::test

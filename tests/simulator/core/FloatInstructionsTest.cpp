// The floating-point instructions in the executor: the W tests and jumps, the moves between W
// and U or the tick counter, and the F-prefix route with the unit's statuses acted on.
#include "instructions/core/ControllerFloat.h"
#include "simulator/SimulatorTestSupport.h"
#include "simulator/core/instructions/FloatInstructions.h"

namespace morva::test {
namespace {

class FloatInstructionsTest : public SimulatorTest {
protected:
    ProcessorState& p() { return core.Processor(); }
    QString Message() const { return record.at(FieldLine); }
    // The X that a W test pushes.
    int Tested(const QString& mnemonic)
    {
        // The stack is refilled before each test. Finding the old X, 1, in Y proves that the
        // result was pushed and did not overwrite X.
        SetStack(1, 2, 3, 4);
        EXPECT_EQ(Execute(mnemonic), OutcomeNext) << mnemonic.toStdString();
        EXPECT_EQ(p().Y(), 1) << "pushed";
        return p().X();
    }
};

TEST_F(FloatInstructionsTest, WTestsWithOrderedAndUnorderedValues)
{
    // With W equal to Q, the equal and greater-or-equal tests give 255 for true, the others 0 for
    // false.
    fpu.SetWText("1.5");
    fpu.SetQText("1.5");
    EXPECT_EQ(Tested("FTESTWEQQ"), 255);
    EXPECT_EQ(Tested("FTESTWNEQ"), 0);
    EXPECT_EQ(Tested("FTESTWGEQ"), 255);
    EXPECT_EQ(Tested("FTESTWLTQ"), 0);

    // A NaN makes each of these tests false, the not-equal ones included. A plain C++ != would be
    // true here, so the unordered case needs its own handling.
    fpu.SetWText("NaN");
    for (const char* m : {"FTESTWEQQ", "FTESTWNEQ", "FTESTWLTQ", "FTESTWLEQ", "FTESTWGTQ", "FTESTWGEQ", "FTESTWNEZ",
                          "FTESTWGEZ", "FTESTWLTZ", "FTESTWEQZ"})
        EXPECT_EQ(Tested(m), 0) << m;

    // Zero counts as greater or equal, never as less, and the infinities behave like ordinary
    // numbers of their sign.
    const struct {
        QString w;
        int eqz, nez, gez, ltz;
    } classes[] = {
        {"0", 255, 0, 255, 0}, {"2", 0, 255, 255, 0}, {"-2", 0, 255, 0, 255},
        {"+Infinity", 0, 255, 255, 0}, {"-Infinity", 0, 255, 0, 255},
    };
    for (const auto& c : classes) {
        fpu.SetWText(c.w);
        EXPECT_EQ(Tested("FTESTWEQZ"), c.eqz) << c.w.toStdString();
        EXPECT_EQ(Tested("FTESTWNEZ"), c.nez) << c.w.toStdString();
        EXPECT_EQ(Tested("FTESTWGEZ"), c.gez) << c.w.toStdString();
        EXPECT_EQ(Tested("FTESTWLTZ"), c.ltz) << c.w.toStdString();
    }
}

TEST_F(FloatInstructionsTest, ConditionalJumpsOnW)
{
    fpu.SetWText("-Infinity");
    EXPECT_EQ(Execute("FGOIFNEG", "Target"), OutcomeNext);
    EXPECT_EQ(Message(), "Target");
    EXPECT_EQ(Execute("FGOIFPOS", "Target"), OutcomeNext);
    EXPECT_EQ(Message(), "");
    fpu.SetWText("3");
    // A missing destination matters only when the jump is taken: with W at 3 the line passes, with
    // W at 0 the same line is an error.
    EXPECT_EQ(Execute("FGOIFZ", ""), OutcomeNext);
    EXPECT_EQ(Message(), "");
    fpu.SetWText("0");
    EXPECT_EQ(Execute("FGOIFZ", ""), OutcomeError);
    EXPECT_FALSE(Message().isEmpty());
    fpu.SetWText("1.5");
    fpu.SetQText("1.5");
    EXPECT_EQ(Execute("FGOIFWGEQ", "Target"), OutcomeNext);
    EXPECT_EQ(Message(), "Target");
}

TEST_F(FloatInstructionsTest, WToAndFromUAsIntegers)
{
    // Values beyond 32 bits are held at the nearest limit, so 3e10 becomes 7fffffff, high byte
    // first. A NaN becomes zero. The lengths are given because the bytes contain zeros, which
    // would otherwise end the text.
    const struct {
        QString w;
        QByteArray bytes;
    } cases[] = {
        {"3e10", QByteArray("\x7f\xff\xff\xff", 4)},
        {"-Infinity", QByteArray("\x80\x00\x00\x00", 4)},
        {"NaN", QByteArray(4, '\0')},
        {"-1", QByteArray("\xff\xff\xff\xff", 4)},
    };
    for (const auto& c : cases) {
        fpu.SetWText(c.w);
        EXPECT_EQ(Execute("FIXTOU", "3"), OutcomeNext);
        EXPECT_EQ(uv.ReadU(3, 4), c.bytes) << c.w.toStdString();
    }
    // W is set to 0 so that -1 can only come from U, where the last case above left four ff bytes.
    // The order of the cases therefore matters.
    fpu.SetWText("0");
    EXPECT_EQ(Execute("FLOATFROMU", "3"), OutcomeNext);
    EXPECT_EQ(fpu.WText(), FloatDisplayText(-1.0f));
    EXPECT_EQ(Execute("FLOATFROMU", "17"), OutcomeError);
    EXPECT_EQ(Message(), "Instruction indexes past end of U");
    // A refused read leaves W as it was.
    EXPECT_EQ(fpu.WText(), FloatDisplayText(-1.0f));
    EXPECT_EQ(Execute("FIXTOU", "300"), OutcomeError);
    EXPECT_EQ(Message(), "300 is not a valid argument");
}

TEST_F(FloatInstructionsTest, TicksSinceTheMarkWrapIn24Bits)
{
    // A task-queue instruction.
    p().SetInTaskQueue(true);
    // The mark lies 16 ticks before the wrap at 16777216, and the counter has reached 10 since: 16
    // + 10 = 26.
    p().TimeMark = 16777200;
    p().StTicks = 10;
    EXPECT_EQ(Execute("FSTSINCEMARK"), OutcomeNext) << Message().toStdString();
    EXPECT_EQ(fpu.WText(), "26");
    p().SetInTaskQueue(false);
}

TEST_F(FloatInstructionsTest, TheRouteActsOnTheUnitsStatus)
{
    // FIX pushes the byte and sets R to the code.
    fpu.SetWText("-3.9");
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Execute("FIX"), OutcomeNext);
    // -3.9 gives the magnitude 3 with its fraction dropped. The push moves the others down and the
    // 4 falls off the end.
    EXPECT_EQ(Stack(), (QList<int>{3, 1, 2, 3}));
    EXPECT_EQ(p().R(), 1);

    // FLOAT takes X into W and pops.
    SetStack(7, 8, 9, 10);
    EXPECT_EQ(Execute("FLOAT"), OutcomeNext);
    EXPECT_EQ(fpu.WText(), FloatDisplayText(7.0f));
    // A pop copies the deepest register, so 10 appears twice.
    EXPECT_EQ(Stack(), (QList<int>{8, 9, 10, 10}));

    // A condition code goes to R.
    fpu.SetQText("2");
    fpu.SetWText("0");
    // Dividing by zero is reported through R, and the outcome remains a normal end.
    EXPECT_EQ(Execute("FDIV"), OutcomeNext);
    EXPECT_EQ(p().R(), 2);

    // FSETTIMER takes its timer number as written, FPULSE0 starts output 0's pulse.
    fpu.SetWText("40000.7");
    EXPECT_EQ(Execute("FSETTIMER", "3"), OutcomeNext);
    EXPECT_EQ(p().R(), 1);
    // 40000.7 does not fit the timer and is loaded as 32767, with R set to 1 to report it.
    EXPECT_EQ(ports.timerValues.loads.last(), (QPair<int, qint32>{3, 32767}));
    fpu.SetWText("12.9");
    EXPECT_EQ(Execute("FPULSE0"), OutcomeNext);
    EXPECT_EQ(p().R(), 0);
    EXPECT_EQ(ports.io.calls.last(), (QPair<QString, int>{"StartPulse", 0}));

    // FSTORE's address steps by four per register offset.
    fpu.SetWText("1.5");
    p().I() = 2;
    // The address is 10 + 2 x 4 = 18, so the four bytes lie in cells 18 to 21, both ends included
    // in the recall below.
    EXPECT_EQ(Execute("IASJ:FSTORE", "10"), OutcomeNext);
    QByteArray bytes;
    memory.RecallBytes(18, 21, bytes);
    EXPECT_EQ(bytes, QByteArray("\x40\x00\x00\x7f", 4));

    // Errors: the unit's message, or the executor's own for an instruction it does not know.
    EXPECT_EQ(Execute("FSTORE", "248"), OutcomeError);
    EXPECT_TRUE(Message().contains("doesn't exist"));
    // An instruction that is not simulated still ends normally: it leaves NaN in W and 0 in R, and
    // the user is notified by name.
    EXPECT_EQ(Execute("FWTOIEEE"), OutcomeNext);
    EXPECT_EQ(fpu.WText(), "NaN");
    EXPECT_EQ(p().R(), 0);
    EXPECT_EQ(ports.notices.notSimulated, QStringList{QStringLiteral("FWTOIEEE")});
}

TEST_F(FloatInstructionsTest, FixToMem16ScaleFollowsTheDialect)
{
    EXPECT_EQ(FloatOperandScale("FSETTIMER", 16), -1);
    EXPECT_EQ(FloatOperandScale("FANOUT", 16), 1);
    EXPECT_EQ(FloatOperandScale("FRECALLW", 16), 4);
    // The same mnemonic changes from -1 to 2 between dialects 21 and 22, so the scale cannot be
    // looked up by name alone.
    EXPECT_EQ(FloatOperandScale("FIXTOMEM16U", 21), -1);
    EXPECT_EQ(FloatOperandScale("FIXTOMEM16U", 22), 2);
    EXPECT_EQ(FloatOperandScale("FLOATMEM16S", -1), 2);
}

} // namespace
} // namespace morva::test

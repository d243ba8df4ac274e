/*
 * Executes one F-prefix instruction on the simulated processor and returns the outcome code for
 * the step routine. ExecuteFloatingPointInstruction builds a FloatStep for the call. Its run()
 * tries the table of W tests first, then three moves matched by name, and hands whatever is left
 * to the floating-point unit through the ports. The steps share the call, the processor and the
 * ports by reference. A failure puts its message in the record through call_.fail and returns
 * OutcomeError.
 */
#include "simulator/core/instructions/FloatInstructions.h"
#include "instructions/core/DecimalText.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/text/NewLine.h"
#include "simulator/core/instructions/FamilyMembers.h"
#include "simulator/core/instructions/InstructionRoutines.h"
#include "simulator/core/instructions/UVInstructions.h"

#include <cmath>

namespace morva {

namespace {

// The W tests: which answer, and which bits of it make the test true (Zero: the answer is 0).
struct WTest {
    bool compare = false; // CompareWQ, else ClassifyW
    // Not read when kind is Zero, which compares the whole answer.
    int mask = 0;
    enum Kind { AnyBit, NoBit, Zero } kind = AnyBit;
    bool jump = false; // a conditional jump, else push X = 255 or 0
};

// Entries are positional: compare, mask, kind, jump. Those left out keep AnyBit and push. The
// compare masks combine by or: FTESTWLEQ has 6, which is the 4 of FTESTWLTQ and the 2 of
// FTESTWEQQ, so either answer makes it true.
const MemberTable<WTest>& wTests()
{
    static const MemberTable<WTest> table = {
        {QStringLiteral("FTESTWEQQ"), {true, 2}},
        {QStringLiteral("FTESTWNEQ"), {true, 5}},
        {QStringLiteral("FTESTWLTQ"), {true, 4}},
        {QStringLiteral("FTESTWLEQ"), {true, 6}},
        {QStringLiteral("FTESTWGTQ"), {true, 1}},
        {QStringLiteral("FTESTWGEQ"), {true, 3}},
        {QStringLiteral("FGOIFWLTQ"), {true, 4, WTest::AnyBit, true}},
        {QStringLiteral("FGOIFWLEQ"), {true, 6, WTest::AnyBit, true}},
        {QStringLiteral("FGOIFWGTQ"), {true, 1, WTest::AnyBit, true}},
        {QStringLiteral("FGOIFWGEQ"), {true, 3, WTest::AnyBit, true}},
        {QStringLiteral("FTESTWEQZ"), {false, 0, WTest::Zero}},
        {QStringLiteral("FTESTWNEZ"), {false, 8}},
        {QStringLiteral("FTESTWGEZ"), {false, 20, WTest::NoBit}},
        {QStringLiteral("FTESTWLTZ"), {false, 16}},
        {QStringLiteral("FGOIFZ"), {false, 0, WTest::Zero, true}},
        {QStringLiteral("FGOIFNZ"), {false, 8, WTest::AnyBit, true}},
        {QStringLiteral("FGOIFPOS"), {false, 20, WTest::NoBit, true}},
        {QStringLiteral("FGOIFNEG"), {false, 16, WTest::AnyBit, true}},
    };
    return table;
}

// With NoBit and mask 20 (16 + 4), an answer of 8 holds, while 16 or 4 does not.
bool holds(const WTest& test, int answer)
{
    switch (test.kind) {
    case WTest::Zero: return answer == 0;
    case WTest::NoBit: return (answer & test.mask) == 0;
    case WTest::AnyBit: break;
    }
    return (answer & test.mask) != 0;
}

// Reading past the end gives 0, so a short answer from the unit needs no length check in the
// callers. The index must not be negative.
int charCodeAt(const QString& text, int i)
{
    return i < text.size() ? text.at(i).unicode() : 0;
}

// A number text of the unit: "&H" and hex digits, or decimal, rounded; empty reads 0.
qint32 unitNumber(const QString& text)
{
    // "&H1F" gives 31. Digits that toInt cannot convert give 0.
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        return qint32(text.mid(2).toInt(nullptr, 16));
    const double v = LeadingDecimal(text.trimmed(), true);
    // The clamp comes before the cast because converting a double outside the range of qint32 is
    // undefined: "3000000000" becomes 2147483647. Infinity and NaN give 0.
    return std::isfinite(v) ? qint32(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0)) : 0;
}

class FloatStep {
public:
    FloatStep(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports) : call_(call), p_(p), ports_(ports) {}

    int run();

private:
    void push(int value)
    {
        // The stack moves first, so that the write to X lands in the new top and not in the value
        // being pushed down.
        p_.PushStack();
        p_.X() = qint16(value);
    }
    // The operand of FIXTOU and FLOATFROMU: a byte number; empty after failing.
    std::optional<int> uIndex();
    int wTest(const WTest& test);
    int fixToU();
    int floatFromU();
    int sinceMark();
    int toUnit();

    InstructionCall& call_;
    ProcessorState& p_;
    const SimulatorPorts& ports_;
};

// The order ends in a catch-all: a mnemonic matched by none of the tests goes to the unit, whose
// FloatFailed status is then what reports an unknown one.
int FloatStep::run()
{
    const WTest* test = wTests().Find(call_, call_.upper);
    if (test)
        return wTest(*test);
    if (call_.upper == QLatin1String("FIXTOU")) // FIXTOU i: U[i .. i+3] = W as a 32-bit integer
        return fixToU();
    if (call_.upper == QLatin1String("FLOATFROMU")) // FLOATFROMU i: W = the 32-bit integer in U[i .. i+3]
        return floatFromU();
    if (call_.upper == QLatin1String("FSTSINCEMARK")) // W = ticks since the time mark
        return sinceMark();
    return toUnit();
}

int FloatStep::wTest(const WTest& test)
{
    const int answer = test.compare ? ports_.floats.CompareWQ() : ports_.floats.ClassifyW();
    const bool condition = holds(test, answer);
    // A jump hands over the condition whether true or false and pushes nothing. The outcome is
    // then whatever JumpIfCondition returns.
    if (test.jump)
        return JumpIfCondition(call_, condition, call_.operand());
    push(condition ? 255 : 0);
    return OutcomeNext;
}

std::optional<int> FloatStep::uIndex()
{
    const QString text = call_.operand();
    const qint32 v = OperandValue(call_.symbols, text, MaskByte);
    // The message is already in the record when this returns empty, so the callers return a bare
    // OutcomeError and do not call fail again.
    if (v < 0 || v > 255) {
        call_.fail(text + QStringLiteral(" is not a valid argument"));
        return std::nullopt;
    }
    return v;
}

int FloatStep::fixToU()
{
    const std::optional<int> index = uIndex();
    if (!index)
        return OutcomeError;
    // WriteU answers with the text of its refusal; an empty text means the write was done.
    const QString refusal = ports_.uv.WriteU(*index, ports_.floats.GetWInteger());
    return refusal.isEmpty() ? OutcomeNext : call_.fail(refusal);
}

int FloatStep::floatFromU()
{
    const std::optional<int> index = uIndex();
    if (!index)
        return OutcomeError;
    // Past the end of U there are fewer than four bytes: refused, W left as it was.
    const QByteArray bytes = ports_.uv.ReadU(*index, 4);
    if (bytes.size() < 4)
        return call_.fail(UVPastEndMessage());
    ports_.floats.SetWInteger(bytes);
    return OutcomeNext;
}

int FloatStep::sinceMark()
{
    // The tick counter runs in 24 bits: a count below the mark has wrapped.
    qint64 elapsed = qint64(p_.StTicks) - p_.TimeMark;
    // With the mark at 16777210 and the counter at 5, the difference is -16777205, and adding 2^24
    // gives 11 ticks.
    if (p_.StTicks < p_.TimeMark)
        elapsed += 16777216;
    ports_.floats.SetWText(QString::number(elapsed));
    return OutcomeNext;
}

int FloatStep::toUnit()
{
    // The unit gets only the low byte of X: 4660 (hex 1234) goes in as 52, and -1 as 255.
    FloatInstruction instruction{call_.upper, call_.operand(), p_.X() & 255};
    // Only these operand types are resolved to an address, which replaces the operand as decimal
    // text. Others reach the unit as written.
    if (call_.operandType == OperandType::Byte || call_.operandType == OperandType::Label) {
        const std::optional<int> address = ResolveAddress(call_, call_.operand(), FloatOperandScale(call_.upper, ports_.instructions.TableDialect()));
        if (!address)
            return OutcomeError;
        instruction.operand = QString::number(*address);
    }
    // The call also fills in the instruction: its text and operand now hold results, and the
    // status says how to read them.
    const int status = ports_.floats.ExecuteFloatInstruction(instruction);
    switch (status) {
    case FloatDone:
        return OutcomeNext;
    case FloatFailed:
        if (instruction.text.isEmpty())
            return call_.fail(QStringLiteral("There is no such instruction as ") + call_.mnemonic + NewLine + NewLine
                              + QStringLiteral("Hint: Check dialect settings."));
        return call_.fail(instruction.text);
    case FloatFixResult: // X = the byte, R = the code
        push(charCodeAt(instruction.text, 0));
        p_.R() = qint16(charCodeAt(instruction.operand, 0));
        return OutcomeNext;
    case FloatTookX:
        // The unit has used up X, so the stack closes over it.
        p_.PopStack();
        return OutcomeNext;
    case FloatTimerRequest: { // the timer number and the code, the value in text
        // Character 0 of the operand is the timer number and character 1 the code, both as
        // character codes. R is set before the timer, so it keeps the code even when SetTimer
        // refuses.
        p_.R() = qint16(charCodeAt(instruction.operand, 1));
        const QString refusal =
            ports_.timerValues.SetTimer(charCodeAt(instruction.operand, 0), unitNumber(instruction.text));
        return refusal.isEmpty() ? OutcomeNext : call_.fail(refusal);
    }
    case FloatPulseRequest: // a pulse of that length on output 0
        p_.R() = qint16(charCodeAt(instruction.operand, 0));
        ports_.io.StartPulse(0, unitNumber(instruction.text));
        return OutcomeNext;
    default:
        // A status without a case above is itself the new value of R.
        p_.R() = qint16(status);
        return OutcomeNext;
    }
}

} // namespace

int FloatOperandScale(const QString& m, int tableDialect)
{
    if (m == QLatin1String("FSETTIMER"))
        return -1;
    if (m == QLatin1String("FANIN") || m == QLatin1String("FANOUT"))
        return 1;
    if (m == QLatin1String("FIXTOMEM16U") || m == QLatin1String("FIXTOMEM16S") || m == QLatin1String("FLOATMEM16U")
        || m == QLatin1String("FLOATMEM16S")) {
        // Dialect 22 gives 2 and dialect 21 gives -1. The -1 compared here is a dialect number,
        // while the -1 returned is a scale.
        return tableDialect >= 22 || tableDialect == -1 ? 2 : -1;
    }
    return 4;
}

int ExecuteFloatingPointInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports)
{
    FloatStep step(call, processor, ports);
    return step.run();
}

// The executor asks for this once, when it first looks a mnemonic up. The result travels in the
// call's member to the table search in run().
DecodedMember DecodeFloatMember(const QString& upper)
{
    return wTests().Decode(upper);
}

} // namespace morva

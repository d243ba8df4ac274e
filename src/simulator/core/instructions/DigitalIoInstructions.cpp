/*
 * Runs one digital I/O, timer or input-wait instruction of the simulated board. The dispatcher
 * finds the member for the mnemonic and passes the call to a handler, which turns the operand into
 * a number, asks a port to act and turns a refusal into a failed call. Where a port can refuse,
 * the X stack changes after it has accepted, so a refused request leaves the stack as it was. The
 * waits take two forms: inside the task queue each execution takes one look and yields, outside it
 * they wait in real time.
 */
#include "simulator/core/instructions/DigitalIoInstructions.h"
#include "instructions/core/Dialects.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/text/NewLine.h"
#include "simulator/core/clock/RealTimeWaits.h"
#include "simulator/core/instructions/FamilyMembers.h"
#include "simulator/core/instructions/InstructionRoutines.h"
#include "simulator/core/instructions/TimeInstructions.h"

namespace morva {

namespace {

// One member may serve several mnemonics: OUTPUT and OUTPUTB, ON and BLINK, and INPUT, INPUTF and
// INPUTR behave alike here. Each enumerator needs its own case in the dispatcher, because the
// switch has no default.
enum class Op {
    Output, On, Off, Pulse0, OutputM,
    Input, InputO, InputK, InputFM, InputOM, ResetK,
    Start, Stop, Test, SetTimer, SetCount7, GetCount7, BlinkMask,
    GoIfInOn, GoIfInOff, GoIfInK, GoIfINZ, GoIfIZ,
    WaitOn, WaitOff, WaitOnK, WaitOnT, WaitOffT, WaitOnKT,
};

const MemberTable<Op>& members()
{
    // The table must stay a single object for the whole run: a decoded line keeps this table's
    // address with an index, and Find uses the index when the addresses match.
    static const MemberTable<Op> table = {
        {QStringLiteral("OUTPUT"), Op::Output},       {QStringLiteral("OUTPUTB"), Op::Output},
        {QStringLiteral("ON"), Op::On},               {QStringLiteral("BLINK"), Op::On},
        {QStringLiteral("OFF"), Op::Off},             {QStringLiteral("PULSE0"), Op::Pulse0},
        {QStringLiteral("OUTPUTM"), Op::OutputM},     {QStringLiteral("INPUT"), Op::Input},
        {QStringLiteral("INPUTF"), Op::Input},        {QStringLiteral("INPUTR"), Op::Input},
        {QStringLiteral("INPUTO"), Op::InputO},       {QStringLiteral("INPUTK"), Op::InputK},
        {QStringLiteral("INPUTFM"), Op::InputFM},     {QStringLiteral("INPUTOM"), Op::InputOM},
        {QStringLiteral("RESETK"), Op::ResetK},       {QStringLiteral("START"), Op::Start},
        {QStringLiteral("STOP"), Op::Stop},           {QStringLiteral("TEST"), Op::Test},
        {QStringLiteral("SETTIMER"), Op::SetTimer},   {QStringLiteral("SETCOUNT7"), Op::SetCount7},
        {QStringLiteral("GETCOUNT7"), Op::GetCount7}, {QStringLiteral("BLINKMASK"), Op::BlinkMask},
        {QStringLiteral("GOIFINON"), Op::GoIfInOn},   {QStringLiteral("GOIFINOFF"), Op::GoIfInOff},
        {QStringLiteral("GOIFINK"), Op::GoIfInK},     {QStringLiteral("GOIFINZ"), Op::GoIfINZ},
        {QStringLiteral("GOIFIZ"), Op::GoIfIZ},       {QStringLiteral("WAITON"), Op::WaitOn},
        {QStringLiteral("WAITOFF"), Op::WaitOff},     {QStringLiteral("WAITONK"), Op::WaitOnK},
        {QStringLiteral("WAITONT"), Op::WaitOnT},     {QStringLiteral("WAITOFFT"), Op::WaitOffT},
        {QStringLiteral("WAITONKT"), Op::WaitOnKT},
    };
    return table;
}

const QString InvalidArgument =
    QStringLiteral("The argument value (or symbol) in this instruction is not a valid value for the instruction.");

// A byte number operand (0 to 255, T and F allowed); -1 when it is none.
int byteNumber(InstructionCall& call, const QString& text)
{
    const qint32 n = OperandValue(call.symbols, text, MaskByte);
    // Folds every negative answer of OperandValue into -1, so callers have one value to test or to
    // hand on to a port.
    return n < 0 ? -1 : n;
}

void push(ProcessorState& p, int value)
{
    // The push comes first: X is overwritten next, and its old value would be lost if it had not
    // been moved down the stack.
    p.PushStack();
    p.X() = qint16(value);
}

// Writes one output point. The caller reads X into the on argument before the call, so the pop for
// OUTPUT can wait until the port has accepted the write; ON and OFF take nothing from the stack.
int writeOutput(InstructionCall& call, ProcessorState& p, DigitalIOPort& io, bool on, bool popAfter)
{
    const std::optional<int> address = ResolveAddress(call, call.operand(), 1);
    // An empty address means that ResolveAddress has already failed the call, so no second message
    // is given.
    if (!address)
        return OutcomeError;
    const IoAnswer written = io.WriteOutput(*address, on);
    if (!written.ok())
        return call.fail(written.refusal);
    if (popAfter)
        p.PopStack();
    return OutcomeNext;
}

// A read of one point or of a byte of them into X after a push: a single point as 255 or 0.
int readInto(InstructionCall& call, ProcessorState& p, IoAnswer (DigitalIOPort::*read)(int), DigitalIOPort& io,
             bool asByte)
{
    // The read function is passed as a member pointer, so inputs, outputs and key latches share
    // the same address and refusal handling.
    const std::optional<int> address = ResolveAddress(call, call.operand(), 1);
    if (!address)
        return OutcomeError;
    const IoAnswer answer = (io.*read)(*address);
    if (!answer.ok())
        return call.fail(answer.refusal);
    // A port answer of 1 is pushed as 255 for a single point but stays 1 for a byte, where it
    // means that just the lowest bit is set.
    push(p, asByte ? answer.value & 255 : (answer.value != 0 ? 255 : 0));
    return OutcomeNext;
}

// Hands Y and X to the port for a group of outputs starting at the operand, then drops both. An
// operand that is no byte number, or whose offset fails, reaches the port as -1, and the port's
// answer decides the outcome.
int outputMasked(InstructionCall& call, ProcessorState& p, DigitalIOPort& io)
{
    int first = byteNumber(call, call.operand());
    if (first >= 0) {
        // Only a running task's J applies, never the index register.
        InstructionCall plain = call;
        // The flag is cleared on a copy, so the caller's call keeps its own setting.
        plain.indexed = false;
        first = OffsetAddress(plain, first, 1).value_or(-1);
    }
    const IoAnswer written = io.WriteOutputByte(first, p.Y(), p.X());
    if (!written.ok())
        return call.fail(written.refusal);
    p.PopStack();
    p.PopStack();
    return OutcomeNext;
}

// Starts a pulse on output 0 whose length is the operand times X: operand 10 with X 50 gives 500.
int pulse0(InstructionCall& call, ProcessorState& p, DigitalIOPort& io)
{
    const int n = byteNumber(call, call.operand());
    if (n < 0)
        return call.fail(InvalidArgument);
    // The product is formed in 32 bits and before the pop, which replaces X. The largest, 255 x
    // 32767 = 8355585, would not fit the 16 bits of X; a negative X gives a negative length.
    const qint32 length = qint32(n) * p.X();
    p.PopStack();
    io.StartPulse(0, length);
    return OutcomeNext;
}

// Serves START, STOP and TEST. A missing operand gets its own message; one that is no byte number
// goes to the port as -1. TEST alone pushes a result, 255 for a nonzero timer value and 0 for
// zero.
int timerRequest(InstructionCall& call, ProcessorState& p, TimersPort& timers, Op op)
{
    if (call.operand().isEmpty())
        return call.fail(QStringLiteral("The ") + call.mnemonic + QStringLiteral(" command needs a timer number"));
    const int timer = byteNumber(call, call.operand());
    const TimerAnswer answer = op == Op::Start  ? timers.StartTimer(timer)
                             : op == Op::Stop   ? timers.StopTimer(timer)
                                                : timers.GetTimer(timer);
    if (!answer.ok())
        return call.fail(answer.refusal);
    if (op == Op::Test)
        push(p, answer.value != 0 ? 255 : 0);
    return OutcomeNext;
}

// Splits "3,1234" at the comma into timer 3 and interval 1234. The interval is checked before the
// timer number, so when both are wrong the duration message is the one given.
int setTimer(InstructionCall& call, TimersPort& timers)
{
    const QString operand = call.operand();
    const qsizetype comma = operand.indexOf(u',');
    int timer = -1;
    bool complete = false;
    qint32 interval = 0;
    // At least one character must precede the comma; ",1234" falls through to the message about
    // two arguments, as does an operand without a comma.
    if (comma >= 1) {
        timer = byteNumber(call, operand.left(comma));
        interval = OperandValue(call.symbols, operand.mid(comma + 1), MaskUpTo32767);
        if (interval < 0)
            return call.fail(TimerDurationMessage(32767));
        complete = true;
    }
    if (!complete || timer < 0)
        return call.fail(QStringLiteral("The TIMER instruction requires two arguments separated by a comma. "
                                        "The first is the timer number, the second is the interval.")
                         + NewLine + QStringLiteral("Example:") + NewLine
                         + QStringLiteral("    TIMER   3,1234    'Set Timer 3 to interval = 1234 x 0.1S"));
    const TimerAnswer answer = timers.SetTimer(timer, interval);
    return answer.ok() ? OutcomeNext : call.fail(answer.refusal);
}

int blinkMask(InstructionCall& call, MainWindowNotices& notices)
{
    // The notice is raised before the operand is checked, so it appears for a bad mask too.
    notices.ReportNotSimulated(call.mnemonic);
    if (OperandValue(call.symbols, call.operand(), MaskByteNoTruth) >= 0)
        return OutcomeNext;
    return call.fail(call.operand().isEmpty() ? QStringLiteral("You have forgotten to provide a blink mask")
                                              : InvalidArgument);
}

// Reads the input or key latch and compares it exactly with 0 for GOIFINOFF and 1 for the other
// two. The jump is the label written into the record's line field; the outcome is OutcomeNext
// whether or not it is taken.
int goIfInput(InstructionCall& call, DigitalIOPort& io, Op op)
{
    const std::optional<InputAndLabel> parts = SplitInputAndLabel(call);
    if (!parts)
        return OutcomeError;
    const IoAnswer read = op == Op::GoIfInK ? io.ReadKeyInput(parts->input) : io.ReadInput(parts->input);
    if (!read.ok())
        return call.fail(read.refusal);
    const int wanted = op == Op::GoIfInOff ? 0 : 1;
    if (read.value == wanted)
        call.record[FieldLine] = parts->label;
    return OutcomeNext;
}

// The timed and untimed forms share a test; WAITON and WAITONT take the default.
InputTest testOf(Op op)
{
    switch (op) {
    case Op::WaitOff:
    case Op::WaitOffT:
        return InputTest::Off;
    case Op::WaitOnK:
    case Op::WaitOnKT:
        return InputTest::KeyOn;
    default:
        return InputTest::On;
    }
}

// A look at the input of a wait inside the task queue: matched, not yet, or refused.
std::optional<bool> inputMatches(InstructionCall& call, DigitalIOPort& io, int input, InputTest test)
{
    const IoAnswer read = test == InputTest::KeyOn ? io.ReadKeyInput(input) : io.ReadInput(input);
    if (!read.ok()) {
        // The failure is recorded here, so a caller that gets an empty answer just returns
        // OutcomeError.
        call.fail(read.refusal);
        return std::nullopt;
    }
    return read.value == (test == InputTest::Off ? 0 : 1);
}

// Waits without a limit. In the task queue the instruction is executed again for each look, so the
// address is resolved anew every time.
int untimedWait(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports, SimulatedClock& clock, Op op)
{
    const std::optional<int> input = ResolveAddress(call, call.operand(), 1);
    if (!input)
        return OutcomeError;
    const InputTest test = testOf(op);
    if (p.InTaskQueue()) {
        // The first execution yields without reading the input, so even an input that already
        // matches costs the task one turn.
        if (StepStateOf(call) == StepFirstRun)
            return KeepWaiting(call);
        const std::optional<bool> matched = inputMatches(call, ports.io, *input, test);
        if (!matched)
            return OutcomeError;
        return *matched ? OutcomeNext : KeepWaiting(call);
    }
    return WaitInRealTime(call, ports, clock,
                          [&](int& periods) { return ports.io.WaitInput(*input, test, periods); });
}

// Waits for an input or a time-out and pushes 255 for a match or 0 for a time-out. A wait that is
// refused or broken off pushes nothing.
int timedWait(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports, SimulatedClock& clock, Op op)
{
    const QString operand = call.operand();
    const qsizetype comma = operand.indexOf(u',');
    if (comma < 1)
        return call.fail(QStringLiteral("The ") + call.mnemonic
                         + QStringLiteral(" instruction requires two arguments separated by a comma. ")
                         + QStringLiteral("The first is the input number, the second is the timeout interval.")
                         + NewLine);
    const int dialect = ports.target.CurrentDialect();
    // The dialect sets the range of the interval: up to 24 bits from dialect 16 on and for
    // AnythingGoes, otherwise up to 32767.
    const int mask = dialect >= 16 || dialect == AnythingGoes ? MaskUpTo24Bit : MaskUpTo32767;
    const qint32 interval = OperandValue(call.symbols, operand.mid(comma + 1), mask);
    if (interval < 0)
        return call.fail(TimerDurationMessage(32767));
    int input = byteNumber(call, operand.left(comma));
    if (input >= 0)
        input = OffsetAddress(call, input, 1).value_or(-1);
    const InputTest test = testOf(op);

    if (p.InTaskQueue()) {
        if (StepStateOf(call) == StepFirstRun) {
            // The start time is kept in the processor state because this call returns before the
            // wait is over; later executions measure from it.
            p.TimeMark = p.TaskQueueNow;
            return KeepWaiting(call);
        }
        // Masking to 24 bits keeps the difference right when the counter wraps: a mark of 0xFFFFF0
        // and a present time of 0x000010 give 0x20, or 32. The time-out is tested before the
        // input, so a match seen at or after the limit still counts as timed out.
        if (interval <= ((p.TaskQueueNow - p.TimeMark) & 0xFFFFFF)) {
            push(p, 0); // timed out
            return OutcomeNext;
        }
        const std::optional<bool> matched = inputMatches(call, ports.io, input, test);
        if (!matched)
            return OutcomeError;
        if (!*matched)
            return KeepWaiting(call);
        push(p, 255);
        return OutcomeNext;
    }

    WaitRunFlag flag(ports.run, ports.status);
    int elapsed = 0;
    const IoAnswer answer = ports.io.TimedWaitInput(input, interval, test, elapsed);
    // The clock advances by the time spent and the wait is ended before the answer is examined, so
    // a refused or broken wait does both as well.
    clock.TickAdvance(elapsed);
    ports.io.EndWait();
    if (!answer.ok()) {
        flag.Restore();
        return call.fail(answer.refusal);
    }
    // A broken wait marks the flag as stopped instead of restoring it and leaves the stack alone,
    // since there is no result to report.
    if (answer.value == WaitBroken) {
        flag.Stopped();
        return OutcomeNext;
    }
    push(p, answer.value == WaitMatched ? 255 : 0);
    flag.Restore();
    return OutcomeNext;
}

} // namespace

int ExecuteDigitalIoInstruction(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports,
                                SimulatedClock& clock)
{
    // A member decoded with the line is used directly; otherwise the upper-case name is looked up,
    // and null means the name is unknown.
    const auto found = members().Find(call, call.upper);
    if (found == nullptr)
        return call.fail(QStringLiteral("Unknown instruction"));
    DigitalIOPort& io = ports.io;
    const Op op = *found;
    switch (op) {
    case Op::Output: return writeOutput(call, p, io, p.X() != 0, true);
    case Op::On: return writeOutput(call, p, io, true, false);
    case Op::Off: return writeOutput(call, p, io, false, false);
    case Op::Pulse0: return pulse0(call, p, io);
    case Op::OutputM: return outputMasked(call, p, io);
    case Op::Input: return readInto(call, p, &DigitalIOPort::ReadInput, io, false);
    case Op::InputO: return readInto(call, p, &DigitalIOPort::ReadOutput, io, false);
    case Op::InputK: return readInto(call, p, &DigitalIOPort::ReadKeyInput, io, false);
    case Op::InputFM: return readInto(call, p, &DigitalIOPort::ReadInputByte, io, true);
    case Op::InputOM: return readInto(call, p, &DigitalIOPort::ReadOutputByte, io, true);
    case Op::ResetK:
        io.ResetKeyLatches();
        return OutcomeNext;
    case Op::Start:
    case Op::Stop:
    case Op::Test:
        return timerRequest(call, p, ports.timers, op);
    case Op::SetTimer: return setTimer(call, ports.timers);
    // The count moves from the stack into C, while GETCOUNT7 pushes a copy and leaves C unchanged.
    case Op::SetCount7:
        p.C() = p.PopX();
        return OutcomeNext;
    case Op::GetCount7:
        push(p, p.C());
        return OutcomeNext;
    case Op::BlinkMask: return blinkMask(call, ports.notices);
    case Op::GoIfInOn:
    case Op::GoIfInOff:
    case Op::GoIfInK:
        return goIfInput(call, io, op);
    case Op::GoIfINZ: return JumpIfCondition(call, p.I() != 0, call.operand());
    case Op::GoIfIZ: return JumpIfCondition(call, p.I() == 0, call.operand());
    case Op::WaitOn:
    case Op::WaitOff:
    case Op::WaitOnK:
        return untimedWait(call, p, ports, clock, op);
    case Op::WaitOnT:
    case Op::WaitOffT:
    case Op::WaitOnKT:
        return timedWait(call, p, ports, clock, op);
    }
    // No member of Op gets here, since each case above returns.
    return OutcomeNext;
}

// An unknown name gives an empty member; executing such a line then searches by name and fails
// with the unknown-instruction message.
DecodedMember DecodeDigitalIoMember(const QString& upper)
{
    return members().Decode(upper);
}

} // namespace morva

/*
 * Runs the instructions that read tick counts, wait, pause and measure elapsed time. The mnemonic
 * selects a handler, which checks its operand before it changes the processor. Waiting takes two
 * forms: inside the task queue a handler returns through KeepWaiting and is visited again, outside
 * it the handler waits in real time. Timers also come in two kinds: STSTART stores a three-byte
 * stamp in data memory that STTEST and FSTTIMESINCE read back, while MARKTIME sets the processor's
 * single TimeMark for LOOPIFTIMING. A PAUSE in the task queue overwrites that same mark.
 */
#include "simulator/core/instructions/TimeInstructions.h"
#include "instructions/core/Dialects.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "simulator/core/clock/RealTimeWaits.h"
#include "simulator/core/instructions/FamilyMembers.h"
#include "simulator/core/instructions/InstructionRoutines.h"

namespace morva {

namespace {

enum class Op { GetTick10, GetTick100, WaitTick100, WaitRtcEvent, Pause, StStart, StTest, FStTimeSince,
                LoopIfTiming, StScale, MarkTime };

// Execution and decoding share this table, which is built on the first call.
const MemberTable<Op>& members()
{
    static const MemberTable<Op> table = {
        {QStringLiteral("GETTICK10"), Op::GetTick10},       {QStringLiteral("GETTICK100"), Op::GetTick100},
        {QStringLiteral("WAITFORTICK100"), Op::WaitTick100}, {QStringLiteral("WAITFORRTCEVENT"), Op::WaitRtcEvent},
        {QStringLiteral("PAUSE"), Op::Pause},               {QStringLiteral("STSTART"), Op::StStart},
        {QStringLiteral("STTEST"), Op::StTest},             {QStringLiteral("FSTTIMESINCE"), Op::FStTimeSince},
        {QStringLiteral("LOOPIFTIMING"), Op::LoopIfTiming}, {QStringLiteral("STSCALE"), Op::StScale},
        {QStringLiteral("MARKTIME"), Op::MarkTime},
    };
    return table;
}

// Keeps a tick difference within 24 bits, so that it stays right when the count wraps.
constexpr qint32 Mask24 = 0xFFFFFF;
constexpr int TicksPer100Ms = 10;

// A pending-tick count read into X; a pending tick is consumed.
int getTick(ProcessorState& p, qint16& count)
{
    // The count is taken by reference, so the caller's own field goes down. X gets the value
    // before the decrement: with 3 pending, X is 3 and 2 remain; with none, X is 0 and the count
    // stays 0.
    p.PushStack();
    p.X() = count;
    if (count > 0)
        --count;
    return OutcomeNext;
}

// The ticks since the stamp of three bytes at the operand's address (most significant first).
std::optional<qint32> elapsedSinceStamp(InstructionCall& call, const QString& operand, DataMemoryPort& memory,
                                        const SimulatedClock& clock)
{
    const std::optional<int> a = ResolveAddress(call, operand, 3);
    if (!a)
        return std::nullopt;
    QByteArray bytes;
    const MemoryAnswer read = memory.RecallBytes(*a, *a + 2, bytes);
    if (!read.ok()) {
        call.fail(read.refusal);
        return std::nullopt;
    }
    // The cast to quint8 matters where char is signed: a byte of 255 would otherwise count as -1
    // and spoil the sum. Bytes 1, 2, 3 give 65536 + 512 + 3 = 66051.
    const auto byte = [&bytes](int i) { return qint32(quint8(bytes.at(i))); };
    const qint32 stamp = byte(0) * 65536 + byte(1) * 256 + byte(2);
    return SimulatedClock::ElapsedTicks(stamp, clock.Now());
}

// A duration of 0 to 16,777,215 ticks; empty after call.fail.
std::optional<qint32> duration(InstructionCall& call, const QString& text)
{
    const qint32 d = OperandValue(call.symbols, text, MaskUpTo24Bit);
    // Negative stands for text that does not evaluate within the mask, so 0 remains a valid
    // duration.
    if (d < 0) {
        call.fail(TimerDurationMessage(16777215));
        return std::nullopt;
    }
    return d;
}

int stStart(InstructionCall& call, DataMemoryPort& memory, const SimulatedClock& clock)
{
    const std::optional<int> a = ResolveAddress(call, call.operand(), 3);
    if (!a)
        return OutcomeError;
    // The time is read once, so the three bytes belong to the same moment. Their order must match
    // elapsedSinceStamp: 66051 is stored as 1, 2, 3, and bits above the 24th are dropped.
    const qint32 now = clock.Now();
    QByteArray stamp;
    stamp.append(char((now >> 16) & 255));
    stamp.append(char((now >> 8) & 255));
    stamp.append(char(now & 255));
    const MemoryAnswer stored = memory.StoreBytes(*a, stamp);
    return stored.ok() ? OutcomeNext : call.fail(stored.refusal);
}

int stTest(InstructionCall& call, ProcessorState& p, DataMemoryPort& memory, const SimulatedClock& clock)
{
    const std::optional<TwoArguments> parts = SplitTwoArguments(call.operand());
    if (!parts)
        return call.fail(TwoArgumentsMessage(call.mnemonic));
    const std::optional<qint32> elapsed = elapsedSinceStamp(call, parts->first, memory, clock);
    if (!elapsed)
        return OutcomeError;
    const std::optional<qint32> d = duration(call, parts->second);
    if (!d)
        return OutcomeError;
    // The push comes after both operands have been accepted, so a failing instruction leaves the
    // stack alone.
    p.PushStack();
    // X is 255 while time remains. With a duration of 100, 99 elapsed ticks give 255 and 100 give
    // 0.
    p.X() = *elapsed < *d ? 255 : 0;
    return OutcomeNext;
}

int loopIfTiming(InstructionCall& call, const ProcessorState& p)
{
    const std::optional<TwoArguments> parts = SplitTwoArguments(call.operand());
    if (!parts)
        return call.fail(TwoArgumentsMessage(call.mnemonic));
    const std::optional<qint32> d = duration(call, parts->first);
    if (!d)
        return OutcomeError;
    // The label is checked before the time, so a bad one is reported even when the loop would not
    // be repeated.
    const QString refusal = CheckLineLabel(parts->second);
    if (!refusal.isEmpty())
        return call.fail(refusal);
    // Strictly greater, unlike STTEST: with a duration of 100 the jump is still taken at 100
    // elapsed ticks and ends at 101.
    if (SimulatedClock::ElapsedTicks(p.TimeMark, p.StTicks) > *d)
        return OutcomeNext;
    // Writing the label into the record's line field makes it the next line, so the outcome is
    // OutcomeNext for a jump too.
    call.record[FieldLine] = parts->second;
    return OutcomeNext;
}

int stScale(InstructionCall& call, ProcessorState& p)
{
    const qint32 n = OperandValue(call.symbols, call.operand(), MaskByte);
    if (n < 0) {
        // Shown here; the step shows nothing more.
        ErrorBox(call.operand() + QStringLiteral(" is not a valid argument"));
        return OutcomeError;
    }
    p.TimeScale = qint16(n);
    return OutcomeNext;
}

// The real-time condition of WAITFORTICK100: the next 100 ms of real time has passed.
class RealTimePassed : public WaitCondition {
public:
    // The deadline is fixed at construction, so the object must be made when the wait begins. The
    // monotonic clock keeps changes to the system time from stretching or cutting the wait.
    explicit RealTimePassed(qint64 ms) : end_(services().clock->MonotonicMs() + ms) {}
    bool Met() override { return services().clock->MonotonicMs() >= end_; }

private:
    qint64 end_;
};

// The condition of WAITFORRTCEVENT: event box n ticked (it is unticked).
class EventTicked : public WaitCondition {
public:
    EventTicked(RtcEventBoxes& boxes, int n) : boxes_(boxes), n_(n) {}
    // Asking has a side effect: a true answer uses up the event, so the caller must act on it at
    // once.
    bool Met() override { return boxes_.TakeEvent(n_); }

private:
    RtcEventBoxes& boxes_;
    int n_;
};

int waitTick100(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports, SimulatedClock& clock)
{
    if (p.InTaskQueue()) // the second visit completes
        return StepStateOf(call) == StepFirstRun ? KeepWaiting(call) : OutcomeNext;
    // The lambda refers to this local object, so it must not be kept beyond this call.
    RealTimePassed tick(100);
    return WaitInRealTime(
        call, ports, clock, [&](int& periods) { return ports.io.WaitUntil(0, tick, periods); }, TicksPer100Ms);
}

int waitRtcEvent(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports, SimulatedClock& clock)
{
    const std::optional<int> n = ResolveAddress(call, call.operand(), 1);
    if (!n)
        return OutcomeError;
    const bool inQueue = p.InTaskQueue();
    // The yield comes before the range check, so inside the task queue a bad event number is
    // reported on the second visit.
    if (inQueue && StepStateOf(call) == StepFirstRun)
        return KeepWaiting(call);
    // The number is used to pick an event box, so it must lie between 0 and RtcEventCount - 1.
    if (*n < 0 || *n >= RtcEventCount)
        return call.fail(QStringLiteral("Invalid RTC event number"));
    // Each later visit tries to take the event once; a box that is not ticked keeps the line
    // waiting.
    if (inQueue)
        return ports.clock.TakeEvent(*n) ? OutcomeNext : KeepWaiting(call);
    EventTicked event(ports.clock, *n);
    return WaitInRealTime(call, ports, clock, [&](int& periods) { return ports.io.WaitUntil(*n, event, periods); });
}

int pause(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports, SimulatedClock& clock)
{
    const int dialect = ports.target.CurrentDialect();
    // The dialect sets the longest pause: 16,777,215 for dialects above 15 and for AnythingGoes,
    // otherwise 32,767.
    const int mask = dialect > 15 || dialect == AnythingGoes ? MaskUpTo24Bit : MaskUpTo32767;
    const qint32 n = OperandValue(call.symbols, call.operand(), mask);
    if (n < 0)
        return call.fail(QStringLiteral("The PAUSE time is invalid. Hint: It depends on the dialect."));
    if (!p.InTaskQueue())
        return PauseInRealTime(ports, clock, p, n);
    if (StepStateOf(call) == StepFirstRun) {
        // The first visit fixes the start of the pause; later visits must leave the mark alone, or
        // the pause would start over.
        p.TimeMark = p.TaskQueueNow;
        return KeepWaiting(call);
    }
    // Masking corrects a wrapped count: a mark of 16777210 and a present count of 5 differ by
    // -16777205, which becomes 11.
    p.LastPauseElapsed = (p.TaskQueueNow - p.TimeMark) & Mask24;
    // The mark may fall just before a tick, so more than n counted ticks are required to be sure
    // of n full ones: a pause of 5 ends when 6 have been counted.
    return p.LastPauseElapsed > n ? OutcomeNext : KeepWaiting(call);
}

} // namespace

// The caller supplies the upper limit, so instructions with different ranges can share the
// wording.
QString TimerDurationMessage(int most)
{
    return QStringLiteral("The timer duration is invalid. It must lie between 0 and ") + QString::number(most);
}

int ExecuteTimeInstruction(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports,
                           SimulatedClock& clock)
{
    const auto found = members().Find(call, call.upper);
    if (found == nullptr)
        return call.fail(QStringLiteral("Unknown instruction"));
    switch (*found) {
    case Op::GetTick10: return getTick(p, p.Tick10Count);
    case Op::GetTick100: return getTick(p, p.Tick100Count);
    case Op::WaitTick100: return waitTick100(call, p, ports, clock);
    case Op::WaitRtcEvent: return waitRtcEvent(call, p, ports, clock);
    case Op::Pause: return pause(call, p, ports, clock);
    case Op::StStart: return stStart(call, ports.memory, clock);
    case Op::StTest: return stTest(call, p, ports.memory, clock);
    case Op::FStTimeSince: {
        const std::optional<qint32> elapsed = elapsedSinceStamp(call, call.operand(), ports.memory, clock);
        if (!elapsed)
            return OutcomeError;
        // The elapsed ticks go to W as decimal text; X and the stack are not touched.
        ports.floats.SetWText(QString::number(*elapsed));
        return OutcomeNext;
    }
    case Op::LoopIfTiming: return loopIfTiming(call, p);
    case Op::StScale: return stScale(call, p);
    case Op::MarkTime:
        p.TimeMark = p.TaskQueueNow;
        return OutcomeNext;
    }
    return OutcomeNext;
}

DecodedMember DecodeTimeMember(const QString& upper)
{
    return members().Decode(upper);
}

} // namespace morva

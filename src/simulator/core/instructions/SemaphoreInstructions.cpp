/*
 * Runs the instructions that test, change, load and wait on single bits of data memory. The
 * mnemonic is looked up in a table that gives an operation and, for tests and waits, the state
 * sought. The operand is split as text, then evaluated into one bit address that is cut into a
 * byte and a bit. Set, clear and store finish without reading the bit; the other operations read
 * it once and act on the answer. Splitting and locating report their own failures on the call, so
 * the caller just returns the error outcome.
 */
#include "simulator/core/instructions/SemaphoreInstructions.h"
#include "instructions/core/OperandParsing.h"
#include "simulator/core/instructions/FamilyMembers.h"
#include "simulator/core/instructions/InstructionRoutines.h"

namespace morva {

namespace {

// GoIf, GosubIf, RetIf and WaitFor each serve two mnemonics, told apart by Member::whenSet.
enum class Op { GoIf, GosubIf, RetIf, Store, Recall, Not, Set, Clear, WaitFor };

struct Member {
    Op op;
    bool whenSet = true; // the tests and waits: the state they look for
};

// Built on the first call and shared by execution and decoding, so a new entry becomes known to
// both. Entries without a second value keep whenSet at true, which their operations do not read.
const MemberTable<Member>& members()
{
    static const MemberTable<Member> table = {
        {QStringLiteral("GOIFST"), {Op::GoIf, true}},        {QStringLiteral("GOIFSF"), {Op::GoIf, false}},
        {QStringLiteral("GOSUBIFST"), {Op::GosubIf, true}},  {QStringLiteral("GOSUBIFSF"), {Op::GosubIf, false}},
        {QStringLiteral("RETIFST"), {Op::RetIf, true}},      {QStringLiteral("RETIFSF"), {Op::RetIf, false}},
        {QStringLiteral("STORES"), {Op::Store}},             {QStringLiteral("RECALLS"), {Op::Recall}},
        {QStringLiteral("NOTS"), {Op::Not}},                 {QStringLiteral("SETS"), {Op::Set}},
        {QStringLiteral("CLRS"), {Op::Clear}},               {QStringLiteral("WAITFORST"), {Op::WaitFor, true}},
        {QStringLiteral("WAITFORSF"), {Op::WaitFor, false}},
    };
    return table;
}

// The first number that is a bit address by itself: 255 still combines with a base byte, 256 does
// not.
constexpr int AutoAllocated = 256;

// The parts of a semaphore operand: s, b and the label where the member has one.
struct SemaphoreOperand {
    QString s;
    // Kept as text like the other parts, so an omitted b takes the same path through evaluation as
    // a written one.
    QString b = QStringLiteral("0");
    QString label;
};

QString tooFew(const QString& mnemonic)
{
    return QStringLiteral("You have too few arguments in the ") + mnemonic + QStringLiteral(" instruction. ");
}

QString tooMany(const QString& mnemonic)
{
    return QStringLiteral("You have too many arguments or commas in the ") + mnemonic
        + QStringLiteral(" instruction. ");
}

QString invalidArgument(const QString& mnemonic)
{
    return QStringLiteral("One of the arguments in the ") + mnemonic + QStringLiteral(" instruction is invalid.");
}

// s[,b],label
std::optional<SemaphoreOperand> splitWithLabel(InstructionCall& call)
{
    const QString& operand = call.operand();
    const qsizetype comma = operand.indexOf(u',');
    // Below 1 covers both a missing comma (-1) and an empty s (0).
    if (comma < 1) {
        call.fail(tooFew(call.mnemonic));
        return std::nullopt;
    }
    SemaphoreOperand parts;
    parts.s = operand.left(comma);
    const QString rest = operand.mid(comma + 1);
    if (rest.isEmpty()) {
        call.fail(tooFew(call.mnemonic));
        return std::nullopt;
    }
    // A single comma means s,label; with a second one the middle part is b. For "3,,loop" the rest
    // is ",loop", so second is 0 and b stays "0"; for "3,2,loop" b becomes "2".
    const qsizetype second = rest.indexOf(u',');
    if (second < 0) {
        parts.label = rest;
    } else if (second == 0) {
        parts.label = rest.mid(1);
    } else {
        parts.b = rest.left(second);
        parts.label = rest.mid(second + 1);
    }
    if (parts.label.isEmpty()) {
        call.fail(tooFew(call.mnemonic));
        return std::nullopt;
    }
    // The label takes everything after the second comma, so a surplus comma shows up here:
    // "3,2,a,b" leaves "a,b".
    if (parts.label.contains(u',')) {
        call.fail(tooMany(call.mnemonic));
        return std::nullopt;
    }
    return parts;
}

// s[,b]
std::optional<SemaphoreOperand> splitWithoutLabel(InstructionCall& call)
{
    const QString& operand = call.operand();
    if (operand.isEmpty()) {
        call.fail(tooFew(call.mnemonic));
        return std::nullopt;
    }
    SemaphoreOperand parts;
    const qsizetype comma = operand.indexOf(u',');
    if (comma < 0) {
        parts.s = operand;
        return parts;
    }
    parts.s = operand.left(comma); // an empty s does not evaluate
    parts.b = operand.mid(comma + 1);
    // A trailing comma, as in "5,", is refused, whereas the empty middle part before a label falls
    // back to 0.
    if (parts.b.isEmpty()) {
        call.fail(tooFew(call.mnemonic));
        return std::nullopt;
    }
    if (parts.b.contains(u',')) {
        call.fail(tooMany(call.mnemonic));
        return std::nullopt;
    }
    return parts;
}

// The bit lies between 0 and 7, because locate masks it with 7.
struct SemaphoreBit {
    int byte = 0;
    int bit = 0;
};

// The byte and bit that s and b name, with the line's register offset.
std::optional<SemaphoreBit> locate(InstructionCall& call, const SemaphoreOperand& parts)
{
    const qint32 s = LineOperandValue(call, parts.s, MaskUpTo32767);
    const qint32 b = LineOperandValue(call, parts.b, MaskByte);
    // A negative value marks a part that did not evaluate. Both parts share one message, which
    // does not say which of them was wrong.
    if (s < 0 || b < 0) {
        call.fail(invalidArgument(call.mnemonic));
        return std::nullopt;
    }
    // The value of b is tested, not its presence: "300,0" passes and "300,1" is refused.
    if (s >= AutoAllocated && b != 0) {
        call.fail(QStringLiteral("You must only have one argument in the ") + call.mnemonic
                  + QStringLiteral(" instruction when referencing an auto-allocated semaphore."));
        return std::nullopt;
    }
    // The offset is applied to the whole bit address, before the split, so it can carry into
    // another byte. With s = 10 and b = 2 the address is 26, which without an offset gives byte 3,
    // bit 2.
    const int bitAddress = s >= AutoAllocated ? s : 8 * b + s;
    const std::optional<int> effective = OffsetAddress(call, bitAddress, 0);
    if (!effective) {
        call.fail(invalidArgument(call.mnemonic));
        return std::nullopt;
    }
    // A negative bit address names a negative byte, which the memory refuses.
    return SemaphoreBit{*effective >> 3, *effective & 7};
}

} // namespace

int ExecuteSemaphoreInstruction(InstructionCall& call, ProcessorState& p, DataMemoryPort& memory)
{
    const auto found = members().Find(call, call.upper);
    if (found == nullptr)
        return call.fail(QStringLiteral("Unknown instruction"));
    const Member member = *found;
    // The choice of splitter changes the meaning of the operand: in "5,2" the 2 is the label for
    // GOIFST but the base byte for SETS.
    const bool withLabel = member.op == Op::GoIf || member.op == Op::GosubIf;

    const std::optional<SemaphoreOperand> parts = withLabel ? splitWithLabel(call) : splitWithoutLabel(call);
    if (!parts)
        return OutcomeError;
    const std::optional<SemaphoreBit> where = locate(call, *parts);
    if (!where)
        return OutcomeError;

    const auto write = [&](bool set) {
        const MemoryAnswer written = memory.SetSemaphore(where->byte, where->bit, set);
        return written.ok() ? OutcomeNext : call.fail(written.refusal);
    };
    switch (member.op) {
    case Op::Set: // SETS s[,b]
        return write(true);
    case Op::Clear: // CLRS s[,b]
        return write(false);
    case Op::Store: { // STORES s[,b]: set when X is true, else clear; pop
        // The pop waits for a successful write, so a refused address leaves X on the stack.
        const int outcome = write(p.X() != 0);
        if (outcome == OutcomeNext)
            p.PopStack();
        return outcome;
    }
    default:
        break;
    }

    // Reading before any push, jump or wait means that a refused address ends the instruction with
    // none of these begun. This includes the first visit of a wait.
    const MemoryAnswer tested = memory.TestSemaphore(where->byte, where->bit);
    if (!tested.ok())
        return call.fail(tested.refusal);
    const bool isSet = tested.value > 0;
    switch (member.op) {
    case Op::GoIf: // GOIFST, GOIFSF s[,b],label
        // One comparison serves both senses: GOIFSF has whenSet false, so a clear bit gives false
        // == false and the jump is taken.
        return JumpIfCondition(call, isSet == member.whenSet, parts->label);
    case Op::GosubIf: // GOSUBIFST, GOSUBIFSF s[,b],label
        return CallSubroutine(call, p, isSet == member.whenSet, parts->label);
    case Op::RetIf: // RETIFST, RETIFSF s[,b]
        return ReturnFromSubroutine(call, p, isSet == member.whenSet);
    case Op::Recall: // RECALLS s[,b]: push; X = the bit's weight when set, else 0
        p.PushStack();
        p.X() = qint16(tested.value);
        return OutcomeNext;
    case Op::Not: // NOTS s[,b]: the semaphore inverted
        memory.SetSemaphore(where->byte, where->bit, !isSet);
        return OutcomeNext;
    case Op::WaitFor: { // WAITFORST, WAITFORSF s[,b]
        LineRecord& record = call.record;
        // Inside the task queue the first visit always yields.
        if (record.at(FieldStepState).toInt() == StepFirstRun) {
            // Changing the stored state lets the next visit get past this check to the comparison;
            // left at StepFirstRun, the line would yield again at every visit.
            record[FieldStepState] = QString::number(StepStillWaiting);
            return OutcomeWait;
        }
        // The bit was read anew on this visit, so a change made since the previous one is seen
        // here.
        if (isSet == member.whenSet)
            return OutcomeNext;
        if (p.InTaskQueue()) {
            record[FieldStepState] = QString::number(StepStillWaiting);
            return OutcomeWait;
        }
        // Outside the task queue the line itself is the next line: Go comes back to it at
        // every step, and Step stays on it.
        record[FieldLine] = call.line;
        return OutcomeNext;
    }
    default:
        return OutcomeNext;
    }
}

DecodedMember DecodeSemaphoreMember(const QString& upper)
{
    return members().Decode(upper);
}

} // namespace morva

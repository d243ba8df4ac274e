#include "simulator/core/instructions/DataMemoryInstructions.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/text/NumberConversions.h"
#include "simulator/core/instructions/FamilyMembers.h"
#include "simulator/core/instructions/InstructionRoutines.h"

namespace morva {

namespace {

enum class Op {
    Definition, NameInput, NameOutput, LabelMemory,
    Recall, Store, SetMem, IncM, DecM, DecMGoIfNZ, DecMRetIfZ, DecMRetIfNZ,
    GoIfMCompare, TestM, RetIfM,
    ShadowWrite, ShadowRead, ShadowClear, KeyBeepOn, KeyBeepOff,
};

struct Member {
    Op op;
    bool whenZero = false;   // the byte tests: act when the byte is 0 (else when it is not)
};

const MemberTable<Member>& members()
{
    static const MemberTable<Member> table = [] {
        MemberTable<Member> h;
        // The analog names (AIEQU, AOEQU) name no digital input or output: their lines are stepped over.
        for (const char* name : {"EQU", "SEQU", "EQUALS", "DEFSEM", "DEFBLOCK", "FEQU", "AIEQU", "AOEQU", "DEFBYTE",
                                 "DEFWORD", "DEFLONG", "DEFFLOAT", "DEFTIME24", "DEFADDR"})
            h.insert(QLatin1String(name), {Op::Definition});
        h.insert(QStringLiteral("IEQU"), {Op::NameInput});
        h.insert(QStringLiteral("OEQU"), {Op::NameOutput});
        h.insert(QStringLiteral("MEQU"), {Op::LabelMemory});
        h.insert(QStringLiteral("RECALL"), {Op::Recall});
        h.insert(QStringLiteral("STORE"), {Op::Store});
        h.insert(QStringLiteral("SETMEM"), {Op::SetMem});
        h.insert(QStringLiteral("INCM"), {Op::IncM});
        h.insert(QStringLiteral("DECM"), {Op::DecM});
        h.insert(QStringLiteral("DECMGOIFNZ"), {Op::DecMGoIfNZ});
        h.insert(QStringLiteral("DMGNZ"), {Op::DecMGoIfNZ});
        h.insert(QStringLiteral("DECMRETIFZ"), {Op::DecMRetIfZ});
        h.insert(QStringLiteral("DECMRETIFNZ"), {Op::DecMRetIfNZ});
        for (const char* op : {"GT", "GE", "EQ", "NE", "LE", "LT"})
            h.insert(QStringLiteral("GOIFM") + QLatin1String(op), {Op::GoIfMCompare});
        for (const char* name : {"GOIFMZ", "GOIFMF", "GOSUBIFMZ", "GOSUBIFMF"})
            h.insert(QLatin1String(name), {Op::TestM, true});
        for (const char* name : {"GOIFMNZ", "GOIFMT", "GOSUBIFMNZ", "GOSUBIFMT"})
            h.insert(QLatin1String(name), {Op::TestM, false});
        h.insert(QStringLiteral("RETIFMZ"), {Op::RetIfM, true});
        h.insert(QStringLiteral("RETIFMF"), {Op::RetIfM, true});
        h.insert(QStringLiteral("RETIFMNZ"), {Op::RetIfM, false});
        h.insert(QStringLiteral("RETIFMT"), {Op::RetIfM, false});
        h.insert(QStringLiteral("SHADOWWRITE"), {Op::ShadowWrite});
        h.insert(QStringLiteral("SHADOWREAD"), {Op::ShadowRead});
        h.insert(QStringLiteral("SHADOWCLEAR"), {Op::ShadowClear});
        h.insert(QStringLiteral("KBEEPON"), {Op::KeyBeepOn});
        h.insert(QStringLiteral("KBEEPOFF"), {Op::KeyBeepOff});
        return h;
    }();
    return table;
}

constexpr int ShadowSize = 256;

int wholeNumber(const QString& text)
{
    return RoundToLong(Val(text)).value_or(0);
}

// The work of one member, with the executor's call and the memory.
class DataMemoryStep {
public:
    DataMemoryStep(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports)
        : call_(call), p_(p), memory_(ports.memory), names_(ports.ioNames), io_(ports.io), labels_(ports.labels)
    {
    }

    int run(const Member& member);

private:
    // The byte at a, or the memory's refusal in the call.
    std::optional<int> recall(int a)
    {
        const MemoryAnswer byte = memory_.RecallByte(a);
        if (!byte.ok()) {
            call_.fail(byte.refusal);
            return std::nullopt;
        }
        return byte.value;
    }
    bool store(int a, int value)
    {
        const MemoryAnswer stored = memory_.StoreByte(a, value);
        if (!stored.ok())
            call_.fail(stored.refusal);
        return stored.ok();
    }
    // The byte at a counted down and written back.
    std::optional<int> countDown(int a)
    {
        const std::optional<int> byte = recall(a);
        if (!byte)
            return std::nullopt;
        const int next = (*byte - 1) & 255;
        memory_.StoreByte(a, next); // it was just read: the address exists
        return next;
    }
    // A byte number passed through the line's register offset; -1 when either fails.
    int byteAddress(const QString& text)
    {
        const qint32 value = LineOperandValue(call_, text, MaskByte);
        if (value < 0)
            return -1;
        return OffsetAddress(call_, value, 1).value_or(-1);
    }

    struct ByteAndLabel {
        int address;
        QString label;
    };
    // "a,label" with a as a byte address; empty after failing with the message naming what the
    // location is for.
    std::optional<ByteAndLabel> addressAndLabel(const char* purpose);

    int nameIoPoint(bool input);
    int labelMemory();
    int setMem();
    int decMGoIfNZ();
    int goIfMCompare();
    int testM(bool whenZero);
    int shadow(Op op);

    InstructionCall& call_;
    ProcessorState& p_;
    DataMemoryPort& memory_;
    IoPointNames& names_;
    DigitalIOPort& io_;
    MemoryLabels& labels_;
};

int DataMemoryStep::run(const Member& member)
{
    const QString& operand = call_.operand();
    // The members with one address operand resolve it first.
    std::optional<int> a;
    switch (member.op) {
    case Op::Recall: case Op::Store: case Op::IncM: case Op::DecM: case Op::DecMRetIfZ: case Op::DecMRetIfNZ:
    case Op::RetIfM:
        a = ResolveAddress(call_, operand, 1);
        if (!a)
            return OutcomeError;
        break;
    default:
        break;
    }

    switch (member.op) {
    case Op::Definition: // EQU ... DEFADDR: definitions take effect in the symbol service
        return OutcomeNext;
    case Op::NameInput: // IEQU n: input n takes the line's label as its name
        return nameIoPoint(true);
    case Op::NameOutput: // OEQU n
        return nameIoPoint(false);
    case Op::LabelMemory: // MEQU a[,count]: the rows of a take the line's label
        return labelMemory();
    case Op::Recall: { // RECALL a: push; X = byte
        const std::optional<int> byte = recall(*a);
        if (!byte)
            return OutcomeError;
        p_.PushStack();
        p_.X() = qint16(*byte);
        return OutcomeNext;
    }
    case Op::Store: // STORE a: byte = X (the memory refuses values outside 0 to 255); pop
        if (!store(*a, p_.X()))
            return OutcomeError;
        p_.PopStack();
        return OutcomeNext;
    case Op::SetMem: // SETMEM a,v
        return setMem();
    case Op::IncM:   // INCM a: byte + 1 within 8 bits, the carry untouched
    case Op::DecM: { // DECM a
        const std::optional<int> byte = recall(*a);
        if (!byte)
            return OutcomeError;
        memory_.StoreByte(*a, (*byte + (member.op == Op::IncM ? 1 : -1)) & 255);
        return OutcomeNext;
    }
    case Op::DecMGoIfNZ: // DECMGOIFNZ, DMGNZ a,label
        return decMGoIfNZ();
    case Op::DecMRetIfZ:    // DECMRETIFZ a: count down, return when 0
    case Op::DecMRetIfNZ: { // DECMRETIFNZ a: count down, return when not 0
        const std::optional<int> next = countDown(*a);
        if (!next)
            return OutcomeError;
        return ReturnFromSubroutine(call_, p_, (*next == 0) == (member.op == Op::DecMRetIfZ));
    }
    case Op::GoIfMCompare: // GOIFMGT ... GOIFMLT a,k,label
        return goIfMCompare();
    case Op::TestM: // GOIFMZ/F, GOIFMNZ/T, GOSUBIFMZ/F, GOSUBIFMNZ/T a,label
        return testM(member.whenZero);
    case Op::RetIfM: { // RETIFMZ/F, RETIFMNZ/T a
        const std::optional<int> byte = recall(*a);
        if (!byte)
            return OutcomeError;
        return ReturnFromSubroutine(call_, p_, (*byte == 0) == member.whenZero);
    }
    case Op::ShadowWrite:
    case Op::ShadowRead:
    case Op::ShadowClear:
        return shadow(member.op);
    case Op::KeyBeepOn: // KBEEPON: key inputs beep when read
        io_.SetKeyBeep(true);
        return OutcomeNext;
    case Op::KeyBeepOff: // KBEEPOFF
        io_.SetKeyBeep(false);
        return OutcomeNext;
    }
    return OutcomeNext;
}

int DataMemoryStep::nameIoPoint(bool input)
{
    // The plain number at the start of the operand; a name or a 'hex operand counts as 0.
    const int n = wholeNumber(call_.operand());
    if (n < 0 || n > 100)
        return OutcomeNext;
    if (input)
        names_.NameInput(n, call_.label());
    else
        names_.NameOutput(n, call_.label());
    return OutcomeNext;
}

int DataMemoryStep::labelMemory()
{
    const std::optional<TwoArguments> args = SplitTwoArguments(call_.operand());
    const QString first = args ? args->first : call_.operand();
    const QString count = args ? args->second : QString();
    labels_.SetMemLabel(wholeNumber(first), call_.label(), QStringLiteral("MEQU"), wholeNumber(count));
    memory_.LabelRows();
    return OutcomeNext;
}

int DataMemoryStep::setMem()
{
    const std::optional<TwoArguments> args = SplitTwoArguments(call_.operand());
    if (!args)
        return call_.fail(TwoArgumentsMessage(call_.mnemonic));
    const qint32 address = LineOperandValue(call_, args->first, MaskByte);
    const qint32 value = LineOperandValue(call_, args->second, MaskByte);
    if (address < 0 || value < 0)
        return call_.fail(QStringLiteral("SetMem requires two arguments separated by comma. The first must be a "
                                         "memory location. The second must be a numeric value 0-255."));
    const std::optional<int> a = OffsetAddress(call_, address, 1);
    if (!a)
        return call_.fail(QStringLiteral("The argument value (or symbol) in this instruction is not a valid value "
                                         "for the instruction."));
    return store(*a, value) ? OutcomeNext : OutcomeError;
}

std::optional<DataMemoryStep::ByteAndLabel> DataMemoryStep::addressAndLabel(const char* purpose)
{
    const std::optional<TwoArguments> args = SplitTwoArguments(call_.operand());
    if (!args) {
        call_.fail(TwoArgumentsMessage(call_.mnemonic));
        return std::nullopt;
    }
    const int a = byteAddress(args->first);
    if (a < 0) {
        call_.fail(call_.mnemonic
                   + QStringLiteral(" requires two arguments separated by comma. The first must be a memory location "
                                    "to ")
                   + QLatin1String(purpose) + QStringLiteral(". The second must be a target line label."));
        return std::nullopt;
    }
    return ByteAndLabel{a, args->second};
}

int DataMemoryStep::decMGoIfNZ()
{
    const std::optional<ByteAndLabel> args = addressAndLabel("decrement");
    if (!args)
        return OutcomeError;
    const std::optional<int> next = countDown(args->address);
    if (!next)
        return OutcomeError;
    return JumpIfCondition(call_, *next != 0, args->label);
}

int DataMemoryStep::goIfMCompare()
{
    const std::optional<ThreeArguments> args = SplitThreeArguments(call_.operand());
    if (!args)
        return call_.fail(ThreeArgumentsMessage(call_.mnemonic));
    // An address or constant that does not evaluate is refused (it would compare as -1, and
    // address -1 plus an offset can land on a byte that was never meant).
    const int a = byteAddress(args->first);
    const qint32 k = LineOperandValue(call_, args->second, MaskByte);
    if (a < 0 || k < 0)
        return call_.fail(call_.mnemonic
                          + QStringLiteral(" requires three arguments separated by comma. The first must be a memory "
                                           "location. The second must be a value 0-255. The third must be a target "
                                           "line label."));
    const std::optional<int> byte = recall(a);
    if (!byte)
        return OutcomeError;
    const QString op = call_.upper.right(2);
    const bool condition = op == u"GT" ? *byte > k
        : op == u"GE"                  ? *byte >= k
        : op == u"EQ"                  ? *byte == k
        : op == u"NE"                  ? *byte != k
        : op == u"LE"                  ? *byte <= k
                                       : *byte < k;
    return JumpIfCondition(call_, condition, args->third);
}

int DataMemoryStep::testM(bool whenZero)
{
    const std::optional<ByteAndLabel> args = addressAndLabel("test");
    if (!args)
        return OutcomeError;
    const std::optional<int> byte = recall(args->address);
    if (!byte)
        return OutcomeError;
    const bool condition = (*byte == 0) == whenZero;
    if (call_.upper.startsWith(u"GOS"))
        return CallSubroutine(call_, p_, condition, args->label);
    return JumpIfCondition(call_, condition, args->label);
}

int DataMemoryStep::shadow(Op op)
{
    const std::optional<TwoArguments> args = SplitTwoArguments(call_.operand());
    if (!args)
        return call_.fail(TwoArgumentsMessage(call_.mnemonic));
    const qint32 address = LineOperandValue(call_, args->first, MaskByte);
    const qint32 n = LineOperandValue(call_, args->second, MaskByte);
    if (address < 0 || n < 1)
        return call_.fail(QStringLiteral("Shadow instructions require two arguments separated by comma. The first "
                                         "must be a RAM location. The second must be a numeric value 1 to amount of "
                                         "available RAM"));
    if (op == Op::ShadowClear && address + n - 1 > memory_.LastAddress())
        return call_.fail(QStringLiteral("ShadowClear attempting to clear Beyond end of shadow memory."));
    const std::optional<int> a = OffsetAddress(call_, address, 1);
    // The offset can carry the block past the shadow memory's 256 bytes; the data memory guards
    // the copies, the clear guards itself.
    if (!a || *a < 0 || *a + n > ShadowSize) {
        if (op == Op::ShadowClear)
            return call_.fail(QStringLiteral("ShadowClear attempting to clear outside the 256 bytes of shadow "
                                             "memory (after adding the index or J offset)."));
        if (!a)
            return call_.fail(QStringLiteral("The argument value (or symbol) in this instruction is not a valid "
                                             "value for the instruction."));
    }
    for (int i = *a; i < *a + n; ++i) {
        switch (op) {
        case Op::ShadowWrite: { // SHADOWWRITE a,n: shadow = data; R = 0
            const std::optional<int> byte = recall(i);
            if (!byte)
                return OutcomeError;
            p_.ShadowMemory[i] = qint16(*byte);
            p_.R() = 0;
            break;
        }
        case Op::ShadowRead: // SHADOWREAD a,n: data = shadow
            // Data addresses that exist are shadow addresses (the memory has at most 256 bytes).
            if (!store(i, i >= 0 && i < ShadowSize ? p_.ShadowMemory[i] : 0))
                return OutcomeError;
            break;
        default: // SHADOWCLEAR a,n: shadow = 0, data memory untouched
            p_.ShadowMemory[i] = 0;
            break;
        }
    }
    return OutcomeNext;
}

} // namespace

int ExecuteDataMemoryInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports)
{
    const auto found = members().Find(call, call.upper);
    if (found == nullptr)
        return call.fail(QStringLiteral("Unknown instruction"));
    DataMemoryStep step(call, processor, ports);
    return step.run(*found);
}

DecodedMember DecodeDataMemoryMember(const QString& upper)
{
    return members().Decode(upper);
}

} // namespace morva

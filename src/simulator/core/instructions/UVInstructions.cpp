#include "simulator/core/instructions/UVInstructions.h"
#include "instructions/core/OperandParsing.h"
#include "simulator/core/instructions/FamilyMembers.h"
#include "simulator/core/instructions/InstructionRoutines.h"

namespace morva {

namespace {

enum class Op {
    SetU, StringToUV, ClearU, PushU, PopU, SetV, PushV, PopV, MemToUV, UVToMem, GoIfUT, GoIfUF, UVToNV, NVToUV,
    FloatRegister, // WTOU, UTOW, QTOU, UTOQ
};

const MemberTable<Op>& members()
{
    static const MemberTable<Op> table = {
        {QStringLiteral("SETU"), Op::SetU},       {QStringLiteral("STRINGTOUV"), Op::StringToUV},
        {QStringLiteral("CLRU"), Op::ClearU},     {QStringLiteral("PUSHU"), Op::PushU},
        {QStringLiteral("POPU"), Op::PopU},       {QStringLiteral("SETV"), Op::SetV},
        {QStringLiteral("PUSHV"), Op::PushV},     {QStringLiteral("POPV"), Op::PopV},
        {QStringLiteral("MEMTOUV"), Op::MemToUV}, {QStringLiteral("UVTOMEM"), Op::UVToMem},
        {QStringLiteral("GOIFUT"), Op::GoIfUT},   {QStringLiteral("GOIFUF"), Op::GoIfUF},
        {QStringLiteral("UVTONV"), Op::UVToNV},   {QStringLiteral("NVTOUV"), Op::NVToUV},
        {QStringLiteral("WTOU"), Op::FloatRegister}, {QStringLiteral("UTOW"), Op::FloatRegister},
        {QStringLiteral("QTOU"), Op::FloatRegister}, {QStringLiteral("UTOQ"), Op::FloatRegister},
    };
    return table;
}

class UVStep {
public:
    UVStep(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports)
        : call_(call), p_(p), uv_(ports.uv), memory_(ports.memory), nv_(ports.nv), floats_(ports.floats)
    {
    }

    int run(Op op);

private:
    // The operand as written, without a register offset; empty after failing with the reason.
    std::optional<int> plainOperand() { return ResolveAddress(call_, call_.operand(), -1); }
    // Two byte numbers; empty after failing with the split's message or the member's own.
    // A write into U; false after failing with U's refusal.
    bool written(const QString& refusal)
    {
        if (!refusal.isEmpty())
            call_.fail(refusal);
        return refusal.isEmpty();
    }
    int firstByte(int index) const
    {
        const QByteArray byte = uv_.ReadU(index, 1);
        return byte.isEmpty() ? 0 : quint8(byte.at(0));
    }

    int setU();
    int stringToUV();
    int memToUV();
    int uvToMem();
    int goIfU(bool whenSet);
    int uvToNV();
    int nvToUV();
    int floatRegister();

    InstructionCall& call_;
    ProcessorState& p_;
    UVRegistersPort& uv_;
    DataMemoryPort& memory_;
    NvMemoryPort& nv_;
    FloatUnitPort& floats_;
};

int UVStep::run(Op op)
{
    switch (op) {
    case Op::SetU: // SETU i,v: U[i] = v
        return setU();
    case Op::StringToUV: // STRINGTOUV i,"text": U[i ..] = the text; V = its length
        return stringToUV();
    case Op::ClearU: // CLRU: U = 20 zero bytes, V kept
        uv_.ClearU();
        return OutcomeNext;
    case Op::PushU: { // PUSHU i: push; X = U[i] (0 past the end of U)
        const std::optional<int> i = plainOperand();
        if (!i)
            return OutcomeError;
        const int byte = firstByte(*i);
        p_.PushStack();
        p_.X() = qint16(byte);
        return OutcomeNext;
    }
    case Op::PopU: { // POPU i: U[i] = X And 255; pop (not when U refuses)
        const std::optional<int> i = plainOperand();
        if (!i || !written(uv_.WriteU(*i, QByteArray(1, char(p_.X() & 255)))))
            return OutcomeError;
        p_.PopStack();
        return OutcomeNext;
    }
    case Op::SetV: { // SETV n
        const std::optional<int> n = plainOperand();
        if (!n)
            return OutcomeError;
        uv_.SetV(*n);
        return OutcomeNext;
    }
    case Op::PushV: { // PUSHV: push; X = V
        const int v = uv_.GetV();
        p_.PushStack();
        p_.X() = qint16(v);
        return OutcomeNext;
    }
    case Op::PopV: // POPV: V = X And 255; pop
        uv_.SetV(p_.X() & 255);
        p_.PopStack();
        return OutcomeNext;
    case Op::MemToUV: // MEMTOUV a,i: U[i ..] = V data bytes from a; V = their number
        return memToUV();
    case Op::UVToMem: // UVTOMEM i,a: data bytes from a = U[i .. i+V-1], those U holds
        return uvToMem();
    case Op::GoIfUT: // GOIFUT i,m,label: jump when U[i] And m is not 0
        return goIfU(true);
    case Op::GoIfUF: // GOIFUF i,m,label: jump when U[i] And m is 0
        return goIfU(false);
    case Op::UVToNV: // UVTONV o,i: V bytes of U from i to the NV record with offset o; RecLen = V
        return uvToNV();
    case Op::NVToUV: // NVTOUV o,i: the NV record with offset o to U[i ..]; V = RecLen
        return nvToUV();
    case Op::FloatRegister: // WTOU, QTOU i: U[i .. i+3] = W (Q); UTOW, UTOQ i: W (Q) = U[i .. i+3]
        return floatRegister();
    }
    return OutcomeNext;
}

int UVStep::setU()
{
    const auto args = TwoByteOperands(call_, QStringLiteral("SetU requires two arguments separated by comma. The first must be the "
                                              "index into U. The second must be a numeric value 0-255."));
    if (!args)
        return OutcomeError;
    return written(uv_.WriteU(args->first, QByteArray(1, char(args->second)))) ? OutcomeNext : OutcomeError;
}

int UVStep::stringToUV()
{
    // The operand text keeps blanks, commas and letter case inside the quotes.
    QString text = call_.record.at(FieldOperandText).trimmed();
    int length = 0;
    int index = 0;
    if (ParseStringToUV(call_.symbols, text, length, index) != 0)
        return call_.fail(text);
    if (length == 0)
        return call_.fail(QStringLiteral("StringToUV instruction error: Either the U index is past the end of U or "
                                         "the string argument is empty"));
    return written(uv_.WriteUSetV(index, text.toLatin1())) ? OutcomeNext : OutcomeError;
}

int UVStep::memToUV()
{
    const int v = uv_.GetV();
    const auto args = TwoByteOperands(call_, QStringLiteral("MemToUV requires two arguments separated by comma. The first must be the "
                                              "Data Memory address. The second must be an index into U."));
    if (!args)
        return OutcomeError;
    if (v == 0)
        return OutcomeNext;
    const auto [address, index] = *args;
    QByteArray bytes;
    const MemoryAnswer recalled = memory_.RecallBytes(address, address + v - 1, bytes);
    if (!recalled.ok())
        return call_.fail(recalled.refusal);
    return written(uv_.WriteUSetV(index, bytes)) ? OutcomeNext : OutcomeError;
}

int UVStep::uvToMem()
{
    const int v = uv_.GetV();
    const auto args = TwoByteOperands(call_, QStringLiteral("UVToMem requires two arguments separated by comma. The first must be an "
                                              "index into U. The second must be the Data Memory address."));
    if (!args)
        return OutcomeError;
    if (v == 0)
        return OutcomeNext;
    const auto [index, address] = *args;
    const MemoryAnswer stored = memory_.StoreBytes(address, uv_.ReadU(index, v));
    return stored.ok() ? OutcomeNext : call_.fail(stored.refusal);
}

int UVStep::goIfU(bool whenSet)
{
    const std::optional<ThreeArguments> args = SplitThreeArguments(call_.operand());
    if (!args)
        return call_.fail(ThreeArgumentsMessage(call_.mnemonic));
    const int index = ByteOperand(call_, args->first);
    const int mask = ByteOperand(call_, args->second);
    if (index < 0 || mask < 0)
        return call_.fail(call_.mnemonic
                          + QStringLiteral(" requires three arguments separated by comma. The first must be an index "
                                           "into U. The second must be a mask 0-255. The third must be a target line "
                                           "label."));
    const bool set = (firstByte(index) & mask) != 0;
    return JumpIfCondition(call_, set == whenSet, args->third);
}

int UVStep::uvToNV()
{
    const auto args = TwoByteOperands(call_, QStringLiteral("UVtoNV requires 2 valid arguments separated by a comma."));
    if (!args)
        return OutcomeError;
    const auto [offset, index] = *args;
    const int v = uv_.GetV();
    const NvAnswer wrote = nv_.WriteNvAtPointer(offset, uv_.ReadU(index, v));
    if (!wrote.ok())
        return call_.fail(wrote.message);
    nv_.SetRecLen(v);
    return OutcomeNext;
}

int UVStep::nvToUV()
{
    const auto args = TwoByteOperands(call_, QStringLiteral("NVtoUV requires 2 valid arguments separated by a comma."));
    if (!args)
        return OutcomeError;
    const auto [offset, index] = *args;
    QByteArray bytes;
    const NvAnswer read = nv_.ReadRecord(offset, bytes);
    if (!read.ok())
        return call_.fail(read.message);
    if (!written(uv_.WriteU(index, bytes)))
        return OutcomeError;
    uv_.SetV(nv_.RecLen());
    return OutcomeNext;
}

int UVStep::floatRegister()
{
    const QString& m = call_.upper;
    if (m == QLatin1String("WTOU") || m == QLatin1String("QTOU")) {
        const QByteArray bytes = m == QLatin1String("WTOU") ? floats_.GetWBytes() : floats_.GetQBytes();
        const std::optional<int> i = plainOperand();
        return i && written(uv_.WriteU(*i, bytes)) ? OutcomeNext : OutcomeError;
    }
    const std::optional<int> i = plainOperand();
    if (!i)
        return OutcomeError;
    // Four bytes or none: a float past the end of U is refused, W and Q left as they were.
    const QByteArray bytes = uv_.ReadU(*i, 4);
    if (bytes.size() < 4)
        return call_.fail(UVPastEndMessage());
    if (m == QLatin1String("UTOW"))
        floats_.SetWBytes(bytes);
    else
        floats_.SetQBytes(bytes);
    return OutcomeNext;
}

} // namespace

QString UVPastEndMessage()
{
    return QStringLiteral("Instruction indexes past end of U");
}

int ExecuteUVInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports)
{
    const auto found = members().Find(call, call.upper);
    if (found == nullptr)
        return call.fail(QStringLiteral("Unknown instruction"));
    UVStep step(call, processor, ports);
    return step.run(*found);
}

DecodedMember DecodeUVMember(const QString& upper)
{
    return members().Decode(upper);
}

} // namespace morva

#include "simulator/core/instructions/NvInstructions.h"
#include "instructions/core/ControllerFloat.h"
#include "instructions/core/DecimalText.h"
#include "instructions/core/OperandParsing.h"
#include "simulator/core/instructions/FamilyMembers.h"
#include "simulator/core/instructions/InstructionRoutines.h"

namespace morva {

namespace {

enum class Op {
    Directive, // NVEM0
    SetPage, PopPage, PushPage,
    SetPointer, AddPointer, SubPointer, AdvancePointer, ReadToPointer,
    SetRecNum, PopRecNum, PushRecNum, IncRecNum, DecRecNum,
    SetRecLen, PopRecLen, PushRecLen,
    ReadRecord, WriteRecord, PushByte, PopByte,
    FloatRegister, // the members with W or Q
};

const MemberTable<Op>& members()
{
    static const MemberTable<Op> table = [] {
        MemberTable<Op> h = {
            {QStringLiteral("NVEM0"), Op::Directive},
            {QStringLiteral("NVSETPAGE"), Op::SetPage},
            {QStringLiteral("NVPOPPAGE"), Op::PopPage},
            {QStringLiteral("NVPUSHPAGE"), Op::PushPage},
            {QStringLiteral("NVSETPTR"), Op::SetPointer},
            {QStringLiteral("NVADDPTR"), Op::AddPointer},
            {QStringLiteral("NVSUBPTR"), Op::SubPointer},
            {QStringLiteral("NVADVPTR"), Op::AdvancePointer},
            {QStringLiteral("NVREADTOPTR"), Op::ReadToPointer},
            {QStringLiteral("NVSETRECNUM"), Op::SetRecNum},
            {QStringLiteral("NVPOPRECNUM"), Op::PopRecNum},
            {QStringLiteral("NVPUSHRECNUM"), Op::PushRecNum},
            {QStringLiteral("NVINCRECNUM"), Op::IncRecNum},
            {QStringLiteral("NVDECRECNUM"), Op::DecRecNum},
            {QStringLiteral("NVSETRECLEN"), Op::SetRecLen},
            {QStringLiteral("NVPOPRECLEN"), Op::PopRecLen},
            {QStringLiteral("NVPUSHRECLEN"), Op::PushRecLen},
            {QStringLiteral("NVREADREC"), Op::ReadRecord},
            {QStringLiteral("NVWRITEREC"), Op::WriteRecord},
            {QStringLiteral("NVPUSHBYTE"), Op::PushByte},
            {QStringLiteral("NVPOPBYTE"), Op::PopByte},
        };
        for (const char* name : {"NVFPUTPTRW", "NVFGETPTRW", "NVFPUTRECNUMW", "NVFGETRECNUMW", "NVFGETENDW",
                                 "NVFREADW", "NVFREADQ", "NVFWRITEW"})
            h.insert(QLatin1String(name), Op::FloatRegister);
        return h;
    }();
    return table;
}

// Byte i of what a read gave; 0 when it gave fewer.
int byteAt(const QByteArray& bytes, int i)
{
    return i < bytes.size() ? quint8(bytes.at(i)) : 0;
}

class NvStep {
public:
    NvStep(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports)
        : call_(call), p_(p), nv_(ports.nv), memory_(ports.memory), floats_(ports.floats)
    {
    }

    int run(Op op);

private:
    // The memory's answer as the step's outcome: its refusal fails the step with its message.
    int outcome(const NvAnswer& answer) { return answer.ok() ? OutcomeNext : call_.fail(answer.message); }
    // The operand as written (scale -1), or as an offset with the line's register offset.
    std::optional<int> operand(int scale) { return ResolveAddress(call_, call_.operand(), scale); }
    void push(int value)
    {
        p_.PushStack();
        p_.X() = qint16(value);
    }
    // X, with the stack popped before the memory is asked.
    int popX() { return p_.PopX(); }

    int setFromValue(bool pointer);
    int movePointer(Op op);
    int readToPointer();
    int readRecord();
    int writeRecord();
    int floatRegister();
    // W becomes the display text of a register's value as a 4-byte float.
    void setW(int value) { floats_.SetWText(FloatDisplayText(float(value))); }

    InstructionCall& call_;
    ProcessorState& p_;
    NvMemoryPort& nv_;
    DataMemoryPort& memory_;
    FloatUnitPort& floats_;
};

int NvStep::run(Op op)
{
    switch (op) {
    case Op::Directive: // NVEM0: the start of the page-0 data, never executed
        return call_.fail(QStringLiteral("NVEM0 is not an executable instruction. It serves to signal to Morva/PC "
                                         "that what follows consists of data that is to be loaded into NVEM during "
                                         "program translation."));
    case Op::SetPage: { // NVSETPAGE p
        const std::optional<int> page = operand(-1);
        return page ? outcome(nv_.SelectPage(*page)) : OutcomeError;
    }
    case Op::PopPage: // NVPOPPAGE: Page = X; pop
        return outcome(nv_.SelectPage(popX()));
    case Op::PushPage: // NVPUSHPAGE: push; X = Page
        push(nv_.Page());
        return OutcomeNext;
    case Op::SetPointer: // NVSETPTR v (a number or an NVEM0 label)
        return setFromValue(true);
    case Op::AddPointer:     // NVADDPTR n
    case Op::SubPointer:     // NVSUBPTR n
    case Op::AdvancePointer: // NVADVPTR: Pointer + RecLen
        return movePointer(op);
    case Op::ReadToPointer: // NVREADTOPTR o: Pointer = the two bytes at the record, high byte first
        return readToPointer();
    case Op::SetRecNum: // NVSETRECNUM v
        return setFromValue(false);
    case Op::PopRecNum: // NVPOPRECNUM: RecNum = X; pop
        return outcome(nv_.SetRecNum(popX()));
    case Op::PushRecNum: { // NVPUSHRECNUM: push; X = RecNum, which must fit a byte
        const int recNum = nv_.RecNum();
        if (recNum < 0 || recNum > 255)
            return call_.fail(QStringLiteral("The record number is too large to fit in X"));
        push(recNum);
        return OutcomeNext;
    }
    case Op::IncRecNum: // NVINCRECNUM
        return outcome(nv_.AddToRecNum(1));
    case Op::DecRecNum: // NVDECRECNUM
        return outcome(nv_.AddToRecNum(-1));
    case Op::SetRecLen: { // NVSETRECLEN n
        const std::optional<int> length = operand(-1);
        return length ? outcome(nv_.SetRecLen(*length)) : OutcomeError;
    }
    case Op::PopRecLen: // NVPOPRECLEN: RecLen = X; pop
        return outcome(nv_.SetRecLen(popX()));
    case Op::PushRecLen: // NVPUSHRECLEN: push; X = RecLen
        push(nv_.RecLen());
        return OutcomeNext;
    case Op::ReadRecord: // NVREADREC a: the record to data memory from a
        return readRecord();
    case Op::WriteRecord: // NVWRITEREC a: RecLen data bytes from a to the record
        return writeRecord();
    case Op::PushByte: { // NVPUSHBYTE o: push; X = the byte at the record with offset o
        const std::optional<int> offset = operand(1);
        if (!offset)
            return OutcomeError;
        QByteArray byte;
        const NvAnswer read = nv_.ReadNvAtPointer(*offset, 1, byte);
        if (!read.ok())
            return call_.fail(read.message);
        push(byteAt(byte, 0));
        return OutcomeNext;
    }
    case Op::PopByte: { // NVPOPBYTE o: the byte X And 255 to the record with offset o; pop first
        const std::optional<int> offset = operand(1);
        if (!offset)
            return OutcomeError;
        const char byte = char(popX() & 255);
        return outcome(nv_.WriteNvAtPointer(*offset, QByteArray(1, byte)));
    }
    case Op::FloatRegister: // the members with W or Q
        return floatRegister();
    }
    return OutcomeNext;
}

int NvStep::setFromValue(bool pointer)
{
    const QString text = call_.operand();
    const qint32 value = OperandValue(call_.symbols, text, MaskNvem0Pointer);
    // The NVEM0 table could not be built: its builder has shown why, and the run stops.
    if (value == -2)
        return call_.fail(QString());
    if (value == -1)
        return call_.fail(text + (pointer ? QStringLiteral(" is not a valid NVEM pointer")
                                          : QStringLiteral(" is not a valid NVEM record number")));
    return outcome(pointer ? nv_.SetPointer(value) : nv_.SetRecNum(value));
}

int NvStep::movePointer(Op op)
{
    int step = 0;
    if (op == Op::AdvancePointer) {
        step = nv_.RecLen();
    } else {
        const std::optional<int> n = operand(-1);
        if (!n)
            return OutcomeError;
        step = op == Op::SubPointer ? -*n : *n;
    }
    const qint64 sum = qint64(nv_.Pointer()) + step;
    if (sum < 0)
        return call_.fail(QStringLiteral("The subtraction underflowed the pointer capacity"));
    return outcome(nv_.SetPointer(double(sum)));
}

int NvStep::readToPointer()
{
    const std::optional<int> offset = operand(-1);
    if (!offset)
        return OutcomeError;
    QByteArray bytes;
    const NvAnswer read = nv_.ReadNvAtPointer(*offset, 2, bytes);
    if (!read.ok())
        return call_.fail(read.message);
    const int value = byteAt(bytes, 0) * 256 + byteAt(bytes, 1);
    return outcome(nv_.SetPointer(value));
}

int NvStep::readRecord()
{
    const std::optional<int> address = operand(-1);
    if (!address)
        return OutcomeError;
    QByteArray bytes;
    const NvAnswer read = nv_.ReadRecord(0, bytes);
    if (!read.ok())
        return call_.fail(read.message);
    const MemoryAnswer stored = memory_.StoreBytes(*address, bytes);
    return stored.ok() ? OutcomeNext : call_.fail(stored.refusal);
}

int NvStep::writeRecord()
{
    const std::optional<int> address = operand(-1);
    if (!address)
        return OutcomeError;
    QByteArray bytes;
    const MemoryAnswer recalled = memory_.RecallBytes(*address, *address + nv_.RecLen() - 1, bytes);
    if (!recalled.ok())
        return call_.fail(recalled.refusal);
    return outcome(nv_.WriteNvAtPointer(0, bytes));
}

int NvStep::floatRegister()
{
    const QString& m = call_.upper;
    const bool pointer = m == QLatin1String("NVFPUTPTRW");
    if (pointer || m == QLatin1String("NVFPUTRECNUMW")) { // Pointer (RecNum) = W rounded
        const int wClass = floats_.ClassifyW();
        if (wClass != 0 && wClass != 9)
            return call_.fail(pointer ? QStringLiteral("W is not a suitable value for the NVEM pointer")
                                      : QStringLiteral("W is not a suitable value for the NVEM record number"));
        const double value = LeadingDecimal(floats_.WText().trimmed().toUpper(), true);
        return outcome(pointer ? nv_.SetPointer(value) : nv_.SetRecNum(value));
    }
    if (m == QLatin1String("NVFGETPTRW")) {
        setW(nv_.Pointer());
        return OutcomeNext;
    }
    if (m == QLatin1String("NVFGETRECNUMW")) {
        setW(nv_.RecNum());
        return OutcomeNext;
    }
    if (m == QLatin1String("NVFGETENDW")) { // W = the page's last address (-1 when it has none)
        setW(nv_.PageSize() - 1);
        return OutcomeNext;
    }
    // NVFREADW, NVFREADQ, NVFWRITEW o: four bytes at the record with offset o
    const std::optional<int> offset = operand(4);
    if (!offset)
        return OutcomeError;
    if (m == QLatin1String("NVFWRITEW"))
        return outcome(nv_.WriteNvAtPointer(*offset, floats_.GetWBytes()));
    QByteArray bytes;
    const NvAnswer read = nv_.ReadNvAtPointer(*offset, 4, bytes);
    if (!read.ok())
        return call_.fail(read.message);
    if (m == QLatin1String("NVFREADW"))
        floats_.SetWBytes(bytes);
    else
        floats_.SetQBytes(bytes);
    return OutcomeNext;
}

} // namespace

int ExecuteNvInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports)
{
    const auto found = members().Find(call, call.upper);
    if (found == nullptr)
        return call.fail(QStringLiteral("Unknown instruction"));
    NvStep step(call, processor, ports);
    return step.run(*found);
}

DecodedMember DecodeNvMember(const QString& upper)
{
    return members().Decode(upper);
}

} // namespace morva

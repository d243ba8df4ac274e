#include "simulator/core/instructions/SerialPortInstructions.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/NewLine.h"
#include "simulator/core/instructions/FamilyMembers.h"
#include "simulator/core/instructions/InstructionRoutines.h"
#include "simulator/core/instructions/PanelOutputInstructions.h"

#include <optional>

namespace morva {

namespace {

// The board's serial port, the one the simulated serial port window stands for.
constexpr int SimulatedSerialPort = 251;

enum class Op {
    TxSpace, BufLen, ReadOne, Peek, FindX, DeleteX, Trim, GetHex, GetNum, Flags, StrFind,
    BufferFindX, BufferGetNum, BufferGetHex, BufferStrFind,
};

const MemberTable<Op>& members()
{
    static const MemberTable<Op> table = {
        {QStringLiteral("COMTX_SPACE"), Op::TxSpace},       {QStringLiteral("COMRX_BUFLEN"), Op::BufLen},
        {QStringLiteral("COMRX_READONE"), Op::ReadOne},     {QStringLiteral("COMRX_PEEK"), Op::Peek},
        {QStringLiteral("COMRX_FINDXINBUF"), Op::FindX},    {QStringLiteral("COMRX_DELXCHARS"), Op::DeleteX},
        {QStringLiteral("COMRX_TRIM"), Op::Trim},           {QStringLiteral("COMRX_GETHEX"), Op::GetHex},
        {QStringLiteral("COMRX_FGETNUM"), Op::GetNum},      {QStringLiteral("COM_FLAGS"), Op::Flags},
        {QStringLiteral("COMRX_STRFIND"), Op::StrFind},     {QStringLiteral("IFINDXINBUF"), Op::BufferFindX},
        {QStringLiteral("IIFGETNUM"), Op::BufferGetNum},    {QStringLiteral("IIGETHEX"), Op::BufferGetHex},
        {QStringLiteral("IISTRFIND"), Op::BufferStrFind},
    };
    return table;
}

// A data-memory buffer: start and length, and what follows them.
struct Buffer {
    int start = 0;
    int length = 0;
    int third = 0;
};

class SerialStep {
public:
    SerialStep(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports, const QString& operand)
        : call_(call), p_(p), serial_(ports.serial), memory_(ports.memory), nv_(ports.nv), floats_(ports.floats)
        , operand_(operand)
    {
    }

    int run(Op op);

private:
    // Shown in the error box at once; the step ends with nothing more to show.
    int refuse(const QString& message)
    {
        ErrorBox(message);
        return call_.fail(QString());
    }
    int notValid(const QString& text) { return refuse(text + QStringLiteral(" is not a valid argument")); }
    // X as the byte the port takes.
    int xByte() { return p_.X() & 0xFF; }
    void push(int value)
    {
        p_.PushStack();
        p_.X() = qint16(value);
    }
    // A value, or nothing found (-1): X and R.
    void found(int value)
    {
        p_.X() = qint16(value < 0 ? 0 : value);
        p_.R() = value < 0 ? 1 : 0;
    }
    // W takes the number read; R tells "NaN".
    void number(const QString& text)
    {
        floats_.SetWText(text);
        p_.R() = text == QLatin1String("NaN") ? 1 : 0;
    }

    std::optional<Buffer> buffer(bool three, bool checkRam);
    int strFind(const QByteArray& received, int caseFlag, int& consumed)
    {
        return nv_.COMRX_StrFind(received, caseFlag != 0, consumed);
    }

    InstructionCall& call_;
    ProcessorState& p_;
    SerialPortPort& serial_;
    DataMemoryPort& memory_;
    NvMemoryPort& nv_;
    FloatUnitPort& floats_;
    QString operand_; // the member's own operand (an addressed form's port taken off)
};

std::optional<Buffer> SerialStep::buffer(bool three, bool checkRam)
{
    const QString& operand = operand_;
    Buffer b;
    if (three) {
        const std::optional<ThreeArguments> parts = SplitThreeArguments(operand);
        if (!parts) {
            call_.fail(ThreeArgumentsMessage(call_.mnemonic));
            return std::nullopt;
        }
        for (const auto& [text, value] : {std::pair{parts->first, &b.start}, std::pair{parts->second, &b.length},
                                          std::pair{parts->third, &b.third}}) {
            *value = ByteOperand(call_, text);
            if (*value < 0) {
                notValid(text);
                return std::nullopt;
            }
        }
    } else {
        const std::optional<TwoArguments> parts = SplitTwoArguments(operand);
        if (!parts) {
            call_.fail(TwoArgumentsMessage(call_.mnemonic));
            return std::nullopt;
        }
        b.start = ByteOperand(call_, parts->first);
        b.length = ByteOperand(call_, parts->second);
        if (b.start < 0 || b.length < 0) {
            // IFINDXINBUF names its whole operand, IIGETHEX the part in error.
            if (!checkRam)
                notValid(b.start < 0 ? parts->first : parts->second);
            else
                notValid(operand);
            return std::nullopt;
        }
    }
    if (!checkRam)
        return b;
    const int last = memory_.LastAddress();
    if (b.start + b.length > last) {
        refuse(QStringLiteral("The buffer stretches past the end of RAM") + NewLine
               + QStringLiteral("(the 1st and 2nd arguments add up to more than the RAM size)."));
        return std::nullopt;
    }
    if (b.start + p_.I() > last) {
        refuse(QStringLiteral("I is pointing past the end of RAM"));
        return std::nullopt;
    }
    return b;
}

int SerialStep::run(Op op)
{
    switch (op) {
    case Op::TxSpace: // COMTX_SPACE: push; X = free room for sending
        push(serial_.ComTx_Space());
        break;
    case Op::BufLen: // COMRX_BUFLEN: push; X = bytes received
        push(serial_.COMRX_BufLen());
        break;
    case Op::ReadOne: // COMRX_READONE: push; X = the first byte received, taken
        p_.PushStack();
        found(serial_.ComRx_ReadOne());
        break;
    case Op::Peek: { // COMRX_PEEK: X = the byte at position X, left in place
        p_.PushStack();
        const int code = serial_.ComRx_Peek(xByte());
        p_.PopStack();
        found(code);
        break;
    }
    case Op::FindX: // COMRX_FINDXINBUF: X = the position of the first byte X, or 255
        p_.X() = qint16(serial_.COMRX_FindXInBuf(xByte()));
        break;
    case Op::DeleteX: // COMRX_DELXCHARS: X bytes removed from the front; pop
        serial_.DeleteXCharacters(xByte());
        p_.PopStack();
        break;
    case Op::Trim: // COMRX_TRIM: X = the number of leading bytes X removed
        p_.X() = qint16(serial_.COMRX_Trim(xByte()));
        break;
    case Op::GetHex: // COMRX_GETHEX: push; X = one or two hex digits taken
        p_.PushStack();
        found(serial_.ComRx_GetHex());
        break;
    case Op::GetNum: { // COMRX_FGETNUM n: W = a number taken from the first n bytes
        const int count = ByteOperand(call_, operand_);
        if (count < 0)
            return notValid(operand_);
        number(serial_.COMRX_fGetNum(count));
        break;
    }
    case Op::Flags: // COM_FLAGS: X = full and empty bits of both buffers
        p_.X() = qint16(serial_.COM_Flags());
        break;
    case Op::StrFind: { // COMRX_STRFIND case: push; X = the string-table entry received
        const int caseFlag = ByteOperand(call_, operand_);
        if (caseFlag < 0)
            return notValid(operand_);
        int consumed = 0;
        const int entry = strFind(serial_.GetRxBuffer(), caseFlag, consumed);
        if (entry > 0)
            serial_.DeleteXCharacters(consumed);
        push(entry);
        break;
    }
    case Op::BufferFindX: { // IFINDXINBUF start,length: X = offset of byte X from start + I, or 255
        const std::optional<Buffer> b = buffer(false, true);
        if (!b)
            return OutcomeError;
        p_.X() = qint16(memory_.iFindXInBuf(p_.X(), b->start, b->length, p_.I()));
        break;
    }
    case Op::BufferGetNum: { // IIFGETNUM start,length,most: W = a number read at start + I
        const std::optional<Buffer> b = buffer(true, true);
        if (!b)
            return OutcomeError;
        number(memory_.iifGetNum(b->start, b->length, b->third, p_.I()));
        break;
    }
    case Op::BufferGetHex: { // IIGETHEX start,length: push; X = hex digits read at start + I
        const std::optional<Buffer> b = buffer(false, false);
        if (!b)
            return OutcomeError;
        const int value = memory_.iiGetHex(b->start, b->length, p_.I());
        p_.PushStack();
        found(value);
        break;
    }
    case Op::BufferStrFind: { // IISTRFIND start,length,case: push; X = the entry at start + I
        const std::optional<Buffer> b = buffer(true, true);
        if (!b)
            return OutcomeError;
        const int rest = b->length - p_.I();
        if (rest <= 0)
            return refuse(QStringLiteral("I is pointing past the end of the defined buffer"));
        int from = b->start + p_.I();
        int consumed = 0;
        const int entry = strFind(memory_.GetBuffer(from, rest), b->third, consumed);
        if (entry > 0)
            p_.I() = qint16(p_.I() + consumed);
        push(entry);
        break;
    }
    }
    return OutcomeNext;
}

} // namespace

int ExecuteSerialPortInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports)
{
    // The addressed form ("A" before a COM member) names its port first: the simulated serial
    // port is 251; any other port, and a member the simulated port does not have, is accepted and
    // not simulated.
    if (call.upper.startsWith(QLatin1String("ACOM"))) {
        const Op* member = members().Find(call, call.upper.mid(1));
        const QString operand = call.operand();
        const qsizetype comma = operand.indexOf(u',');
        const QString portText = comma < 0 ? operand : operand.left(comma);
        const int port = ByteOperand(call, portText);
        if (port < 0) {
            ErrorBox(portText + QStringLiteral(" is not a valid argument"));
            return call.fail(QString());
        }
        if (port != SimulatedSerialPort || !member) {
            ports.notices.ReportNotSimulated(call.mnemonic);
            return OutcomeNext;
        }
        return SerialStep(call, processor, ports, comma < 0 ? QString() : operand.mid(comma + 1)).run(*member);
    }
    const Op* member = members().Find(call, call.upper);
    if (!member)
        return call.fail(NotSimulatedYetMessage(InstructionFamily::SerialPort, call.mnemonic));
    return SerialStep(call, processor, ports, call.operand()).run(*member);
}

DecodedMember DecodeSerialPortMember(const QString& upper)
{
    // The addressed forms ("ACOM...") are the members without their A.
    return members().Decode(upper.startsWith(QLatin1String("ACOM")) ? upper.mid(1) : upper);
}

} // namespace morva

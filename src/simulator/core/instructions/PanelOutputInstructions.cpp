#include "simulator/core/instructions/PanelOutputInstructions.h"
#include "instructions/core/OperandParsing.h"
#include "simulator/core/instructions/FamilyMembers.h"
#include "simulator/core/instructions/InstructionRoutines.h"
#include "simulator/core/instructions/PanelTextFormats.h"

#include <array>
#include <optional>

namespace morva {

namespace {

constexpr int LastBufferDestination = 249;
constexpr int SerialPortDestination = 251;
constexpr int MostPrintedBytes = 255;

enum class Op { Fill, Text, NvText, WFixed, WVariable, X };

struct Member {
    Op op;
    XFormat format = XFormat::Character;
};

const MemberTable<Member>& members()
{
    static const MemberTable<Member> table = {
        {QStringLiteral("IIPRINTFILL"), {Op::Fill}},
        {QStringLiteral("IIPRINTTEXT"), {Op::Text}},
        {QStringLiteral("IIPRINTNVTEXT"), {Op::NvText}},
        {QStringLiteral("IIFPRINTWFW"), {Op::WFixed}},
        {QStringLiteral("IIFPRINTWVW"), {Op::WVariable}},
        {QStringLiteral("IICHRPRINTX"), {Op::X, XFormat::Character}},
        {QStringLiteral("IISPRINTXFW"), {Op::X, XFormat::SignedFixed}},
        {QStringLiteral("IISPRINTXVW"), {Op::X, XFormat::SignedVariable}},
        {QStringLiteral("IIUPRINTXFW"), {Op::X, XFormat::UnsignedFixed}},
        {QStringLiteral("IIUPRINTXVW"), {Op::X, XFormat::UnsignedVariable}},
        {QStringLiteral("IIHEXPRINTX"), {Op::X, XFormat::Hex}},
    };
    return table;
}

// Holds references only, so it must not outlive the call, processor and ports it was built from;
// it is used as a temporary for a single run.
class PrintStep {
public:
    PrintStep(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports)
        : call_(call), p_(p), ports_(ports)
    {
    }

    int run(const Member& member);

private:
    // Sends the bytes; a buffer destination advances I, also when the store fails unless
    // keepIOnFailure.
    int send(int destination, const QByteArray& bytes, bool keepIOnFailure = false);
    // The three parts of the operand as byte numbers; empty once the step has failed with the
    // splitter's message, or with badPart when a part is no byte number.
    std::optional<std::array<int, 3>> threeBytes(const QString& badPart);
    int fill();
    int text();
    int nvText();
    int w(bool variable);
    int x(XFormat format);

    InstructionCall& call_;
    ProcessorState& p_;
    const SimulatorPorts& ports_;
};

int PrintStep::send(int destination, const QByteArray& bytes, bool keepIOnFailure)
{
    if (destination == SerialPortDestination) {
        ports_.serial.TransmitText(bytes);
        return OutcomeNext;
    }
    if (destination < 0 || destination > LastBufferDestination)
        return OutcomeNext;
    const MemoryAnswer stored = ports_.memory.StoreBytes((destination + p_.I()) & 0xFF, bytes);
    if (!stored.ok() && keepIOnFailure)
        return call_.fail(stored.refusal);
    p_.I() = qint16((p_.I() + bytes.size()) & 0xFF);
    return stored.ok() ? OutcomeNext : call_.fail(stored.refusal);
}

int PrintStep::run(const Member& member)
{
    switch (member.op) {
    case Op::Fill: // IIPRINTFILL destination, count, fill code
        return fill();
    case Op::Text: // IIPRINTTEXT destination, data list
        return text();
    case Op::NvText: // IIPRINTNVTEXT destination: the NV string at the record address
        return nvText();
    case Op::WFixed: // IIFPRINTWFW destination, width, decimals
        return w(false);
    case Op::WVariable: // IIFPRINTWVW: the same without its blanks
        return w(true);
    case Op::X: // the X members: X is consumed, then the destination read
        return x(member.format);
    }
    return OutcomeNext;
}

std::optional<std::array<int, 3>> PrintStep::threeBytes(const QString& badPart)
{
    const std::optional<ThreeArguments> parts = SplitThreeArguments(call_.operand());
    if (!parts) {
        call_.fail(ThreeArgumentsMessage(call_.mnemonic));
        return std::nullopt;
    }
    // All three parts are read before any is judged. A negative value marks a part that is no byte
    // number, so one message covers whichever was bad.
    const std::array<int, 3> values = {ByteOperand(call_, parts->first), ByteOperand(call_, parts->second),
                                       ByteOperand(call_, parts->third)};
    if (values[0] < 0 || values[1] < 0 || values[2] < 0) {
        call_.fail(badPart);
        return std::nullopt;
    }
    return values;
}

// The count is a byte number, so 0 to 255 characters; 0 gives an empty string that is sent all the
// same and adds nothing to I.
int PrintStep::fill()
{
    const auto parts = threeBytes(QStringLiteral(
        "PrintFill requires 3 arguments separated by commas. The first is the destination. The second is the total "
        "number of characters. The third is the character code to fill with."));
    if (!parts)
        return OutcomeError;
    const auto [destination, count, code] = *parts;
    return send(destination, QByteArray(count, char(code)), true);
}

int PrintStep::text()
{
    const QString operand = call_.record.at(FieldOperandText);
    // Only the first comma separates the destination; later ones belong to the data list. In
    // 10,65,66 the destination is 10 and the list is 65,66.
    const qsizetype comma = operand.indexOf(u',');
    if (comma < 0)
        return call_.fail(QStringLiteral("PrintText requires a destination address - comma - text string"));
    const QString first = operand.left(comma).trimmed();
    const int destination = ByteOperand(call_, first);
    if (destination < 0)
        return call_.fail(QStringLiteral("The operand \"") + first
                          + QStringLiteral("\" is invalid. You must use a value between 0 and 255."));
    QString bytes;
    const int count = ParseDataList(call_.symbols, bytes, operand.mid(comma + 1));
    // An empty message: the symbol service has shown the fault.
    if (const std::optional<QString> fault = DataListFault(
            count, bytes, MostPrintedBytes, QStringLiteral("PrintText instruction error: String is either empty or too long.")))
        return call_.fail(*fault);
    return send(destination, bytes.toLatin1());
}

int PrintStep::nvText()
{
    // The string is fetched and measured before the operand is resolved, so an over-long string is
    // the fault reported even when the destination is bad too. 255 bytes still pass, 256 do not.
    const QByteArray bytes = ports_.nv.GetNullTerminatedString();
    if (bytes.size() > MostPrintedBytes)
        return call_.fail(QStringLiteral("iiPrintNVText string is too long. The max character count is ")
                          + QString::number(MostPrintedBytes));
    const std::optional<int> destination = ResolveAddress(call_, call_.operand(), -1);
    return destination ? send(*destination, bytes) : OutcomeError;
}

int PrintStep::w(bool variable)
{
    const auto parts = threeBytes(call_.mnemonic
                                  + QStringLiteral(" requires 3 arguments separated by commas. The first is the "
                                                   "destination. The second is the total number of characters. The "
                                                   "third is the maxiumum number of decimal places."));
    if (!parts)
        return OutcomeError;
    const auto [destination, width, decimals] = *parts;
    // Only widths above 9 are refused here. Width 0, or more decimals than width, makes
    // FixedWidthText return an empty text, so no characters are sent.
    if (width > 9)
        return call_.fail(QStringLiteral("The maximum number of character positions allowed in ") + call_.mnemonic
                          + QStringLiteral(" is 9"));
    QString text = FixedWidthWText(ports_.floats, width, decimals);
    if (variable)
        text = text.trimmed();
    return send(destination, text.toLatin1());
}

int PrintStep::x(XFormat format)
{
    // X is popped first, so the operand is resolved with the stack already moved, and an operand
    // that cannot be resolved still costs the value in X.
    const int value = p_.PopX();
    const QString text = FormatX(value, format);
    const std::optional<int> destination = ResolveAddress(call_, call_.operand(), -1);
    return destination ? send(*destination, text.toLatin1()) : OutcomeError;
}

} // namespace

int ExecutePanelOutputInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports)
{
    const auto member = members().Find(call, call.upper);
    if (member == nullptr)
        return call.fail(NotSimulatedYetMessage(InstructionFamily::PanelOutput, call.mnemonic));
    return PrintStep(call, processor, ports).run(*member);
}

DecodedMember DecodePanelOutputMember(const QString& upper)
{
    return members().Decode(upper);
}

} // namespace morva

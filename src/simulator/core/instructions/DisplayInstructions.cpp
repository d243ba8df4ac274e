/*
 * Carries out the character-display instructions against the display port. The entry function
 * deals with WAITFORLCD itself and otherwise drops the five-character prefix, finds the member and
 * runs it in a DisplayStep built for that one call. Values come from the operand, the X stack,
 * data memory, the W float or non-volatile memory, and become bytes for the display; many members
 * also leave bytes in the U registers. A failed display write is reported after the pops and U
 * copies have been made, so those effects remain even when the step ends in an error.
 */
#include "simulator/core/instructions/DisplayInstructions.h"
#include "instructions/core/ControllerFloat.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/services/ErrorBox.h"
#include "simulator/core/instructions/InstructionFamilies.h"
#include "simulator/core/instructions/FamilyMembers.h"
#include "simulator/core/instructions/InstructionRoutines.h"
#include "simulator/core/instructions/PanelTextFormats.h"
#include "simulator/core/instructions/RtcInstructions.h"

#include <QHash>

namespace morva {

namespace {

// The M members print a data-memory byte by way of the matching X members, so a new number format
// needs an entry in both forms and in the two maps below.
enum class Op {
    CharX, Text, SpecialChar, HexX, SignedXFixed, SignedXVariable, UnsignedXFixed, UnsignedXVariable, SignedMFixed,
    SignedMVariable, UnsignedMFixed, UnsignedMVariable, FloatW, NvText, BarGraph, Clear, CursorOn, CursorOff,
    CursorBlink, SetCursor, SetCursorYX, GetCursorYX, Type, LoadCustom, Shown, ClockHHMM, ClockHHMMSS, ClockDate,
    ClockDayMask, Accepted,
};

// The members by the name from "RAZED" on, without the prefix: "_TEXT" for RAZED_TEXT.
const MemberTable<Op>& members()
{
    // Names keep their leading underscore because the lookup cuts five characters, not six. The
    // table must be one lasting object, as decoded lines refer to it by address.
    static const MemberTable<Op> table = {
        {QStringLiteral("_CHARX"), Op::CharX},
        {QStringLiteral("_TEXT"), Op::Text},
        {QStringLiteral("_SPCLCHAR"), Op::SpecialChar},
        {QStringLiteral("_HEXDISPX"), Op::HexX},
        {QStringLiteral("_SDECDISPXFW"), Op::SignedXFixed},
        {QStringLiteral("_SDECDISPXVW"), Op::SignedXVariable},
        {QStringLiteral("_UDECDISPXFW"), Op::UnsignedXFixed},
        {QStringLiteral("_UDECDISPXVW"), Op::UnsignedXVariable},
        {QStringLiteral("_SDECDISPMFW"), Op::SignedMFixed},
        {QStringLiteral("_SDECDISPMVW"), Op::SignedMVariable},
        {QStringLiteral("_UDECDISPMFW"), Op::UnsignedMFixed},
        {QStringLiteral("_UDECDISPMVW"), Op::UnsignedMVariable},
        {QStringLiteral("_FDISPW"), Op::FloatW},
        {QStringLiteral("_NVTEXT"), Op::NvText},
        {QStringLiteral("_HGRAPH"), Op::BarGraph},
        {QStringLiteral("_CLS"), Op::Clear},
        {QStringLiteral("_CURON"), Op::CursorOn},
        {QStringLiteral("_CUROFF"), Op::CursorOff},
        {QStringLiteral("_CURBLINK"), Op::CursorBlink},
        {QStringLiteral("_SETCUR"), Op::SetCursor},
        {QStringLiteral("_SETCURYX"), Op::SetCursorYX},
        {QStringLiteral("_GETCURYX"), Op::GetCursorYX},
        {QStringLiteral("_TYPE"), Op::Type},
        {QStringLiteral("_GCRAM"), Op::LoadCustom},
        {QStringLiteral("_RUT"), Op::Shown},
        {QStringLiteral("_HHMM"), Op::ClockHHMM},
        {QStringLiteral("_HHMMSS"), Op::ClockHHMMSS},
        {QStringLiteral("_DATE"), Op::ClockDate},
        {QStringLiteral("_DM"), Op::ClockDayMask},
        {QStringLiteral("_GOIFBUSY"), Op::Accepted},
        {QStringLiteral("_GOIFIDLE"), Op::Accepted},
        {QStringLiteral("_WAITIDLE"), Op::Accepted},
        {QStringLiteral("_DIM"), Op::Accepted},
    };
    return table;
}

// The number formats of X, shared with the print instructions.
std::optional<QByteArray> XFormatText(Op op, qint16 x)
{
    static const QHash<Op, XFormat> formats = {{Op::HexX, XFormat::Hex},
                                               {Op::SignedXFixed, XFormat::SignedFixed},
                                               {Op::SignedXVariable, XFormat::SignedVariable},
                                               {Op::UnsignedXFixed, XFormat::UnsignedFixed},
                                               {Op::UnsignedXVariable, XFormat::UnsignedVariable}};
    const auto format = formats.constFind(op);
    // A member that is not an X format gives an empty answer, which xFormat turns into the
    // not-simulated message.
    if (format == formats.cend())
        return std::nullopt;
    return FormatX(x, *format).toLatin1();
}

// Keeps the low eight bits of each value, so 321 becomes 65 and -1 becomes 255.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int v : values)
        bytes.append(char(v & 255));
    return bytes;
}

// Holds references to the call, the registers and the ports for one instruction. It owns nothing
// and must not outlive the call it was built from; display_ and uv_ are short names for two of the
// ports.
class DisplayStep {
public:
    DisplayStep(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports)
        : call_(call), p_(p), ports_(ports), display_(ports.display), uv_(ports.uv)
    {
    }

    // Members that need a few lines are carried out in the switch, the rest in methods of their
    // own. Those using X or Y read them before popping, because a pop replaces both.
    int run(Op op);

private:
    // The outcome of the members that pass on the display's answer: after an unsupported display
    // type the step ends with the reason rather than silently.
    int displayOutcome(int result)
    {
        if (result == OutcomeError)
            return call_.fail(QStringLiteral("That LCD type does not exist or is not supported."));
        return result;
    }
    // The text displayed, then a copy in U with V its length.
    int writeWithCopy(const QByteArray& text)
    {
        // The result is held back until the copy is made, so U and V receive the text even if the
        // display rejects it.
        const int result = display_.Write(text);
        uv_.WriteUSetV(0, text);
        return displayOutcome(result);
    }

    // Two byte numbers split at the comma; empty after failing with the split's message or the
    // member's own.
    int text();
    int specialChar();
    int xFormat(Op op);
    int memoryFormat(Op op);
    int floatW();
    int nvText();
    int setCursor();
    int type();
    int loadCustom();

    InstructionCall& call_;
    ProcessorState& p_;
    const SimulatorPorts& ports_;
    DisplayPort& display_;
    UVRegistersPort& uv_;
};

int DisplayStep::run(Op op)
{
    switch (op) {
    case Op::CharX: { // RAZED_CHARX: the character X And 255; pop; U copy with V
        // The byte is taken before the pop changes X, and the same byte then serves for both the
        // display and U. An X of 321 shows the character with code 65.
        const QByteArray c = bytesOf({p_.X()});
        const int result = display_.Write(c);
        p_.PopStack();
        uv_.WriteUSetV(0, c);
        return displayOutcome(result);
    }
    case Op::Text: // RAZED_TEXT data list: 1 to 20 bytes
        return text();
    case Op::SpecialChar: // RAZED_SPCLCHAR c
        return specialChar();
    case Op::HexX:
    case Op::SignedXFixed:
    case Op::SignedXVariable:
    case Op::UnsignedXFixed:
    case Op::UnsignedXVariable: // X in a number format; pop
        return xFormat(op);
    case Op::SignedMFixed:
    case Op::SignedMVariable:
    case Op::UnsignedMFixed:
    case Op::UnsignedMVariable: // the data-memory byte at the address in a number format
        return memoryFormat(op);
    case Op::FloatW: // RAZED_FDISPW width,decimals
        return floatW();
    case Op::NvText: // RAZED_NVTEXT offset: the current non-volatile record
        return nvText();
    case Op::BarGraph: { // RAZED_HGRAPH: a bar of value X in Y dot columns; pop twice
        // Both values go to the display unmasked, and both are popped whatever it answers. No copy
        // goes to U.
        const int result = display_.BarGraph(p_.X(), p_.Y());
        p_.PopStack();
        p_.PopStack();
        return displayOutcome(result);
    }
    case Op::Clear:
        display_.Clear();
        return OutcomeNext;
    case Op::CursorOn:
        display_.CursorOn();
        return OutcomeNext;
    case Op::CursorOff:
        display_.CursorOff();
        return OutcomeNext;
    case Op::CursorBlink:
        display_.CursorBlink();
        return OutcomeNext;
    case Op::SetCursor: // RAZED_SETCUR row,column
        return setCursor();
    case Op::SetCursorYX: { // RAZED_SETCURYX: row Y, column X; pop twice
        // Row and column are cut to a byte and saved in locals first, since the two pops would
        // replace them. U then gets the row in byte 0 and the column in byte 1.
        const int row = p_.Y() & 255;
        const int column = p_.X() & 255;
        display_.MoveCursor(row, column);
        p_.PopStack();
        p_.PopStack();
        uv_.WriteU(0, bytesOf({row, column}));
        return OutcomeNext;
    }
    case Op::GetCursorYX: { // RAZED_GETCURYX: push twice; X column, Y row
        int row = 0;
        int column = 0;
        int mode = 0;
        display_.GetCursor(row, column, mode);
        // Two pushes make room for two results, so the former X and Y are kept below them. U gets
        // four bytes: row, column, mode and a zero.
        p_.PushStack();
        p_.PushStack();
        p_.X() = qint16(column);
        p_.Y() = qint16(row);
        uv_.WriteU(0, bytesOf({row, column, mode, 0}));
        return OutcomeNext;
    }
    case Op::Type: // RAZED_TYPE t
        return type();
    case Op::LoadCustom: // RAZED_GCRAM pointer: 64 bytes of non-volatile memory
        return loadCustom();
    case Op::Shown: // RAZED_RUT: push; X 255 while the display is shown, else 0
        p_.PushStack();
        p_.X() = display_.IsShown() ? 255 : 0;
        return OutcomeNext;
    // The clock members hand the ports to the shared clock routines and pass no processor state,
    // so this step does no push or pop for them.
    case Op::ClockHHMM:
        ClockTimeToUV(ports_, 5, true);
        return OutcomeNext;
    case Op::ClockHHMMSS:
        ClockTimeToUV(ports_, 8, true);
        return OutcomeNext;
    case Op::ClockDate:
        ClockDateToUV(ports_, true);
        return OutcomeNext;
    case Op::ClockDayMask:
        ClockDayMaskToUV(ports_, true);
        return OutcomeNext;
    case Op::Accepted: // the display is never busy and has no dimmer
        return OutcomeNext;
    }
    return OutcomeNext;
}

// Parses the data list into characters, checks the count against the limit of 20, and displays the
// result. Nothing reaches the display or U when the list is faulty.
int DisplayStep::text()
{
    QString bytes;
    const int count = ParseDataList(call_.symbols, bytes, call_.record.at(FieldOperandText));
    // An empty message: the symbol service has shown the fault.
    if (const std::optional<QString> fault = DataListFault(
            count, bytes, 20, QStringLiteral("Invalid argument! You may display from 1 to 20 bytes in the RAZED_Text instruction")))
        return call_.fail(*fault);
    // Latin-1 turns each character code from 0 to 255 into the one byte of that value, which keeps
    // data bytes unchanged.
    return writeWithCopy(bytes.toLatin1());
}

// Displays the one character whose code is the operand; a negative answer from ByteOperand means
// it is no byte value. The stack is not used, and V becomes 1 through the shared copy.
int DisplayStep::specialChar()
{
    const int c = ByteOperand(call_, call_.operand());
    if (c < 0)
        return call_.fail(QStringLiteral("Not a valid character code"));
    return writeWithCopy(bytesOf({c}));
}

// Formats X, writes it and pops it. The pop follows the formatting, which needs X, and happens
// even when the display rejects the write. Unlike the text members, this one leaves U and V alone.
int DisplayStep::xFormat(Op op)
{
    const std::optional<QByteArray> text = XFormatText(op, p_.X());
    if (!text)
        return call_.fail(NotSimulatedYetMessage(InstructionFamily::Display, call_.mnemonic));
    const int result = display_.Write(*text);
    p_.PopStack();
    return displayOutcome(result);
}

// Prints a data-memory byte by pushing it as X and letting xFormat display it and pop it again, so
// the push and the pop balance. Address and memory faults are answered before the push, leaving
// the stack untouched.
int DisplayStep::memoryFormat(Op op)
{
    const std::optional<int> address = ResolveAddress(call_, call_.operand(), 1);
    if (!address)
        return OutcomeError;
    const MemoryAnswer byte = ports_.memory.RecallByte(*address);
    if (!byte.ok())
        return call_.fail(byte.refusal);
    // Maps each M format to its X counterpart. The switch sends just these four here; any other
    // member would yield the zero enumerator CharX, which xFormat refuses.
    static const QHash<Op, Op> xForm = {{Op::SignedMFixed, Op::SignedXFixed},
                                        {Op::SignedMVariable, Op::SignedXVariable},
                                        {Op::UnsignedMFixed, Op::UnsignedXFixed},
                                        {Op::UnsignedMVariable, Op::UnsignedXVariable}};
    p_.PushStack();
    p_.X() = qint16(byte.value);
    return xFormat(xForm.value(op));
}

// Shows the W float in a field of given width and decimals: "7,2" asks for seven characters with
// two decimals. A missing or bad pair has already failed the call inside TwoByteOperands.
int DisplayStep::floatW()
{
    const auto args = TwoByteOperands(call_, QStringLiteral("RAZED_fDispW require two arguments separated by comma. The first must be "
                                              "the total number of characters. The second must be the maxiumum number "
                                              "of decimal places."));
    if (!args)
        return OutcomeError;
    const auto [width, decimals] = *args;
    // Widths up to 9 pass. The decimals are not compared with the width here.
    if (width >= 10)
        return call_.fail(QStringLiteral("The maximum number of character positions allowed in RAZED_fDispW is 9"));
    const int result = display_.Write(FixedWidthWText(ports_.floats, width, decimals).toLatin1());
    // U receives the bytes of W itself, not the characters shown, and V is not set.
    uv_.WriteU(0, ports_.floats.GetWBytes());
    return displayOutcome(result);
}

// Displays text from the current non-volatile record, starting at the given offset.
int DisplayStep::nvText()
{
    const std::optional<int> offset = ResolveAddress(call_, call_.operand(), -1);
    if (!offset)
        return OutcomeError;
    // Offsets 0 to 19 lie inside the 20-byte record; 20 would already start behind its last byte.
    if (*offset >= 20)
        return call_.fail(QStringLiteral("The RAZED_NVText accessed a string that is longer than the permitted 20 bytes."));
    QByteArray bytes;
    const NvAnswer read = ports_.nv.ReadRecord(*offset, bytes);
    if (!read.ok())
        return call_.fail(read.message);
    const int result = display_.Write(bytes);
    // The copy is written without setting V, even if the display has rejected the text.
    uv_.WriteU(0, bytes);
    return displayOutcome(result);
}

// The operand form of cursor setting: "1,4" moves to row 1, column 4 and leaves 1 and 4 in the
// first two bytes of U. It takes nothing from the stack.
int DisplayStep::setCursor()
{
    const auto args = TwoByteOperands(call_, QStringLiteral("RAZED_SetCur requires two arguments separated by comma. These are Row "
                                              "and Column, both counting from 0"));
    if (!args)
        return OutcomeError;
    const auto [row, column] = *args;
    display_.MoveCursor(row, column);
    uv_.WriteU(0, bytesOf({row, column}));
    return OutcomeNext;
}

int DisplayStep::type()
{
    const int t = ByteOperand(call_, call_.operand());
    if (t < 0)
        return call_.fail(QStringLiteral("Invalid argument!"));
    // U is written before the display is asked, so it holds the requested type even when that type
    // is rejected.
    uv_.WriteU(0, bytesOf({t}));
    // An unsupported type has been reported in the display's own box.
    return display_.SetType(t) == OutcomeError ? call_.fail(QString()) : OutcomeNext;
}

// Sets the non-volatile memory pointer from the operand, mirrors it in W and U, then reads 64
// bytes there and gives them to the display as custom characters. When the read fails, the
// pointer, W and U have already changed.
int DisplayStep::loadCustom()
{
    const QString operand = call_.operand();
    const qint32 pointer = OperandValue(call_.symbols, operand, MaskNvem0Pointer);
    // The two negative answers differ: -1 shows a message here and fails with an empty text, so
    // the fault is not described twice, while -2 ends the step normally with nothing loaded.
    if (pointer == -1) {
        ErrorBox(operand + QStringLiteral(" is not a valid NVEM pointer"));
        return call_.fail(QString());
    }
    if (pointer == -2)
        return OutcomeNext;
    NvMemoryPort& nv = ports_.nv;
    // The pointer must be set first, because the read below starts at offset 0 from it.
    const NvAnswer set = nv.SetPointer(pointer);
    if (!set.ok())
        return call_.fail(set.message);
    // The pointer is read back from the port, then stored in W as a floating-point number; U gets
    // the bytes of that float.
    ports_.floats.SetWText(FloatDisplayText(ToSingle(nv.Pointer())));
    uv_.WriteU(0, ports_.floats.GetWBytes());
    QByteArray bytes;
    const NvAnswer read = nv.ReadNvAtPointer(0, 64, bytes);
    if (!read.ok())
        return call_.fail(read.message);
    display_.LoadCustomCharacters(bytes);
    return OutcomeNext;
}

// WAITFORLCD: the simulated display is never busy; inside the task queue the task yields once.
int waitForDisplay(InstructionCall& call)
{
    // The step state in the record is the whole memory of this wait: the first execution changes
    // it and yields, and the next finds it changed and goes on.
    if (call.record.at(FieldStepState).toInt() != StepFirstRun)
        return OutcomeNext;
    call.record[FieldStepState] = QString::number(StepStillWaiting);
    return OutcomeWait;
}

} // namespace

int ExecuteDisplayInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports)
{
    // This name has no RAZED prefix, so it must be caught before the cut: dropping five characters
    // would leave "ORLCD", which no member has.
    if (call.upper == QLatin1String("WAITFORLCD"))
        return waitForDisplay(call);
    // "RAZED_TEXT" becomes "_TEXT". The name is used when the line carries no member decoded from
    // this table.
    const Op* found = members().Find(call, call.upper.mid(5));
    if (!found)
        return call.fail(QStringLiteral("Not a valid RAZED instruction"));
    DisplayStep step(call, processor, ports);
    return step.run(*found);
}

DecodedMember DecodeDisplayMember(const QString& upper)
{
    // An empty member is enough here, since execution recognises this mnemonic by its name before
    // it consults the table.
    if (upper == QLatin1String("WAITFORLCD"))
        return {};
    return members().Decode(upper.mid(5));
}

} // namespace morva

/*
 * Turns one line of pass 2 into bytes and puts them in the image. An encoder takes the operand
 * from element 4 of the record, reads it as a value or a label address, and appends the result to
 * the byte buffer that the pass state holds. The listing step comes last, since it hands over that
 * buffer together with the line's text and address. A step that fails returns false, and the steps
 * after it are skipped, so the line is not listed. Messages kept here travel through the pass
 * state.
 */
#include "translator/core/PassTwoLine.h"
#include "instructions/core/ProgramRules.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/NewLine.h"
#include "translator/core/LabelTable.h"
#include "translator/core/LineTagFields.h"
#include "translator/core/PreprocessedProgram.h"
#include "translator/core/TranslatorState.h"

namespace morva {

namespace {

const QString Quote = QStringLiteral("\"");

QString pointerMessage(const QString& x)
{
    return QStringLiteral("The NVEM pointer ") + Quote + x + Quote
        + QStringLiteral(" is not defined or has an illegal constant value.") + NewLine + NewLine
        + Nvem0LabellingNote();
}

} // namespace

QString Nvem0LabellingNote()
{
    return QStringLiteral("Note that from build 329 you can leave out the NVEM0 line and have NVEM page 0 data directives such "
                          "as NV0Byte anywhere in your program. However, if you do that, the line labels on lines such as "
                          "NV0Byte must be on the same line as the NV0Byte (etc). Hence you can't have")
        + NewLine + NewLine + QStringLiteral("Foo:") + NewLine + QStringLiteral("     NV0Byte     1,2,3") + NewLine + NewLine
        + QStringLiteral("It has to be") + NewLine + QStringLiteral("Foo:  NV0Byte     1,2,3") + NewLine + NewLine
        + QStringLiteral("For compatibility with your existing source (.mvt) files, if all NVEM page 0 data is declared "
                         "after a NVEM0 directive, it will work just the same as before.")
        + NewLine + NewLine
        + QStringLiteral("Summary: You use NVEM0, old rules apply. You leave out NVEM0, the new feature and labelling rule applies.");
}

// The literal -5 comes back as Refused, while a named constant worth -5 comes back as ok() with
// -5. Callers that need a positive value must therefore still test the sign.
ValueRead ReadValue(OperandSymbolSource& symbols, const QString& text, int kindMask)
{
    const OperandResult r = EvaluateOperand(symbols, text, kindMask);
    if (r.ok() && r.literal && r.value < 0)
        return ValueRead{OperandResult::Refused, -1};
    return ValueRead{r.status, r.value};
}

// The pass, image, record and entry are held by reference and must outlive this object. LineBytes
// is not emptied here, so bytes already in it stay in front of the new ones.
PassTwoLine::PassTwoLine(PassState& pass, ProgramImage& image, LineRecord& record, const InstructionLookup& entry,
                         int sourceIndex)
    : pass_(pass)
    , image_(image)
    , record_(record)
    , entry_(entry)
    , sourceIndex_(sourceIndex)
    , length_(entry.length)
{
}

// Clearing the element marks the operand as used: EmitListingLine fails the line if anything but
// blanks is still there.
QString PassTwoLine::TakeOperand()
{
    const QString operand = record_.at(4);
    record_[4].clear();
    return operand;
}

void PassTwoLine::AppendOpcode()
{
    AppendByte(entry_.opcode);
    if (entry_.secondByte != 255)
        AppendByte(entry_.secondByte);
}

// Bits above the low sixteen are dropped without a message: 0x12345 gives 0x23, 0x45. The range
// has to be checked beforehand.
void PassTwoLine::AppendWord(qint32 value)
{
    AppendByte(value >> 8);
    AppendByte(value);
}

void PassTwoLine::Append24Bit(qint32 value)
{
    AppendByte(value >> 16);
    AppendByte(value >> 8);
    AppendByte(value);
}

// A character above 255 keeps its low byte: U+0141 becomes 0x41.
void PassTwoLine::AppendText(const QString& text)
{
    for (const QChar c : text)
        AppendByte(c.unicode());
}

bool PassTwoLine::Fail(const QString& message)
{
    pass_.FailureMessage = message;
    return false;
}

// The check for a leftover operand comes first, so a refused line adds nothing to the image.
bool PassTwoLine::EmitListingLine()
{
    if (!record_.at(4).trimmed().isEmpty())
        return Fail(QStringLiteral("Too many arguments in this instruction!"));
    ImageLine line;
    line.sourceIndex = sourceIndex_;
    line.text = record_.at(10);
    if (pass_.AfterNvem0) {
        // Listed with the type of the NVEM0 section. A line that carries a tag of its own has it
        // checked now.
        line.afterNvem0 = true;
        // A lone line has no program to ask. A line not kept as written has no tag in its text, so
        // there is nothing to change.
        if (pass_.Program && pass_.Program->at(sourceIndex_).asWritten)
            ChangeSomeTypeTagsToNVEM0(line.text);
    }
    line.address = pass_.Address;
    line.operandType = entry_.operandType;
    line.spaceCount = pass_.LineResult;
    image_.AddLine(std::move(line), pass_.LineBytes);
    return true;
}

bool PassTwoLine::LabelOperand()
{
    const QString x = TakeOperand();
    if (pass_.AfterNvem0 || pass_.NvPointerMode) {
        // A pointer into the page-0 data: a constant or the name of a page-0 data line.
        const ValueRead p = ReadValue(Symbols(), x, MaskNvem0Pointer);
        // These failures have been reported, so no message is set. An undefined name is not among
        // them and gets the pointer message below.
        if (p.silent())
            return false;
        if (!p.ok())
            return Fail(pointerMessage(x));
        // Reached by a named constant with a negative value; a negative literal was already
        // refused.
        if (p.value < 0)
            return Fail(QStringLiteral("The NVEM pointer ") + Quote + x + Quote + QStringLiteral(" has the value ")
                        + QString::number(p.value) + QStringLiteral(". A pointer must lie between 0 and 'FFFF."));
        AppendWord(p.value);
    } else if (!LabelAddressBytes(x)) {
        return false;
    }
    return EmitListingLine();
}

bool PassTwoLine::LabelAddressBytes(const QString& name)
{
    // The results -2 and 0 are codes, not addresses, so both are tested before any byte is
    // appended.
    const qint32 v = LabelValue(pass_.Translator, name);
    if (v == -2)
        return Fail(QStringLiteral("The program label ") + Quote + name + Quote + QStringLiteral(" is not defined anywhere."));
    if (v == 0)
        return Fail(QStringLiteral("The program label ") + Quote + name + Quote
                    + QStringLiteral(" is defined twice. You can only have a label appear once in the far left column."));
    AppendWord(v);
    return true;
}

// Returns the bytes without touching LineBytes. For 300 and 5 the sum 305 gives 1, 49; a sum past
// 65535 wraps, so 65537 gives 0, 1.
QByteArray PassTwoLine::AddressOperandBytes(qint32 address, qint32 offset)
{
    const qint32 a = address + offset;
    QByteArray bytes;
    bytes.append(char((a / 256) & 0xFF));
    bytes.append(char(a & 0xFF));
    return bytes;
}

bool PassTwoLine::ApplyBoardRules()
{
    // An empty message means that the rules are met. The answer depends on the usage flags as they
    // stand at the time of the call.
    const QString message = CheckBoardRules(BoardName(pass_.Translator), pass_.Translator.UsesAnOut, pass_.Translator.UsesOBCA);
    return message.isEmpty() ? true : Fail(message);
}

} // namespace morva

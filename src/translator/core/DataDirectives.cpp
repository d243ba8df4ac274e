/*
 * Each directive that makes no code is handled by a pair of functions, one for each pass, that the
 * rules table holds under its operand type. Pass 1 checks the operand and moves the address on by
 * the bytes it will take; pass 2 reads the same operand again, sets the line's bytes and lists it.
 * Both passes share the AfterNvem0 flag in PassState, which the NVEM0 directive sets and the
 * page-0 data directives test, so NVEM0 has to come first in the program.
 */
#include "translator/core/DataDirectives.h"
#include "instructions/core/MemoryLabels.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/text/NewLine.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/EditorLink.h"
#include "translator/core/OperandEncoders.h"


namespace morva {

namespace {

// Pass 1 -------------------------------------------------------------------------------------

// A directive whose size the vocabulary gives.
bool vocabularySize(PassOneLine& line)
{
    line.pass.Address += line.entry.length;
    return true;
}

// Page-0 data may only follow the NVEM0 directive.
bool afterNvem0(PassOneLine& line)
{
    if (line.pass.AfterNvem0)
        return true;
    return line.Fail(QStringLiteral("You have a ") + line.mnemonic + QStringLiteral(" data generating directive before the NVEM0")
                     + NewLine + NewLine + Nvem0LabellingNote());
}

bool nvem0Size(PassOneLine& line)
{
    PassState& p = line.pass;
    if (p.AfterNvem0)
        return line.Fail(QStringLiteral("Your program may only contain one single NVEM0 directive!"));
    // The address still stands just past the byte before the directive, so with Address 120 the
    // last executable address becomes 119.
    p.LastExecutableAddress = p.Address - 1;
    CallArgs args(1);
    // A result of -2 fails the line without setting a message here, and -1 is an internal error;
    // other results let the pass go on.
    const int r = line.document.Symbols().GetNvem0DataRequest(args);
    if (r == -2)
        return false;
    if (r == -1) {
        FatalInternalError(51);
        return false;
    }
    // Set only when the request has succeeded. A second NVEM0 then fails at the test above.
    p.AfterNvem0 = true;
    return true;
}

bool nv0ByteSize(PassOneLine& line)
{
    if (!afterNvem0(line))
        return false;
    QString data;
    // On -2 the data string holds the error message instead of bytes, which is why it is handed to
    // Fail.
    const int n = ParseDataList(line.pass.Symbols, data, line.operandText);
    if (n == -2)
        return line.Fail(data);
    if (n == 0)
        return line.Fail(QStringLiteral("NV0Byte directive error: No argument(s)."));
    if (n < 0)
        return false; // a bad definition, reported already
    line.pass.Address += n;
    return true;
}

bool nv0SpaceSize(PassOneLine& line)
{
    if (!afterNvem0(line))
        return false;
    // A silent result fails without a message of its own; a bad or negative count gets the one
    // below. Zero is accepted and leaves the address where it is.
    const ValueRead v = ReadValue(line.pass.Symbols, line.operandText, MaskUpTo32767);
    if (v.silent())
        return false;
    if (!v.ok() || v.value < 0)
        return line.Fail(QStringLiteral("Missing or invalid byte count argument in NV0SPACE directive"));
    line.pass.Address += v.value;
    return true;
}

bool nv0TextSize(PassOneLine& line)
{
    if (!afterNvem0(line))
        return false;
    QString text = line.operandText;
    int n = 0;
    int index = -1;
    // The text is read and written by the call: on a non-zero result it carries the error message.
    if (ParseStringToUV(line.pass.Symbols, text, n, index) != 0)
        return line.Fail(text);
    if (n <= 0)
        return line.Fail(QStringLiteral("NV0TEXT directive error: The string is either empty or too long."));
    line.pass.Address += line.entry.length + n;
    return true;
}

// Pass 2 -------------------------------------------------------------------------------------

bool listDefinition(PassTwoLine& line)
{
    line.TakeOperand();
    return line.EmitListingLine();
}

bool startNvem0(PassTwoLine& line)
{
    line.Pass().AfterNvem0 = true;
    // Page-0 addresses count from 0 in the listing, whatever address the code before the directive
    // had reached.
    line.Pass().Address = 0;
    return line.EmitListingLine();
}

bool pageZeroData(PassTwoLine& line)
{
    if (line.Pass().AfterNvem0)
        return true;
    return line.Fail(QStringLiteral("You have an NVEM data creation directive without a preceding NVEM0."));
}

bool nv0fNum(PassTwoLine& line)
{
    // The chain stops at the first step that fails, so nothing is listed after a bad operand. Pass
    // 1 only adds the vocabulary length for this directive, so the check for a preceding NVEM0 is
    // made here.
    return pageZeroData(line) && AppendFloatOperand(line) && line.EmitListingLine();
}

bool nv0Byte(PassTwoLine& line)
{
    if (!pageZeroData(line))
        return false;
    QString data;
    const int n = ParseDataList(line.Symbols(), data, line.OperandText());
    line.TakeOperand();
    if (n == -2)
        return line.Fail(data);
    if (n < 0)
        return false; // a bad definition, reported already
    line.SetLength(n);
    line.AppendText(data);
    return line.EmitListingLine();
}

bool nv0Text(PassTwoLine& line)
{
    if (!pageZeroData(line))
        return false;
    PassState& p = line.Pass();
    // The operand is copied into the pass state and parsed there, so after the call TextOperand
    // holds either the converted text or the error message.
    p.TextOperand = line.OperandText();
    line.TakeOperand();
    p.TextIndex = -1;
    p.TextLength = 0;
    if (ParseStringToUV(line.Symbols(), p.TextOperand, p.TextLength, p.TextIndex) != 0)
        return line.Fail(p.TextOperand);
    if (p.TextLength <= 0)
        return line.Fail(QStringLiteral("NVEMText error: The string argument is missing or empty"));
    line.SetLength(p.TextLength);
    line.AppendText(p.TextOperand);
    return line.EmitListingLine();
}

bool nv0Ptr(PassTwoLine& line)
{
    return pageZeroData(line) && line.LabelOperand();
}

bool nv0Space(PassTwoLine& line)
{
    if (!pageZeroData(line))
        return false;
    PassState& p = line.Pass();
    const ValueRead v = ReadValue(line.Symbols(), line.OperandText(), MaskUpTo32767);
    line.TakeOperand();
    if (!v.ok() || v.value < 0)
        return false; // pass 1 has reported it
    p.LineResult = v.value;
    // The reserved space is filled with FF bytes: an operand of 3 gives FF FF FF.
    line.Bytes() = QByteArray(v.value, char(0xFF));
    if (!line.EmitListingLine())
        return false;
    line.SetLength(v.value);
    return true;
}

const DirectiveRule rules[] = {
    {OperandType::Definition, vocabularySize, listDefinition},
    {OperandType::Nvem0, nvem0Size, startNvem0},
    {OperandType::Nv0fNum, vocabularySize, nv0fNum},
    {OperandType::Nv0Byte, nv0ByteSize, nv0Byte},
    {OperandType::Nv0Text, nv0TextSize, nv0Text},
    {OperandType::Nv0Ptr, vocabularySize, nv0Ptr},
    {OperandType::Nv0Space, nv0SpaceSize, nv0Space},
};

} // namespace

const DirectiveRule* FindDirective(OperandType type)
{
    // An operand type outside the table gives null, so the caller must test the result before
    // using either function.
    for (const DirectiveRule& rule : rules) {
        if (rule.type == type)
            return &rule;
    }
    return nullptr;
}

void ShowQuickLaneAlert(MemoryLabels& labels)
{
    if (labels.QuickLaneAlertShown())
        return;
    // Noted before the box opens, so a call made while it is still open returns at once.
    labels.NoteQuickLaneAlertShown();
    MsgBox(QStringLiteral("Your program uses Quick-lane instructions. In the board you are using these will be automatically "
                          "translated into a sequence of non-Quick-lane instruc")
               + QStringLiteral("tions. They will also use up register-stack space and use Timer 7. See help file for more details."),
           BoxExclamation, QStringLiteral("Quick-lane Alert"));
}

} // namespace morva

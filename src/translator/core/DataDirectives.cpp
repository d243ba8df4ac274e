#include "translator/core/DataDirectives.h"
#include "shell/core/AppState.h"
#include "shell/core/Services.h"
#include "translator/core/OperandEncoders.h"

namespace morva {

namespace {

enum DirectiveType : int {
    DefinitionType = 99,
    Nvem0Type = 100,
    Nv0fNumType = 101,
    Nv0ByteType = 102,
    Nv0TextType = 103,
    Nv0PtrType = 104,
    Nv0SpaceType = 106,
};

bool nv0Byte(PassTwoLine& line)
{
    QString data;
    const int n = ParseDataList(data, line.OperandText());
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
    PassState& p = line.Pass();
    p.TextOperand = line.OperandText();
    line.TakeOperand();
    p.TextIndex = -1;
    p.TextLength = 0;
    if (ParseStringToUV(p.TextOperand, p.TextLength, p.TextIndex) != 0)
        return line.Fail(p.TextOperand);
    if (p.TextLength <= 0)
        return line.Fail(QStringLiteral("NVEMText error: The string argument is missing or empty"));
    line.SetLength(p.TextLength);
    line.AppendText(p.TextOperand);
    return line.EmitListingLine();
}

bool nv0Space(PassTwoLine& line)
{
    PassState& p = line.Pass();
    const ValueRead v = ReadValue(line.OperandText(), MaskUpTo32767);
    line.TakeOperand();
    if (!v.ok() || v.value < 0)
        return false; // pass 1 has reported it
    p.LineResult = v.value;
    line.Bytes() = QByteArray(v.value, char(0xFF));
    if (!line.EmitListingLine())
        return false;
    line.SetLength(v.value);
    return true;
}

} // namespace

bool IsDataDirectiveType(int t)
{
    return t >= DefinitionType && t <= Nv0SpaceType && t != 105;
}

bool EncodeDataDirective(PassTwoLine& line)
{
    PassState& p = line.Pass();
    const int type = line.Entry().operandType;
    if (type == DefinitionType) {
        line.TakeOperand();
        return line.EmitListingLine();
    }
    if (type == Nvem0Type) {
        p.AfterNvem0 = true;
        p.Address = 0;
        return line.EmitListingLine();
    }
    if (!p.AfterNvem0)
        return line.Fail(QStringLiteral("You have an NVEM data creation directive without a preceding NVEM0."));
    switch (type) {
    case Nv0fNumType:
        return AppendFloatOperand(line) && line.EmitListingLine();
    case Nv0ByteType:
        return nv0Byte(line);
    case Nv0TextType:
        return nv0Text(line);
    case Nv0PtrType:
        return line.LabelOperand();
    case Nv0SpaceType:
        return nv0Space(line);
    default:
        return false;
    }
}

void ShowQuickLaneAlert()
{
    TranslatorState& t = State().translator;
    if (t.QuickLaneAlertShown)
        return;
    t.QuickLaneAlertShown = true;
    ShellState& s = State().shell;
    s.MsgStyle = vbExclamation;
    s.MsgTitle = QStringLiteral("Quick-lane Alert");
    s.MsgText = QStringLiteral("Your program uses Quick-lane instructions. In the board you are using these will be automatically "
                               "translated into a sequence of non-Quick-lane instruc")
        + QStringLiteral("tions. They will also use up register-stack space and use Timer 7. See help file for more details.");
    ShowMessage();
}

} // namespace morva

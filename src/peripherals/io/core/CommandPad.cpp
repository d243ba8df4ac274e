/*
 * Runs single instructions from a sixteen-key pad and keeps the pad's window hidden during a board
 * link. KeyCaptions places the vocabulary's instructions on the keys, and Press takes such a
 * caption, finds its instruction, asks for an operand if one is needed and hands a line record to
 * the runner. Operand checking uses the current document's symbols, so names are accepted as well
 * as numbers. Visibility lives in remembered_, which is saved before hiding and applied when the
 * link state changes back.
 */
#include "peripherals/io/core/CommandPad.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/NewLine.h"
#include "simulator/core/run/SimulatorCodes.h"

namespace morva {

CommandPad::CommandPad(const InstructionSet& instructions, InstructionRunner& runner, OperandSymbolSource& symbols,
                       DocumentSymbolReset& documentSymbols)
    : instructions_(instructions), runner_(runner), symbols_(symbols), documentSymbols_(documentSymbols)
{
}

int CommandPad::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case PadLinkStateChanged:
        LinkStateChanged(int(args.number(1)));
        break;
    case PadRememberVisibility:
        RememberVisibility();
        break;
    default: // the settings sections [CommandPad] and [KeyPad] are read and ignored
        break;
    }
    return 0;
}

void CommandPad::LinkStateChanged(int linkState)
{
    PlaceableWindow& window = placement();
    if (linkState == 1) {
        // Read before hiding, or the window would be remembered as hidden and not come back.
        // States 0 and 2 restore it; any other value changes nothing.
        remembered_ = window.Visible();
        window.SetVisible(false);
    } else if (linkState == 0 || linkState == 2) {
        window.SetVisible(remembered_);
    }
}

void CommandPad::RememberVisibility()
{
    remembered_ = placement().Visible();
}

QString CommandPad::Caption(const QString& name)
{
    const QString trimmed = name.trimmed();
    return trimmed.left(1).toUpper() + trimmed.mid(1).toLower();
}

std::array<QString, CommandPad::KeyCount> CommandPad::KeyCaptions() const
{
    std::array<QString, KeyCount> captions;
    for (const InstructionRecord& entry : instructions_.Table().Entries()) {
        const QString name = entry.TrimmedName();
        // An entry without a name ends the scan; entries after it get no key.
        if (name.isEmpty())
            break;
        // PadKey packs row and column into two hex digits: 35 (0x23) is row 2, column 3, which
        // gives index (2 - 1) x 4 + 2 = 6. Values outside the 4 x 4 grid are skipped.
        const int row = entry.PadKey / 16;
        const int column = entry.PadKey % 16;
        if (entry.PadKey == 0 || row < 1 || row > 4 || column < 1 || column > 4)
            continue;
        captions.at(std::size_t((row - 1) * 4 + (column - 1))) = Caption(name);
    }
    return captions;
}

QString CommandPad::OperandPrompt(const QString& caption)
{
    static const QHash<QString, QString> prompts = {
        {QStringLiteral("INPUT"), QStringLiteral(" From which INPUT?")},
        {QStringLiteral("OUTPUT"), QStringLiteral(" To which OUTPUT?")},
        {QStringLiteral("ON"), QStringLiteral(" Turn ON which output?")},
        {QStringLiteral("OFF"), QStringLiteral(" Turn OFF which output?")},
        {QStringLiteral("STORE"), QStringLiteral("STORE to which Data Memory location?")},
        {QStringLiteral("RECALL"), QStringLiteral("RECALL which Data Memory location?")},
        {QStringLiteral("LOADX"), QStringLiteral("What value do you want to LOAD into X? (0-255)")},
    };
    QString prompt = prompts.value(caption.toUpper()) + NewLine + NewLine;
    // The leading space marks the prompts about I/O pins: " From which INPUT?" gets the note,
    // "STORE to which..." does not. A caption missing from the map gives just two line ends.
    if (prompt.startsWith(u' '))
        prompt += QStringLiteral("(The command you selected on the CommandPad needs to specify an I/O pin number)");
    return prompt;
}

QString CommandPad::askOperand(const QString& caption)
{
    const QString prompt = OperandPrompt(caption);
    for (;;) {
        QString operand = InputBox(prompt, QStringLiteral("Operand Please"), QString());
        // Cancelling and confirming an empty box both count as giving up.
        if (operand.isEmpty())
            return QString();
        const bool isName = TokenKind(operand) == KindName;
        // The text is evaluated from a copy, since the operand is returned as typed, with a symbol
        // still as its name. If the definitions cannot be refreshed, the copy becomes "300", which
        // fails the byte check below and so leads to the message and another question.
        QString evaluated = operand;
        // A name is looked up in the current document's definitions as they stand now.
        if (isName && !documentSymbols_.ForgetDefinitions())
            evaluated = QStringLiteral("300");
        const qint32 value = OperandValue(symbols_, evaluated, MaskByte);
        if (value >= 0 && value <= 255)
            return operand;
        ErrorBox(isName ? QStringLiteral("You can't use a symbol name which has not been defined")
                        : QStringLiteral("The argument value must lie between 0 and 255. Please try again"));
    }
}

void CommandPad::Press(const QString& caption)
{
    // While an instruction waits (the event loop runs inside it) the executor cannot be entered
    // again: the key is refused.
    if (runner_.Executing()) {
        Beep();
        return;
    }
    const QString upper = caption.toUpper();
    const InstructionRecord* found = nullptr;
    for (const InstructionRecord& entry : instructions_.Table().Entries()) {
        // The first entry of that name is taken. The caption is upper-cased because Caption turned
        // "INPUT" into "Input".
        if (entry.TrimmedName() == upper) {
            found = &entry;
            break;
        }
    }
    if (!found) {
        Beep();
        return;
    }
    LineRecord record;
    // All fields of this range are blanked, so the runner sees a line holding just a mnemonic and
    // perhaps an operand.
    for (int i = FieldLine; i <= FieldStepState; ++i)
        record[i] = QString();
    record[FieldMnemonic] = caption;
    // A length above 1 means the instruction carries an operand. Giving up at the question leaves
    // without executing anything.
    if (found->Length > 1) {
        const QString operand = askOperand(caption);
        if (operand.isEmpty())
            return;
        record[FieldOperand] = operand;
    }
    const int result = runner_.ExecuteInstruction(record);
    // On an error the message is taken from FieldLine of the same record. If that field is empty,
    // nothing is shown.
    if (result == OutcomeError) {
        if (!record.at(FieldLine).isEmpty())
            ErrorBox(record.at(FieldLine));
    } else if (result == -1) {
        FatalInternalError(56);
    }
}

} // namespace morva

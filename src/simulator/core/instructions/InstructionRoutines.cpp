/*
 * These routines split operand text into arguments, turn an argument into a number or a
 * data-memory address, and carry out conditional jumps, calls and returns. Most report a refusal
 * through call.fail, then hand back an empty optional or the failing outcome, so a caller only has
 * to stop. Address work runs from ResolveAddress through LineOperandValue to OffsetAddress.
 * CallSubroutine and ReturnFromSubroutine share the return entries and GosubDepth of the
 * processor, and the next line to run travels in call.record.
 */
#include "simulator/core/instructions/InstructionRoutines.h"
#include "instructions/core/OperandParsing.h"
#include "instructions/core/ProgramRules.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/NewLine.h"
#include "simulator/core/run/SimulatorState.h"

namespace morva {

std::optional<TwoArguments> SplitTwoArguments(const QString& operand)
{
    const qsizetype comma = operand.indexOf(u',');
    // indexOf gives -1 when there is no comma, so one test refuses "5", ",5" and "5,". Later
    // commas stay in the second part: "1,2,3" gives "1" and "2,3", which SplitThreeArguments
    // relies on.
    if (comma <= 0 || comma == operand.size() - 1)
        return std::nullopt;
    return TwoArguments{operand.left(comma), operand.mid(comma + 1)};
}

QString TwoArgumentsMessage(const QString& mnemonic)
{
    return mnemonic + QStringLiteral(" instruction should have two arguments.");
}

int ByteOperand(InstructionCall& call, const QString& text)
{
    const qint32 value = LineOperandValue(call, text, MaskByte);
    // The range test also turns the reader's negative failure values into the single -1 that
    // callers test for.
    return value >= 0 && value <= 255 ? int(value) : -1;
}

std::optional<std::pair<int, int>> TwoByteOperands(InstructionCall& call, const QString& invalid)
{
    const std::optional<TwoArguments> args = SplitTwoArguments(call.operand());
    if (!args) {
        call.fail(TwoArgumentsMessage(call.mnemonic));
        return std::nullopt;
    }
    const int first = ByteOperand(call, args->first);
    const int second = ByteOperand(call, args->second);
    if (first < 0 || second < 0) {
        call.fail(invalid);
        return std::nullopt;
    }
    return std::pair{first, second};
}

std::optional<ThreeArguments> SplitThreeArguments(const QString& operand)
{
    const std::optional<TwoArguments> outer = SplitTwoArguments(operand);
    // "1,2,3" splits into "1" and "2,3", then "2" and "3". "1,2" fails here because "2" has no
    // comma, while "1,2,3,4" passes with "3,4" as its third part.
    const std::optional<TwoArguments> inner = outer ? SplitTwoArguments(outer->second) : std::nullopt;
    if (!inner)
        return std::nullopt;
    return ThreeArguments{outer->first, inner->first, inner->second};
}

QString ThreeArgumentsMessage(const QString& mnemonic)
{
    return mnemonic + QStringLiteral(" instruction should have three arguments.");
}

std::optional<int> OffsetAddress(const InstructionCall& call, int address, int scale)
{
    // Must come before the qint16 cast below, which would wrap 40000 to -25536 and address another
    // cell.
    if (address < -32768 || address > 32767)
        return std::nullopt;
    // A call without a processor takes its flags and registers from a default-constructed state,
    // shared by all such calls and never modified.
    static const SimulatorState none;
    const SimulatorState& s = call.processor ? *call.processor : none;
    const AddressOffsets offsets{s.NOJFlag, s.IASJFlag, s.InTaskQueue, s.Registers[RegI], s.JRegister};
    const std::optional<qint16> effective = EffectiveAddress(qint16(address), call.indexed, qint16(scale), offsets);
    if (!effective)
        return std::nullopt;
    return int(*effective);
}

qint32 LineOperandValue(InstructionCall& call, const QString& text, int mask)
{
    OperandMemo* memo = call.operandMemo;
    if (!memo)
        return OperandValue(call.symbols, text, mask);
    // The mask is part of the key because the same text may be accepted under one mask and refused
    // under another. isSharedWith spares the character comparison when both strings share one
    // buffer.
    for (const OperandMemo::Part& part : memo->parts)
        if (part.mask == mask && (text.isSharedWith(part.text) || text == part.text))
            return part.value;
    const qint32 value = OperandValue(call.symbols, text, mask);
    // Only successfully read decimal and hex numbers are kept; symbols and failures go through
    // OperandValue again each time.
    if (value >= 0 && !text.isEmpty()) {
        const int kind = TokenKind(text);
        if (kind == KindDecimal || kind == KindHex) {
            memo->parts[size_t(memo->next)] = {text, mask, value};
            // The slots are reused in a ring, so once all are filled the oldest entry is
            // overwritten.
            memo->next = (memo->next + 1) % OperandMemo::Parts;
        }
    }
    return value;
}

std::optional<int> ResolveAddress(InstructionCall& call, const QString& operand, int scale)
{
    const QString invalid =
        QStringLiteral("The argument value (or symbol) in this instruction is not a valid value for the instruction.");
    qint32 address = 0;
    // An indexed form without an operand keeps address 0, leaving the register offset alone to
    // choose the cell. An empty operand on a form that isn't indexed is read, and if that fails it
    // gets its own message below.
    if (!(operand.isEmpty() && call.indexed)) {
        address = LineOperandValue(call, operand, MaskByteNoTruth);
        if (address < 0) {
            if (operand.isEmpty())
                call.fail(QStringLiteral("You have forgotten to provide an address for this instruction to access."));
            else if (TokenKind(operand) == KindTruth)
                call.fail(QStringLiteral("You can't use \"T\" or \"F\" as a name for an address. They are reserved "
                                         "for special Boolean values True and False"));
            else
                call.fail(invalid);
            return std::nullopt;
        }
    }
    // Returns before OffsetAddress, so a negative scale ignores the registers even on an indexed
    // line.
    if (scale < 0)
        return address;
    const std::optional<int> effective = OffsetAddress(call, address, scale);
    if (!effective)
        call.fail(invalid);
    return effective;
}

std::optional<InputAndLabel> SplitInputAndLabel(InstructionCall& call)
{
    const std::optional<TwoArguments> parts = SplitTwoArguments(call.operand());
    if (!parts) {
        call.fail(TwoArgumentsMessage(call.mnemonic));
        return std::nullopt;
    }
    const QString first = parts->first.toUpper();
    int n = OperandValue(call.symbols, first, MaskByteNoTruth);
    // An offset outside the range becomes -1 and so shares the refusal below with an unreadable
    // number.
    if (n >= 0)
        n = OffsetAddress(call, n, 1).value_or(-1);
    if (n < 0) {
        if (first == QLatin1String("T") || first == QLatin1String("F"))
            call.fail(QStringLiteral("You may not refer to an input number as \"T\" or \"F\". Those are "
                                     "reserved for special Boolean values True and False."));
        else
            call.fail(call.mnemonic
                      + QStringLiteral(" requires two arguments separated by comma. The first must be an input "
                                       "number. The second must be a target line label."));
        return std::nullopt;
    }
    // The label is checked as written; only the input number was upper-cased.
    const QString refusal = CheckLineLabel(parts->second);
    if (!refusal.isEmpty()) {
        call.fail(refusal);
        return std::nullopt;
    }
    return InputAndLabel{n, parts->second};
}

int JumpIfCondition(InstructionCall& call, bool condition, const QString& label)
{
    // An untaken jump returns before the label is looked at, so a missing or bad label is reported
    // only once the condition holds.
    if (!condition)
        return OutcomeNext;
    if (label.isEmpty())
        return call.fail(call.mnemonic + QStringLiteral(" must name a destination, e.g.:") + NewLine
                         + QStringLiteral("     ") + call.mnemonic + QStringLiteral("    DestinationLine") + NewLine
                         + QString(28, u' ') + QStringLiteral("^^^^^"));
    const QString refusal = CheckLineLabel(label);
    if (!refusal.isEmpty())
        return call.fail(refusal);
    call.record[FieldLine] = label;
    return OutcomeNext;
}

int CallSubroutine(InstructionCall& call, ProcessorState& processor, bool condition, const QString& label)
{
    if (!condition)
        return OutcomeNext;
    // Entries 0 to SubStackSize() - 1 are usable. With a size of 8, depth 7 still passes and fills
    // entry 7; at depth 8 the call is refused before anything is written.
    if (processor.GosubDepth >= processor.SubStackSize())
        return call.fail(QStringLiteral("Sorry, you have more than the ") + QString::number(processor.SubStackSize())
                         + QStringLiteral(" nested GOSUBS allowed.") + NewLine
                         + QStringLiteral(" You will need to alter your program for fewer nested calls.") + NewLine
                         + QStringLiteral(" Or, perhaps you have repeatedly started running with F5 after breaks "
                                          "from within a subroutine?")
                         + QStringLiteral(" Starting with Shift+F5 clears the GOSUB counter (S in the register "
                                          "window)."));
    // The jump goes first so that a refused label leaves the return stack and its depth unchanged.
    const int outcome = JumpIfCondition(call, true, label);
    if (outcome != OutcomeNext)
        return outcome;
    // Stores the calling line itself, not the one after it; OutcomeReturn later makes the run
    // continue behind it.
    processor.ReturnEntry(processor.GosubDepth) = call.line;
    ++processor.GosubDepth;
    return OutcomeNext;
}

int ReturnFromSubroutine(InstructionCall& call, ProcessorState& processor, bool condition)
{
    if (!condition)
        return OutcomeNext;
    if (processor.GosubDepth <= 0)
        return call.fail(QStringLiteral("Attempting to do a ") + call.mnemonic
                         + QStringLiteral(" but nowhere to return to. This probably means you did not do a GoSub "
                                          "before the ")
                         + call.mnemonic);
    // TaskGosubBase is the depth below which entries don't belong to the task. With a base of 2,
    // depth 3 may return, but depth 2 may not, as that would consume an entry from outside the
    // task.
    if (processor.InTaskQueue() && processor.TaskGosubBase >= processor.GosubDepth)
        return call.fail(QStringLiteral("The RETURN did not have a corresponding GoSub executed within the task."));
    // The depth counts entries, so the top one sits at depth - 1 and the decrement must precede
    // the read, mirroring the store and increment in CallSubroutine.
    --processor.GosubDepth;
    const QString line = processor.ReturnEntry(processor.GosubDepth);
    call.record[FieldLine] = line;
    // One line per return would fill the disk in a long run: only the first ones are logged.
    if (processor.LoggedReturns < MaxLoggedReturns) {
        ++processor.LoggedReturns;
        WriteStartupLog(QStringLiteral("Returning to line ") + line);
    }
    return OutcomeReturn;
}

} // namespace morva

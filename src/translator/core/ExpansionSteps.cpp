/*
 * Provides the steps that a macro instruction's recipe chains with && to build the bytes of its
 * line. Each step returns false on failure, which stops the chain, so the order of the calls is
 * the order of the bytes. The steps share the line's byte buffer and its operand field, record
 * slot 4. Where a value read comes back silent, they fail without a message of their own; other
 * bad values are reported through Fail.
 */
#include "translator/core/ExpansionSteps.h"
#include "instructions/core/InstructionSet.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/text/NewLine.h"
#include "translator/core/TranslatorState.h"

namespace morva {

namespace {

const QString Quote = QStringLiteral("\"");

constexpr qint32 MaxTime = 32767;

// A comma that is neither the text's first nor its last character; -1 when there is none.
qsizetype innerComma(const QString& text)
{
    const qsizetype c = text.indexOf(u',');
    // "2,195" gives 1, while ",195" and "2," give -1, so both sides of an accepted comma hold
    // text.
    return c <= 0 || c == text.size() - 1 ? -1 : c;
}

} // namespace

ExpansionChain::ExpansionChain(std::initializer_list<ExpansionMember> members)
{
    for (const ExpansionMember& m : members) {
        // Names are stored as listed, with no case folding, so a member must be written in the
        // upper case that lookups use.
        byName_.insert(QLatin1String(m.name), m.recipe);
        names_.append(QLatin1String(m.name));
    }
}

// Drops the bytes gathered so far, so that one source line can produce several listing entries, as
// RAZED_GCRAM does. It returns true merely to fit into a chain.
bool Expansion::Afresh()
{
    line_.Bytes().clear();
    return true;
}

bool Expansion::Sub(const char* name, std::initializer_list<int> operands)
{
    // The opcode comes from the table of the current dialect, so an empty result means that the
    // dialect lacks the instruction. Sub("SETU", {0, 5}) appends the opcode, then the bytes 0 and
    // 5.
    const QString bytes = line_.Pass().Instructions.Table().OpcodeBytes(QLatin1String(name));
    if (bytes.isEmpty())
        return Fail(QStringLiteral("The instruction ") + Mnemonic() + QStringLiteral(" cannot be translated in this dialect: the instruction ")
                    + QLatin1String(name) + QStringLiteral(" that it is built from is missing."));
    line_.AppendText(bytes);
    for (const int b : operands)
        line_.AppendByte(b);
    return true;
}

bool Expansion::SetTimer(int timer, qint32 interval)
{
    const QString bytes = line_.Pass().Instructions.Table().OpcodeBytes(QStringLiteral("SETTIMER"));
    if (bytes.isEmpty())
        return Sub("SETTIMER"); // the message of a missing sub-instruction
    // The timer number is part of the opcode: timer 3 is sent as the first opcode byte plus 3,
    // followed by the interval as a word.
    line_.AppendByte(bytes.at(0).unicode() + timer);
    line_.AppendWord(interval);
    return true;
}

bool Expansion::Plq(const char* name, int command, const QByteArray& device)
{
    if (!Sub(name, {command}))
        return false;
    // The device bytes must come last, after the opcode and the command byte.
    line_.Bytes().append(device);
    return true;
}

bool Expansion::Word(qint32 value)
{
    line_.AppendWord(value);
    return true;
}

bool Expansion::Own(qint32 offset)
{
    // The offset counts from the pass's address. With 0, the jump in RAZED_WAITIDLE leads back to
    // its status command, which is then repeated while the display is busy.
    line_.Bytes().append(PassTwoLine::AddressOperandBytes(line_.Pass().Address, offset));
    return true;
}

bool Expansion::HasOperand() const
{
    return !line_.Record().at(4).isEmpty();
}

bool Expansion::RequireOperand(const QString& message)
{
    return HasOperand() ? true : Fail(message);
}

bool Expansion::TrappedByte(const QString& messageTail, int& value)
{
    // The operand is kept in a local because the error message quotes it. The caller's value is
    // written only on success.
    const QString operand = line_.TakeOperand();
    const ValueRead v = ReadValue(line_.Symbols(), operand, MaskByte);
    if (v.silent())
        return false;
    if (!v.ok())
        return Fail(QStringLiteral("The operand ") + Quote + operand + Quote + QStringLiteral(" is invalid in ") + Mnemonic()
                    + QStringLiteral(". ") + messageTail);
    value = v.value;
    return true;
}

bool Expansion::SplitAtComma(QString& first, QString& second)
{
    const QString operand = line_.TakeOperand();
    const qsizetype c = innerComma(operand);
    if (c < 0)
        return Fail(Mnemonic() + QStringLiteral(" requires two operands separated by comma e.g. ") + NewLine + Mnemonic()
                    + QStringLiteral(" 2,195"));
    // Only the first comma splits, so "2,3,4" becomes "2" and "3,4".
    first = operand.left(c);
    second = operand.mid(c + 1);
    return true;
}

bool Expansion::TwoBytes(int& first, int& second)
{
    QString a, b;
    if (!SplitAtComma(a, b))
        return false;
    const ValueRead va = ReadValue(line_.Symbols(), a, MaskByte);
    const ValueRead vb = ReadValue(line_.Symbols(), b, MaskByte);
    if (!va.ok() || !vb.ok()) {
        // Both operands have been read by now; if either was silent, no message is added, even
        // when the other is plainly invalid.
        if (va.silent() || vb.silent())
            return false;
        return Fail(Mnemonic() + QStringLiteral(" requires two operands separated by comma e.g. ") + NewLine + Mnemonic()
                    + QStringLiteral(" 2,195"));
    }
    first = va.value;
    second = vb.value;
    return true;
}

// Cuts one argument off the front of the operand slot and leaves the rest for the next call:
// "7,8,0" gives "7" and leaves "8,0". The last argument has no comma and empties the slot, so a
// further call reports too few arguments.
bool Expansion::nextArgument(QString& argument)
{
    QString& slot = line_.Record()[4];
    const qsizetype c = slot.indexOf(u',');
    if (c < 0) {
        if (slot.isEmpty())
            return Fail(QStringLiteral("You have too few arguments in the ") + Mnemonic() + QStringLiteral(" instruction. "));
        argument = slot;
        slot.clear();
        return true;
    }
    argument = slot.left(c);
    slot = slot.mid(c + 1);
    return true;
}

bool Expansion::ThreeBytes(int& first, int& second, int& third)
{
    QString parts[3];
    // All three are split off before one is evaluated, so a missing argument is reported ahead of
    // an invalid one.
    for (QString& part : parts)
        if (!nextArgument(part))
            return false;
    static const char* const ordinals[3] = {"first", "second", "third"};
    int* values[3] = {&first, &second, &third};
    for (int i = 0; i < 3; ++i) {
        const ValueRead v = ReadValue(line_.Symbols(), parts[i], MaskByte);
        if (v.silent())
            return false;
        if (!v.ok())
            return Fail(QStringLiteral("The ") + QLatin1String(ordinals[i]) + QStringLiteral(" argument is invalid"));
        *values[i] = v.value;
    }
    return true;
}

bool Expansion::Recall()
{
    if (!HasOperand())
        return Fail(QStringLiteral("The instruction ") + Mnemonic() + QStringLiteral(" needs a memory address argument."));
    const QString operand = line_.TakeOperand();
    const ValueRead v = ReadValue(line_.Symbols(), operand, MaskByte);
    if (v.silent())
        return false;
    if (!v.ok())
        return Fail(QStringLiteral("The operand ") + Quote + operand + Quote + QStringLiteral(" is invalid in ") + Mnemonic()
                    + QStringLiteral(". The instruction needs a memory address argument."));
    // RECALL puts the value on the register stack, where the POPU 0 of the number displays picks
    // it up.
    return Sub("RECALL", {v.value});
}

// Reads a piece of text that the caller has already separated, leaving the line's operand alone;
// what names that piece in the message.
bool Expansion::ByteOf(const QString& text, const char* what, int& value)
{
    const ValueRead v = ReadValue(line_.Symbols(), text, MaskByte);
    if (v.silent())
        return false;
    if (!v.ok())
        return Fail(QStringLiteral("The ") + QLatin1String(what) + u' ' + Quote + text + Quote + QStringLiteral(" in ")
                    + Mnemonic() + QStringLiteral(" is invalid. You must use a value between 0 and 255."));
    value = v.value;
    return true;
}

bool Expansion::TimeOf(const QString& text, qint32& value)
{
    const ValueRead v = ReadValue(line_.Symbols(), text, MaskUpTo32767);
    if (v.silent())
        return false;
    // The limits are tested on top of the mask: 0 and 32767 pass, -1 and 32768 are refused.
    if (!v.ok() || v.value < 0 || v.value > MaxTime)
        return Fail(QStringLiteral("The argument in ") + Mnemonic() + QStringLiteral(" is missing or invalid"));
    value = v.value;
    return true;
}

bool Expansion::LabelBytes(const QString& label)
{
    // The label's form is checked first, an empty message meaning that it is acceptable; only then
    // is its address looked up.
    const QString message = CheckLineLabel(label);
    if (!message.isEmpty())
        return Fail(message);
    return line_.LabelAddressBytes(label);
}

bool Expansion::CounterBoardRule()
{
    // The flag belongs to the translator's state, not to this line, and is raised before the board
    // rules run.
    line_.Pass().Translator.UsesOBCA = true;
    return line_.ApplyBoardRules();
}

} // namespace morva

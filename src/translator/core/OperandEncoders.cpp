/*
 * Turns the operand text of one program line into its bytes during the translator's second pass.
 * EncodeOperands picks an encoder by the operand type of the line's instruction entry. The typical
 * encoder takes the text out of element 4 of the record, splits it at commas, reads the parts with
 * ReadValue under a mask, and appends opcode and operand bytes in the order they lie in the
 * program. It ends in EmitListingLine, or in LabelOperand when a label comes last. False means the
 * line failed, and the message goes through line.Fail unless ReadValue has dealt with it. Some
 * encoders append before they check, so a failed line may already hold part of its bytes.
 */
#include "translator/core/OperandEncoders.h"
#include "instructions/core/ControllerFloat.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/NewLine.h"
#include "translator/core/LabelTable.h"
#include "translator/core/TranslatorState.h"

namespace morva {

namespace {

// Values that fit the bytes they are written into.
constexpr qint32 MaxWord15 = 32767;
constexpr qint32 MaxWord16 = 65535;
constexpr int MaskByteOrWord16 = 1119; // as 31, up to 16,777,215 and "!" labels; the reader demands 0-65535

// The mnemonic goes in twice, so the example in the second line of the message shows the user's
// own instruction, as in "TIMER 2,195" for the name TIMER.
QString twoOperandsMessage(const QString& m)
{
    return m + QStringLiteral(" requires two operands separated by comma e.g. ") + NewLine + m + QStringLiteral(" 2,195");
}

// A value that an encoder rejects without a message of its own: nothing more is shown when the
// failure has been reported already; otherwise the user is told which line holds a bad value.
bool failValue(PassTwoLine& line, const ValueRead& v)
{
    // The result is false on both paths, so a caller can return it directly; the test only decides
    // whether a second message would appear for the same bad value.
    if (v.reported())
        return false;
    return line.Fail(QStringLiteral("One of the arguments in the ") + line.Mnemonic() + QStringLiteral(" instruction is invalid."));
}

// A comma that is neither the text's first nor its last character; -1 when there is none.
qsizetype innerComma(const QString& text)
{
    const qsizetype c = text.indexOf(u',');
    // Only the first comma counts: "2,195" gives 1, while ",5" (position 0) and "5," (last
    // position) give -1. Further commas stay in the right-hand part, which lets twoBytesAndLabel
    // split "3,'84,Loop" by calling this twice.
    return c <= 0 || c == text.size() - 1 ? -1 : c;
}

// SplitTwoOperands: the first value (mask 31) and the second (mask2) of "a,b".
bool splitTwoOperands(PassTwoLine& line, int mask2, ValueRead& first, ValueRead& second)
{
    // Taking the operand also empties element 4 of the record. The listing step refuses text left
    // there, so an encoder has to take or clear the operand before it emits the line.
    const QString operand = line.TakeOperand();
    const qsizetype c = innerComma(operand);
    if (c < 0)
        return line.Fail(twoOperandsMessage(line.Mnemonic()));
    // Both values are read before either is judged, and the true returned below means only that
    // the split worked. The caller must test ok() on both before it uses a value.
    first = ReadValue(line.Symbols(), operand.left(c), MaskByte);
    second = ReadValue(line.Symbols(), operand.mid(c + 1), mask2);
    return true;
}

// The first value of ReadByteAndWord and ReadByteAndAddress must be a byte.
bool checkFirstByte(PassTwoLine& line, const ValueRead& first)
{
    if (first.ok())
        return true;
    // A silent failure ends the line without a message from here; other bad values get the range
    // message.
    if (first.silent())
        return false;
    return line.Fail(QStringLiteral("The first argument in ") + line.Mnemonic()
                     + QStringLiteral(" is invalid. You must use a single value, between 0 and 255."));
}

// Types 1, 14, 24 and 114: one byte; an indexed form and type 114 may leave it out (0).
bool singleByte(PassTwoLine& line)
{
    // The opcode goes in before the operand is looked at, because it comes first in each form of
    // the line, also when the operand is left out.
    line.AppendOpcode();
    const QString operand = line.TakeOperand();
    if (!operand.isEmpty()) {
        const ValueRead v = ReadValue(line.Symbols(), operand, MaskByte);
        if (v.silent())
            return false;
        if (!v.ok())
            return line.Fail(QStringLiteral("The operand in ") + line.Mnemonic()
                             + QStringLiteral(" is invalid. You must use a single value, between 0 and 255."));
        line.AppendByte(v.value);
    } else if (line.Entry().isIndexed || line.Entry().operandType == OperandType::OptionalByte) {
        // The byte is written even when the user gave none, so the instruction keeps the same size
        // with or without its operand.
        line.AppendByte(0);
    } else {
        return line.Fail(QStringLiteral("The program instruction ") + line.Mnemonic() + QStringLiteral(" requires an operand"));
    }
    return line.EmitListingLine();
}

// Type 3: an entry of the jump table after a BRANCH-type line.
bool target(PassTwoLine& line)
{
    // Target is accepted as a predecessor as well as the two branch types, so one BRANCH can be
    // followed by a run of TARGET lines, each vouched for by the line before it. After any other
    // type the chain is broken and the line is refused.
    const OperandType previous = line.Pass().PreviousOperandType;
    if (previous != OperandType::Target && previous != OperandType::Branch && previous != OperandType::BranchByte)
        return line.Fail(QStringLiteral("You have a TARGET without an associated BRANCH"));
    // No opcode is appended here, unlike the Label case of EncodeOperands: a table entry consists
    // of what LabelOperand writes.
    return line.LabelOperand();
}

// Type 4: timer,interval; the timer number is added to the opcode.
bool timer(PassTwoLine& line)
{
    const QString operand = line.TakeOperand();
    const qsizetype c = operand.indexOf(u',');
    if (c <= 0)
        return line.Fail(QStringLiteral("TIMER requires two operands separated by comma e.g. ") + NewLine
                         + QStringLiteral("TIMER 2,195"));
    // The number of timers comes from the translator state, so the accepted range follows that
    // setting. With a limit of 4 the numbers 0 to 3 pass and the message names 3 as the highest.
    const int timers = line.Pass().Translator.TimerLimit;
    const ValueRead t = ReadValue(line.Symbols(), operand.left(c), MaskByte);
    if (!t.ok() || t.value > timers - 1)
        return line.Fail(QStringLiteral("The timer number must lie between 0 and ") + QString::number(timers - 1));
    const ValueRead w = ReadValue(line.Symbols(), operand.mid(c + 1), MaskUpTo32767);
    if (!w.ok() || w.value < 0 || w.value > MaxWord15)
        return line.Fail(QStringLiteral("The timer interval must lie between 0 and 32767"));
    // The timer number has no byte of its own. For "2,195" the first byte is the opcode plus 2,
    // followed by the word 195, which is why AppendOpcode is not used and why the range check
    // above matters: a number too high would give the opcode of something else.
    line.AppendByte(line.Entry().opcode + t.value);
    line.AppendWord(w.value);
    return line.EmitListingLine();
}

// Type 6: the channel is in the name (the second byte).
bool channelInName(PassTwoLine& line)
{
    const QString m = line.UpperMnemonic();
    if (m == u"ANOUTA" || m == u"ANOUTB") {
        // The flag is set before ApplyBoardRules is called, so the rules run with the analog
        // output already marked as used. A refusal there ends the line before its bytes are
        // written.
        line.Pass().Translator.UsesAnOut = true;
        if (!line.ApplyBoardRules())
            return false;
    }
    // Both bytes come from the instruction entry and no operand is taken, so text the user wrote
    // after the mnemonic is still in the record when the listing step checks it.
    line.AppendByte(line.Entry().opcode);
    line.AppendByte(line.Entry().secondByte);
    return line.EmitListingLine();
}

// Type 8: b,w with w up to 32767; type 25: b,w with w up to 65535.
bool byteAndWord(PassTwoLine& line, bool address)
{
    ValueRead b, w;
    // The mask only limits what the reader lets through; the range tests below set the real limit.
    // For type 25 the mask admits values above 65535, so without the test a value such as 65536
    // would reach AppendWord, which has two bytes for it.
    if (!splitTwoOperands(line, address ? MaskByteOrWord16 : MaskUpTo32767, b, w))
        return false;
    if (address) {
        if (!w.ok() || w.value < 0 || w.value > MaxWord16)
            return line.Fail(QStringLiteral("The address in ") + line.Mnemonic() + QStringLiteral(" must lie between 0 and 'FFFF."));
    } else if (!w.ok() || w.value < 0 || w.value > MaxWord15) {
        return line.Fail(QStringLiteral("The argument in ") + line.Mnemonic() + QStringLiteral(" is missing or invalid"));
    }
    // The word is judged before the byte, so a line with two bad operands shows the message about
    // the second one.
    if (!checkFirstByte(line, b))
        return false;
    line.AppendOpcode();
    line.AppendByte(b.value);
    line.AppendWord(w.value);
    return line.EmitListingLine();
}

// Types 9 and 109: one 15-bit value; type 109 marks it with the top bit.
bool word(PassTwoLine& line, bool highBit)
{
    const ValueRead w = ReadValue(line.Symbols(), line.TakeOperand(), MaskUpTo32767);
    // The limit of 32767 keeps bit 15 clear, and type 109 depends on this because it uses that bit
    // as its mark.
    if (!w.ok() || w.value < 0 || w.value > MaxWord15)
        return line.Fail(QStringLiteral("The argument in ") + line.Mnemonic() + QStringLiteral(" is missing or invalid"));
    line.AppendOpcode();
    // High byte first, then the low byte. 300 is hex 012C and gives 01 2C for type 9 and 81 2C for
    // type 109. The largest value has 7F as its high byte, so the mark cannot collide with a bit
    // of the value.
    line.AppendByte((w.value >> 8) | (highBit ? 0x80 : 0));
    line.AppendByte(w.value);
    return line.EmitListingLine();
}

// A line label operand: CheckLineLabel's message fails.
bool checkLabel(PassTwoLine& line, const QString& label)
{
    const QString message = CheckLineLabel(label);
    // CheckLineLabel answers with an empty text for an acceptable label and with the message to
    // show otherwise. It judges the label as text; the address is looked up later by
    // LabelAddressBytes.
    return message.isEmpty() ? true : line.Fail(message);
}

// Type 10: b,label.
bool byteAndLabel(PassTwoLine& line)
{
    const QString operand = line.TakeOperand();
    const qsizetype c = innerComma(operand);
    if (c < 0)
        return line.Fail(twoOperandsMessage(line.Mnemonic()));
    const ValueRead b = ReadValue(line.Symbols(), operand.left(c), MaskByte);
    if (b.silent())
        return false;
    if (!b.ok())
        return line.Fail(QStringLiteral("Invalid argument"));
    const QString label = operand.mid(c + 1);
    // The label's form is checked before anything is appended, while its address can only be added
    // after the opcode and the byte, since the address bytes come last in the instruction.
    if (!checkLabel(line, label))
        return false;
    line.AppendOpcode();
    line.AppendByte(b.value);
    if (!line.LabelAddressBytes(label))
        return false;
    return line.EmitListingLine();
}

// Type 11: b,b.
bool twoBytes(PassTwoLine& line)
{
    ValueRead a, b;
    if (!splitTwoOperands(line, MaskByte, a, b))
        return false;
    if (!a.ok() || !b.ok()) {
        // One silent failure is enough to suppress the message, even if the other operand is bad
        // too, so the user does not see a second complaint about the same line.
        if (a.silent() || b.silent())
            return false;
        return line.Fail(twoOperandsMessage(line.Mnemonic()));
    }
    line.AppendOpcode();
    line.AppendByte(a.value);
    line.AppendByte(b.value);
    return line.EmitListingLine();
}

// Type 12: index,"text" into U.
bool textToRegister(PassTwoLine& line)
{
    PassState& p = line.Pass();
    // The text is copied with OperandText and the record is left alone for now. ParseStringToUV
    // then works on the copy: it replaces it with the text to store and fills in length and index,
    // or, when it returns something other than 0, leaves the message in it.
    p.TextOperand = line.OperandText();
    p.TextIndex = 0;
    p.TextLength = 0;
    if (ParseStringToUV(line.Symbols(), p.TextOperand, p.TextLength, p.TextIndex) != 0)
        return line.Fail(p.TextOperand);
    // The text has no fixed size, so its length is added to that of the line. The bytes then
    // follow as opcode, index, length and the text itself.
    line.AddLength(p.TextLength);
    line.AppendOpcode();
    line.AppendByte(p.TextIndex);
    line.AppendByte(p.TextLength);
    line.AppendText(p.TextOperand);
    // The result is dropped on purpose: the call is here only to empty the operand field, so that
    // the listing step finds nothing left over.
    line.TakeOperand();
    return line.EmitListingLine();
}

// Type 13: b,b,label (ReadTwoBytesAndRest, then the label).
bool twoBytesAndLabel(PassTwoLine& line)
{
    const QString operand = line.TakeOperand();
    const QString message = line.Mnemonic() + QStringLiteral(" requires three operands separated by comma e.g. ") + NewLine
        + line.Mnemonic() + QStringLiteral(" 3,'84,Loop");
    // The text is cut twice. "3,'84,Loop" splits into "3" and "'84,Loop", and the second part into
    // "'84" and "Loop". A missing part at either cut gives the same message.
    const qsizetype c1 = innerComma(operand);
    if (c1 < 0)
        return line.Fail(message);
    const QString rest = operand.mid(c1 + 1);
    const qsizetype c2 = innerComma(rest);
    if (c2 < 0)
        return line.Fail(message);
    const ValueRead a = ReadValue(line.Symbols(), operand.left(c1), MaskByte);
    if (!a.ok())
        return failValue(line, a);
    const ValueRead b = ReadValue(line.Symbols(), rest.left(c2), MaskByte);
    if (!b.ok())
        return failValue(line, b);
    line.AppendOpcode();
    line.AppendByte(a.value);
    line.AppendByte(b.value);
    // LabelOperand works on element 4 of the record, which TakeOperand has emptied, so the label
    // alone is put back. LabelOperand then also finishes the line, and no EmitListingLine follows
    // here.
    line.Record()[4] = rest.mid(c2 + 1);
    return line.LabelOperand();
}

// The help that follows "You have too few arguments in the ... instruction. ".
QString semaphoreHelp(PassTwoLine& line, bool withLabel)
{
    const QString m = line.Mnemonic();
    const QString six(6, u' ');
    QString t = QStringLiteral("You have too few arguments in the ") + m + QStringLiteral(" instruction. ");
    // The forms listed match what the two callers accept: semaphoreAndLabel takes two or three
    // parts, with the middle one possibly empty, and semaphore takes one or two.
    if (withLabel) {
        t += QStringLiteral("You need a semaphore #, an optional memory base address, and a line label.") + NewLine + NewLine
            + QStringLiteral("Examples:") + NewLine + NewLine + six + m + QStringLiteral("     SemNmbr,LineLabel") + NewLine
            + six + m + QStringLiteral("     SemNmbr,BaseAddr,LineLabel") + NewLine + six + m
            + QStringLiteral("     SemNmbr,,LineLabel");
    } else {
        t += QStringLiteral("You need a semaphore # and an optional memory base address.") + NewLine + NewLine
            + QStringLiteral("Examples:") + NewLine + NewLine + six + m + QStringLiteral("     SemNmbr") + NewLine + six + m
            + QStringLiteral("     SemNmbr,BaseAddr");
    }
    t += NewLine + NewLine
        + QStringLiteral("The optional base address specifies that the semaphore location in memory be calculated from other "
                         "than the start of memory (RAM). ")
        + QStringLiteral("If you omit it the semaphore will be located relative to location 0.");
    if (line.Entry().isIndexed)
        t += NewLine + NewLine + QStringLiteral("The index register is added to the base address (not the semaphore #).");
    return t;
}

// Items 4 and 5 of the semaphore readers: the values, and an auto-allocated semaphore.
bool semaphoreBytes(PassTwoLine& line, const QString& semText, const QString& baseText, bool baseGiven)
{
    const QString m = line.Mnemonic();
    const ValueRead sem = ReadValue(line.Symbols(), semText, MaskUpTo32767);
    const ValueRead base = ReadValue(line.Symbols(), baseText, MaskByte);
    // Both values share one message. The base is read even when the user gave none, because the
    // callers pass "0" for it.
    if (!sem.ok() || !base.ok() || sem.value < 0)
        return line.Fail(QStringLiteral("One of the arguments in the ") + m + QStringLiteral(" instruction is invalid."));
    int s = sem.value;
    int b = base.value;
    // Numbers below 256 are written as they are, next to the base. From 256 on the number itself
    // holds the address: 2003 gives address 250 and bit 3. The highest one within reach is 2047,
    // address 255 and bit 7; 2048 gives address 256 and is refused.
    if (s >= 256) {
        // A semaphore of the automatic allocation: byte address * 8 + bit.
        if (baseGiven)
            return line.Fail(QStringLiteral("You must only have one argument in the ") + m
                             + QStringLiteral(" instruction when referencing an auto-allocated semaphore."));
        b = s / 8;
        s = s % 8;
        if (b > 255)
            return line.Fail(QStringLiteral("The auto-allocated semaphore ") + semText.trimmed() + QStringLiteral(" of the ") + m
                             + QStringLiteral(" instruction lies at memory address ") + QString::number(b)
                             + QStringLiteral(". The instruction can only reach semaphores at addresses up to 255."));
    }
    line.AppendOpcode();
    line.AppendByte(s);
    line.AppendByte(b);
    return true;
}

// Type 15: semaphore[,base],label; the label goes back into element 4.
bool semaphoreAndLabel(PassTwoLine& line)
{
    PassState& p = line.Pass();
    const QString operand = line.TakeOperand();
    // ArgumentStep records in the pass state how far the reading has come: 0 for the semaphore, 1
    // for what follows the first comma, 2 for the label after a second comma.
    p.ArgumentStep = 0;
    const qsizetype c = operand.indexOf(u',');
    if (c < 1)
        return line.Fail(semaphoreHelp(line, true));
    const QString semText = operand.left(c);
    QString rest = operand.mid(c + 1);
    p.ArgumentStep = 1;
    if (rest.isEmpty())
        return line.Fail(semaphoreHelp(line, true));
    QString baseText = QStringLiteral("0");
    bool baseGiven = false;
    // Three forms are told apart by the second comma. In "5,Loop" there is none and the rest is
    // the label; in "5,,Loop" it comes at once and the base stays 0; in "5,16,Loop" the text
    // before it, "16", is the base.
    const qsizetype c2 = rest.indexOf(u',');
    if (c2 < 0) {
        // sem,label
    } else if (c2 == 0) {
        rest = rest.mid(1); // sem,,label
    } else {
        baseText = rest.left(c2);
        baseGiven = true;
        rest = rest.mid(c2 + 1);
    }
    // Only a line with a second comma needs these checks: without one, the rest is already known
    // to be filled and free of commas.
    if (c2 >= 0) {
        p.ArgumentStep = 2;
        if (rest.isEmpty())
            return line.Fail(semaphoreHelp(line, true));
        if (rest.contains(u','))
            return line.Fail(QStringLiteral("You have too many arguments or commas in the ") + line.Mnemonic()
                             + QStringLiteral(" instruction. "));
    }
    if (!semaphoreBytes(line, semText, baseText, baseGiven))
        return false;
    // The label goes back only after the opcode, semaphore and base bytes are appended, because
    // LabelOperand adds the address behind them and finishes the line.
    line.Record()[4] = rest;
    return line.LabelOperand();
}

// Type 16: semaphore[,base].
bool semaphore(PassTwoLine& line)
{
    PassState& p = line.Pass();
    const QString operand = line.TakeOperand();
    p.ArgumentStep = 0;
    if (operand.isEmpty())
        return line.Fail(semaphoreHelp(line, false));
    QString semText = operand;
    QString baseText = QStringLiteral("0");
    bool baseGiven = false;
    const qsizetype c = operand.indexOf(u',');
    if (c >= 0) {
        semText = operand.left(c);
        const QString rest = operand.mid(c + 1);
        p.ArgumentStep = 1;
        if (rest.isEmpty())
            return line.Fail(semaphoreHelp(line, false));
        if (rest.contains(u','))
            return line.Fail(QStringLiteral("You have too many arguments or commas in the ") + line.Mnemonic()
                             + QStringLiteral(" instruction. "));
        // An omitted base and an explicit 0 give the same bytes, but baseGiven tells them apart,
        // since an auto-allocated semaphore refuses any base that was written out.
        baseText = rest;
        baseGiven = true;
    }
    if (!semaphoreBytes(line, semText, baseText, baseGiven))
        return false;
    return line.EmitListingLine();
}

// Type 17: label[,b], then two zero bytes.
bool labelAndByte(PassTwoLine& line)
{
    const QString operand = line.TakeOperand();
    QString label = operand;
    int b = 0;
    // innerComma is of no use here: it gives -1 both for no comma and for a misplaced one. A label
    // alone is valid and leaves the byte 0, whereas a comma at either end is an error.
    const qsizetype c = operand.indexOf(u',');
    if (c >= 0) {
        if (c == 0 || c == operand.size() - 1)
            return line.Fail(line.Mnemonic() + QStringLiteral(" requires two operands separated by comma"));
        const ValueRead v = ReadValue(line.Symbols(), operand.mid(c + 1), MaskByte);
        if (!v.ok())
            return failValue(line, v);
        b = v.value;
        label = operand.left(c);
    }
    if (!checkLabel(line, label))
        return false;
    line.AppendOpcode();
    if (!line.LabelAddressBytes(label))
        return false;
    // The byte follows the label's address in the instruction although it was read first; the two
    // zeros fill the rest.
    line.AppendByte(b);
    line.AppendByte(0);
    line.AppendByte(0);
    return line.EmitListingLine();
}

// The two parts of "x,y" for types 18 and 19; false after the message.
bool splitPair(PassTwoLine& line, QString& first, QString& second)
{
    const QString operand = line.TakeOperand();
    const qsizetype c = innerComma(operand);
    if (c < 0)
        return line.Fail(line.Mnemonic() + QStringLiteral(" requires two operands separated by comma"));
    // Only the texts are handed back, because types 18 and 19 hold the wide value on opposite
    // sides and each reads its parts with its own masks.
    first = operand.left(c);
    second = operand.mid(c + 1);
    return true;
}

// Type 18: u24,label.
bool wideAndLabel(PassTwoLine& line)
{
    QString first, label;
    if (!splitPair(line, first, label))
        return false;
    const ValueRead u = ReadValue(line.Symbols(), first, MaskUpTo24Bit);
    // The sign is tested apart from ok(), so a negative number that the reader accepts still does
    // not reach the three unsigned bytes.
    if (!u.ok() || u.value < 0)
        return failValue(line, u);
    if (!checkLabel(line, label))
        return false;
    line.AppendOpcode();
    line.Append24Bit(u.value);
    if (!line.LabelAddressBytes(label))
        return false;
    return line.EmitListingLine();
}

// Type 19: b,u24.
bool byteAndWide(PassTwoLine& line)
{
    QString first, second;
    if (!splitPair(line, first, second))
        return false;
    // The second operand is read first, so its failure is the one reported when both are bad; the
    // bytes below are still written in the order of the source line.
    const ValueRead u = ReadValue(line.Symbols(), second, MaskUpTo24Bit);
    if (!u.ok() || u.value < 0)
        return failValue(line, u);
    const ValueRead b = ReadValue(line.Symbols(), first, MaskByte);
    if (!b.ok())
        return failValue(line, b);
    line.AppendOpcode();
    line.AppendByte(b.value);
    line.Append24Bit(u.value);
    return line.EmitListingLine();
}

// Type 20: one 24-bit value.
bool wide(PassTwoLine& line)
{
    line.AppendOpcode();
    const ValueRead u = ReadValue(line.Symbols(), line.TakeOperand(), MaskUpTo24Bit);
    // The opcode is already appended at this point, but the line is not emitted when the value
    // fails.
    if (u.silent())
        return false;
    if (!u.ok() || u.value < 0)
        return line.Fail(QStringLiteral("The argument in the ") + line.Mnemonic() + QStringLiteral(" instruction is invalid."));
    line.Append24Bit(u.value);
    return line.EmitListingLine();
}

// Type 21: one label, then two zero bytes.
bool singleLabel(PassTwoLine& line)
{
    const QString label = line.TakeOperand();
    // The comma is refused before the label check, so a user who added a second argument reads
    // about that and not about a malformed label.
    if (label.contains(u','))
        return line.Fail(line.Mnemonic() + QStringLiteral(" can only have one argument"));
    if (!checkLabel(line, label))
        return false;
    line.AppendOpcode();
    if (!line.LabelAddressBytes(label))
        return false;
    line.AppendByte(0);
    line.AppendByte(0);
    return line.EmitListingLine();
}

// Type 22: b,b,b; a fourth argument stays for the listing step to refuse.
bool threeBytes(PassTwoLine& line)
{
    line.AppendOpcode();
    QString parts[3];
    for (QString& part : parts) {
        // This is a reference into the record, so each round shortens the operand itself. "1,2,3"
        // ends with an empty field, "1,2,3,4" leaves "4" behind, and "1,2" runs out in the third
        // round and fails.
        QString& rest = line.Record()[4];
        if (rest.isEmpty())
            return line.Fail(QStringLiteral("You have too few arguments in the ") + line.Mnemonic() + QStringLiteral(" instruction. "));
        const qsizetype c = rest.indexOf(u',');
        part = c < 0 ? rest : rest.left(c);
        rest = c < 0 ? QString() : rest.mid(c + 1);
    }
    static const char* const ordinals[3] = {"first", "second", "third"};
    // Values are read only after all three parts have been found, so a missing argument is
    // reported ahead of an invalid one.
    for (int i = 0; i < 3; ++i) {
        const ValueRead v = ReadValue(line.Symbols(), parts[i], MaskByte);
        if (v.silent())
            return false;
        if (!v.ok())
            return line.Fail(QStringLiteral("The ") + QLatin1String(ordinals[i]) + QStringLiteral(" argument is invalid"));
        line.AppendByte(v.value);
    }
    return line.EmitListingLine();
}

// Type 23: destination, then a data list printed as text.
bool printedText(PassTwoLine& line)
{
    PassState& p = line.Pass();
    const QString all = line.OperandText();
    // Only the first comma separates destination and list; the later ones belong to the list and
    // are left to ParseDataList. Without a comma the list is empty.
    const qsizetype c = all.indexOf(u',');
    p.TextOperand = c < 0 ? all : all.left(c);
    const QString list = c < 0 ? QString() : all.mid(c + 1);
    line.TakeOperand();
    const ValueRead d = ReadValue(line.Symbols(), p.TextOperand, MaskByte);
    if (d.silent())
        return false;
    if (!d.ok())
        return line.Fail(p.TextOperand + QStringLiteral(" is an invalid value for the destination address in iiPrintText"));
    QString data;
    // The result is the number of data bytes. At -2 the message stands in the data text and is
    // shown from here; any other negative result ends the line without one.
    const int n = ParseDataList(line.Symbols(), data, list);
    if (n == -2)
        return line.Fail(data);
    if (n < 0)
        return false;
    line.AppendOpcode();
    line.AppendByte(d.value);
    line.AppendByte(n);
    line.AppendText(data);
    if (!line.EmitListingLine())
        return false;
    // The length grows by the data bytes only once the line has been emitted, so a line that fails
    // there does not change it.
    line.AddLength(n);
    return true;
}

// Type 69 (BYTE): one data byte, without opcode or prefix.
bool dataByte(PassTwoLine& line)
{
    // The operand is read in place because the message below quotes it; TakeOperand empties the
    // field only after the value has passed.
    const QString operand = line.Record().at(4);
    if (operand.isEmpty())
        return line.Fail(QStringLiteral("Missing byte"));
    const ValueRead v = ReadValue(line.Symbols(), operand, MaskByte);
    if (v.silent())
        return false;
    if (!v.ok())
        return line.Fail(QStringLiteral("The operand ") + u'"' + operand + u'"' + QStringLiteral(" is invalid in ") + line.Mnemonic()
                         + QStringLiteral(" . You must use a value between 0 and 255."));
    // Whatever the line has gathered so far is dropped, so that a BYTE line yields exactly one
    // byte, the value itself.
    line.Bytes().clear();
    line.AppendByte(v.value);
    line.TakeOperand();
    return line.EmitListingLine();
}

// Types 105 and 1051: the operand points into the page-0 data.
bool pointer(PassTwoLine& line)
{
    line.AppendOpcode();
    // The mode lives in the pass state, which outlasts this call, so it is switched on just for
    // LabelOperand and off again whether that succeeds or not. Returning the result directly would
    // leave it on for later labels.
    line.Pass().NvPointerMode = true;
    const bool done = line.LabelOperand();
    line.Pass().NvPointerMode = false;
    return done;
}

// A byte, then an operand that points into the page-0 data. For "5,Name" the 5 is written behind
// the opcode and "Name" is put back into element 4, where LabelOperand resolves it in the same
// pointer mode that pointer() uses.
bool targetAndPointer(PassTwoLine& line)
{
    const QString operand = line.Record().at(4);
    const qsizetype c = operand.indexOf(u',');
    if (c < 1)
        return line.Fail(QStringLiteral("You need 2 arguments in this instruction: ") + line.Mnemonic());
    const ValueRead b = ReadValue(line.Symbols(), operand.left(c), MaskByte);
    if (b.silent())
        return false;
    if (!b.ok())
        return line.Fail(QStringLiteral("Invalid target address"));
    line.Record()[4] = operand.mid(c + 1);
    line.AppendOpcode();
    line.AppendByte(b.value);
    line.Pass().NvPointerMode = true;
    const bool done = line.LabelOperand();
    line.Pass().NvPointerMode = false;
    return done;
}

} // namespace

// Tells whether a line of this type belongs to EncodeOperands. The test goes by number for 0 to 25
// and by name for the types outside that range, so it must be kept in step with the switch there:
// a type accepted here without a case would fail with no message.
bool IsOperandEncoderType(OperandType type)
{
    const int t = int(type);
    return (t >= 0 && t <= 25) || type == OperandType::DataByte || type == OperandType::Address || type == OperandType::Pointer
        || type == OperandType::MarkedWord15 || type == OperandType::OptionalByte || type == OperandType::ByteAndPointer;
}

// Appends the bytes of a floating-point operand and nothing else: the caller has to put the opcode
// in first and emit the line afterwards. A negative result of FloatArgument means that the text
// holds the message instead of the number.
bool AppendFloatOperand(PassTwoLine& line)
{
    QString text;
    const int r = FloatArgument(line.Symbols(), line.Pass().Labels, line.Record().at(4), text);
    if (r < 0)
        return line.Fail(text);
    const QString hex = FloatToHex(text);
    // Two hex digits make one byte, from left to right: "4049" gives 40 and then 49. The bound i +
    // 1 keeps the loop from reading past the end of the text.
    for (int i = 0; i + 1 < hex.size(); i += 2)
        line.AppendByte(QStringView(hex).mid(i, 2).toInt(nullptr, 16));
    line.TakeOperand();
    return true;
}

// Returns true once the line has been encoded and emitted. Forms with an encoder of their own
// append the opcode there; the short cases do it here.
bool EncodeOperands(PassTwoLine& line)
{
    switch (line.Entry().operandType) {
    // An entry with length 0 produces no code, so its line goes to the listing without an opcode.
    case OperandType::None:
    case OperandType::Branch:
        // No operand.
        if (line.Entry().length > 0)
            line.AppendOpcode();
        return line.EmitListingLine();
    case OperandType::Byte:
    case OperandType::BranchByte:
    case OperandType::PrintByte:
    case OperandType::OptionalByte:
        return singleByte(line);
    // LabelOperand adds the address and finishes the line but no opcode, so it is appended here
    // first. The Address case further down calls it alone and yields only the address.
    case OperandType::Label:
        line.AppendOpcode();
        return line.LabelOperand();
    case OperandType::Target:
        return target(line);
    case OperandType::TimerAndInterval:
        return timer(line);
    case OperandType::ChannelInName:
        return channelInName(line);
    case OperandType::Float:
        line.AppendOpcode();
        // The && keeps a line whose number was refused from being emitted.
        return AppendFloatOperand(line) && line.EmitListingLine();
    case OperandType::ByteAndWord15:
        return byteAndWord(line, false);
    case OperandType::Word15:
        return word(line, false);
    case OperandType::MarkedWord15:
        return word(line, true);
    case OperandType::ByteAndLabel:
        return byteAndLabel(line);
    case OperandType::TwoBytes:
        return twoBytes(line);
    case OperandType::TextToRegister:
        return textToRegister(line);
    case OperandType::TwoBytesAndLabel:
        return twoBytesAndLabel(line);
    case OperandType::SemaphoreAndLabel:
        return semaphoreAndLabel(line);
    case OperandType::Semaphore:
        return semaphore(line);
    case OperandType::LabelAndByte:
        return labelAndByte(line);
    case OperandType::WideAndLabel:
        return wideAndLabel(line);
    case OperandType::ByteAndWide:
        return byteAndWide(line);
    case OperandType::Wide:
        return wide(line);
    case OperandType::LabelAndZeros:
        return singleLabel(line);
    case OperandType::ThreeBytes:
        return threeBytes(line);
    case OperandType::PrintedText:
        return printedText(line);
    case OperandType::ByteAndWord16:
        return byteAndWord(line, true);
    case OperandType::DataByte:
        return dataByte(line);
    case OperandType::Address:
        return line.LabelOperand();
    case OperandType::Pointer:
        return pointer(line);
    case OperandType::ByteAndPointer:
        return targetAndPointer(line);
    // A type without an encoder is turned down without a message, so the caller should ask
    // IsOperandEncoderType first.
    default:
        return false;
    }
}

} // namespace morva

#pragma once
// One code line in pass 2: its vocabulary entry, its fields and the bytes it is building, with
// the steps that every encoder shares (the operand readers, the label and pointer bytes and the
// listing step). The encoders of the operand types, the data directives and the special
// expansions all work through it.
#include "instructions/core/InstructionTable.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/windows/CallArgs.h"
#include "translator/core/PassState.h"
#include "translator/core/ProgramImage.h"

#include <QByteArray>
#include <QString>

namespace morva {

// The note on the NVEM0 labelling rule that the NVEM messages of both passes end with.
QString Nvem0LabellingNote();

// An operand's value as the encoders read it.
struct ValueRead {
    OperandResult::Status status = OperandResult::Refused;
    qint32 value = 0;

    bool ok() const { return status == OperandResult::Value; }
    // The failure has been reported already where a message of the encoder's own would follow:
    // a bad definition, or an NVEM0 table that could not be built.
    bool silent() const { return status == OperandResult::BadDefinition || status == OperandResult::Nvem0Failed; }
    // The failure has been reported already (an undefined name as well).
    bool reported() const { return silent() || status == OperandResult::Undefined; }
};

// The value under the kind mask; a negative number written as a literal is refused.
ValueRead ReadValue(OperandSymbolSource& symbols, const QString& text, int kindMask);

class PassTwoLine {
public:
    // Element 10 of the record holds the line's text; sourceIndex is its index in the program.
    PassTwoLine(PassState& pass, ProgramImage& image, LineRecord& record, const InstructionLookup& entry, int sourceIndex);

    PassState& Pass() { return pass_; }
    OperandSymbolSource& Symbols() { return pass_.Symbols; }
    LineRecord& Record() { return record_; }
    const InstructionLookup& Entry() const { return entry_; }
    // The mnemonic as written (without a "NOJ:" or "IASJ:" prefix), for messages.
    QString Mnemonic() const { return record_.at(3); }
    QString UpperMnemonic() const { return record_.at(3).toUpper(); }
    // Element 4, the first operand token, which is cleared.
    QString TakeOperand();
    // Element 5, the whole operand text after the mnemonic.
    QString OperandText() const { return record_.at(5); }

    // The line's length: the entry's length unless an encoder sets it.
    qint32 Length() const { return length_; }
    void SetLength(qint32 length) { length_ = length; }
    void AddLength(qint32 n) { length_ += n; }

    QByteArray& Bytes() { return pass_.LineBytes; }
    // The opcode byte, and the second byte unless it is 255.
    void AppendOpcode();
    void AppendByte(int value) { pass_.LineBytes.append(char(value & 0xFF)); }
    // High byte first.
    void AppendWord(qint32 value);
    void Append24Bit(qint32 value);
    // One byte per character.
    void AppendText(const QString& text);

    // Keeps the message for the error box, which shows it with the line's information; false.
    bool Fail(const QString& message);

    // The listing step: refuses an operand left over ("Too many arguments in this
    // instruction!"), lists the bytes against the line and appends them to the image.
    bool EmitListingLine();
    // Element 4 as a program label, or as a page-0 pointer after the NVEM0 directive or in
    // pointer mode: two bytes, then the listing step.
    bool LabelOperand();
    // The two bytes of the label's address; the label not defined or defined twice fails.
    bool LabelAddressBytes(const QString& name);
    // (address + offset) as two bytes, high byte first.
    static QByteArray AddressOperandBytes(qint32 address, qint32 offset);
    // The board rule (CheckBoardRules): its message fails the line.
    bool ApplyBoardRules();

private:
    PassState& pass_;
    ProgramImage& image_;
    LineRecord& record_;
    const InstructionLookup& entry_;
    int sourceIndex_;
    qint32 length_;
};

} // namespace morva

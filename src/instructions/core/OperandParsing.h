#pragma once
// Reading operands of the controller language: the kind of an operand text, its value under a
// kind mask, byte lists, the StringToUV operand and line labels. Names in operands are looked
// up in the symbol source that the caller hands in.
#include "instructions/core/OperandSymbols.h"

#include <QString>

#include <optional>

namespace morva {

// The kinds of operand text that TokenKind tells apart.
enum OperandKind : int {
    KindInvalid = -1,
    KindEmpty = 0,
    KindDecimal = 1,
    KindHex = 2,
    KindTruth = 4,
    KindName = 8,
    KindBinary = 16,
    KindFloat = 512,
    KindLabel = 1024,
};

// Bits of a kind mask beyond the kinds themselves.
enum OperandMaskBit : int {
    MaskNvem0Range16 = 32,   // names first as NVEM0 labels; -32768..-1 and 256..65535
    MaskWide = 64,           // -32768..-1 and 256..16777215
    MaskRange15 = 128,       // 256..32767
    MaskEmptyIsZero = 256,   // an empty operand is 0
};

// The masks in use.
enum OperandMask : int {
    MaskByte = 31,
    MaskByteNoTruth = 27,
    MaskByteOrEmpty = 287,
    MaskUpTo32767 = 159,
    MaskNvem0Pointer = 187,
    MaskUpTo24Bit = 223,
};

int TokenKind(const QString& text);

// The value of an operand, with the reason when there is none.
struct OperandResult {
    enum Status {
        Value,          // value holds the operand's value
        Refused,        // the mask refuses the operand's kind or value, or it is no valid number
        Undefined,      // a name the symbol service does not know (it has reported it)
        BadDefinition,  // a name whose definition is bad (the symbol service has reported it)
        UndefinedLabel, // a "!" label the translator does not know
        Nvem0Failed,    // the NVEM0 table of the document could not be built
    };
    Status status = Refused;
    qint32 value = 0;
    bool literal = false; // the value was written as a number, not looked up

    bool ok() const { return status == Value; }
};

// The operand's value under the kind mask, with the range rules of the mask.
// A name is read as `use` says (an item of a byte list, or an operand).
OperandResult EvaluateOperand(OperandSymbolSource& symbols, const QString& text, int kindMask,
                              NameUse use = NameUse::Operand);

// The same as one number for the callers that read it so: the value; -1 refused (also for a
// literal whose value is negative, which no caller can tell from the codes below); -3 bad
// definition (already reported); -2 an undefined label or an NVEM0 table error.
qint32 OperandValue(OperandSymbolSource& symbols, const QString& text, int kindMask);

// A comma-separated list of byte values, "#" two-byte values and quoted texts into bytes, one
// character per byte. Returns the number of bytes; -2 with the message in bytes; -3 when a
// name had a bad definition or was undefined (the symbol service has shown its box).
int ParseDataList(OperandSymbolSource& symbols, QString& bytes, const QString& list);

// What an instruction whose text is a data list of 1 to `most` bytes reports for ParseDataList's
// result n and bytes: nothing (no value) for a good list; an empty message when the symbol
// service has reported the fault (-3); the list's own message where it names what is wrong with
// an item; ownMessage for a list that gives no byte or more than `most`.
std::optional<QString> DataListFault(int n, const QString& bytes, int most, const QString& ownMessage);

// The operand of StringToUV: with index -1 a quoted text only, otherwise an index, a comma and
// a quoted text. On success the operand holds the text without quotes; 0 or -2 (message in
// operand).
int ParseStringToUV(OperandSymbolSource& symbols, QString& operand, int& length, int& index);

// Empty when the line label is acceptable, else the message to show.
QString CheckLineLabel(const QString& text);

} // namespace morva

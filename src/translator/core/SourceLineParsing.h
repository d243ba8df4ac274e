#pragma once
// Splitting a source line into the fields that the translator's passes and the simulator's step
// routine work with.
#include "shell/core/windows/CallArgs.h"

#include <QString>

#include <vector>

namespace morva {

// The results of ParseLine.
enum ParseLineResult : int {
    CodeLineResult = 0,    // a line to process, with or without a mnemonic
    CommentLineResult = 3, // the first token starts with ";" or "*"
    LoneHashResult = 4,    // the line is a lone "#"
    BadLabelResult = -2,   // element 1 holds "Bad label"
};

// Splits a line whose comment is already removed (StripComment) and consumes it. Fills element 2
// (the label, without a trailing ":"), 3 (the mnemonic), 4 (the first operand token, unless it
// holds "*" or ";") and 5 (the whole operand text); element 1 gets "Bad label" for a lone ":".
// Elements it does not set stay as the caller cleared them.
int ParseLine(QString& line, LineRecord& record);

// Texts handed out shared: a mnemonic read line after line is made once. Holds at most
// MaxTexts texts; past that each is made anew.
class SharedTexts {
public:
    QString Text(QStringView text);

private:
    static constexpr qsizetype MaxTexts = 4096;
    std::vector<QString> slots_; // open addressing, a power of two long
    qsizetype used_ = 0;
};

// ParseLine on a view of the line (which it leaves as it is), the mnemonic's text taken from
// mnemonics when given.
int ParseLineView(QStringView line, LineRecord& record, SharedTexts* mnemonics = nullptr);

// ParseLine's fields as views into the line, for a caller that makes its own texts of them.
// operand is set (hasOperand) only when ParseLine would fill element 4.
struct LineFields {
    QStringView label;
    QStringView mnemonic;
    QStringView operands;
    QStringView operand;
    bool hasOperand = false;
};
// ParseLine's result; only for CodeLineResult are the fields filled.
int SplitLineFields(QStringView line, LineFields& fields);

} // namespace morva

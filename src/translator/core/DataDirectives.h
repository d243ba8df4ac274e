#pragma once
// The directives that make no code: the definition family, which is only listed, the NVEM0
// directive and the NVEM page-0 data directives. One table gives each directive its pass-1 step
// (its checks and the bytes it adds to the address) and its pass-2 encoder. Also the Quick-lane
// alert shown before the first Quick-lane form of a dialect.
#include "translator/core/PassTwoLine.h"

namespace morva {

class MemoryLabels;
class TranslatedDocument;

// A line with a mnemonic as pass 1 reads it.
struct PassOneLine {
    PassState& pass;
    const InstructionLookup& entry;
    QString mnemonic;    // as written, without a prefix
    QString operandText; // element 5: the whole operand text
    TranslatedDocument& document;

    // Keeps the message for the error box; false.
    bool Fail(const QString& message)
    {
        pass.FailureMessage = message;
        return false;
    }
};

struct DirectiveRule {
    OperandType type;
    // Checks the line and moves the address past it; false when it failed.
    bool (*passOne)(PassOneLine& line);
    // Encodes and lists the line; false when it failed.
    bool (*passTwo)(PassTwoLine& line);
};

// The rule of a directive's operand type; null for an operand type that is no such directive.
const DirectiveRule* FindDirective(OperandType type);

// Shows the Quick-lane alert unless labels notes it shown since the dialect was last chosen.
void ShowQuickLaneAlert(MemoryLabels& labels);

} // namespace morva

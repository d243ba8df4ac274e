/*
 * Holds one InstructionState for the whole program as a function-local static, made on the first
 * call. A reset assigns the start-up values into that same object, so references already handed
 * out stay valid.
 */
#include "instructions/core/InstructionState.h"

namespace morva {

InstructionState& InstructionValues()
{
    static InstructionState state;
    return state;
}

void ResetInstructionState()
{
    InstructionValues() = InstructionState();
}

int CurrentDialect()
{
    return InstructionValues().CurrentDialect;
}

void SetCurrentDialect(int dialect)
{
    InstructionValues().CurrentDialect = dialect;
}

int TableDialect()
{
    return InstructionValues().TableDialect;
}

int BoardDialect()
{
    return InstructionValues().BoardDialect;
}

void SetBoardDialect(int dialect)
{
    InstructionValues().BoardDialect = dialect;
}

bool ParsingDataList()
{
    return InstructionValues().DataListParsing;
}

} // namespace morva

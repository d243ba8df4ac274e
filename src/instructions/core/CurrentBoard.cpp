/*
 * Passes each dialect question and change straight to the instruction set, so no second copy here
 * can fall out of step.
 */
#include "instructions/core/CurrentBoard.h"
#include "instructions/core/InstructionSet.h"

namespace morva {

int CurrentBoard::BoardDialect() const
{
    return instructions_->BoardDialect();
}

void CurrentBoard::SetBoardDialect(int dialect)
{
    instructions_->SetBoardDialect(dialect);
}

int CurrentBoard::CurrentDialect() const
{
    return instructions_->CurrentDialect();
}

} // namespace morva

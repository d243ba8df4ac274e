#include "instructions/core/CurrentBoard.h"
#include "instructions/core/InstructionState.h"

namespace morva {

int CurrentBoard::BoardDialect() const
{
    return ::morva::BoardDialect();
}

void CurrentBoard::SetBoardDialect(int dialect)
{
    ::morva::SetBoardDialect(dialect);
}

int CurrentBoard::CurrentDialect() const
{
    return ::morva::CurrentDialect();
}

} // namespace morva

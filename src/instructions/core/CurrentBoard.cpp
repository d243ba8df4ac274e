#include "instructions/core/CurrentBoard.h"
#include "instructions/core/InstructionState.h"

namespace morva {

namespace {

QString& boardName()
{
    static QString name;
    return name;
}

} // namespace

QString CurrentBoardName()
{
    return boardName();
}

void SetCurrentBoardName(const QString& name)
{
    boardName() = name;
}

void ResetCurrentBoardName()
{
    boardName().clear();
}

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

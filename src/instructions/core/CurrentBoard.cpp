#include "instructions/core/CurrentBoard.h"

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

} // namespace morva

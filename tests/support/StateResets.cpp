#include "support/StateResets.h"
#include "instructions/core/CurrentBoard.h"
#include "instructions/core/LineSearch.h"
#include "instructions/core/MemoryLabels.h"

namespace morva::test {

MemoryLabels& SessionLabels()
{
    static MemoryLabels labels;
    return labels;
}

CurrentBoard& SessionBoard()
{
    static CurrentBoard board;
    return board;
}

void ResetSubsystemState()
{
    SessionLabels() = MemoryLabels();
    SessionBoard() = CurrentBoard();
    SessionTranslator() = TranslatorState();
    SessionTranslator().Board = &SessionBoard();
    ResetLineSearch();
}

} // namespace morva::test

/*
 * Keeps one labels table and one board for the process, built on first use and reset by
 * assignment, so references handed out earlier stay good.
 */
#include "support/StateResets.h"
#include "instructions/core/CurrentBoard.h"
#include "instructions/core/MemoryLabels.h"

namespace morva::test {

MemoryLabels& SessionLabels()
{
    static MemoryLabels labels;
    return labels;
}

CurrentBoard& SessionBoard()
{
    static CurrentBoard board{SessionInstructions()};
    return board;
}

void ResetSubsystemState()
{
    SessionInstructions() = InstructionSet();
    SessionLabels() = MemoryLabels();
    SessionBoard() = CurrentBoard(SessionInstructions());
    SessionTranslator() = TranslatorState();
    // The assignment above replaced these pointers too.
    SessionTranslator().Board = &SessionBoard();
    SessionTranslator().Instructions = &SessionInstructions();
}

} // namespace morva::test

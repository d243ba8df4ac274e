#include "support/StateResets.h"
#include "comms/core/LinkStatus.h"
#include "instructions/core/CurrentBoard.h"
#include "instructions/core/MemoryLabels.h"
#include "translator/core/TimerLimit.h"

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
    SessionTranslator().Board = &SessionBoard();
    SessionTranslator().Instructions = &SessionInstructions();
    ResetTimerLimit();
    ResetBoardLinkStatus();
}

} // namespace morva::test

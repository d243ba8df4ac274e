#include "support/StateResets.h"
#include "comms/core/LinkStatus.h"
#include "editor/core/EditorPreferences.h"
#include "instructions/core/CurrentBoard.h"
#include "instructions/core/LineSearch.h"
#include "instructions/core/MemoryLabels.h"
#include "translator/core/TimerLimit.h"

namespace morva::test {

void ResetSubsystemState()
{
    ResetMemoryLabels();
    ResetCurrentBoardName();
    ResetLineSearch();
    ResetTimerLimit();
    ResetBoardLinkStatus();
    ResetEditorPreferences();
}

} // namespace morva::test

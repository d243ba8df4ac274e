#include "support/StateReset.h"
#include "support/CurrentTestDocument.h"
#include "instructions/core/InstructionState.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/startup/AppState.h"

namespace morva::test {

void ResetAllState()
{
    ResetState();
    ResetInstructionState();
    SetCurrentDocument(0);
}

} // namespace morva::test

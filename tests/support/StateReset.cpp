#include "support/StateReset.h"
#include "support/CurrentTestDocument.h"
#include "instructions/core/InstructionState.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/startup/AppState.h"
#include "translator/core/TranslatorState.h"

namespace morva::test {

void ResetAllState()
{
    ResetState();
    ResetInstructionState();
    ResetTranslatorState();
    SetCurrentDocument(0);
}

} // namespace morva::test

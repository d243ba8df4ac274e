/*
 * Puts the shell's state back first, then makes document 0 the current one.
 */
#include "support/StateReset.h"
#include "support/CurrentTestDocument.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/startup/AppState.h"

namespace morva::test {

void ResetAllState()
{
    ResetState();
    SetCurrentDocument(0);
}

} // namespace morva::test

#include "support/StateReset.h"
#include "support/CurrentTestDocument.h"
#include "editor/core/EditorState.h"
#include "instructions/core/InstructionState.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/QuickTourOffer.h"
#include "simulator/core/run/SimulatorState.h"
#include "translator/core/TranslatorState.h"

namespace morva::test {

void ResetAllState()
{
    ResetState();
    ResetInstructionState();
    ResetTranslatorState();
    ResetSimulatorState();
    SetCurrentLineText(QString());
    ResetEditorState();
    SetCurrentDocument(0);
    ResetQuickTourOffer();
}

} // namespace morva::test

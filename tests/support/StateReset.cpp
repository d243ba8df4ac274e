#include "support/StateReset.h"
#include "editor/core/EditorState.h"
#include "instructions/core/InstructionState.h"
#include "shell/core/ActiveDocument.h"
#include "shell/core/AppState.h"
#include "shell/core/ErrorBox.h"
#include "shell/core/QuickTourOffer.h"
#include "simulator/core/SimulatorState.h"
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
    ResetActiveDocument();
    ResetQuickTourOffer();
}

} // namespace morva::test

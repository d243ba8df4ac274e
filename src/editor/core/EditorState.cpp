#include "editor/core/EditorState.h"

namespace morva {

EditorState& EditorValues()
{
    static EditorState state;
    return state;
}

void ResetEditorState()
{
    EditorValues() = EditorState();
}

int IsRunning()
{
    return EditorValues().IsRunning;
}

void SetIsRunning(int running)
{
    EditorValues().IsRunning = running;
}

bool TutorialRunning()
{
    return EditorValues().TutorialRunning;
}

bool HoldIOPanelRebuild()
{
    return EditorValues().HoldIOPanelRebuild;
}

} // namespace morva

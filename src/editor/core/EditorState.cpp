/*
 * Holds one EditorState, built at first use, reset in place.
 */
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

} // namespace morva

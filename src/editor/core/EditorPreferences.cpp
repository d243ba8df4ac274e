/*
 * Holds one set of editor preferences, built at first use and reset in place.
 */
#include "editor/core/EditorPreferences.h"

namespace morva {

EditorPreferenceValues& EditorPreferences()
{
    static EditorPreferenceValues values;
    return values;
}

void ResetEditorPreferences()
{
    EditorPreferences() = EditorPreferenceValues();
}

} // namespace morva

#pragma once
// The editor's font and auto-backup interval: every editor window shows its text in the font and
// backs up at the interval; the main window's settings section reads and writes them through
// EditorPreferencesOfEditor, which app/ hands it.
#include "shell/core/settings/EditorSettings.h"

namespace morva {

EditorPreferenceValues& EditorPreferences();
// The values as the program starts (tests).
void ResetEditorPreferences();

class EditorPreferencesOfEditor : public EditorPreferenceStore {
public:
    EditorPreferenceValues Preferences() const override { return EditorPreferences(); }
    void SetPreferences(const EditorPreferenceValues& values) override { EditorPreferences() = values; }
};

} // namespace morva

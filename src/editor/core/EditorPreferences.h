#pragma once
// The editor's font and auto-backup interval: every editor window shows its text in the font and
// backs up at the interval. The document list holds them (DocumentList::Preferences); the main
// window's settings section reads and writes them through EditorPreferencesOfEditor, which app/
// hands it.
#include "shell/core/settings/EditorSettings.h"

namespace morva {

class EditorPreferencesOfEditor : public EditorPreferenceStore {
public:
    explicit EditorPreferencesOfEditor(EditorPreferenceValues& values) : values_(values) {}
    EditorPreferenceValues Preferences() const override { return values_; }
    void SetPreferences(const EditorPreferenceValues& values) override { values_ = values; }

private:
    EditorPreferenceValues& values_;
};

} // namespace morva

#pragma once
// The main window's own settings section [EDITOR]: its placement lines, then the start-up flags,
// the editor font, the what's-new mark and the auto-backup interval.
#include <QString>

namespace morva {

class PlaceableWindow;
class SettingsReader;
class SettingsWriter;

// The editor's values in the section: its font and the auto-backup interval, as the program
// starts.
struct EditorPreferenceValues {
    QString EditorFontName = QStringLiteral("Courier New");
    int EditorFontSize = 10;
    int EditorFontBold = 0;
    int EditorFontItalic = 0;
    int EditorFontUnderline = 0;
    int EditorFontStrikethru = 0;
    qint32 EditorForeColor = 0;
    double AutoBackupInterval = 1; // minutes; a fraction typed in holds until the program ends
};

// Where the editor keeps them; app/ hands the editor's store to the main window.
class EditorPreferenceStore {
public:
    virtual ~EditorPreferenceStore() = default;
    virtual EditorPreferenceValues Preferences() const = 0;
    virtual void SetPreferences(const EditorPreferenceValues& values) = 0;
};

// The values kept here, for a main window that was handed no editor (tests).
class KeptEditorPreferences : public EditorPreferenceStore {
public:
    EditorPreferenceValues Preferences() const override { return values; }
    void SetPreferences(const EditorPreferenceValues& v) override { values = v; }
    EditorPreferenceValues values;
};

// Reads the section (request 1 of the main window). A line it does not know becomes the
// section's invalid item.
void LoadEditorSettings(PlaceableWindow& mainWindow, EditorPreferenceStore& editor, SettingsReader& section);

// Writes the section (request 2 of the main window).
void SaveEditorSettings(const PlaceableWindow& mainWindow, const EditorPreferenceStore& editor, SettingsWriter& section);

} // namespace morva

#pragma once
// The main window's own settings section [EDITOR]: its placement lines, then the start-up flags,
// the editor font, the what's-new mark and the auto-backup interval.
namespace morva {

class PlaceableWindow;

// Reads the section in SettingsLines (request 1 of the main window). A line it does not know
// becomes the invalid item of the read.
void LoadEditorSettings(PlaceableWindow& mainWindow);

// Fills SettingsLines with the section (request 2 of the main window).
void SaveEditorSettings(const PlaceableWindow& mainWindow);

} // namespace morva

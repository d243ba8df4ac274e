#pragma once
// The program's window layout as the shell's services and the editor's menus see it: the steps of
// the simulator windows' default arrangement (Window menu > show all); the windows' places on a
// first start; the settings file's
// sections with the window that owns each, in the order the file is written; the windows start-up
// loads; and the windows the editor window's menus reach. Each window's name, requests and
// section are its owner's (beside its model); a window with a section of its own is added here.
// The order of the sections is the file's and does not change, so that a user's settings file is
// read and written back byte for byte.
#include "editor/core/EditorMenuWindows.h"
#include "shell/core/startup/ShellParts.h"

#include <QList>

namespace morva {

class SettingsFile;
class WindowArrangement;

void AddShowAllSteps(WindowArrangement& arrangement);
// The windows' places on a first start.
void AddDefaultPlaces(WindowArrangement& arrangement);
void AddSettingsSections(SettingsFile& settings);
QList<LoadedWindow> StartupLoadedWindows();
EditorMenuWindows EditorMenuWindowNames();

} // namespace morva

#pragma once
// The program's window layout as the shell's services and the editor's menus see it: the steps of
// the simulator windows' default arrangement (Window menu > show all); the windows' places on a
// first start; the settings file's sections with the object that owns each, in the order the
// file is written; the windows start-up loads; and the windows the editor window's menus reach. Each window's name, requests and
// section are its owner's (beside its model); a window with a section of its own is added here.
// The order of the sections is the file's and does not change, so that a user's settings file is
// read and written back byte for byte.
#include "editor/core/EditorMenuWindows.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/startup/ShellParts.h"

#include <QList>
#include <functional>

namespace morva {

class SettingsFile;
class WindowArrangement;

void AddShowAllSteps(WindowArrangement& arrangement);
// The windows' places on a first start.
void AddDefaultPlaces(WindowArrangement& arrangement);

// The owner of each section of the settings file.
struct SettingsOwners {
    SettingsOwner& uv;
    SettingsOwner& quadrature;
    SettingsOwner& comms;
    SettingsOwner& translator;
    SettingsOwner& dataMemory;
    SettingsOwner& io;
    // The I/O window rebuilds its panel after its section, and after a file without sections.
    std::function<void()> ioPanelRefresh;
    SettingsOwner& registers;
    SettingsOwner& mainWindow;
    SettingsOwner& timers;
    SettingsOwner& dialects;
    SettingsOwner& analog;
    SettingsOwner& floatingPoint;
    SettingsOwner& nvem;
    SettingsOwner& tsp;
    SettingsOwner& display;
    SettingsOwner& simSerial;
    SettingsOwner& network;
    SettingsOwner& terminal;
    // The instruction keypad reads the sections of older files.
    SettingsOwner& commandPad;
};
void AddSettingsSections(SettingsFile& settings, const SettingsOwners& owners);
QList<LoadedWindow> StartupLoadedWindows();
EditorMenuWindows EditorMenuWindowNames();

} // namespace morva

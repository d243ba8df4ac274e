#pragma once
// The program's window layout as the shell's services see it: the steps of the simulator
// windows' default arrangement (Window menu > show all), and the settings file's sections with
// the window that owns each, in the order the file is written. A window with a section of its
// own is added here; the order is the file's and does not change, so that a user's settings
// file is read and written back byte for byte.

namespace morva {

class SettingsFile;
class WindowArrangement;

void AddShowAllSteps(WindowArrangement& arrangement);
void AddSettingsSections(SettingsFile& settings);

} // namespace morva

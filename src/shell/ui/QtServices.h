#pragma once
// The services of the running program: Qt message boxes, the error box window, the system
// beep, the sound player plugin, the desktop's default programs and the folder dialog.
namespace morva {

class ProgramPlugins;

// The sound player comes from the plugins, which must outlive the services.
void InstallQtServices(ProgramPlugins& plugins);

} // namespace morva

#pragma once
// The services of the running program: Qt message boxes, the error box window, the system
// beep, the desktop's default programs and the folder dialog.
namespace morva {

void InstallQtServices();

} // namespace morva

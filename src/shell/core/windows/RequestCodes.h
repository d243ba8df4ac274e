#pragma once
// The requests the shell makes of other windows. Each window's own name, request codes and
// settings section sit beside its model, in the core of the subsystem that owns it; app/ registers
// the sections with the settings file. The main window's codes are in MainWindowRequests.h.
#include <QString>

namespace morva {

// Every window that owns a settings section answers these two.
enum SettingsRequest : int {
    RequestLoadSettings = 1, // SettingsLines holds the window's section
    RequestSaveSettings = 2, // fill SettingsLines with the section
};

} // namespace morva

#pragma once
// The requests the shell makes of other windows. Each window's own name, request codes and
// settings section sit beside its model, in the core of the subsystem that owns it; app/ registers
// the sections with the settings file. The main window's codes are in MainWindowRequests.h.
#include <QString>

namespace morva {

// Every window that owns a settings section answers these two.
enum SettingsRequest : int {
    RequestLoadSettings = 1, // the arguments are the window's section, read
    RequestSaveSettings = 2, // the arguments become the section, written
};

} // namespace morva

#pragma once
// The settings file and the show-all arrangement with the program's own window layout
// (app/WindowLayout.cpp), over the window registry.
#include "WindowLayout.h"
#include "shell/core/settings/SettingsFile.h"
#include "shell/core/windows/WindowArrangement.h"
#include "shell/core/windows/WindowRegistry.h"

namespace morva::test {

struct ProgramSettings {
    ProgramSettings()
    {
        AddShowAllSteps(arrangement);
        AddSettingsSections(settings);
    }

    WindowArrangement arrangement{Windows()};
    SettingsFile settings{Windows(), arrangement};
};

} // namespace morva::test

#pragma once
// What the model of each of the simulator's tool windows answers besides its own requests: its
// settings section; a change of the board link's state (0 disconnected, 1 running, 2 stopped, 3
// connecting: the window hides while a board runs and comes back as it was when the link stops
// or ends); and the note of the visibility to come back to (the Window menu, show all).
#include "shell/core/settings/SettingsSection.h"

namespace morva {

class ToolWindowModel : public SettingsOwner {
public:
    virtual void LinkStateChanged(int linkState) = 0;
    virtual void RememberVisibility() = 0;
};

} // namespace morva

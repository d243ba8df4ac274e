#pragma once
// Who hears of every change of the link state (0 disconnected, 1 running, 2 stopped, 3
// connecting): the communications window tells each listener app/ handed it, in their order.
#include "shell/core/settings/ToolWindowModel.h"

namespace morva {

class LinkStateListener {
public:
    virtual ~LinkStateListener() = default;
    virtual void LinkStateChanged(int linkState) = 0;
};

// A tool window's model, which takes the link state through its own LinkStateChanged.
class LinkStateOf : public LinkStateListener {
public:
    explicit LinkStateOf(ToolWindowModel& model) : model_(model) {}
    void LinkStateChanged(int linkState) override { model_.LinkStateChanged(linkState); }

private:
    ToolWindowModel& model_;
};

} // namespace morva

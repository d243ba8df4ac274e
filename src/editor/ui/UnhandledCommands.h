#pragma once
// What an editor window was asked and had nothing to run: a menu item without a command of its
// own, or whose dialog window or simulator is not there, and the simulator's line service or step
// while no simulator runs the document. The window does nothing more with them; whoever wants to
// know (the tests) is told through this.
#include <QString>

namespace morva {

class UnhandledCommands {
public:
    virtual ~UnhandledCommands() = default;
    // The item's object name ("mnuRunGo").
    virtual void MenuItemUnhandled(const QString& item) = 0;
    // The routine and its mode ("SourceLineService 3", "ExecuteCurrentLine 0").
    virtual void RoutineUnhandled(const QString& call) = 0;
};

} // namespace morva

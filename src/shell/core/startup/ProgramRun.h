#pragma once
// What the subsystems above the shell read of the program's run: its command line (the switch
// tests), whether it is ending (the windows still open then close without a question of their
// own) and its version text. app/ makes one over the shell's values and hands it to the parts
// that read them; a part handed none (a test's) sees no switch on the command line.
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/CommandLineSwitches.h"

#include <QString>

namespace morva {

class ProgramRun {
public:
    explicit ProgramRun(const ShellState& shell) : shell_(shell) {}

    // One of the command line's arguments is the switch, whole and in its case (CommandLineSwitches.h).
    bool CommandLineHas(const QString& text) const { return ArgumentsHold(shell_.CommandArguments, text); }
    bool CommandLineHas(HiddenSwitch which) const { return CommandLineHas(HiddenSwitchName(which)); }
    // The main window has unloaded: the program is ending.
    bool Ending() const { return shell_.ProgramEnding; }
    const QString& VersionText() const { return shell_.VersionText; }

private:
    const ShellState& shell_;
};

} // namespace morva

#pragma once
// What the subsystems above the shell read of the program's run: its command line (the switch
// tests), whether it is ending (the windows still open then close without a question of their
// own) and its version text. app/ makes one over the shell's values and hands it to the parts
// that read them.
#include "shell/core/startup/AppState.h"

#include <QString>

namespace morva {

class ProgramRun {
public:
    explicit ProgramRun(const ShellState& shell) : shell_(shell) {}

    // The whole command line holds the text (a case-sensitive switch test).
    bool CommandLineHas(QLatin1StringView text) const { return shell_.CommandLine.contains(text); }
    // The main window has unloaded: the program is ending.
    bool Ending() const { return shell_.ProgramEnding; }
    const QString& VersionText() const { return shell_.VersionText; }

private:
    const ShellState& shell_;
};

} // namespace morva

#pragma once
// The main window's parts for its tests: stand-ins for the subsystems above the shell, the
// program's settings sections and show-all steps, and stand-in windows under every name that a
// section, a show-all step or start-up reaches (a window a test registers takes the name).
// Start-up's two requests (the board type list, the port) go to whatever window is registered
// under their names.
#include "shell/core/services/ProgramPlugins.h"
#include "shell/core/startup/ShellParts.h"
#include "support/ProgramSettings.h"
#include "support/StandInWindow.h"
#include "support/StandIns.h"
#include "support/ui/StandInDocuments.h"

namespace morva::test {

class StandInBoardStartup : public BoardTypeList, public BoardPortOpener {
public:
    void BuildBoardTypeList() override;
    void OpenBoardPort() override;
};

class StandInShell {
public:
    ShellParts Parts();

    StandInDocuments documents;
    StandInInstructionSet instructions;
    StandInBuilder builder;
    StandInSimulator simulator;
    StandInBoardStartup board;
    ProgramSettings program;
    StandInWindows windows;
    ProgramPlugins plugins{QStringLiteral(MORVA_PROGRAM_DIR)};
};

} // namespace morva::test

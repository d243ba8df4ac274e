#pragma once
// The instruction set as the main window reaches it (shell/core/ShellParts.h): the dialect in
// force and the symbol names of a program.
#include "shell/core/ShellParts.h"

namespace morva {

class InstructionSet : public InstructionSetHost {
public:
    void SelectDialect(int dialect) override;
    void ClearSymbolLabels() override;
    void ClearSpareArrays() override;
};

} // namespace morva

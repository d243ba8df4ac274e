#pragma once
// The instruction set as the main window reaches it (shell/core/ShellParts.h): the dialect in
// force and the symbol names of a program.
#include "shell/core/startup/ShellParts.h"

#include "instructions/core/Dialects.h"

namespace morva {

class InstructionSet : public InstructionSetHost {
public:
    explicit InstructionSet(DialectFollowers& followers) : followers_(followers) {}
    void SelectDialect(int dialect) override;
    bool VocabularyBuilt() const override;
    void SelectDefaultDialect() override;
    void ClearSymbolLabels() override;
    void ClearSpareArrays() override;

private:
    DialectFollowers& followers_;
};

} // namespace morva

#pragma once
// The instruction set as the main window reaches it (shell/core/ShellParts.h): the dialect in
// force and the symbol names of a program (the memory labels app/ hands over).
#include "shell/core/startup/ShellParts.h"

#include "instructions/core/Dialects.h"
#include "instructions/core/InstructionSet.h"
#include "instructions/core/MemoryLabels.h"

namespace morva {

class ShellInstructionSet : public InstructionSetHost {
public:
    ShellInstructionSet(InstructionSet& instructions, DialectFollowers& followers, MemoryLabels& labels)
        : instructions_(instructions), followers_(followers), labels_(labels)
    {
    }
    void SelectDialect(int dialect) override;
    bool VocabularyBuilt() const override;
    void SelectDefaultDialect() override;
    void ClearSymbolLabels() override;
    void ClearSpareArrays() override;

private:
    InstructionSet& instructions_;
    DialectFollowers& followers_;
    MemoryLabels& labels_;
};

} // namespace morva

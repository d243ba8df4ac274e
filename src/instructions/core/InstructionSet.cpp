#include "instructions/core/InstructionSet.h"
#include "instructions/core/Dialects.h"
#include "instructions/core/MemoryLabels.h"

namespace morva {

void InstructionSet::SelectDialect(int dialect)
{
    ::morva::SelectDialect(dialect, followers_);
}

void InstructionSet::ClearSymbolLabels()
{
    ::morva::ClearSymbolLabels();
}

void InstructionSet::ClearSpareArrays()
{
    ::morva::ClearSpareArrays();
}

} // namespace morva

/*
 * Passes dialect selection on to the free SelectDialect together with the followers and labels,
 * and label clearing to labels_. Whether a vocabulary exists is read from the shared
 * InstructionValues(), where -2 means none was built.
 */
#include "instructions/core/InstructionSet.h"
#include "instructions/core/Dialects.h"
#include "instructions/core/InstructionState.h"
#include "instructions/core/MemoryLabels.h"

namespace morva {

void InstructionSet::SelectDialect(int dialect)
{
    ::morva::SelectDialect(dialect, followers_, labels_);
}

bool InstructionSet::VocabularyBuilt() const
{
    return InstructionValues().TableDialect != -2;
}

void InstructionSet::SelectDefaultDialect()
{
    InstructionValues().CurrentDialect = -1;
    ::morva::SelectDialect(-1, followers_, labels_);
}

void InstructionSet::ClearSymbolLabels()
{
    labels_.ClearSymbolLabels();
}

void InstructionSet::ClearSpareArrays()
{
    labels_.ClearSpareArrays();
}

} // namespace morva

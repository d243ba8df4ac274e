/*
 * Passes the main window's dialect and symbol-name requests on to the instruction set, the dialect
 * followers and the memory labels, which are held by reference and must outlive this object.
 */
#include "instructions/core/ShellInstructionSet.h"

namespace morva {

void ShellInstructionSet::SelectDialect(int dialect)
{
    ::morva::SelectDialect(instructions_, dialect, followers_, labels_);
}

bool ShellInstructionSet::VocabularyBuilt() const
{
    return instructions_.VocabularyBuilt();
}

void ShellInstructionSet::SelectDefaultDialect()
{
    instructions_.SetCurrentDialect(-1);
    ::morva::SelectDialect(instructions_, -1, followers_, labels_);
}

void ShellInstructionSet::ClearSymbolLabels()
{
    labels_.ClearSymbolLabels();
}

void ShellInstructionSet::ClearSpareArrays()
{
    labels_.ClearSpareArrays();
}

} // namespace morva

#include "support/StandIns.h"
#include "instructions/core/InstructionState.h"

namespace morva {

void StandInInstructionSet::SelectDialect(int dialect)
{
    SetCurrentDialect(dialect);
}

bool StandInInstructionSet::VocabularyBuilt() const
{
    return TableDialect() != -2;
}

} // namespace morva

/*
 * Passes dialect choice and vocabulary query to the test's shared instruction set, keeping no
 * state of its own.
 */
#include "support/StandIns.h"
#include "support/SessionInstructions.h"

namespace morva {

void StandInInstructionSet::SelectDialect(int dialect)
{
    test::SessionInstructions().SetCurrentDialect(dialect);
}

bool StandInInstructionSet::VocabularyBuilt() const
{
    return test::SessionInstructions().VocabularyBuilt();
}

} // namespace morva

#include "support/StandIns.h"
#include "shell/core/AppState.h"

namespace morva {

void StandInInstructionSet::SelectDialect(int dialect)
{
    State().instructions.CurrentDialect = dialect;
}

} // namespace morva

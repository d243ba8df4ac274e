/*
 * Hands every caller the same expansions object, built at the first call.
 */
#include "translator/core/SpecialEncodings.h"
#include "translator/core/InstructionExpansions.h"

namespace morva {

SpecialEncodings& BuiltInSpecialEncodings()
{
    static InstructionExpansions expansions;
    return expansions;
}

} // namespace morva

#pragma once
// The instruction set of the running test (its vocabulary and dialects), as app/ makes one for
// the program: the tests hand it to the parts they make (the board, the translator's values, the
// simulator's ports, the editor's documents). ResetSubsystemState() makes it fresh before every
// test. Header-only, so that the benchmarks that use the stand-ins need no test library.
#include "instructions/core/InstructionSet.h"

namespace morva::test {

inline InstructionSet& SessionInstructions()
{
    static InstructionSet instructions;
    return instructions;
}

} // namespace morva::test

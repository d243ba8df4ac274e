#pragma once
// The state each subsystem keeps of its own, back to its start-up values before every test (the
// shell's own state is reset by ResetState()).
namespace morva {
class CurrentBoard;
class MemoryLabels;
}

#include "support/SessionInstructions.h"
#include "support/SessionTranslator.h"

namespace morva::test {

void ResetSubsystemState();

// The memory and I/O labels of the running test, as app/ makes one table for the program: the
// tests hand it to the parts they make. Empty at the start of every test.
MemoryLabels& SessionLabels();
// The instruction set's board and dialects, handed over in the same way.
CurrentBoard& SessionBoard();

} // namespace morva::test

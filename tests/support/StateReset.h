#pragma once
// Restores the start-up values of the shell's state and of every subsystem's own state.

namespace morva::test {

void ResetAllState();

} // namespace morva::test

#pragma once
// The state each subsystem keeps of its own, back to its start-up values before every test (the
// shell's own state is reset by ResetState()).
namespace morva::test {

void ResetSubsystemState();

} // namespace morva::test

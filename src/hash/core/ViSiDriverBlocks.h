#pragma once
// The serial display's driver routines in the run-time support code.
namespace morva {

struct HashGenerationState;

// Appends the driver blocks that the program's serial display lines asked for to the inserted
// code, and their task-launch line.
void AppendViSiDriverBlocks(HashGenerationState& state);

} // namespace morva

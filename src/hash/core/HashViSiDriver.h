#pragma once
// The serial display driver that #4D_VISI lines call: the form routine, the transmit routines
// with their lock and acknowledgement timer, the receiver task with its event branch and NACK
// recovery, and the conversion bytes. Written once per run into the support code.
namespace morva {

struct HashGenerationState;

// Appends the blocks the run's 4D functions want to the inserted code (the receiver's launch
// line to the task-launch lines) and records whether the receiver task was written.
void AppendViSiDriverBlocks(HashGenerationState& state);

} // namespace morva

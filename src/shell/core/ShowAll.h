#pragma once
// Puts the simulator windows back into their default arrangement: each in the normal state, all
// hidden except the I/O window (left as it was) and the comms monitor (shown with its switch),
// and each told to remember that visibility for the next change of link state.
namespace morva {

void ShowAll();

} // namespace morva

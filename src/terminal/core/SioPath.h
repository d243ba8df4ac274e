#pragma once
// The board link's port-mode switch as the terminal reaches it: closing the terminal window
// presses the communications window's SIO button, which takes the port back and calls the
// terminal's Action 1.
namespace morva {

class SioPath {
public:
    virtual ~SioPath() = default;
    virtual void PressSio() = 0;
};

} // namespace morva

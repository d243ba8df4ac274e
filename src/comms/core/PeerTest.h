#pragma once
// The peer test of the status poll: the PC sends a challenge byte, the board answers with a byte
// computed from it by a function both sides share. It tells a live board of this family from line
// noise or an echo; it is a liveness check, not authentication (the function is no secret).
// Challenge 0 asks for no check; boards in the field answer with a function of their own, so the
// program polls with 0 unless told otherwise.
#include <QtGlobal>

namespace morva {

// The answer a board gives to the challenge.
quint8 PeerAnswer(quint8 challenge);

class PeerTest {
public:
    // Off: every challenge is 0 and no answer is checked.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }
    // The challenge of the next poll: a fresh byte from 1 to 255 when enabled, else 0.
    int NextChallenge();

private:
    bool enabled_ = false;
};

} // namespace morva

#pragma once
// The peer test of the status poll: the PC sends a challenge byte, the board answers with a byte
// computed from it by a function both sides share. It tells a live board of this family from line
// noise or an echo; it is a liveness check, not authentication (the function is no secret).
// Challenge 0 asks for no check; boards in the field answer with a function of their own, so the
// program polls with 0 unless told otherwise.
#include <QtGlobal>

#include <array>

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

    // What status answers on the line may carry, late or copied: the answers to the challenges
    // sent, and the answers heard.
    void Sent(int challenge);
    void Heard(quint8 answer);
    // A count that grows with every challenge sent and answer heard: a mark of the moment.
    quint64 Mark() const { return met_; }
    // Whether a status answer of this byte was heard before the mark (and not forgotten since): a
    // copy of that earlier answer could carry it.
    bool HeardBefore(quint8 answer, quint64 mark) const;
    // The answers last heard before the mark are forgotten: HeardBefore no longer counts them.
    void ForgetHeardBefore(quint64 mark);
    // For a poll whose answer must be told from every other status answer (whether or not the
    // test is enabled): a challenge whose answer none of those has carried, or once every one
    // has, the one met longest ago. Never 0.
    quint8 FreshChallenge() const;

private:
    bool enabled_ = false;
    // By answer, when it was last sent for or heard (0: never), on a count of both.
    std::array<quint64, 256> answerMet_{};
    // By answer, when it was first heard since it was last forgotten (0: never), and last heard.
    std::array<quint64, 256> firstHeard_{};
    std::array<quint64, 256> lastHeard_{};
    quint64 met_ = 0;
};

} // namespace morva

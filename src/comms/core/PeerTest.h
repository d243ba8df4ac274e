#pragma once
// The peer test of the status poll: the PC sends a challenge byte, the board answers with a byte
// computed from it by a function both sides share. It tells a live board of this family from line
// noise or an echo; it is a liveness check, not authentication (the function is no secret).
// Challenge 0 asks for no check; boards in the field answer with a function of their own, so the
// program polls with 0 unless told otherwise.
#include <QList>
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
    // Every answer heard is forgotten but the last one: HeardBefore counts that one, as heard at
    // its mark, and those heard after it.
    void ForgetAllButTheLastHeard();
    // For a poll whose answer must be told from every other status answer (whether or not the
    // test is enabled): a challenge whose answer none of those has carried, or once every one
    // has, the one met longest ago. Never 0. After the challenges given (those of the polls before
    // it that must be told apart alike, the first first), the next whose answer has not been met
    // lately on a fixed odd step from the last, so that a board that answers by a function of a few
    // bits of the challenge (or of its remainder by a small number) gives three different answers
    // within a few polls.
    quint8 FreshChallenge(const QList<quint8>& before = {}) const;

private:
    // The answer was sent for or heard within the last marks: a copy of it may still come.
    bool MetLately(quint8 answer) const;
    quint8 MetLongestAgo() const;

    bool enabled_ = false;
    // By answer, when it was last sent for or heard (0: never), on a count of both.
    std::array<quint64, 256> answerMet_{};
    // By answer, when it was first heard since it was last forgotten (0: never), and last heard.
    std::array<quint64, 256> firstHeard_{};
    std::array<quint64, 256> lastHeard_{};
    quint64 lastHeardMark_ = 0;
    quint64 met_ = 0;
};

} // namespace morva

#include "comms/core/PeerTest.h"

#include <QRandomGenerator>

namespace morva {

quint8 PeerAnswer(quint8 challenge)
{
    // Any mixing that maps no challenge to itself does; both ends must agree on it.
    const quint8 rotated = quint8((challenge << 3) | (challenge >> 5));
    return quint8((rotated ^ 0xA5) + 0x3B);
}

int PeerTest::NextChallenge()
{
    if (!enabled_)
        return 0;
    return int(QRandomGenerator::global()->bounded(1, 256));
}

void PeerTest::Sent(int challenge)
{
    // The answer to challenge 0 is whatever the board says: it is met when heard.
    if (challenge != 0)
        answerMet_[PeerAnswer(quint8(challenge))] = ++met_;
}

void PeerTest::Heard(quint8 answer)
{
    answerMet_[answer] = ++met_;
    lastHeard_[answer] = met_;
    if (firstHeard_[answer] == 0)
        firstHeard_[answer] = met_;
}

void PeerTest::ForgetHeardBefore(quint64 mark)
{
    for (int answer = 0; answer < 256; ++answer) {
        if (lastHeard_[answer] < mark)
            firstHeard_[answer] = 0;
        else if (firstHeard_[answer] < mark)
            firstHeard_[answer] = mark; // heard since the mark: before any later one
    }
}

bool PeerTest::HeardBefore(quint8 answer, quint64 mark) const
{
    return firstHeard_[answer] != 0 && firstHeard_[answer] <= mark;
}

quint8 PeerTest::FreshChallenge() const
{
    quint8 fresh = 1;
    for (int challenge = 2; challenge < 256; ++challenge) {
        if (answerMet_[PeerAnswer(quint8(challenge))] < answerMet_[PeerAnswer(fresh)])
            fresh = quint8(challenge);
    }
    return fresh;
}

} // namespace morva

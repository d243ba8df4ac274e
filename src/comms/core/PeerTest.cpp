#include "comms/core/PeerTest.h"

#include <QRandomGenerator>

namespace morva {

namespace {

// The step between the challenges of the polls that must be told apart alike: odd, so the low two
// bits take their four values in four polls, and large enough that the high four change by two or
// three each poll. A board that answers c >> 4, c & 3, c >> 6 or c % 5 (and the like: a function of
// a few bits of the challenge, or of its remainder by a small number) gives three different answers
// within five polls, whatever the first challenge. (A sequence of complements and Hadamard patterns
// serves the bits alike but maps c % 5 to one answer from some first challenges.)
constexpr quint8 ChallengeStep = 37;
// Marks (challenges sent and answers heard, about two a second while the link polls) within which
// an answer counts as met lately: far longer than a copy of a status answer can take to come.
constexpr quint64 LateMarks = 64;

} // namespace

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
    lastHeardMark_ = met_;
    if (firstHeard_[answer] == 0)
        firstHeard_[answer] = met_;
}

void PeerTest::ForgetAllButTheLastHeard()
{
    for (int answer = 0; answer < 256; ++answer) {
        if (lastHeard_[answer] < lastHeardMark_)
            firstHeard_[answer] = 0;
        else if (lastHeardMark_ != 0)
            firstHeard_[answer] = lastHeardMark_;
    }
}

bool PeerTest::HeardBefore(quint8 answer, quint64 mark) const
{
    return firstHeard_[answer] != 0 && firstHeard_[answer] <= mark;
}

bool PeerTest::MetLately(quint8 answer) const
{
    return answerMet_[answer] != 0 && answerMet_[answer] + LateMarks > met_;
}

quint8 PeerTest::FreshChallenge(const QList<quint8>& before) const
{
    if (!before.isEmpty()) {
        quint8 challenge = before.last();
        for (int step = 0; step < 256; ++step) {
            challenge = quint8(challenge + ChallengeStep);
            if (challenge != 0 && !before.contains(challenge) && !MetLately(PeerAnswer(challenge)))
                return challenge;
        }
    }
    return MetLongestAgo();
}

quint8 PeerTest::MetLongestAgo() const
{
    quint8 fresh = 1;
    for (int challenge = 2; challenge < 256; ++challenge) {
        if (answerMet_[PeerAnswer(quint8(challenge))] < answerMet_[PeerAnswer(fresh)])
            fresh = quint8(challenge);
    }
    return fresh;
}

} // namespace morva

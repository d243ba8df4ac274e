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

} // namespace morva

/*
 * Answers from the link's state at each call and passes a record on behind its event letter.
 */
#include "boards/core/LinkBoardIdentifier.h"

#include "comms/core/CommsLink.h"

namespace morva {

bool LinkBoardIdentifier::BoardLinked() const
{
    return link_.LinkState() != LinkDisconnected;
}

void LinkBoardIdentifier::IdentifyBoard(const QByteArray& record)
{
    link_.fsmComms('H' + record);
}

} // namespace morva

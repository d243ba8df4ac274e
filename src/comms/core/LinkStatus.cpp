/*
 * Keeps one shared status; a reset overwrites it in place, so references stay valid.
 */
#include "comms/core/LinkStatus.h"

namespace morva {

LinkStatus& BoardLinkStatus()
{
    static LinkStatus status;
    return status;
}

void ResetBoardLinkStatus()
{
    BoardLinkStatus() = LinkStatus();
}

} // namespace morva

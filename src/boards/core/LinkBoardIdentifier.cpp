#include "boards/core/LinkBoardIdentifier.h"

#include "comms/core/CommsLink.h"
#include "comms/core/CommsWindowModel.h"
#include "shell/core/RequestCodes.h"
#include "shell/core/WindowRegistry.h"

namespace morva {

bool LinkBoardIdentifier::BoardLinked() const
{
    return link_.LinkState() != LinkDisconnected;
}

void LinkBoardIdentifier::IdentifyBoard(const QByteArray& record)
{
    CallArgs args{QString::fromLatin1(record)};
    Windows().CallForm(CommsWindowName, CommsIdentifyBoard, args);
}

} // namespace morva

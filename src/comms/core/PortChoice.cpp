#include "comms/core/PortChoice.h"

#include "comms/core/ComPortList.h"
#include "comms/core/CommsLink.h"

namespace morva {

void ApplyPortChoice(CommsLink& link, PortButtonView& button, const QString& path, bool allow38K)
{
    link.SetComPortNumber(path);
    button.ShowPortCaption(link.Names().ButtonCaption(path));
    SerialPortControl& port = link.Port();
    if (port.IsOpen()) {
        port.Close();
        port.SetPortName(path);
        if (!path.isEmpty())
            port.Open();
    } else {
        port.SetPortName(path);
    }
    link.SetAllow38K(allow38K);
    // The port may lead to another board: a connected link identifies it before anything else.
    link.BoardMayHaveChanged();
}

} // namespace morva

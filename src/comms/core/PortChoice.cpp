#include "comms/core/PortChoice.h"

#include "comms/core/ComPortList.h"
#include "comms/core/CommsLink.h"
#include "comms/core/LinkStatus.h"

namespace morva {

void ApplyPortChoice(CommsLink& link, PortButtonView& button, const QString& path, bool allow38K)
{
    BoardLinkStatus().ComPortNumber = path;
    button.ShowPortCaption(PortButtonCaption(path));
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
}

} // namespace morva

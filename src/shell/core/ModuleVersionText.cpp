/*
 * Joins the two firmware numbers of the comms state without padding, so 2 and 5 give "2.5".
 */
#include "shell/core/ModuleVersionText.h"
#include "shell/core/AppState.h"

namespace morva {

QString ModuleVersionText()
{
    const CommsState& c = State().comms;
    return QString::number(c.FirmwareMajor) + u'.' + QString::number(c.FirmwareMinor);
}

} // namespace morva

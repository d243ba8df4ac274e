/*
 * Shows the I/O notice, folds both forms of dialect -1 into one, and drives the banner from event
 * strings whose first letter selects the action.
 */
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/services/Services.h"

namespace morva {

void ShowNoIONotice()
{
    MsgBox(NoIONoticeText, BoxOkOnly, QStringLiteral("Morva32"));
}

qint64 NormaliseDialect(qint64 d)
{
    return d == -1 || d == 65535 ? -1 : d;
}

void NotSimulatedBanner::Event(const QString& event)
{
    if (event.startsWith(u'F')) {
        ticks_ = ShowTicks;
        // "FMUL" gives "MUL Instruction not simulated".
        caption_ = event.mid(1) + u' ' + NotSimulatedCaption;
        visible_ = true;
    } else if (event.startsWith(u'T')) {
        if (ticks_ > 0)
            --ticks_;
        else
            visible_ = false;
    }
}

} // namespace morva

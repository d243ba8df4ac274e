/*
 * Turns small requests into calls on the main window and runs the countdown of a banner: an event
 * text beginning with "F" fills and shows it, one beginning with "T" takes a tick off.
 */
#include "shell/core/MainWindowRequests.h"
#include "shell/core/CallArgs.h"
#include "shell/core/Services.h"
#include "shell/core/WindowRegistry.h"

namespace morva {

void ReportNotSimulated(const QString& mnemonic)
{
    CallArgs args(2);
    args[1] = mnemonic;
    Windows().CallForm(QStringLiteral("frmMDI"), MdiShowNotSimulatedBanner, args);
}

void ShowNotInBoard(int flag)
{
    CallArgs args(2);
    Windows().CallForm(QStringLiteral("frmMDI"), flag != 0 ? MdiShowNotInBoardBanner : MdiHideNotInBoardBanner, args);
}

void ShowNoIONotice()
{
    MsgBox(NoIONoticeText, BoxOkOnly, QStringLiteral("Morva32"));
}

// 65535 is -1 read as an unsigned 16-bit number, so both come out as -1; other values pass
// unchanged.
qint64 NormaliseDialect(qint64 d)
{
    return d == -1 || d == 65535 ? -1 : d;
}

void NotSimulatedBanner::Event(const QString& event)
{
    if (event.startsWith(u'F')) {
        ticks_ = ShowTicks;
        caption_ = event.mid(1) + u' ' + NotSimulatedCaption;
        visible_ = true;
    } else if (event.startsWith(u'T')) {
        // The tick that brings the count to 0 leaves the banner up and the next one hides it: with
        // a count of 2, the third tick does.
        if (ticks_ > 0)
            --ticks_;
        else
            visible_ = false;
    }
}

} // namespace morva

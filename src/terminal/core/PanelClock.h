#pragma once
// The panel's clock reply: 07, 05, the date and time as yyMMddHHmmss, the weekday as one digit
// (0 Monday to 6 Sunday), 04. Sent for a clock request and for the "Set RTC" button.
#include "hash/core/PanelTalk.h"
#include "shell/core/services/Services.h"
#include "terminal/core/PanelReplies.h"

namespace morva {

inline QByteArray ClockReply(const QDateTime& now)
{
    return PanelTalkReply::Clock(now).Encode();
}

// The reply for the present date and time.
inline void SendClockReply(PanelReplySink& sink)
{
    sink.SendPanelReply(ClockReply(Now()));
}

} // namespace morva

#pragma once
// Replies of the panel's buttons and data entry, which carry the event code as the board sent it
// in its message: the code and 04, or the code, 05, the data and 04.
#include "hash/core/PanelTalk.h"

#include <QByteArray>
#include <QString>

namespace morva {

inline QByteArray CodeReply(const QString& code)
{
    return code.toLatin1() + PanelTalkByte::ReplyEnd;
}

inline QByteArray CodeDataReply(const QString& code, const QByteArray& data)
{
    return code.toLatin1() + PanelTalkByte::ReplyData + data + PanelTalkByte::ReplyEnd;
}

} // namespace morva

#pragma once
// The one way the panel emulator answers the board: a reply goes out on the terminal port in one
// piece, nothing added; on a closed port, or when the write fails, it is lost quietly.
#include "hash/core/PanelTalk.h"

#include <QByteArray>

namespace morva {

class PanelReplySink {
public:
    virtual ~PanelReplySink() = default;
    virtual void SendPanelReply(const QByteArray& bytes) = 0;
};

// The connect reply: 06 04.
inline QByteArray ConnectReply()
{
    return QByteArray(1, char(PanelEvent::Connect)) + PanelTalkByte::ReplyEnd;
}

inline void SendConnectReply(PanelReplySink& sink)
{
    sink.SendPanelReply(ConnectReply());
}

} // namespace morva

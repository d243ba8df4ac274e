#pragma once
// Helpers of the panel tests: a message on the wire from its letter and fields, and a reply sink
// that keeps what was sent.
#include "hash/core/PanelTalk.h"
#include "terminal/core/PanelReplies.h"

#include <QList>

namespace morva::test {

// 01, the letter, the fields separated by 02, 03.
inline QByteArray PanelMessage(char letter, const QList<QByteArray>& fields = {})
{
    PanelTalkMessage m;
    m.letter = letter;
    m.fields = fields;
    return m.Encode();
}

class RecordingReplies : public PanelReplySink {
public:
    void SendPanelReply(const QByteArray& bytes) override
    {
        replies.append(bytes);
        sent += bytes;
    }
    QList<QByteArray> replies; // one by one
    QByteArray sent;           // all together
};

} // namespace morva::test

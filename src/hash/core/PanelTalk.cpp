/*
 * Converts panel messages and replies to and from their bytes on the wire. Decoding returns
 * nothing for a malformed frame, and encoding does not check the contents of fields or data.
 */
#include "hash/core/PanelTalk.h"

namespace morva {

// The gap from 8 to 13 and the value 255 are not event codes.
bool IsPanelEventCode(int code)
{
    return code == PanelEvent::Connect || code == PanelEvent::Clock
        || (code >= PanelEvent::FirstHandler && code <= PanelEvent::LastHandler);
}

QByteArray PanelTalkMessage::Encode() const
{
    QByteArray bytes;
    bytes.append(PanelTalkByte::MessageStart);
    bytes.append(letter);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            bytes.append(PanelTalkByte::FieldSeparator);
        bytes.append(fields.at(i));
    }
    bytes.append(PanelTalkByte::MessageEnd);
    return bytes;
}

std::optional<PanelTalkMessage> PanelTalkMessage::Decode(const QByteArray& frame)
{
    if (frame.size() < 3 || frame.at(0) != PanelTalkByte::MessageStart)
        return std::nullopt;
    // The search starts after the start byte. An `end` of -1 means no terminator and 1 means no
    // letter, so one test rejects both.
    const qsizetype end = frame.indexOf(PanelTalkByte::MessageEnd, 1);
    if (end < 2)
        return std::nullopt;
    PanelTalkMessage message;
    message.letter = frame.at(1);
    // For 01 F 3 02 7 03, `end` is 5 and the three bytes from index 2 split into "3" and "7". With
    // `end` at 2 the list stays empty, so a single empty field decodes as no fields.
    if (end > 2)
        message.fields = frame.mid(2, end - 2).split(PanelTalkByte::FieldSeparator);
    return message;
}

QByteArray PanelTalkReply::Encode() const
{
    QByteArray bytes;
    bytes.append(char(code));
    if (hasData) {
        bytes.append(PanelTalkByte::ReplyData);
        bytes.append(data);
    }
    bytes.append(PanelTalkByte::ReplyEnd);
    return bytes;
}

std::optional<PanelTalkReply> PanelTalkReply::Decode(const QByteArray& bytes)
{
    if (bytes.size() < 2 || bytes.back() != PanelTalkByte::ReplyEnd)
        return std::nullopt;
    PanelTalkReply reply;
    // The unsigned conversion restores codes above 127, such as 254, where char is signed.
    reply.code = quint8(bytes.at(0));
    if (bytes.size() == 2)
        return reply;
    if (bytes.at(1) != PanelTalkByte::ReplyData)
        return std::nullopt;
    reply.hasData = true;
    // Removes the code, 05 and the final 04: 0E 05 31 04 gives code 14 and data "1". Three bytes
    // give empty data with `hasData` set.
    reply.data = bytes.mid(2, bytes.size() - 3);
    // An earlier 04 would end the reply sooner, so the bytes are not one single reply.
    if (reply.data.contains(PanelTalkByte::ReplyEnd))
        return std::nullopt;
    return reply;
}

PanelTalkReply PanelTalkReply::Event(int code)
{
    return PanelTalkReply{code, false, {}};
}

PanelTalkReply PanelTalkReply::WithData(int code, const QByteArray& data)
{
    return PanelTalkReply{code, true, data};
}

PanelTalkReply PanelTalkReply::Connect()
{
    return Event(PanelEvent::Connect);
}

PanelTalkReply PanelTalkReply::Clock(const QDateTime& now)
{
    QByteArray data = now.toString(QStringLiteral("yyMMddHHmmss")).toLatin1();
    // The weekday is one digit after the twelve of date and time; Wednesday, 3 in Qt, becomes '2'.
    data.append(char('0' + now.date().dayOfWeek() - 1)); // Qt counts Monday 1 to Sunday 7
    return WithData(PanelEvent::Clock, data);
}

} // namespace morva

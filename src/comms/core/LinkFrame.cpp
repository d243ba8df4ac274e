/*
 * Builds and takes apart the frames of the serial link. Sending appends the sum or CRC first and
 * escapes last, so check bytes equal to FF or FE are escaped too. Receiving runs the other way:
 * TakeFrameBody cuts out a body, Unescape restores its bytes, and CheckFrame tests the sum and
 * splits class from payload. Nothing is kept between calls; an unfinished frame waits in the
 * caller's buffer.
 */
#include "comms/core/LinkFrame.h"

namespace morva {

void Escape(QByteArray& body)
{
    // From the end, so that an inserted byte is never looked at again.
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        const quint8 b = quint8(body[i]);
        if (b == 0xFF) {
            body[i] = FrameEscape;
            body.insert(i + 1, char(0x00));
        } else if (b == 0xFE) {
            body.insert(i + 1, char(0x01));
        }
    }
}

QByteArray Unescape(const QByteArray& body)
{
    QByteArray out;
    out.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] != FrameEscape) {
            out.append(body[i]);
        } else if (i + 1 < body.size()) {
            // NOT turns 00 back into FF and 01 back into FE.
            out.append(char(~quint8(body[i + 1]) & 0xFF));
            ++i;
        } else {
            out.append(FrameDelimiter);
        }
    }
    return out;
}

QByteArray FrameBody(const QByteArray& message)
{
    const QByteArray payload = message.mid(1);
    const quint8 cls = message.isEmpty() ? 0 : quint8(message[0]) & 0xE0;
    QByteArray body;
    // Class 80 with payload 01 gives header 81 and sum 82, so the body is 81 01 82.
    body.append(char(cls | (payload.size() & 0x1F)));
    body.append(payload);
    quint8 sum = 0;
    for (char c : body)
        sum = quint8(sum + quint8(c));
    body.append(char(sum));
    return body;
}

QByteArray EscapedFrameBody(const QByteArray& message)
{
    QByteArray body = FrameBody(message);
    Escape(body);
    return body;
}

QByteArray WireFrame(const QByteArray& message)
{
    return FrameDelimiter + EscapedFrameBody(message) + FrameDelimiter;
}

static quint16 Crc16(const QByteArray& bytes)
{
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

quint16 Crc(QByteArray& message)
{
    const quint16 crc = Crc16(message);
    message.append(char(crc & 0xFF));
    message.append(char(crc >> 8));
    return crc;
}

bool CrcOk(const QByteArray& message)
{
    // Running the CRC over a message and its own CRC, low byte first, leaves 0.
    return message.size() >= 2 && Crc16(message) == 0;
}

QByteArray WireCrcBlock(QByteArray addressAndData)
{
    // Two address bytes and 64 data bytes; with the two leading bytes and the CRC the block is 70
    // bytes before escaping. Longer input is not cut.
    if (addressAndData.size() < 66)
        addressAndData.append(QByteArray(66 - addressAndData.size(), FrameDelimiter));
    QByteArray block = QByteArray("\xE0\x0E", 2) + addressAndData;
    Crc(block);
    Escape(block);
    return FrameDelimiter + block + FrameDelimiter;
}

std::optional<QByteArray> TakeFrameBody(QByteArray& buffer)
{
    qsizetype start = 0;
    while (start < buffer.size() && buffer[start] == FrameDelimiter)
        ++start;
    // Also drops the FF left by the previous call, so the body returned is never empty.
    buffer.remove(0, start);
    const qsizetype end = buffer.indexOf(FrameDelimiter);
    if (end < 0)
        return std::nullopt;
    QByteArray body = buffer.left(end);
    buffer.remove(0, end);
    return body;
}

ReceivedFrame CheckFrame(const QByteArray& body)
{
    ReceivedFrame frame;
    if (body.isEmpty()) {
        frame.outcome = ReceivedFrame::BadSum;
        return frame;
    }
    quint8 sum = 0;
    for (qsizetype i = 0; i + 1 < body.size(); ++i)
        sum = quint8(sum + quint8(body[i]));
    if (sum != quint8(body.back())) {
        frame.outcome = ReceivedFrame::BadSum;
        return frame;
    }
    const QByteArray content = body.left(body.size() - 1);
    if (content.isEmpty())
        return frame; // a lone 00: class 00 with no payload
    frame.commandClass = quint8(content[0]) & 0xE0;
    frame.payload = content.mid(1);
    // Class and payload stay filled in on BadLength, so callers must look at the outcome first.
    if (frame.payload.size() != (quint8(content[0]) & 0x1F))
        frame.outcome = ReceivedFrame::BadLength;
    return frame;
}

} // namespace morva

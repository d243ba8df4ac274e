#pragma once
// The frame format of the serial link. A frame is FF, the escaped body, FF; the body is a header
// (class in bits 7-5, payload length in bits 4-0), the payload and an 8-bit sum. Inside the body
// FF travels as FE 00 and FE as FE 01, so FF only ever delimits. A CRC block (the 128-byte
// download block) is framed and escaped the same way, without header and sum, and ends in a
// CRC-16/MODBUS, low byte first.
#include <QByteArray>
#include <optional>

namespace morva {

inline constexpr char FrameDelimiter = char(0xFF);
inline constexpr char FrameEscape = char(0xFE);
inline constexpr int MaxPayload = 31;
inline constexpr int ReceiveBufferKeep = 200; // received bytes kept while no delimiter comes

// A message of one class with one byte of payload.
inline QByteArray LinkMessage(quint8 commandClass, int byte)
{
    QByteArray message(2, char(commandClass));
    message[1] = char(byte & 0xFF);
    return message;
}

// FF becomes FE 00 and FE becomes FE 01, in place.
void Escape(QByteArray& body);
// The escape undone: FE x becomes NOT x; a FE at the very end becomes FF.
QByteArray Unescape(const QByteArray& body);

// The body of a frame before escaping: header, payload and sum. message = class byte (bits 4-0
// ignored) followed by the payload; a payload longer than 31 bytes keeps only the low five bits
// of its length in the header.
QByteArray FrameBody(const QByteArray& message);
// The escaped body.
QByteArray EscapedFrameBody(const QByteArray& message);
// FF, the escaped body, FF: what goes on the wire.
QByteArray WireFrame(const QByteArray& message);

// CRC-16/MODBUS (reflected A001, start FFFF) appended low byte first; returns the CRC.
quint16 Crc(QByteArray& message);
// True when the message, ending in its own two CRC bytes, checks to 0 and has at least 2 bytes.
bool CrcOk(const QByteArray& message);

// A CRC block on the wire. addressAndData = the two address bytes (high first) and the image
// bytes; a text shorter than 66 bytes is filled up with FF.
QByteArray WireCrcBlock(QByteArray addressAndData);

// The next frame body cut out of the buffer: leading FF removed, the bytes before the next FF
// taken out (that FF stays, to start the next frame). Nothing while no delimiter follows.
std::optional<QByteArray> TakeFrameBody(QByteArray& buffer);

// A received body checked and split.
struct ReceivedFrame {
    enum Outcome { Good, BadSum, BadLength } outcome = Good;
    quint8 commandClass = 0;
    QByteArray payload;
};
// body = unescaped header, payload and sum.
ReceivedFrame CheckFrame(const QByteArray& body);

} // namespace morva

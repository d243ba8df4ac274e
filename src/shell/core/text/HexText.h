#pragma once
// Bytes shown as hexadecimal and hexadecimal read back as bytes: the comms monitor, the
// terminal's hex send lines and the listings use these.
#include <QByteArray>
#include <QChar>
#include <QString>

namespace morva {

// The value of one hex digit (either case); -1 for any other character.
int HexDigitValue(QChar c);

// Bytes 10, 13 and 32-127 as they are; any other byte as "'", two hex digits and a blank.
QString PrintableText(const QByteArray& bytes);
// Each byte as two hex digits and a blank, for at most the first 5000 bytes.
QString HexToAsciiString(const QByteArray& bytes);
// The last two / four upper-case hex digits of the value, zero-padded.
QString Hex2(qint64 value);
QString Hex4(qint64 value);

// Blank-separated hexadecimal groups to bytes; a group without hex digits is the byte 0.
QByteArray HexTextToBytes(const QString& text);

} // namespace morva

#pragma once
// Stretches of data memory read as text buffers, with register I as the read position: a
// decimal number, a hexadecimal byte, the position of a byte, and a copy as a string. None of
// them reads past address 255 or refuses: "NaN", -1, 255 and an empty copy are their answers
// when there is nothing to find.
#include <QByteArray>
#include <QString>
#include <array>

namespace morva {

using DataMemoryCells = std::array<quint8, 256>;

// At most the smaller of most and length - i bytes from start + i: blanks skipped, then a sign
// (first only), digits and one decimal point. i moves past every blank skipped and character
// taken; "NaN" when no digit was taken.
QString ReadNumberText(const DataMemoryCells& cells, int start, int length, int most, qint16& i);
// The bytes start + i to start + length - 1: blanks skipped, then one or two hexadecimal
// digits; -1 when the first is none. i moves past the blanks and the digits.
int ReadHexByte(const DataMemoryCells& cells, int start, int length, qint16& i);
// The offset from start + i of the first byte equal to code among the next length bytes; 255
// when there is none.
int FindByteInBuffer(const DataMemoryCells& cells, int code, int start, int length, qint16 i);
// The bytes start to start + length - 1; empty with start -1 when they would reach address 255
// (or start is negative).
QByteArray CopyBuffer(const DataMemoryCells& cells, int& start, int length);

} // namespace morva

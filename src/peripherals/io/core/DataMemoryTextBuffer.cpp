/*
 * Reads stretches of the 256 cells as text. Each reader copies the cells it may look at and works
 * on the copy, so a stretch running past address 255 ends early, except in CopyBuffer, which
 * refuses it. The number and hexadecimal readers advance i as they consume characters, so the next
 * read continues where the last one stopped.
 */
#include "peripherals/io/core/DataMemoryTextBuffer.h"

#include <algorithm>

namespace morva {

namespace {

constexpr int LastCell = 255;

// The bytes first to last, kept within the cells.
QByteArray bytesBetween(const DataMemoryCells& cells, qint64 first, qint64 last)
{
    // A range that starts past the last cell, such as first 256 with last cut to 255, never enters
    // the loop and gives an empty array.
    QByteArray bytes;
    first = std::max<qint64>(first, 0);
    last = std::min<qint64>(last, LastCell);
    for (qint64 a = first; a <= last; ++a)
        bytes.append(char(cells[size_t(a)]));
    return bytes;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

QString ReadNumberText(const DataMemoryCells& cells, int start, int length, int most, qint16& i)
{
    // With length 10, i 8 and most 5, only 2 bytes are left to read.
    const qint64 n = std::min<qint64>(most, qint64(length) - i);
    const qint64 first = qint64(start) + i;
    const QByteArray text = n > 0 && first >= 0 ? bytesBetween(cells, first, first + n - 1) : QByteArray();
    qsizetype p = 0;
    while (p < text.size() && text.at(p) == ' ') {
        ++p;
        ++i;
    }
    QString number;
    bool digit = false;
    bool point = false;
    for (; p < text.size(); ++p) {
        const char c = text.at(p);
        if ((c == '+' || c == '-') && number.isEmpty()) {
            // a sign only as the first character taken
        } else if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digit = true;
        } else {
            break;
        }
        number += QLatin1Char(c);
        ++i;
    }
    // A lone sign or point is no number, yet i has already moved past it.
    return digit ? number : QStringLiteral("NaN");
}

int ReadHexByte(const DataMemoryCells& cells, int start, int length, qint16& i)
{
    const qint64 first = qint64(start) + i;
    const QByteArray text = first >= 0 ? bytesBetween(cells, first, qint64(start) + length - 1) : QByteArray();
    qsizetype p = 0;
    while (p < text.size() && text.at(p) == ' ') {
        ++p;
        ++i;
    }
    int value = -1;
    for (int k = 0; k < 2 && p < text.size(); ++k, ++p) {
        const int d = hexDigit(text.at(p));
        if (d < 0)
            break;
        // "3F" gives 3, then 3 * 16 + 15 = 63; "3G" stops at 3.
        value = (value < 0 ? 0 : value * 16) + d;
        ++i;
    }
    return value;
}

int FindByteInBuffer(const DataMemoryCells& cells, int code, int start, int length, qint16 i)
{
    const qint64 first = qint64(start) + i;
    if (first < 0)
        return 255;
    const QByteArray text = bytesBetween(cells, first, first + length - 1);
    // char(code) keeps only the low 8 bits, so code 321 would match byte 65; the range test below
    // discards such a hit.
    const qsizetype at = text.indexOf(char(code));
    return code >= 0 && code <= 255 && at >= 0 ? int(at) : 255;
}

QByteArray CopyBuffer(const DataMemoryCells& cells, int& start, int length)
{
    // Start 250 with length 5 copies 250 to 254; length 6 is refused.
    if (start < 0 || qint64(start) + length > LastCell) {
        start = -1;
        return QByteArray();
    }
    return bytesBetween(cells, start, qint64(start) + length - 1);
}

} // namespace morva

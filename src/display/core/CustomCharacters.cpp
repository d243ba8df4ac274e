/*
 * Treats the custom characters as one byte array, eight row bytes each, and converts it to a 5 x 8
 * grid, back again, and to NV0Byte source lines. Loading and storing share one bit order, and rows
 * beyond the end of short data read as zero.
 */
#include "display/core/CustomCharacters.h"
#include "shell/core/text/NewLine.h"

namespace morva {

namespace {

int rowByte(const QByteArray& data, int index)
{
    return index < data.size() ? quint8(data.at(index)) : 0;
}

} // namespace

const QByteArray& DefaultCustomCharacters()
{
    static const QByteArray bytes = [] {
        QByteArray b;
        // Character 0 is a bottom line (31); the next five put bars 1 to 5 dots wide above it,
        // then come a full-height left column and a blank: 8 + 40 + 8 + 8 = 64 bytes, the size
        // DotPattern requires.
        b.append(7, char(0)).append(char(31));
        for (const int row : {16, 24, 28, 30, 31})
            b.append(6, char(row)).append(char(0)).append(char(31));
        b.append(8, char(16));
        b.append(8, char(0));
        return b;
    }();
    return bytes;
}

PixelGrid LoadPixelGrid(const QByteArray& data, int k)
{
    PixelGrid grid = {};
    for (int i = 0; i < 8; ++i) {
        const int b = rowByte(data, 8 * k + i);
        for (int j = 0; j < 5; ++j)
            grid[i * 5 + j] = (b & (1 << (4 - j))) != 0;
    }
    return grid;
}

QByteArray StorePixelGrid(const QByteArray& data, int k, const PixelGrid& grid)
{
    QByteArray result = data;
    // Zeros fill up to the end of character k: 10 bytes with k = 2 grow to 24. Longer data keeps
    // its length.
    if (result.size() < 8 * k + 8)
        result.append(8 * k + 8 - result.size(), char(0));
    for (int i = 0; i < 8; ++i) {
        int b = 0;
        for (int j = 0; j < 5; ++j) {
            if (grid[i * 5 + j])
                b += 1 << (4 - j);
        }
        result[8 * k + i] = char(b);
    }
    return result;
}

QString CgDataText(const QByteArray& data)
{
    QString text;
    for (int i = 0; i < CustomCharacterBytes; ++i) {
        const int r = i % 8;
        if (r == 0)
            text += NewLine;
        text += QStringLiteral("                NV0Byte     %");
        const int b = rowByte(data, i);
        // Bits 5 to 7 are left out: 24 is written as %11000.
        for (int bit = 4; bit >= 0; --bit)
            text += (b & (1 << bit)) ? u'1' : u'0';
        if (r == 0)
            text += QStringLiteral("       ;Character ") + QString::number(i / 8);
        text += NewLine;
    }
    return text;
}

} // namespace morva

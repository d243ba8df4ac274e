#pragma once
// The eight user-definable characters of the simulated display: 64 bytes, byte 8 x k + r row r of
// character k, bit 4 - c the dot in column c. The defaults are the bar-graph glyphs. Rows are
// read at fixed offsets whatever the length of the string: a byte missing reads as 0, so an
// edit or the CG data text of a string of another length never reads past its end.
#include <QByteArray>
#include <QString>

#include <array>

namespace morva {

inline constexpr int CustomCharacterBytes = 64;

// The 64 bytes that "Default All" stores.
const QByteArray& DefaultCustomCharacters();

// The editor's 40 pixels of one character, box row x 5 + column, lit or not.
using PixelGrid = std::array<bool, 40>;

// The grid of character k (0 to 7): only the low five bits of each row.
PixelGrid LoadPixelGrid(const QByteArray& data, int k);
// The data with character k's eight rows rebuilt from the grid (bits 5 to 7 cleared); the other
// bytes kept. A shorter string is first filled out with zero bytes to the end of character k.
QByteArray StorePixelGrid(const QByteArray& data, int k, const PixelGrid& grid);

// The eight characters as 72 CR LF-ended source lines: per character an empty line and eight
// "NV0Byte %bbbbb" lines, the first with the character's number as a comment.
QString CgDataText(const QByteArray& data);

} // namespace morva

#pragma once
// What one cell of the simulated display shows: the built-in 5 x 8 font (CharacterGenerator),
// the eight custom characters that replace codes 0 to 15 while they hold 64 bytes, and the
// codes that text mode shows as one large glyph of a PC font instead of dots.
#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace morva {

// 256 codes of 5 column bytes: byte code x 5 + c is column c; its bit r the dot in row r.
inline constexpr int CharacterGeneratorSize = 1280;
const std::array<quint8, CharacterGeneratorSize>& CharacterGenerator();

// The 40 dots of a code as eight row masks, row 0 at the top; bit 4 - c of a row is column c
// (bit 4 the leftmost dot, bits 5 to 7 never set). Codes 0 to 15 come from the custom
// characters when they hold exactly 64 bytes (character code And 7), otherwise from the font.
using DotRows = std::array<quint8, 8>;
DotRows DotPattern(int code, const QByteArray& customCharacters);

// A code that text mode draws as a PC-font glyph.
struct TextGlyph {
    QString sign;       // the sign shown ("&" for code 38, "α" for 224, "°" for 223 ...)
    bool symbolFont;    // drawn where the letters of a symbol font were: as their Unicode signs
    int pointSize;      // 24, or 15 for the smaller signs
};
// The text glyph of a code; none for the codes always drawn as dots.
std::optional<TextGlyph> TextGlyphFor(int code);

} // namespace morva

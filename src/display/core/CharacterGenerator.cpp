/*
 * Turns a display code into what its cell shows, in two independent ways: DotPattern gives the
 * dots as row masks, TextGlyphFor the sign to draw in a PC font. DotPattern reads the custom
 * characters or the font table, which is stored by columns; TextGlyphFor uses neither.
 */
#include "display/core/CharacterGenerator.h"

namespace morva {

const std::array<quint8, CharacterGeneratorSize>& CharacterGenerator()
{
    static const std::array<quint8, CharacterGeneratorSize> table = {
#include "display/core/FontPatterns.inc"
    };
    return table;
}

DotRows DotPattern(int code, const QByteArray& customCharacters)
{
    DotRows rows = {};
    // Brings any int into 0 to 255, so the highest font index is 255 x 5 + 4 = 1279, the table's
    // last byte.
    code &= 255;
    if (code < 16 && customCharacters.size() == 64) {
        // Codes 8 to 15 repeat 0 to 7: code 10 gives k = 2, bytes 16 to 23.
        const int k = code & 7;
        for (int r = 0; r < 8; ++r)
            rows[r] = quint8(customCharacters.at(k * 8 + r)) & 0x1F;
        return rows;
    }
    const auto& font = CharacterGenerator();
    for (int c = 0; c < 5; ++c) {
        const quint8 column = font[code * 5 + c];
        // Turns columns into rows: a byte 5 in column 0 sets bit 4 (value 16) in rows 0 and 2.
        for (int r = 0; r < 8; ++r) {
            if (column & (1 << r))
                rows[r] |= quint8(1 << (4 - c));
        }
    }
    return rows;
}

// The code is not masked here: 321 has no glyph, though DotPattern draws it as 65.
std::optional<TextGlyph> TextGlyphFor(int code)
{
    // ASCII codes equal their Unicode values; 92, 126 and 127 end up with no glyph.
    if ((code >= 32 && code <= 37) || (code >= 39 && code <= 91) || (code >= 93 && code <= 125))
        return TextGlyph{QString(QChar(code)), false, 24};
    switch (code) {
    case 38: return TextGlyph{QStringLiteral("&"), false, 24};
    case 223: return TextGlyph{QStringLiteral("\u00B0"), true, 15};
    case 224: return TextGlyph{QStringLiteral("\u03B1"), true, 24};
    case 225: return TextGlyph{QStringLiteral("\u00E4"), false, 24};
    case 226: return TextGlyph{QStringLiteral("\u03B2"), true, 24};
    case 228: return TextGlyph{QStringLiteral("\u03BC"), true, 24};
    case 229: return TextGlyph{QStringLiteral("\u03C3"), true, 24};
    case 230: return TextGlyph{QStringLiteral("\u03C1"), true, 24};
    case 232: return TextGlyph{QStringLiteral("\u221A"), true, 15};
    case 236: return TextGlyph{QStringLiteral("\u00A2"), false, 24};
    case 239: return TextGlyph{QStringLiteral("\u00F6"), false, 24};
    case 244: return TextGlyph{QStringLiteral("\u03A9"), true, 15};
    case 245: return TextGlyph{QStringLiteral("\u00FC"), false, 24};
    case 246: return TextGlyph{QStringLiteral("\u03A3"), true, 24};
    case 247: return TextGlyph{QStringLiteral("\u03C0"), true, 24};
    case 248: return TextGlyph{QStringLiteral("x"), false, 24};
    case 253: return TextGlyph{QStringLiteral("\u00F7"), true, 24};
    default: return std::nullopt;
    }
}

} // namespace morva

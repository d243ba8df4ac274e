// The built-in font against its telling rows and the row-7 rule, the custom characters' defaults
// and their CG data text.
#include "display/core/CharacterGenerator.h"
#include "display/core/CustomCharacters.h"
#include "shell/core/text/NewLine.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <set>

namespace morva::test {
namespace {

// Cuts one glyph out of the flat font table, which holds five column bytes per code: code 65
// occupies bytes 325 to 329. The code must stay within 0 to 255.
QByteArray columns(int code)
{
    QByteArray b;
    for (int c = 0; c < 5; ++c)
        b.append(char(CharacterGenerator()[size_t(code * 5 + c)]));
    return b;
}

TEST(CharacterGenerator, TellingRows)
{
    // Each hex pair is one column, left to right, with bit 0 as the top row. For code 65, 7e
    // lights rows 1 to 6 as a leg and 11 lights rows 0 and 4, the top and the crossbar.
    const struct {
        int code;
        const char* hex;
    } rows[] = {
        {0, "8080808080"},   {1, "bf80808080"},   {2, "bfbf808080"},   {3, "bfbfbf8080"},   {4, "bfbfbfbf80"},
        {5, "bfbfbfbfbf"},   {6, "ff00000000"},   {7, "0000000000"},   {39, "0005030300"},  {48, "3e5149453e"},
        {65, "7e1111117e"},  {92, "15167c1615"},  {96, "0102040000"},  {126, "08082a1c08"}, {127, "081c2a0808"},
        {223, "0705070000"}, {224, "384448304c"}, {228, "fc4040207c"}, {255, "ffffffffff"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(columns(r.code).toHex(), QByteArray(r.hex)) << r.code;
    // Codes 8 to 15 repeat codes 0 to 7.
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(columns(code + 8), columns(code)) << code;
    for (const int blank : {16, 32, 128, 160, 254})
        EXPECT_EQ(columns(blank), QByteArray(5, '\0')) << blank;
}

TEST(CharacterGenerator, RowSevenIsLitOnlyWhereTheGlyphsReachIt)
{
    // Codes 7 and 15 are missing because their glyph is blank, while 0 to 6 and their repeats each
    // have bit 7 set in at least one column.
    const std::set<int> lit = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 226, 228, 229, 230, 231, 234,
                               240, 241, 244, 245, 249, 255};
    for (int code = 0; code < 256; ++code) {
        bool row7 = false;
        for (const char c : columns(code))
            row7 = row7 || (quint8(c) & 0x80);
        EXPECT_EQ(row7, lit.count(code) == 1) << code;
    }
}

TEST(CharacterGenerator, TheFontAndTheDefaultCustomCharactersDrawTheSameBarGlyphs)
{
    for (int code = 0; code < 16; ++code)
        EXPECT_EQ(DotPattern(code, QByteArray()), DotPattern(code, DefaultCustomCharacters())) << code;
    // A custom string of another length leaves codes 0 to 15 to the font.
    EXPECT_EQ(DotPattern(8, QByteArray(63, char(31))), DotPattern(0, QByteArray()));
    // 64 bytes are eight characters of eight rows. 0xE4 is binary 11100100, and its low five bits
    // give 00100, so each row comes out as 4.
    EXPECT_EQ(DotPattern(8, QByteArray(64, char(0xE4))), (DotRows{4, 4, 4, 4, 4, 4, 4, 4}));
}

TEST(CharacterGenerator, TextGlyphsAndTheCodesDrawnAsDots)
{
    const std::set<int> glyphs = {38, 223, 224, 225, 226, 228, 229, 230, 232, 236, 239, 244, 245, 246, 247, 248, 253};
    for (int code = 0; code < 256; ++code) {
        // Code 38 is left out of the range but listed in glyphs, so it still has a text glyph.
        // Codes 92, 126 and 127 are in neither and are drawn as dots.
        const bool plain = (code >= 32 && code <= 125 && code != 38 && code != 92);
        EXPECT_EQ(TextGlyphFor(code).has_value(), plain || glyphs.count(code) == 1) << code;
    }
    EXPECT_EQ(TextGlyphFor(244)->sign, QStringLiteral("\u03A9"));
    EXPECT_EQ(TextGlyphFor(244)->pointSize, 15);
    EXPECT_EQ(TextGlyphFor(253)->sign, QStringLiteral("\u00F7"));
}

TEST(CustomCharacters, CgDataTextOfTheDefaults)
{
    const QString text = CgDataText(DefaultCustomCharacters());
    const QStringList lines = text.split(NewLine);
    // Eight characters take nine lines each, a blank one and eight rows, and the final line end
    // adds an empty piece to the split. Character n therefore has its blank at 9n and its first
    // row at 9n + 1, which puts character 7 at 63 and 64.
    ASSERT_EQ(lines.size(), 73) << "72 lines, each ending in CR LF";
    EXPECT_EQ(lines.last(), QString());
    const QString data = QStringLiteral("                NV0Byte     %");
    EXPECT_EQ(lines.at(0), QString());
    EXPECT_EQ(lines.at(1), data + QStringLiteral("00000       ;Character 0"));
    for (int i = 2; i <= 7; ++i)
        EXPECT_EQ(lines.at(i), data + QStringLiteral("00000")) << i;
    // Character 0 lights just its bottom row, the same dots as the five 80 bytes of code 0 in the
    // font.
    EXPECT_EQ(lines.at(8), data + QStringLiteral("11111"));
    EXPECT_EQ(lines.at(9), QString());
    // The leftmost digit is the left column, so 10000 is a bar one dot wide.
    EXPECT_EQ(lines.at(10), data + QStringLiteral("10000       ;Character 1"));
    EXPECT_EQ(lines.at(63), QString());
    EXPECT_EQ(lines.at(64), data + QStringLiteral("00000       ;Character 7"));
    // Bits 5 to 7 are never written.
    EXPECT_TRUE(CgDataText(QByteArray(64, char(0xE5))).contains(data + QStringLiteral("00101       ;Character 3")));
}

} // namespace
} // namespace morva::test

/*
 * Checks how texts become four-byte floats and how such values are shown again. FloatToHex and
 * FloatToBytes are held to one byte layout, FloatTextClass and FloatDisplayText to the texts of
 * values, and FloatArgument to a whole operand with its result code. FloatArgument reaches the
 * named constants through FakeSymbols: asking that source for "!" fills its MemoryLabels, which
 * are then searched. The last tests cover the constant look-up itself and the small formatters for
 * bytes, radixes, pauses and day masks.
 */
#include "FakeSymbols.h"
#include "instructions/core/ControllerFloat.h"
#include "instructions/core/MemoryLabels.h"
#include "instructions/core/NumberDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace morva;

namespace {

// Makes a float from an exact bit pattern; memcpy does this without breaking the aliasing rules.
// The pattern used below, 0x007FFFFD, lies just under the smallest normal float, 0x00800000.
float fromBits(quint32 bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

} // namespace

TEST(FloatToHex, EncodesWithHalvesRoundedUpward)
{
    struct Case { QString text; QString hex; };
    // The first three bytes hold the sign bit and 23 fraction bits, the last the exponent plus
    // 127. So -2.5 = -1.25 * 2^1 gives fraction 200000, with the sign A00000, and exponent 128 =
    // 80. A NaN carries its one hex digit in the first byte, 1 if there is none or it is no hex
    // digit. A value too small for a normal float loses its sign, while a written "-0" keeps it.
    const Case cases[] = {
        {"1", "0000007F"}, {"-1", "8000007F"}, {"0.5", "0000007E"}, {"3", "40000080"}, {"-2.5", "A0000080"},
        {"0.1", "4CCCCD7B"}, {"100", "48000085"}, {"16777215", "7FFFFF96"},
        {"16777217", "00000197"}, // 2^24 + 1: a half rounds up, not to even
        {"3.5E38", "000000FF"}, {"-3.5E38", "800000FF"}, {"1E-38", "00000000"}, {"-1E-38", "00000000"},
        {"-0", "80000000"}, {"0", "00000000"}, {"", "010000FF"}, {"  abc ", "010000FF"},
        {"NAN", "010000FF"}, {"NAN5", "050000FF"}, {"nanc", "0C0000FF"}, {"NANG", "010000FF"}, {"-NAN", "010000FF"},
        {"INF", "000000FF"}, {"+INFINITY", "000000FF"}, {"+ I", "000000FF"}, {"-INFINITY", "800000FF"},
        {"- INF", "800000FF"}, {"1E999", "000000FF"}, {"-1E999", "800000FF"},
        {"1,5", "70000082"},   // the comma is dropped: 15
        {"12 345", "40E4008C"}, // the blank is dropped: 12345
        {" 2.0e1 ", "20000083"}, {"E5", "20000081"}, {"E", "010000FF"}, {"1E", "0000007F"},
    };
    for (const Case& c : cases) {
        // FloatToHex trims and upper-cases its argument in place, so it needs a copy. Blanks and
        // commas inside the text stay there, although the conversion skips them.
        QString text = c.text;
        EXPECT_EQ(FloatToHex(text), c.hex) << c.text.toStdString();
        EXPECT_EQ(text, c.text.trimmed().toUpper());
    }
}

TEST(FloatToHex, BytesAreThePairsOfDigits)
{
    QString one = "1";
    EXPECT_EQ(FloatToBytes(one), test::Chars({0, 0, 0, 127}));
    // The same bytes as "A0000080", one character for each pair of digits.
    QString minus = "-2.5";
    EXPECT_EQ(FloatToBytes(minus), test::Chars({0xA0, 0, 0, 0x80}));
}

TEST(FloatTextClass, NamesTheFiveClasses)
{
    struct Case { QString text; QString cls; };
    // The sign and inner blanks do not hide a word, and one letter is enough: "- N" is NaN. Text
    // without a number counts as zero here, whereas FloatToHex turns "abc" into a NaN.
    const Case cases[] = {
        {"INF", "+oo"}, {" +inf", "+oo"}, {"+ I", "+oo"}, {"-INFINITY", "-oo"}, {"- I", "-oo"}, {"NaN", "NaN"},
        {"- N", "NaN"}, {"1.5", "Num"}, {"-0.001", "Num"}, {"0", "0"}, {"0.000", "0"}, {"abc", "0"}, {"", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatTextClass(c.text), c.cls) << c.text.toStdString();
}

TEST(FloatDisplayText, ChoosesThePatternByMagnitude)
{
    struct Case { float v; QString text; };
    // Eight significant digits are kept. From 2^24 = 16777216 the exponent form applies and keeps
    // its trailing zeros; small values such as 0.0625 use it too but drop them, while 0.1 stays
    // plain. Subnormal values show as "0". The half at 2^-12 = 2.44140625E-4 tells rounding upward
    // (...063) from rounding to even (...062).
    const Case cases[] = {
        {0.0f, "0"}, {-0.0f, "0"}, {1e-40f, "0"}, {fromBits(0x007FFFFD), "0"}, {0.001f, "1.E-3"},
        {16777216.0f, "1.6777216E+7"}, {-16777216.0f, "-1.6777216E+7"}, {1e20f, "1.0000000E+20"},
        {16777215.0f, "16777215"}, {12345678.0f, "12345678"}, {1234567.5f, "1234567.5"}, {5.0f, "5."},
        {100.0f, "100."}, {-2.5f, "-2.5"}, {3.1415927f, "3.1415927"}, {0.3f, "0.30000001"}, {0.7f, "0.69999999"},
        {0.1f, "0.1"}, {2.2f, "2.2"}, {9.99999999f, "10."}, {0.05f, "5.0000001E-2"}, {0.0625f, "6.25E-2"}, {0.0123f, "1.23E-2"},
        {std::ldexp(1.0f, -12), "2.4414063E-4"}, // an exact half rounds upward
        {std::numeric_limits<float>::infinity(), "+Infinity"}, {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatDisplayText(c.v), c.text) << c.v;
}

TEST(FloatArgument, ReadsLiteralsWordsAndConstants)
{
    test::FakeSymbols symbols;
    symbols.hashEqu = {{"GAIN", "2.5"}};
    symbols.fEquList = "[PI]3.1415927[BIG]inf[SMALL]-Infinity[HOLE]nan[TEN]1E1";

    struct Case { QString operand; int result; QString display; };
    // Result 0 is a literal, 1 a named constant, -1 a bad hex literal and -2 any other error, with
    // the message in the display text. Hex is read as a signed 32-bit number, so 'FFFFFFFF is -1.
    // 1E39 exceeds a float but still fits a double, 1E999 exceeds both, and the two show different
    // texts. "P" must not match the front of "[PI]".
    const Case cases[] = {
        {"'FF", 0, "255."}, {"'FFFFFFFF", 0, "-1."}, {"'XYZ", -1, "Illegal hex literal"}, {"'", -1, "Illegal hex literal"},
        {"'123456789", -1, "Illegal hex literal"},
        {"", -2, "You must provide a floating point value as an argument in this command."},
        {"1E39", 0, "+Infinity"}, {"-1E39", 0, "-Infinity"}, {"1E999", 0, "+INF"}, {"-1E999", 0, "-INF"},
        {"inf", 0, "+INF"}, {"+INFINITY", 0, "+INF"}, {"NaN", 0, "NAN"}, {"-INF", 0, "-INF"},
        {"1 000.5", 0, "1000.5"}, {"-.5", 0, "-0.5"}, {"+2", 0, "2."}, {".25x", 0, "0.25"}, {"gain", 0, "2.5"},
        {"PI", 1, "3.1415927"}, {"big", 1, "INF"}, {"SMALL", 1, "-INF"}, {"HOLE", 1, "NAN"}, {"TEN", 1, "10."},
        {"TWO", -2, "TWO is not a validly defined floating point constant (fEQU value)"},
        {"P", -2, "P is not a validly defined floating point constant (fEQU value)"},
        // A minus that starts no number is an error, not a stale text.
        {"-X", -2, "-X is not a valid floating point value"}, {"-", -2, "- is not a valid floating point value"},
    };
    for (const Case& c : cases) {
        // A value no case expects, so a path that forgets to write the display text fails.
        QString display = "stale";
        EXPECT_EQ(FloatArgument(symbols, symbols.memoryLabels, c.operand, display), c.result) << c.operand.toStdString();
        EXPECT_EQ(display, c.display) << c.operand.toStdString();
    }
    // The constants were asked for once, when the list was still empty.
    EXPECT_EQ(symbols.asked, QStringList({"!"}));
}

// The constants are found by a hash look-up where the list allows it, always where the list's
// own text search finds them.
TEST(FloatArgument, ConstantLookUpAgreesWithTheListsTextSearch)
{
    struct Case { QStringList entries; QStringList keys; };
    // The first row has a name defined twice, where the first entry must win, and keys that are
    // only pieces of a bracketed name, which a text search still finds. In the second row "[B]" is
    // met inside the value of "[A]", before its own entry.
    const Case cases[] = {
        {{"[PI]3.14", "[TEN]1E1", "[PI]2", "[P]1"}, {"[PI]", "[TEN]", "[P]", "[X]", "[]", "[PI", "PI]", "[PI][TEN]"}},
        // A value with a bracket of its own can hold a key: the list is searched as text.
        {{"[A]1[B]", "[B]2", "[C]x]"}, {"[B]", "[C]", "[A]"}},
        // So can an entry that is not one name and its value.
        {{"[Q]1", "junk[R]3", "[R]4"}, {"[R]", "[Q]"}},
    };
    for (const Case& c : cases) {
        MemoryLabels labels;
        for (const QString& entry : c.entries)
            labels.AddFEquEntry(entry);
        for (const QString& key : c.keys)
            EXPECT_EQ(labels.FindFEqu(key), labels.FEquList().indexOf(key)) << key.toStdString();
        // Clearing must also drop what the look-up remembered: "[B]" and "[R]" from the old lists
        // have to give -1 now.
        labels.ClearFEquList();
        labels.AddFEquEntry(QStringLiteral("[PI]1"));
        EXPECT_EQ(labels.FindFEqu(QStringLiteral("[PI]")), 0);
        EXPECT_EQ(labels.FindFEqu(c.keys.first()), labels.FEquList().indexOf(c.keys.first()));
    }
}

TEST(FormatValue, ShowsAByteInEveryRadix)
{
    struct Case { int value; int radix; QString text; };
    // Decimal output is exactly three characters wide, so 1000 keeps only its last three digits.
    // Radix 4 shows a truth value, where anything but 0 is "T". A radix without a format gives an
    // empty text.
    const Case cases[] = {
        {5, 1, "  5"}, {255, 1, "255"}, {1000, 1, "000"}, {10, 2, "'0A"}, {255, 2, "'FF"}, {0, 4, "F"},
        {7, 4, " T"}, {65, 16, "%0100 0001"}, {0, 16, "%0000 0000"}, {65, 8, ""}, {65, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.value, c.radix), c.text) << c.value << " radix " << c.radix;

    // With the third argument set, hex output gains a column for the character. Codes 10 and 128
    // leave it blank, but the width stays the same.
    EXPECT_EQ(FormatValue(65, 2, true), "'41   A");
    EXPECT_EQ(FormatValue(10, 2, true), "'0A   ");
    EXPECT_EQ(FormatValue(128, 2, true), "'80   ");
    const QString one = test::Chars({0, 0, 0, 127});
    EXPECT_EQ(FormatValue(0, 1, true, one), "  0  1.");
    EXPECT_EQ(FormatValue(0, 1, true, QString()), "  0");

    // When a four-byte formatter is passed, it replaces the float reading of the same bytes and
    // receives them in their stored order.
    const auto dotted = [](int b1, int b2, int b3, int b4) { return QStringLiteral("%1.%2.%3.%4").arg(b1).arg(b2).arg(b3).arg(b4); };
    EXPECT_EQ(FormatValue(7, 1, true, one, dotted), "  7  0.0.0.127");
    EXPECT_EQ(FormatValue(7, 1, true, one), "  7  1.");
}

TEST(NumberDisplay, RadixCycleDayMaskAndPauseLength)
{
    // The cycle runs 1, 2, 16, 4 and back to 1. 0 is treated like 1, and a number outside the
    // cycle has no successor.
    EXPECT_EQ(NextRadix(0), 2);
    EXPECT_EQ(NextRadix(1), 2);
    EXPECT_EQ(NextRadix(2), 16);
    EXPECT_EQ(NextRadix(16), 4);
    EXPECT_EQ(NextRadix(4), 1);
    EXPECT_EQ(NextRadix(3), std::nullopt);

    EXPECT_FLOAT_EQ(LogScaleSeconds(0), 0.01f);
    EXPECT_FLOAT_EQ(LogScaleSeconds(-5), 0.01f);
    EXPECT_FLOAT_EQ(LogScaleSeconds(1), 2.0f);
    EXPECT_FLOAT_EQ(LogScaleSeconds(4), 6.0f);

    // Bit 0 is the first letter: 31 sets the first five days. The second argument counts from 0
    // and marks one day, as a capital if its bit is set and as "_" if not. An index past the week,
    // such as 9, marks nothing.
    EXPECT_EQ(DayMaskText(31, 2), "mtWtf--");
    EXPECT_EQ(DayMaskText(0, 0), "_------");
    EXPECT_EQ(DayMaskText(127, 6), "mtwtfsS");
    EXPECT_EQ(DayMaskText(127, 9), "mtwtfss");
}

// The floating-point unit's rules: the display text of four bytes, the classes and signs, the
// comparisons, the 32-bit integer conversions and the arithmetic tables.
#include "instructions/core/ControllerFloat.h"
#include "peripherals/devices/core/FloatRules.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace morva::test {
namespace {

// Takes plain integers so that values above 127 need no casts, and appends them one by one so that
// zero bytes are kept.
QByteArray Bytes(std::initializer_list<int> codes)
{
    QByteArray b;
    for (int c : codes)
        b.append(char(c));
    return b;
}

TEST(FloatRulesTest, FormatOneReadsTheControllerFormat)
{
    // b1 holds the sign in its top bit and the upper seven fraction bits, b2 and b3 the rest, and
    // b4 the exponent. For 64, 0, 0, 127 the exponent gives 1 and the fraction 0.5, hence 1.5.
    // With exponent 255, the row 0, 9, 9 is still an infinity, while 1 in b1 makes it NaN.
    const struct {
        int b1, b2, b3, b4;
        QString text;
    } cases[] = {
        {0, 0, 0, 0, "0"},           {128, 0, 0, 0, "0"},          {5, 0, 0, 0, "NaN"},
        {0, 0, 0, 255, "+Infinity"}, {0, 9, 9, 255, "+Infinity"},  {128, 0, 0, 255, "-Infinity"},
        {1, 0, 0, 255, "NaN"},       {64, 0, 0, 127, FloatDisplayText(1.5f)},
        {128, 0, 0, 128, FloatDisplayText(-2.0f)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatOne(c.b1, c.b2, c.b3, c.b4), c.text) << c.b1 << ' ' << c.b2 << ' ' << c.b3 << ' ' << c.b4;
}

TEST(FloatRulesTest, FormatOneAgreesWithIeeeSinglePrecisionOnNormalValues)
{
    // The fixed seed repeats the same values on every run with the same library, so a failure can
    // be reproduced.
    std::mt19937 random(25);
    std::uniform_int_distribution<quint32> fraction(0, 0x7FFFFF);
    // Exponents 0 and 255 are left out because they mark zeros, denormals, infinities and NaN,
    // where the controller's text follows rules of its own.
    std::uniform_int_distribution<int> exponent(1, 254);
    for (int i = 0; i < 2000; ++i) {
        const quint32 bits = (quint32(i & 1) << 31) | (quint32(exponent(random)) << 23) | fraction(random);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Moves the IEEE fields into the controller's order: the sign from bit 31 to bit 7 and the
        // top seven fraction bits below it, with the exponent passed last. For 1.5f, 0x3FC00000,
        // this gives 64, 0, 0, 127.
        const int b1 = int(bits >> 24 & 0x80) | int(bits >> 16 & 0x7F);
        const QString text = FormatOne(b1, int(bits >> 8 & 0xFF), int(bits & 0xFF), int(bits >> 23 & 0xFF));
        ASSERT_EQ(text, FloatDisplayText(f)) << bits;
    }
}

TEST(FloatRulesTest, ClassesSignsAndNormalForms)
{
    // A negative value has 16 added to its class: 2 gives 9 and -0.5 gives 25, +infinity gives 10
    // and -infinity gives 26.
    EXPECT_EQ(ClassifyW("-0.5"), 25);
    EXPECT_EQ(ClassifyW("abc"), 0);
    EXPECT_EQ(ClassifyW("NaN"), 4);
    EXPECT_EQ(ClassifyW("2"), 9);
    EXPECT_EQ(ClassifyW("INF"), 10);
    EXPECT_EQ(ClassifyW("-Infinity"), 26);
    EXPECT_EQ(FloatTextSign("-INF"), -1);
    EXPECT_EQ(FloatTextSign("NaN"), 0);
    EXPECT_EQ(FloatTextSign("-3"), -1);
    EXPECT_EQ(NormaliseFloatText("inf"), "+Infinity");
    EXPECT_EQ(NormaliseFloatText("nan"), "NaN");
    EXPECT_EQ(NormaliseFloatText("letters"), "0");
    EXPECT_EQ(NormaliseFloatText(" 1.50 "), FloatDisplayText(1.5f));
    // 1e39 still fits a double but exceeds the single-precision maximum of about 3.4E38, so the
    // infinity comes from the narrower range.
    EXPECT_EQ(NormaliseFloatText("1e39"), "+Infinity");
    EXPECT_EQ(NormaliseFloatText("1e400"), "+Infinity") << "beyond the double range";
}

TEST(FloatRulesTest, CompareWQAndTheCompareStatus)
{
    // The comparison gives 4 for less, 2 for equal and 1 for greater, matching the statuses 2, 0
    // and 1. A 0 goes with status 3 and covers NaN on either side, but also two equal positive
    // infinities. Text that is no number compares as 0.
    const struct {
        QString w, q;
        int compare, status;
    } cases[] = {
        {"+Infinity", "+Infinity", 0, 3}, {"NaN", "1", 0, 3},    {"1", "NaN", 0, 3},  {"1", "2", 4, 2},
        {"-Infinity", "-5", 4, 2},        {"0", "-0", 2, 0},     {"2", "2", 2, 0},    {"0", "-Infinity", 1, 1},
        {"INF", "NaN", 0, 3},             {"+INF", "-INF", 1, 1}, {"-INF", "+INF", 4, 2}, {"letters", "0", 2, 0},
        {"3", "-2", 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareWQ(c.w, c.q), c.compare) << c.w.toStdString() << " vs " << c.q.toStdString();
        EXPECT_EQ(CompareStatus(c.w, c.q), c.status) << c.w.toStdString() << " vs " << c.q.toStdString();
    }
}

TEST(FloatRulesTest, WIntegerRoundsHalvesToEvenAndSaturates)
{
    // The bytes run from the highest to the lowest. 2.5 gives 2 and 3.5 gives 4, each the even
    // neighbour. 5E10 is above 2147483647 and stops at 7F FF FF FF; NaN becomes 0.
    const struct {
        QString w;
        QByteArray bytes;
    } cases[] = {
        {"2.5", Bytes({0, 0, 0, 2})},           {"3.5", Bytes({0, 0, 0, 4})},
        {"-1", Bytes({255, 255, 255, 255})},    {"5E10", Bytes({0x7F, 255, 255, 255})},
        {"3e10", Bytes({0x7F, 255, 255, 255})}, {"-5E10", Bytes({0x80, 0, 0, 0})},
        {"-Infinity", Bytes({0x80, 0, 0, 0})},  {"+Infinity", Bytes({0x7F, 255, 255, 255})},
        {"NaN", Bytes({0, 0, 0, 0})},           {"-2147483648", Bytes({0x80, 0, 0, 0})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetWInteger(c.w), c.bytes) << c.w.toStdString();
    // The way back reads two's complement: 0, 0, 255, 255 is 65535, and 255, 255, 255, 254 is -2.
    EXPECT_EQ(IntegerBytesText(Bytes({0, 0, 255, 255})), FloatDisplayText(65535.0f));
    EXPECT_EQ(IntegerBytesText(Bytes({255, 255, 255, 254})), FloatDisplayText(-2.0f));
}

TEST(FloatRulesTest, ArithmeticTables)
{
    using Op = ArithmeticOp;
    // q is the left operand, so Sub with 2.5 and 1 gives 1.5. Status 0 marks a finite result, 1 a
    // NaN and 2 an infinity. The spelling tells how an infinity arose: INF from finite operands
    // that overflow, such as 3E38 + 3E38, and +Infinity from an infinite operand or a division by
    // zero.
    const struct {
        Op op;
        QString q, w, text;
        int status;
    } cases[] = {
        {Op::Sub, "0", "+Infinity", "-Infinity", 2},
        {Op::Add, "0", "+Infinity", "+Infinity", 2},
        {Op::Div, "-5", "0", "+Infinity", 2},
        {Op::Div, "-INF", "0", "-Infinity", 2},
        {Op::Div, "0", "0", "NaN", 1},
        {Op::Mul, "0", "0", "0", 0},
        {Op::Div, "7", "-Infinity", "0", 0},
        {Op::Mul, "7", "-Infinity", "-Infinity", 2},
        {Op::Mul, "-7", "-Infinity", "+Infinity", 2},
        {Op::Mul, "1E30", "1E30", "INF", 2},
        {Op::Mul, "-1E30", "1E30", "-INF", 2},
        {Op::Add, "3E38", "3E38", "INF", 2},
        {Op::Sub, "-3E38", "3E38", "-INF", 2},
        {Op::Div, "1E30", "1E-30", "INF", 2},
        {Op::Sub, "2.5", "1", FloatDisplayText(1.5f), 0},
        {Op::Div, "2.5", "1", FloatDisplayText(2.5f), 0},
        {Op::Add, "letters", "4", FloatDisplayText(4.0f), 0},
        {Op::Add, "+Infinity", "-Infinity", "NaN", 1},
        {Op::Sub, "-INF", "-INF", "NaN", 1},
        {Op::Mul, "0", "INF", "NaN", 1},
        {Op::Add, "INF", "5", "+Infinity", 2},
        {Op::Div, "INF", "-2", "-Infinity", 2},
    };
    for (const auto& c : cases) {
        const ArithmeticResult r = FloatArithmetic(c.op, c.q, c.w);
        EXPECT_EQ(r.text, c.text) << int(c.op) << ' ' << c.q.toStdString() << ' ' << c.w.toStdString();
        EXPECT_EQ(r.status, c.status) << int(c.op) << ' ' << c.q.toStdString() << ' ' << c.w.toStdString();
    }
    // A NaN in w wins over every listed q, including zero and the infinities, for all four
    // operations.
    for (Op op : {Op::Add, Op::Sub, Op::Mul, Op::Div})
        for (const QString q : {"0", "3", "INF", "-INF", "NaN"})
            EXPECT_EQ(FloatArithmetic(op, q, "NaN").text, "NaN");
}

} // namespace
} // namespace morva::test

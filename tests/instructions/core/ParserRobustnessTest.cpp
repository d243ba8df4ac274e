// Arbitrary bytes through every reader of operands, lists, labels, floats and tags: nothing may
// crash or trip the sanitizers, and the results keep their documented shapes.
#include "FakeSymbols.h"
#include "instructions/core/ControllerFloat.h"
#include "instructions/core/LineText.h"
#include "instructions/core/NumberDisplay.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/text/LineTags.h"

#include <QRandomGenerator>
#include <cstring>
#include <gtest/gtest.h>

using namespace morva;

namespace {

// Mostly characters that mean something to the readers, now and then any byte.
QString randomText(QRandomGenerator& rng)
{
    static const QString alphabet = QStringLiteral("0123456789ABCDEFXTabef.,;*#!%'\"-+ \tEINFNA_:()[]\r\n");
    // Lengths run from 0 to 39, so empty text is among the inputs.
    const int length = int(rng.bounded(40));
    QString s;
    for (int i = 0; i < length; ++i) {
        if (rng.bounded(8) == 0)
            s.append(QChar(int(rng.bounded(256))));
        else
            s.append(alphabet.at(int(rng.bounded(int(alphabet.size())))));
    }
    return s;
}

} // namespace

TEST(ParserRobustness, ArbitraryBytesThroughEveryReader)
{
    // These tables hold the awkward cases: a text with an open quotation mark, a negative literal,
    // an empty value, a bad definition, and values at or beyond the edges of the integer ranges.
    test::FakeSymbols symbols;
    symbols.hashEqu = {{"A", "\"x"}, {"B", "'FFFFFFFD"}, {"C", ""}};
    symbols.symbols = {{"X", 5}, {"BAD", -3}, {"NEG", -32769}, {"HUGE", 2147483647}};
    symbols.labels = {{"!L", 70000}};
    symbols.fEquList = "[F]1.5[G][H]-";

    // A fixed seed gives the same texts in every run, so a failure can be repeated.
    QRandomGenerator rng(20260101);
    // The last mask sets all 16 low bits, admitting every kind of text at once; the others are
    // combinations that the operand tests use too.
    const int masks[] = {31, 27, 287, 159, 187, 223, 512 + 223, 1024 + 64, 0xFFFF};
    for (int round = 0; round < 20000; ++round) {
        const QString text = randomText(rng);

        const int kind = TokenKind(text);
        EXPECT_TRUE(kind == -1 || kind == 0 || kind == 1 || kind == 2 || kind == 4 || kind == 8 || kind == 16
                    || kind == 512 || kind == 1024);
        for (int mask : masks) {
            // The failure codes reach down to -3, and 16777215 is the largest 24-bit number, so
            // anything outside came from a missed range check.
            const qint32 v = OperandValue(symbols, text, mask);
            EXPECT_TRUE(v >= -3 && v <= 16777215) << text.toStdString();
        }

        QString bytes;
        const int n = ParseDataList(symbols, bytes, text);
        if (n >= 0) {
            // Result and text length must agree, and each character must fit one byte, since
            // callers treat the text as a byte string.
            EXPECT_EQ(n, bytes.size());
            for (QChar c : bytes)
                EXPECT_LE(c.unicode(), 255);
        } else {
            EXPECT_TRUE(n == -2 || n == -3);
        }

        // The readers below that rewrite their argument get a copy each, so every one starts from
        // the same random text.
        QString operand = text;
        int length = 0;
        // Gives -1 or 0, so both operand forms of ParseStringToUV are tried.
        int index = int(rng.bounded(2)) - 1;
        const int r = ParseStringToUV(symbols, operand, length, index);
        EXPECT_TRUE(r == 0 || r == -2);

        CheckLineLabel(text);
        StripComment(text);
        QString line = text;
        SplitFirstToken(line);

        QString hexText = text;
        const QString hex = FloatToHex(hexText);
        // Eight hexadecimal digits are the four bytes of one float; the size must hold even for
        // text that is no number.
        EXPECT_EQ(hex.size(), 8) << text.toStdString();
        QString bytesText = text;
        EXPECT_EQ(FloatToBytes(bytesText).size(), 4);
        FloatTextClass(text);
        QString display;
        const int f = FloatArgument(symbols, symbols.memoryLabels, text, display);
        EXPECT_TRUE(f >= -2 && f <= 1);

        // The text also serves as file name here. Whatever it contains, a character 255 included,
        // the second tagging must leave the line as it is.
        const QString tagged = AddLineTag(text, qint32(rng.generate()), text, LineType::HashCode);
        EXPECT_EQ(AddLineTag(tagged, 1, "x", LineType::Program), tagged);
    }
}

TEST(ParserRobustness, EveryBitPatternDisplays)
{
    QRandomGenerator rng(7);
    for (int round = 0; round < 20000; ++round) {
        const quint32 bits = rng.generate();
        float f;
        // Copying the bytes turns the bits into a float without converting the number, so
        // infinities, NaNs and denormal values come up as well.
        std::memcpy(&f, &bits, sizeof f);
        const QString text = FloatDisplayText(f);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.contains(u','));
        const int b = int(bits & 0xFF);
        EXPECT_FALSE(FormatValue(b, 1, true, test::Chars({b, b, b, b})).isEmpty());
    }
}

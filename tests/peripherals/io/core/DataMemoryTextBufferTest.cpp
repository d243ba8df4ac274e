// The text-buffer reads over data memory, with register I as the read position.
#include "peripherals/io/core/DataMemoryTextBuffer.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

// Lays the text into otherwise zero cells without a terminator, and drops what would fall past
// cell 255.
DataMemoryCells cellsWith(int address, const char* text)
{
    DataMemoryCells cells = {};
    for (int k = 0; text[k] != 0 && address + k < 256; ++k)
        cells[size_t(address + k)] = quint8(text[k]);
    return cells;
}

TEST(DataMemoryTextBuffer, NumberText)
{
    struct Case {
        const char* text;
        int most;
        const char* number;
        int moved;
    };
    // The moved count includes skipped blanks: two blanks and five characters give 7. A sign is
    // consumed even when no digit follows, so a failed read can still advance I. A second point
    // ends the number, and a limit of 0 reads nothing.
    const Case cases[] = {
        {"  -12.5x", 20, "-12.5", 7}, {"- 3", 20, "NaN", 1},  {".5", 20, ".5", 2},
        {"12345", 3, "123", 3},       {"+-5", 20, "NaN", 1},  {"1.2.3", 20, "1.2", 3},
        {"   ", 20, "NaN", 3},        {"42", 0, "NaN", 0},
    };
    for (const Case& c : cases) {
        const DataMemoryCells cells = cellsWith(100, c.text);
        qint16 i = 0;
        EXPECT_EQ(ReadNumberText(cells, 100, 20, c.most, i), QString::fromLatin1(c.number)) << c.text;
        EXPECT_EQ(i, c.moved) << c.text;
    }
    // The read position counts from the start, and the length from the start too.
    const DataMemoryCells cells = cellsWith(100, "ab 77");
    qint16 i = 2;
    EXPECT_EQ(ReadNumberText(cells, 100, 4, 20, i), QStringLiteral("7")) << "length - I bytes";
    // Nothing is read past address 255.
    const DataMemoryCells end = cellsWith(253, "987");
    i = 0;
    EXPECT_EQ(ReadNumberText(end, 253, 10, 10, i), QStringLiteral("987"));
    EXPECT_EQ(i, 3);
}

TEST(DataMemoryTextBuffer, HexByte)
{
    struct Case {
        const char* text;
        int value;
        int moved;
    };
    // At most two digits are taken, so A9F stops after A9. Blanks are skipped and counted even
    // when no digit follows, and -1 reports that none was found.
    for (const Case& c : {Case{"1f", 31, 2}, Case{" 7z", 7, 2}, Case{"g", -1, 0}, Case{"A9F", 0xA9, 2}, Case{"  ", -1, 2}}) {
        const DataMemoryCells cells = cellsWith(50, c.text);
        qint16 i = 0;
        EXPECT_EQ(ReadHexByte(cells, 50, int(strlen(c.text)), i), c.value) << c.text;
        EXPECT_EQ(i, c.moved) << c.text;
    }
}

TEST(DataMemoryTextBuffer, FindAndCopy)
{
    const DataMemoryCells cells = cellsWith(30, "abc,def");
    EXPECT_EQ(FindByteInBuffer(cells, 'a', 30, 7, 0), 0);
    EXPECT_EQ(FindByteInBuffer(cells, ',', 30, 7, 1), 2) << "counted from start + I";
    EXPECT_EQ(FindByteInBuffer(cells, 'f', 30, 6, 1), 5);
    // From I = 1 five bytes cover cells 31 to 35, and the f lies in 36. The result 255 means not
    // found.
    EXPECT_EQ(FindByteInBuffer(cells, 'f', 30, 5, 1), 255) << "length counts from the read position";
    EXPECT_EQ(FindByteInBuffer(cells, 'z', 30, 7, 0), 255);

    int start = 30;
    EXPECT_EQ(CopyBuffer(cells, start, 3), QByteArray("abc"));
    EXPECT_EQ(start, 30);
    start = 251;
    // Start plus length may reach 255 but not 256. A refused copy returns no bytes and sets the
    // caller's start to -1.
    EXPECT_EQ(CopyBuffer(cells, start, 5), QByteArray());
    EXPECT_EQ(start, -1);
    start = 250;
    EXPECT_EQ(CopyBuffer(cells, start, 5).size(), 5);
}

} // namespace
} // namespace morva::test

// The model names of board IDs and of the oldest boards.
#include "comms/core/BoardIdName.h"

#include <gtest/gtest.h>

#include <QList>

namespace morva {
namespace {

// One table row: the first five fields are inputs to the lookup, the last two the results expected
// from it. Rows are filled by position, so a new or moved field means changing each row.
struct NameCase {
    int id;
    int pages;
    int major, minor;
    bool rarOR;
    const char* name;
    // Compared with newBoardFlag; the rows expect either 0 or -1.
    int flag;
};

TEST(BoardIdName, NamesFamiliesAndFlags)
{
    const NameCase cases[] = {
        {1, 256, 0, 0, false, "Tb573", 0},
        {10, 256, 0, 0, false, "Ym57", 0},
        {16, 256, 0, 0, false, "Ru27", -1},
        {18, 256, 0, 0, false, "Ru27+32Zendo", -1},
        {20, 256, 0, 0, false, "Ru27+64Zendo", -1},
        {72, 256, 0, 0, false, "Uk4893+48ZENDO", -1},
        {37, 256, 0, 0, false, "OBU3857", -1},
        {104, 256, 0, 0, false, "Ny52+128Exp", -1},
        {254, 256, 0, 0, false, "Pel857", -1},
        // Told apart by the page count.
        {78, 100, 0, 0, false, "Kex732+32Zendo", -1},
        {78, 256, 0, 0, false, "Kex733+32Zendo", -1},
        {76, 127, 0, 0, false, "Kex732", -1},
        {76, 128, 0, 0, false, "Kex733", -1},
        {93, 127, 0, 0, false, "Vd310+32Zendo", -1},
        {93, 128, 0, 0, false, "Vd317+32Zendo", -1},
        // ID 11 is new from firmware 3.3 on, versions compared as numbers; 12-15 always.
        {11, 256, 3, 2, false, "Kex26", 0},
        {11, 256, 3, 3, false, "Kex26", -1},
        {11, 256, 3, 10, false, "Kex26", -1}, // 3.10 is newer than 3.3
        {11, 256, 2, 99, false, "Kex26", 0},
        {11, 256, 4, 0, false, "Kex26", -1},
        {12, 256, 0, 0, false, "Kex26+16Zendo", -1},
        // IDs without a name.
        {200, 256, 0, 0, false, "Morva", -1},
        {200, 256, 0, 0, true, "RAROR", -1},
        {21, 256, 0, 0, false, "Morva", -1},
        {255, 256, 0, 0, false, "Morva", -1},
        {107, 256, 0, 0, false, "Morva", -1},
    };
    for (const NameCase& c : cases) {
        // The inner braces fill the second argument by position: pages, major, minor, rarOR.
        const BoardNameEntry entry = BoardIdName(c.id, {c.pages, c.major, c.minor, c.rarOR});
        EXPECT_EQ(entry.name, QString::fromLatin1(c.name)) << "ID " << c.id;
        // The version is printed because the ID 11 rows differ only in major and minor.
        EXPECT_EQ(entry.newBoardFlag, c.flag) << "ID " << c.id << " " << c.major << "." << c.minor;
    }
}

TEST(BoardIdName, EveryIdHasANameAndTheUnnamedOnesAreTheListedGaps)
{
    QList<int> unnamed;
    for (int id = 1; id <= 255; ++id) {
        // "Morva" is the fallback name. Empty braces leave the second argument at its defaults,
        // which must keep rarOR off: with it on, ID 200 yields "RAROR" and would drop out of the
        // list.
        if (BoardIdName(id, {}).name == QLatin1String("Morva"))
            unnamed.append(id);
    }
    QList<int> expected;
    // Both ends are inclusive, so {107, 107} adds one ID and {38, 40} adds three. Keep the ranges
    // ascending, as the list comparison depends on order.
    for (const auto& [from, to] : {std::pair{21, 29}, {38, 40}, {59, 62}, {74, 75}, {107, 107}, {109, 112},
                                   {139, 139}, {151, 152}, {168, 253}, {255, 255}})
        for (int id = from; id <= to; ++id)
            expected.append(id);
    EXPECT_EQ(unnamed, expected);
}

TEST(BoardIdName, OldestBoardsByInputsPlusOutputs)
{
    const std::pair<int, const char*> known[] = {{16, "Ru36"}, {18, "Tb573"}, {31, "KEX41"}, {52, "Vix72"}, {53, "Dop9"}};
    for (const auto& [sum, name] : known) {
        const std::optional<BoardNameEntry> entry = OldBoardName(sum);
        // ASSERT leaves the test on an empty optional, before the lines below dereference it.
        ASSERT_TRUE(entry) << sum;
        EXPECT_EQ(entry->name, QString::fromLatin1(name));
        EXPECT_EQ(entry->newBoardFlag, 0);
    }
    // 17 lies between the known sums 16 and 18, so only an exact match may give a name.
    EXPECT_FALSE(OldBoardName(17));
    EXPECT_FALSE(OldBoardName(0));
}

} // namespace
} // namespace morva

#include "terminal/core/PanelGeometry.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

// A screen of 26 rows of 225 twips (5850) and 40 columns of 120 twips (4800).
constexpr double RowCell = 225;
constexpr double RowExtent = 5850;
constexpr double ColCell = 120;
constexpr double ColExtent = 4800;

TEST(PanelGeometryTest, RowPositions)
{
    struct Case {
        const char* text;
        double offset;
        qint32 twips;
    };
    const Case cases[] = {
        {"", 0, 0},        // empty: the offset is not added
        {"", 0.5, 0},
        {"0", 0, 0},
        {"3", 0, 675},      // cell 3 counted from 0
        {"2.5", 0, 562},    // fractional cells; 562.5 rounds to even
        {"-0", 0, 5625},    // the last whole row
        {"-1", 0, 5400},    // the row before the last
        {"-2", 0, 5175},
        {"0.5", 0, 2925},   // half the screen
        {"-0.25", 0, 4388}, // three quarters of it: 4387.5 rounds to even
        {"C", 0, 2925},     // the centre
        {"c-3", 0, 2250},   // three rows above the centre, lower case too
        {" 4 ", 0, 900},
        {"word", 0, 0},
        {"0.000001", 0, 0}, // too small to count
        {"3", 0.5, 788},    // a button's half-row margin: 787.5 rounds to even
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelPosition(QString::fromLatin1(c.text), RowCell, RowExtent, c.offset), c.twips) << c.text;
}

TEST(PanelGeometryTest, ColumnsFromTheCentreAndTheEnd)
{
    EXPECT_EQ(PanelPosition(QStringLiteral("C0"), ColCell, ColExtent, 0), 2400);
    EXPECT_EQ(PanelPosition(QStringLiteral("-0"), ColCell, ColExtent, 0), 4680);
    EXPECT_EQ(PanelPosition(QStringLiteral("&HA"), ColCell, ColExtent, 0.25), 1230);
}

TEST(PanelGeometryTest, Sizes)
{
    struct Case {
        const char* text;
        double offset;
        qint32 twips;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"", -1, -225},
        {"3", -1, 450},       // a button three rows high spans two
        {"0.5", -1, 2700},    // half the screen less one row
        {"10", 0, 2250},
        {"-2", 0, -450},
        {"1", 0, 225},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelSize(QString::fromLatin1(c.text), RowCell, RowExtent, c.offset), c.twips) << c.text;
}

TEST(PanelGeometryTest, ResultsBeyond32BitsFail)
{
    EXPECT_FALSE(PanelPosition(QStringLiteral("1E12"), RowCell, RowExtent, 0).has_value());
    EXPECT_FALSE(PanelSize(QStringLiteral("1E12"), RowCell, RowExtent, 0).has_value());
}

} // namespace
} // namespace morva::test

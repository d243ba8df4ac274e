/*
 * Checks the table that gives the number of rows for a panel width, for each of four screen
 * shapes. A table is filled either by loading a shape or entry by entry through SetRowsForWidth,
 * and read back through RowsForWidth and TopIndex. Widths outside 1 to the top index give 0 rows.
 */
#include "terminal/core/PanelRowTable.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

TEST(PanelRowTableTest, RowsForWidthsOfEachShape)
{
    struct Case {
        PanelAspect aspect;
        int width;
        int rows;
    };
    // Neighbouring widths pin the places where the rows step up: at 4:3, width 48 still gives 23
    // rows and 49 gives 35.
    const Case cases[] = {
        {PanelAspect::Ratio4x3, 1, 3},    {PanelAspect::Ratio4x3, 40, 23},   {PanelAspect::Ratio4x3, 48, 23},
        {PanelAspect::Ratio4x3, 49, 35},  {PanelAspect::Ratio4x3, 81, 56},   {PanelAspect::Ratio4x3, 110, 56},
        {PanelAspect::Ratio3x2, 6, 4},    {PanelAspect::Ratio3x2, 7, 5},     {PanelAspect::Ratio3x2, 13, 10},
        {PanelAspect::Ratio3x2, 14, 11},  {PanelAspect::Ratio3x2, 34, 23},   {PanelAspect::Ratio3x2, 35, 24},
        {PanelAspect::Ratio3x2, 36, 26},  {PanelAspect::Ratio3x2, 40, 26},   {PanelAspect::Ratio3x2, 65, 47},
        {PanelAspect::Ratio3x2, 69, 47},  {PanelAspect::Ratio3x2, 107, 61},  {PanelAspect::Ratio5x3, 22, 19},
        {PanelAspect::Ratio5x3, 23, 20},  {PanelAspect::Ratio5x3, 24, 20},   {PanelAspect::Ratio5x3, 40, 32},
        {PanelAspect::Ratio5x3, 110, 72}, {PanelAspect::Ratio16x9, 1, 5},    {PanelAspect::Ratio16x9, 26, 24},
        {PanelAspect::Ratio16x9, 40, 35}, {PanelAspect::Ratio16x9, 110, 77},
    };
    for (const Case& c : cases) {
        PanelRowTable table;
        table.Load(c.aspect);
        EXPECT_EQ(table.RowsForWidth(c.width), c.rows) << "shape " << int(c.aspect) << " width " << c.width;
    }
}

TEST(PanelRowTableTest, EachShapeEndsAtItsTopWithNoGapsAndNeverFewerRowsForMoreWidth)
{
    const std::pair<PanelAspect, int> tops[] = {{PanelAspect::Ratio4x3, 110},
                                                {PanelAspect::Ratio3x2, 107},
                                                {PanelAspect::Ratio5x3, 110},
                                                {PanelAspect::Ratio16x9, 110}};
    for (const auto& [aspect, top] : tops) {
        PanelRowTable table;
        table.Load(aspect);
        EXPECT_EQ(table.TopIndex(), top);
        EXPECT_EQ(table.RowsForWidth(0), 0);
        EXPECT_EQ(table.RowsForWidth(top + 1), 0);
        // Starting at 1 is enough for the comparison with w - 1, since width 0 was just shown to
        // give 0.
        for (int w = 1; w <= top; ++w) {
            EXPECT_GT(table.RowsForWidth(w), 0) << "shape " << int(aspect) << " width " << w;
            EXPECT_GE(table.RowsForWidth(w), table.RowsForWidth(w - 1)) << "shape " << int(aspect) << " width " << w;
        }
    }
}

TEST(PanelRowTableTest, LoadingReplacesTheWholeTable)
{
    PanelRowTable table;
    table.LoadRows4x3();
    // The 4:3 table is longer, 110 against 107, and has 23 rows at width 40 instead of 26, so
    // anything left over from it would show in the checks below.
    table.LoadRows3x2();
    EXPECT_EQ(table.TopIndex(), 107);
    EXPECT_EQ(table.RowsForWidth(40), 26);
}

TEST(PanelRowTableTest, SetRowsForWidthMovesTheTop)
{
    PanelRowTable table;
    // Setting entry 3 of an empty table makes 3 the top at once; the skipped widths read as 0
    // rows.
    table.SetRowsForWidth(3, 9);
    EXPECT_EQ(table.TopIndex(), 3);
    EXPECT_EQ(table.RowsForWidth(1), 0);
    EXPECT_EQ(table.RowsForWidth(3), 9);

    table.SetRowsForWidth(111, 5); // beyond the largest table: ignored
    table.SetRowsForWidth(-2, 5);
    EXPECT_EQ(table.TopIndex(), 3);

    table.SetRowsForWidth(2, 7); // a lower index drops the entries above it
    EXPECT_EQ(table.TopIndex(), 2);
    EXPECT_EQ(table.RowsForWidth(3), 0);

    // Unlike -2 above, which changes nothing, -1 is acted on: the top goes from 2 to 0.
    table.SetRowsForWidth(-1, 5);
    EXPECT_EQ(table.TopIndex(), 0);
    EXPECT_EQ(table.RowsForWidth(0), 0);
}

} // namespace
} // namespace morva::test

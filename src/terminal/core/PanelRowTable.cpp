/*
 * Holds the row count for each panel width, for one aspect ratio at a time. Each ratio has a short
 * list of runs, which loadRuns spreads into one entry per width through SetRowsForWidth;
 * RowsForWidth then reads a single entry. Loading another ratio replaces the whole table.
 */
#include "terminal/core/PanelRowTable.h"

#include <span>

namespace morva {

namespace {

// A run of widths with the same row count, up to and including its last width; each table's
// runs start at width 1 and follow on from each other.
struct RowRun {
    int lastWidth;
    int rows;
};

// The first two runs give widths 1 to 5 three rows and widths 6 and 7 four rows.
constexpr RowRun Runs4x3[] = {
    {5, 3},   {7, 4},   {8, 5},   {9, 6},   {11, 7},  {12, 8},  {14, 9},  {15, 10}, {17, 11}, {18, 12},
    {21, 14}, {24, 15}, {26, 16}, {30, 18}, {34, 21}, {48, 23}, {60, 35}, {80, 47}, {110, 56},
};

// Width 35 has 24 rows: between 23 at width 34 and 26 at width 36.
constexpr RowRun Runs3x2[] = {
    {6, 4},   {7, 5},   {8, 6},   {10, 7},  {11, 8},  {12, 9},  {13, 10}, {15, 11}, {16, 12},
    {17, 13}, {20, 14}, {21, 16}, {22, 17}, {24, 18}, {29, 20}, {32, 22}, {34, 23}, {35, 24},
    {40, 26}, {45, 30}, {53, 33}, {64, 39}, {80, 47}, {107, 61},
};

// Width 23 has 20 rows, as widths 24 and 25 (width 22 has 19).
constexpr RowRun Runs5x3[] = {
    {5, 4},   {6, 5},   {7, 6},   {8, 7},   {9, 8},   {11, 9},  {12, 10}, {13, 11}, {14, 12}, {16, 13},
    {17, 15}, {19, 16}, {20, 17}, {21, 18}, {22, 19}, {25, 20}, {26, 22}, {28, 23}, {30, 24}, {32, 26},
    {34, 27}, {36, 30}, {43, 32}, {48, 36}, {53, 38}, {60, 42}, {68, 48}, {80, 51}, {96, 60}, {110, 72},
};

constexpr RowRun Runs16x9[] = {
    {6, 5},   {7, 6},   {8, 7},   {9, 8},   {10, 9},  {11, 10}, {12, 11}, {13, 12}, {14, 13}, {16, 14},
    {17, 16}, {18, 17}, {20, 18}, {21, 19}, {22, 20}, {24, 21}, {25, 22}, {26, 24}, {30, 25}, {32, 28},
    {34, 29}, {36, 32}, {43, 35}, {48, 38}, {53, 40}, {60, 45}, {68, 51}, {80, 55}, {96, 64}, {110, 77},
};

void loadRuns(PanelRowTable& table, std::span<const RowRun> runs)
{
    table.SetRowsForWidth(-1, 0);
    // Width carries on from run to run, so the last widths must rise; a run that ends below the
    // one before it would add nothing.
    int width = 1;
    for (const RowRun& run : runs)
        for (; width <= run.lastWidth; ++width)
            table.SetRowsForWidth(width, run.rows);
}

} // namespace

float AspectRatioOf(PanelAspect aspect)
{
    switch (aspect) {
    case PanelAspect::Ratio4x3:
        return 4.0f / 3.0f;
    case PanelAspect::Ratio3x2:
        return 3.0f / 2.0f;
    case PanelAspect::Ratio5x3:
        return 5.0f / 3.0f;
    case PanelAspect::Ratio16x9:
        return 16.0f / 9.0f;
    }
    // Reached only by a value that is none of the four ratios, which is treated as 3:2.
    return 3.0f / 2.0f;
}

PanelRowTable::PanelRowTable()
    : rows_{0}
{
}

void PanelRowTable::SetRowsForWidth(int index, int rows)
{
    // Index -1 clears the table down to a single entry, 0 rows for width 0.
    if (index == -1) {
        rows_ = {0};
        return;
    }
    if (index < -1 || index > PanelRowTableLimit)
        return;
    // The resize also shortens: setting width 5 in a table that reaches 110 drops the entries from
    // 6 up. Entries must therefore be set in rising order, as loadRuns does.
    rows_.resize(index + 1, 0);
    rows_[index] = rows;
}

int PanelRowTable::RowsForWidth(int width) const
{
    // A width outside the table gives 0, so a caller must take 0 as no row count. After the 3:2
    // table is loaded, that starts at width 108.
    return (width >= 0 && width < rows_.size()) ? rows_.at(width) : 0;
}

void PanelRowTable::LoadRows4x3()
{
    loadRuns(*this, Runs4x3);
}

void PanelRowTable::LoadRows3x2()
{
    loadRuns(*this, Runs3x2);
}

void PanelRowTable::LoadRows5x3()
{
    loadRuns(*this, Runs5x3);
}

void PanelRowTable::LoadRows16x9()
{
    loadRuns(*this, Runs16x9);
}

// A value that is none of the four ratios leaves the table as it was, while AspectRatioOf falls
// back to 3:2.
void PanelRowTable::Load(PanelAspect aspect)
{
    switch (aspect) {
    case PanelAspect::Ratio4x3:
        LoadRows4x3();
        break;
    case PanelAspect::Ratio3x2:
        LoadRows3x2();
        break;
    case PanelAspect::Ratio5x3:
        LoadRows5x3();
        break;
    case PanelAspect::Ratio16x9:
        LoadRows16x9();
        break;
    }
}

} // namespace morva

// Bar graphs: the whole bar in the background colour, then the value's share in the foreground.
#include "PanelObjectsSupport.h"
#include "terminal/core/PanelBarGraph.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

TEST(PanelBarGraphTest, TheValueFillsItsShareFromTheLeft)
{
    struct Row {
        const char* value;
        int foreWidth; // 0: no foreground fill
    };
    const Row rows[] = {
        {"0.5", 600}, {"0.25", 300}, {"1", 1200}, {"2", 1200}, {"0", 0}, {"-1", 0}, {"", 0},
    };
    for (const Row& row : rows) {
        RecordingCanvas canvas;
        canvas.fore = 0x00FF00;
        canvas.back = 0x0000FF;
        // Row 2, column 3 of cells of 240 by 120 twips; one row high less a pixel, ten columns wide.
        DoHMIBar(Fields({"2", "3", "1", "10", row.value}), canvas);
        QList<FilledRect> expected = {{360, 480, 1200, 225, 0x0000FF}};
        if (row.foreWidth != 0)
            expected.append({360, 480, row.foreWidth, 225, 0x00FF00});
        EXPECT_EQ(canvas.fills, expected) << row.value;
    }
}

TEST(PanelBarGraphTest, FractionsAreOfTheScreenAndAPlaceBeyondItDrawsNothing)
{
    RecordingCanvas canvas;
    DoHMIBar(Fields({"-0", "0", "0.5", "0.5", "1"}), canvas);
    EXPECT_EQ(canvas.fills, QList<FilledRect>({{0, 5760, 2400, 2985, canvas.back}, {0, 5760, 2400, 2985, canvas.fore}}));

    canvas.fills.clear();
    DoHMIBar(Fields({"200", "0", "1", "10", "1"}), canvas); // 48000 twips down: not a screen position
    DoHMIBar(Fields({"1E12", "0", "1", "10", "1"}), canvas);
    EXPECT_TRUE(canvas.fills.isEmpty());
}

} // namespace
} // namespace morva::test

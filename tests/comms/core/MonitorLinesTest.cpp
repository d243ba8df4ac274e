// The comms monitor's receive box, kept while no window shows it: the newest lines at the most.
#include "comms/core/MonitorFrames.h"

#include <gtest/gtest.h>

namespace morva {
namespace {

// Checks that text added to the monitor's box continues its open last line and pushes the oldest
// lines out.
QString numberedLines(int first, int count)
{
    QString text;
    for (int i = first; i < first + count; ++i)
        text += QString::number(i) + "\r\n";
    return text;
}

// Text after the last line break counts as a line even when empty. The flood ends in a break, so
// only MonitorMostLines - 1 numbered lines stay.
TEST(MonitorLinesTest, TheOldestLinesBeyondTheMostGo)
{
    const struct {
        const char* what;
        QString before, added, after;
    } rows[] = {
        {"room to spare", "Waited 10mS", "CS\r\n", "Waited 10mSCS\r\n"},
        {"the last line open, as a box shows it",
         numberedLines(0, MonitorMostLines - 1) + "open", "\r\nnext",
         numberedLines(1, MonitorMostLines - 2) + "open\r\nnext"},
        {"a flood at once", numberedLines(0, 10), numberedLines(10, 3 * MonitorMostLines),
         numberedLines(2 * MonitorMostLines + 11, MonitorMostLines - 1)},
    };
    for (const auto& row : rows) {
        QString box = row.before;
        AppendMonitorLines(box, row.added);
        EXPECT_EQ(box, row.after) << row.what;
    }
}

} // namespace
} // namespace morva

/*
 * Draws a horizontal bar: fields 1 to 4 give its row, column, height and width, the whole
 * rectangle is painted in the back colour, and the share given by field 5 is painted over it from
 * the left.
 */
#include "terminal/core/PanelBarGraph.h"

#include "shell/core/text/NumberConversions.h"
#include "terminal/core/PanelGeometry.h"

#include <algorithm>
#include <cmath>

namespace morva {

void DoHMIBar(const PanelFields& f, PanelCanvas& canvas)
{
    const double value = std::clamp(Val(f[5]), 0.0, 1.0);
    const double rowCell = std::floor(canvas.CharHeight());
    const double columnCell = std::floor(canvas.CharWidth());
    const auto x = PanelPosition(f[2], columnCell, canvas.InnerWidth(), 0);
    const auto y = PanelPosition(f[1], rowCell, canvas.InnerHeight(), 0);
    const auto w = PanelSize(f[4], columnCell, canvas.InnerWidth(), 0);
    const auto h = PanelSize(f[3], rowCell, canvas.InnerHeight(), 0);
    if (!x || !y || !w || !h)
        return;
    // One pixel less than the rows, like a line of text, so that bars on adjacent rows stay apart.
    const auto x16 = ToInt16(*x);
    const auto y16 = ToInt16(*y);
    const auto h16 = ToInt16(qint64(*h) - canvas.PixelTwips());
    if (!x16 || !y16 || !h16)
        return;
    canvas.FillPanelRect(*x16, *y16, *w, *h16, canvas.BackColour());
    // A width of 1000 and a value of 0.25 fill 250; at 0 the background alone is drawn.
    const int filled = RoundToLong(*w * value).value_or(0);
    if (filled != 0)
        canvas.FillPanelRect(*x16, *y16, filled, *h16, canvas.ForeColour());
}

} // namespace morva

/*
 * Picks a formula for each place or size from the range its number falls in, then trims a span to
 * the screen.
 */
#include "terminal/core/PanelGeometry.h"

#include "shell/core/text/NumberConversions.h"

#include <algorithm>
#include <cmath>

namespace morva {

std::optional<qint32> PanelPosition(const QString& text, double cell, double extent, double offset)
{
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty())
        return 0;
    double v = 0;
    const double number = Val(t);
    // Compared as text, because the number of "-0" is 0 and would mean the first cell.
    if (t == QStringLiteral("-0")) {
        v = extent - cell;
    } else if (number != 0) {
        // With cell 240 and extent 4800, "-0.25" gives 4800 * 0.75 = 3600 and "-1" gives 4800 -
        // 240 - 240 = 4320.
        v = number;
        if (std::fabs(v) < 0.00001)
            v = 0;
        else if (v > -1 && v < 0)
            v = extent * (1 + v);
        else if (v > 0 && v < 1)
            v = extent * v;
        else if (v <= -1)
            v = extent - cell + v * cell;
        else
            v = v * cell;
    } else if (t.startsWith(u'C')) {
        v = Val(t.mid(1)) * cell + extent / 2;
    }
    return RoundToLong(cell * offset + v);
}

std::optional<qint32> PanelSize(const QString& text, double cell, double extent, double offset)
{
    const double x = Val(text.trimmed().toUpper());
    if (x > 0 && x < 1)
        return RoundToLong(cell * offset + x * extent);
    return RoundToLong((x + offset) * cell);
}

void KeepInsideScreen(int& start, int& length, int extent)
{
    const qint64 room = std::max(extent, 0);
    const qint64 first = std::clamp<qint64>(start, 0, room);
    // The sum is taken in 64 bits so it cannot overflow; a negative length ends at first and gives
    // length 0.
    const qint64 last = std::clamp<qint64>(qint64(start) + length, first, room);
    start = int(first);
    length = int(last - first);
}

} // namespace morva

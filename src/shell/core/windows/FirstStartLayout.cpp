#include "shell/core/windows/FirstStartLayout.h"

#include <algorithm>
#include <optional>

namespace morva {

namespace {

bool coversAny(const QRect& r, const QList<QRect>& rects)
{
    return std::any_of(rects.begin(), rects.end(), [&r](const QRect& other) { return r.intersects(other); });
}

// The highest, then rightmost, place of a window of that size on the work area that overlaps no
// window there. Such a place touches an edge of the work area or of a window on each axis.
std::optional<QRect> freeRoom(const QRect& work, const QList<QRect>& taken, const QSize& size)
{
    QList<int> xs{work.left(), work.right() + 1 - size.width()};
    QList<int> ys{work.top(), work.bottom() + 1 - size.height()};
    for (const QRect& t : taken) {
        xs << t.left() - size.width() << t.right() + 1 << t.left() << t.right() + 1 - size.width();
        ys << t.top() << t.bottom() + 1 << t.top() - size.height() << t.bottom() + 1 - size.height();
    }
    std::optional<QRect> best;
    for (const int y : ys) {
        for (const int x : xs) {
            const QRect r(QPoint(x, y), size);
            if (!work.contains(r) || coversAny(r, taken))
                continue;
            if (!best || r.top() < best->top() || (r.top() == best->top() && r.left() > best->left()))
                best = r;
        }
    }
    return best;
}

} // namespace

QRect PlaceToolWindow(const QRect& work, const MainWindowParts& main, const QList<PlacedWindow>& placed,
                      const ToolWindowShape& window)
{
    const QSize size = window.outer.boundedTo(work.size());
    if (!window.seldomUsed) {
        QList<QRect> taken{main.frame};
        for (const PlacedWindow& w : placed)
            taken.append(w.frame);
        if (const std::optional<QRect> room = freeRoom(work, taken, size))
            return *room;
    }

    // Over the text area: what no window covers there is the main window's parts above and below
    // it and, where it can, the title bars of the windows before.
    QList<QRect> titles;
    for (const PlacedWindow& w : placed)
        titles.append(w.TitleBar());
    QRect area = main.textArea & work;
    if (area.isEmpty())
        area = work;
    // Each step one title bar down and right; a window wider than what is left to the right keeps
    // its right edge on the area, and a window taller than what is left below is cut there, no
    // further than its least size.
    const int step = qMax(window.titleHeight, 1);
    const int leastHeight = qMax(window.least.height(), 2 * step);
    const auto at = [&](int k) {
        const int x = qMax(area.left(), qMin(area.left() + k * step, area.right() + 1 - size.width()));
        return QRect(QPoint(x, area.top() + k * step), size) & area;
    };
    // The first place that covers no title bar; else the one that covers fewest.
    int best = 0;
    qsizetype fewest = -1;
    for (int k = 0; area.top() + k * step + leastHeight <= area.bottom() + 1; ++k) {
        const QRect r = at(k);
        const qsizetype covered = std::count_if(titles.begin(), titles.end(), [&r](const QRect& t) { return r.intersects(t); });
        if (fewest < 0 || covered < fewest) {
            best = k;
            fewest = covered;
        }
        if (covered == 0)
            break;
    }
    return at(best);
}

} // namespace morva

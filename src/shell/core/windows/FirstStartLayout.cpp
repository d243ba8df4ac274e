#include "shell/core/windows/FirstStartLayout.h"
#include "shell/core/windows/WindowPlacement.h"

#include <algorithm>
#include <compare>
#include <optional>

namespace morva {

namespace {

qint64 areaOf(const QRect& r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// How a place does, the smaller the better, each part counting only where the ones before it tie.
struct Score {
    int coversMain = 0;     // the main window's title bar and menu bar (2), its status bar (1)
    int footOff = 0;        // its foot off the screen, though it is no higher than the work area
    qsizetype titles = 0;   // title bars of the windows placed before
    qsizetype reserved = 0; // places kept for windows not shown yet, under its title bar
    int notFree = 0;        // a window used often: not in room that no window takes
    int outsideText = 0;    // not over the main window's text area alone
    int top = 0;            // the highest first: title bars in rows, the room below left whole
    qint64 overlap = 0;     // how much of the windows placed before it covers
    qint64 cut = 0;         // how much of the window is cut off
    int side = 0;           // the rightmost first (a seldom-used window: the leftmost)
    auto operator<=>(const Score&) const = default;
};

// The places worth trying for a window of that size: against each edge of the work area, of the
// text area and of what is on the screen, on each side.
QList<int> edges(int lowest, int highest, int length, const QList<QPair<int, int>>& spans)
{
    if (length > highest - lowest + 1)
        return {lowest};
    QList<int> at{lowest, highest + 1 - length};
    for (const auto& [first, last] : spans)
        at << first << last + 1 << first - length << last + 1 - length;
    return at;
}

} // namespace

QRect PlaceToolWindow(const QRect& work, const MainWindowParts& main, const QList<PlacedWindow>& placed,
                      const ToolWindowShape& window, const QList<QRect>& reserved)
{
    const QRect text = main.textArea & work;
    // What lies above and below the text area stays in view.
    QList<QRect> mainParts;
    if (main.frame.isValid() && main.textArea.isValid()) {
        mainParts << QRect(main.frame.topLeft(), QPoint(main.frame.right(), main.textArea.top() - 1))
                  << QRect(QPoint(main.frame.left(), main.textArea.bottom() + 1), main.frame.bottomRight());
    } else if (main.frame.isValid()) {
        mainParts << main.frame;
    }
    QList<QRect> frames;
    QList<QRect> titles;
    for (const PlacedWindow& w : placed) {
        frames << w.frame;
        titles << w.TitleBar();
    }
    QList<QRect> seen = frames + titles + mainParts + reserved;
    if (main.frame.isValid())
        seen << main.frame;
    if (text.isValid())
        seen << text;
    QList<QPair<int, int>> across;
    QList<QPair<int, int>> down;
    for (const QRect& r : seen) {
        across.append({r.left(), r.right()});
        down.append({r.top(), r.bottom()});
    }

    // As large as it is where that fits, else cut to the work area or to the text area. A window
    // whose controls scroll when cut is cut only where it cannot lie whole below the bars.
    const QSize roomBelowBars(work.width(), text.isValid() ? work.bottom() + 1 - qMax(work.top(), text.top()) : work.height());
    const QSize least = window.cutOnlyToFit && window.outer.width() <= roomBelowBars.width()
            && window.outer.height() <= roomBelowBars.height()
        ? window.outer
        : window.least;
    const auto fitted = [&window, &least](const QSize& room) { return window.outer.boundedTo(room).expandedTo(least); };
    QList<QSize> sizes{fitted(work.size())};
    // Cut to the room below the main window's bars, where it can be: kept on the screen whole
    // there, it covers neither the bars nor the screen's edge.
    if (text.isValid() && text.top() > work.top())
        sizes << fitted(QSize(work.width(), work.bottom() + 1 - text.top()));
    if (text.isValid())
        sizes << fitted(text.size());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());

    std::optional<Score> best;
    QRect chosen;
    for (const QSize& size : sizes) {
        const qint64 cut = areaOf(QRect(QPoint(0, 0), window.outer)) - areaOf(QRect(QPoint(0, 0), size));
        // Also from just below the main window's menu bar: a window that covers the bars above
        // the text area wherever it lies wholly on the work area (one higher than the room below
        // them) starts there, its foot off the screen.
        QList<int> ys = edges(work.top(), work.bottom(), size.height(), down);
        const bool tooHigh = size.height() > work.height();
        const bool belowBars = text.isValid() && text.top() > work.top();
        if (belowBars)
            ys << text.top();
        for (const int y : ys) {
            // Its top where a window restored there keeps it (TopOnWorkArea).
            if (TopOnWorkArea(y, size.height(), work.top(), work.bottom() + 1, belowBars && y == text.top()) != y)
                continue;
            for (const int x : edges(work.left(), work.right(), size.width(), across)) {
                const QRect r(QPoint(x, y), size);
                // On the work area across; else, wider than it, from its left edge.
                if (!(r.left() >= work.left() && r.right() <= work.right()) && r.left() != work.left())
                    continue;
                Score score;
                // The bars above the text area hold the window's buttons and menus: where one of
                // the main window's parts has to be covered, the status bar.
                for (qsizetype i = 0; i < mainParts.size(); ++i) {
                    if (r.intersects(mainParts.at(i)))
                        score.coversMain += i == 0 ? 2 : 1;
                }
                score.footOff = !tooHigh && r.bottom() > work.bottom() ? 1 : 0;
                score.titles = std::count_if(titles.begin(), titles.end(), [&r](const QRect& t) { return r.intersects(t); });
                const QRect title(r.topLeft(), QSize(r.width(), qMax(window.titleHeight, 1)));
                score.reserved = std::count_if(reserved.begin(), reserved.end(), [&title](const QRect& k) { return title.intersects(k); });
                for (const QRect& f : frames)
                    score.overlap += areaOf(r & f);
                const bool free = score.overlap == 0 && !(main.frame.isValid() && r.intersects(main.frame));
                score.notFree = window.seldomUsed || !free ? 1 : 0;
                score.outsideText = text.isValid() && text.contains(r) ? 0 : 1;
                score.cut = cut;
                score.top = r.top();
                score.side = window.seldomUsed ? r.left() : -r.left();
                if (!best || score < *best) {
                    best = score;
                    chosen = r;
                }
            }
        }
    }
    return chosen;
}

QRect KeptPlace(const MainWindowParts& main, const QSize& window)
{
    const QRect text = main.textArea;
    return QRect(QPoint(text.left(), qMax(text.top(), text.bottom() + 1 - window.height())), window);
}

QRect MainFrameHolding(const QRect& share, const QRect& work, const QSize& toHold, const QSize& around)
{
    QSize size = share.size();
    if (toHold.isValid() && !toHold.isEmpty()) {
        const QSize need = toHold + around;
        // Too low: as high as the work area, so that title bars of the windows shown before it
        // fit above the window held.
        if (need.height() > size.height())
            size.setHeight(work.height());
        size = size.expandedTo(need);
    }
    // Never as large as the work area: a window manager takes a window whose frame fills the work
    // area (or whose frame, not known yet here, would pass it) for a maximised one, and keeps it so.
    // The room holds a title bar and borders at least.
    const int least = 32;
    const QSize room(qMin(qMax(least, work.width() / 16), work.width() / 2), qMin(qMax(least, work.height() / 16), work.height() / 2));
    return QRect(share.topLeft(), size.boundedTo(work.size() - room));
}

QList<bool> FramesToPlaceAnew(const QList<SavedFrame>& saved)
{
    // A window manager lets a window grow past the screen by a frame or a title bar (a window
    // given back larger than the screen as it left the maximised state, a frame counted twice):
    // the user's own layout, only cut to the work area. Saved on a larger screen, a main window
    // is larger by far more.
    const auto farLarger = [](int side, int work) { return qint64(side) * 8 > qint64(work) * 9; };
    const auto fromLargerScreen = [&farLarger](const SavedFrame& s) {
        return s.frame.left() > s.work.right() || s.frame.top() > s.work.bottom()
            || (s.sizeIsUsers && (farLarger(s.frame.width(), s.work.width()) || farLarger(s.frame.height(), s.work.height())));
    };
    const bool smallerScreen = std::any_of(saved.begin(), saved.end(), fromLargerScreen);
    QList<bool> anew;
    for (const SavedFrame& s : saved)
        anew.append(smallerScreen && !s.work.contains(s.frame));
    return anew;
}

} // namespace morva

#pragma once
// The one place that converts between a top-level window's frame (its rectangle with the title
// bar and borders the window manager puts round it: what the user sees, what the settings keep,
// what must lie on the work area) and its inside (the rectangle Qt places). Saving, restoring,
// maximising, hiding and fitting windows on the screen all count the frame here.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QWidget;

namespace morva {

// What the frame adds on each side of the window now, as the window system has it while the
// window shows (the widget's own account is brought up to date only at its next move or resize);
// the widget's account while it has no window on the screen. Nothing while it is not framed, or
// while its frame is still in the making.
QMargins FrameMarginsNow(const QWidget* window);

// Stands in, for the life of the guard, for the window system's report of the frame round a
// shown window (given what the window system reports): a window manager that reports a frame
// other than the platform's, or changes it while the window stays where it is.
class ScopedFrameReport {
public:
    using Report = std::function<QMargins(const QWidget* window, const QMargins& reported)>;
    explicit ScopedFrameReport(Report report);
    ~ScopedFrameReport();
    ScopedFrameReport(const ScopedFrameReport&) = delete;
    ScopedFrameReport& operator=(const ScopedFrameReport&) = delete;

private:
    Report previous_;
};

// A frame the window manager is still building: the window system may report the frame window at
// its first size, smaller than the window it holds. It counts as none.
inline bool FrameInTheMaking(const QMargins& frame)
{
    return frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0;
}

inline QRect FrameAround(const QRect& inside, const QMargins& frame) { return inside.marginsAdded(frame); }
inline QRect InsideOf(const QRect& outer, const QMargins& frame) { return outer.marginsRemoved(frame); }
inline QPoint InsideCorner(const QPoint& frameCorner, const QMargins& frame)
{
    return frameCorner + QPoint(frame.left(), frame.top());
}
inline QPoint FrameCorner(const QPoint& insideCorner, const QMargins& frame)
{
    return insideCorner - QPoint(frame.left(), frame.top());
}
// What the frame adds to the inside's size.
inline QSize FrameExtra(const QMargins& frame)
{
    return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

} // namespace morva

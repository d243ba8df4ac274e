/*
 * Answers questions about monitors from Qt's current screen list. A monitor's handle is its
 * position in that list plus one, looked up afresh on each call, so a handle holds only while the
 * list keeps its order. Without an application object the list is empty and each query falls back
 * to a fixed answer. Work areas also pass through the pixel rounding below, whereas full screen
 * rectangles are reported as Qt gives them.
 */
#include "shell/ui/ScreenMonitors.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <limits>

namespace morva {

namespace {

QList<QScreen*> screens()
{
    return QGuiApplication::instance() ? QGuiApplication::screens() : QList<QScreen*>();
}

// The squared distance from the point to the rectangle (0 inside it).
qint64 distance2(const QRect& r, const QPoint& p)
{
    // QRect's right() is the last column inside, so a point one past it is at distance 1.
    const qint64 dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
    const qint64 dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
    return dx * dx + dy * dy;
}

} // namespace

int ScreenMonitors::MonitorCount() const
{
    return int(screens().size());
}

QRect ScreenMonitors::VirtualDesktop() const
{
    QRect desktop;
    for (QScreen* s : screens())
        desktop = desktop.united(s->geometry());
    return desktop;
}

QSize ScreenMonitors::ScreenSize() const
{
    QScreen* primary = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    return primary ? primary->geometry().size() : QSize(1024, 768);
}

qint64 ScreenMonitors::MonitorFromPoint(int x, int y, int flags) const
{
    const QList<QScreen*> all = screens();
    // No screens gives -1, distinct from the 0 for a point that lies on none of them.
    if (all.isEmpty())
        return -1;
    const QPoint p(x, y);
    qint64 nearest = 0;
    qint64 best = std::numeric_limits<qint64>::max();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const qint64 d = distance2(all.at(i)->geometry(), p);
        // A screen containing the point wins whatever the flags; where screens overlap, the first
        // listed is taken.
        if (d == 0)
            return i + 1;
        if (d < best) {
            best = d;
            nearest = i + 1;
        }
    }
    if (flags == MonitorDefaultToNearest)
        return nearest;
    if (flags == MonitorDefaultToPrimary)
        return PrimaryMonitor();
    return 0;
}

bool ScreenMonitors::MonitorInfo(qint64 handle, QRect* rect, QRect* work) const
{
    const QList<QScreen*> all = screens();
    if (handle < 1 || handle > all.size())
        return false;
    QScreen* s = all.at(handle - 1);
    if (rect)
        *rect = s->geometry();
    if (work)
        *work = FrameRoomOf(s->availableGeometry(), s->devicePixelRatio());
    return true;
}

QRect WholePixelsOf(const QRect& rect, double ratio)
{
    // At a whole ratio each edge already falls between screen pixels; leaving here also keeps a
    // zero ratio from the divisions below.
    if (ratio <= 0 || ratio == std::floor(ratio) || rect.isEmpty())
        return rect;
    // Each edge in the screen's pixels, rounded inwards when it falls inside one of them, and
    // back in the program's, rounded inwards again.
    const auto start = [ratio](int edge) {
        // At 1.5 an edge at 1 lies at 1.5, goes up to 2, and comes back as 1.33, so 2. The 1e-9
        // keeps floating-point error from pushing an exact edge one further.
        return int(std::ceil(std::ceil(edge * ratio - 1e-9) / ratio - 1e-9));
    };
    const auto end = [ratio](int edge) {
        // At 1.5 an end of 911 lies at 1366.5, drops to 1366, and comes back as 910.67, so 910.
        return int(std::floor(std::floor(edge * ratio + 1e-9) / ratio + 1e-9));
    };
    const int left = start(rect.left());
    const int top = start(rect.top());
    // Left plus width is the true outer edge, which right() is not; a rectangle narrower than the
    // rounding ends up with size 0, not a negative one.
    return QRect(left, top, qMax(0, end(rect.left() + rect.width()) - left), qMax(0, end(rect.top() + rect.height()) - top));
}

QRect FrameRoomOf(const QRect& work, double ratio)
{
    const QRect whole = WholePixelsOf(work, ratio);
    if (ratio <= 0 || ratio == 1 || whole.isEmpty())
        return whole;
    // At 1.5 a work area of 911 by 600 from the origin becomes 910 by 600, then 909 by 599.
    return whole.adjusted(0, 0, -1, -1);
}

qint64 ScreenMonitors::PrimaryMonitor() const
{
    if (!QGuiApplication::instance())
        return 0;
    const qsizetype i = screens().indexOf(QGuiApplication::primaryScreen());
    return i < 0 ? 0 : i + 1;
}

double ScreenMonitors::PixelRatio(qint64 handle) const
{
    const QList<QScreen*> all = screens();
    // A handle out of range, 0 included, gets the primary screen's ratio.
    QScreen* s = handle >= 1 && handle <= all.size() ? all.at(handle - 1)
                 : QGuiApplication::instance()   ? QGuiApplication::primaryScreen()
                                                 : nullptr;
    return s ? s->devicePixelRatio() : 1.0;
}

void InstallScreenMonitors()
{
    static const ScreenMonitors monitors;
    SetMonitorPlatform(&monitors);
}

} // namespace morva

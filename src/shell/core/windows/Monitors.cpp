/*
 * Answers which monitor holds a point and how far the desktop reaches, asking whichever platform
 * is installed, or a fixed single screen when none is. A MonitorList takes its records once, when
 * built or refreshed, while the desktop's edges and the monitor under a point are asked of the
 * platform at each call. A platform must therefore be installed before a list is built, and a list
 * built earlier keeps its old records until Refresh.
 */
#include "shell/core/windows/Monitors.h"

namespace morva {

namespace {

// No window system: one 1024 x 768 screen and no multi-monitor calls.
class SingleScreen : public MonitorPlatform {
public:
    // A count of 0 makes MonitorList use ScreenSize and a single whole-screen record, without
    // asking for handles.
    int MonitorCount() const override { return 0; }
    QRect VirtualDesktop() const override { return QRect(QPoint(0, 0), ScreenSize()); }
    QSize ScreenSize() const override { return QSize(1024, 768); }
    qint64 MonitorFromPoint(int, int, int) const override { return -1; }
    bool MonitorInfo(qint64, QRect*, QRect*) const override { return false; }
    qint64 PrimaryMonitor() const override { return 0; }
};

// Returns the pointer by reference, so that the setter and the scoped guard assign through it. The
// platform is not owned: it must outlive its installation.
const MonitorPlatform*& installed()
{
    static const MonitorPlatform* platform = nullptr;
    return platform;
}

MonitorRecord wholeScreen(const MonitorPlatform& platform)
{
    const QRect rect(QPoint(0, 0), platform.ScreenSize());
    return MonitorRecord::From(0, rect, rect);
}

} // namespace

MonitorRecord MonitorRecord::From(qint64 handle, const QRect& rect, const QRect& work)
{
    MonitorRecord m;
    m.Handle = handle;
    m.Left = rect.left();
    m.Top = rect.top();
    // Right and Bottom lie one past the last pixel, unlike QRect::right(): a screen 1024 wide at 0
    // gets Right 1024, not 1023, and so Width 1024.
    m.Right = rect.left() + rect.width();
    m.Bottom = rect.top() + rect.height();
    m.Width = m.Right - m.Left;
    m.Height = m.Bottom - m.Top;
    m.WorkLeft = work.left();
    m.WorkTop = work.top();
    m.WorkRight = work.left() + work.width();
    m.WorkBottom = work.top() + work.height();
    return m;
}

const MonitorPlatform& MonitorPlatformInUse()
{
    static const SingleScreen fallback;
    const MonitorPlatform* p = installed();
    return p ? *p : fallback;
}

void SetMonitorPlatform(const MonitorPlatform* platform)
{
    installed() = platform;
}

ScopedMonitorPlatform::ScopedMonitorPlatform(const MonitorPlatform* platform)
    : previous_(installed())
{
    installed() = platform;
}

// Puts back what was installed before, null included, so nested guards must end in reverse order.
ScopedMonitorPlatform::~ScopedMonitorPlatform()
{
    installed() = previous_;
}

qint64 MonitorAt(int x, int y, int flags)
{
    return MonitorPlatformInUse().MonitorFromPoint(x, y, flags);
}

MonitorList::MonitorList()
{
    Refresh();
}

int MonitorList::DesktopLeft() const
{
    const MonitorPlatform& p = MonitorPlatformInUse();
    return p.MonitorCount() != 0 ? p.VirtualDesktop().left() : 0;
}

int MonitorList::DesktopTop() const
{
    const MonitorPlatform& p = MonitorPlatformInUse();
    return p.MonitorCount() != 0 ? p.VirtualDesktop().top() : 0;
}

int MonitorList::DesktopWidth() const
{
    const MonitorPlatform& p = MonitorPlatformInUse();
    return p.MonitorCount() != 0 ? p.VirtualDesktop().width() : p.ScreenSize().width();
}

int MonitorList::DesktopHeight() const
{
    const MonitorPlatform& p = MonitorPlatformInUse();
    return p.MonitorCount() != 0 ? p.VirtualDesktop().height() : p.ScreenSize().height();
}

void MonitorList::Refresh()
{
    monitors_.clear();
    const MonitorPlatform& p = MonitorPlatformInUse();
    if (p.MonitorCount() == 0) {
        monitors_.append(wholeScreen(p));
        return;
    }

    // The grid covers the desktop from its top-left corner to its far edges, so a desktop that
    // does not start at the origin is probed whole too.
    const int left = DesktopLeft();
    const int top = DesktopTop();
    const int right = left + DesktopWidth();
    const int bottom = top + DesktopHeight();
    // Probes the centre of each 640 x 480 cell. A 1920 x 1080 desktop at 0, 0 is asked at x 320,
    // 960, 1600 and 2240 and at y 240, 720 and 1200; the points past its edges find no monitor.
    for (int y = top; y <= bottom; y += 480) {
        for (int x = left; x <= right; x += 640) {
            const qint64 handle = p.MonitorFromPoint(x + 320, y + 240, MonitorDefaultToNull);
            if (handle < 0)
                return;
            // 0 means no monitor at this point, and a monitor larger than a cell is met several
            // times but listed once.
            if (handle == 0 || Find(handle))
                continue;
            QRect rect;
            QRect work;
            if (!p.MonitorInfo(handle, &rect, &work))
                return;
            monitors_.append(MonitorRecord::From(handle, rect, work));
        }
    }
}

// The pointer goes into the list's own records, so it must not be kept across a Refresh.
const MonitorRecord* MonitorList::Find(qint64 handle) const
{
    for (const MonitorRecord& m : monitors_) {
        if (m.Handle == handle)
            return &m;
    }
    return nullptr;
}

qint64 MonitorList::GetMonitorFromXYPoint(int x, int y, int flags) const
{
    return MonitorAt(x, y, flags);
}

// Builds a new list, and so probes the desktop again, at each call.
double PixelRatioAt(int x, int y)
{
    return MonitorPlatformInUse().PixelRatio(MonitorList().MonitorForPoint(x, y).Handle);
}

MonitorRecord MonitorList::MonitorForPoint(int x, int y) const
{
    const qint64 handle = MonitorAt(x, y, MonitorDefaultToNearest);
    // A handle below 1 takes the first record: with the single-screen platform, which answers -1,
    // that is the whole screen. A real handle that the list lacks goes on to the primary monitor
    // below.
    if (handle >= 1) {
        if (const MonitorRecord* m = Find(handle))
            return *m;
    } else if (!monitors_.isEmpty()) {
        return monitors_.first();
    }

    // The monitor is not in the list: the primary screen.
    const MonitorPlatform& p = MonitorPlatformInUse();
    QRect rect;
    QRect work;
    const qint64 primary = p.PrimaryMonitor();
    if (primary >= 1 && p.MonitorInfo(primary, &rect, &work))
        return MonitorRecord::From(primary, rect, work);
    return wholeScreen(p);
}

} // namespace morva

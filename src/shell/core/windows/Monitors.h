#pragma once
// The monitors of the desktop. The platform answers through MonitorPlatform (the screens of the
// window system in the program, a scripted layout in tests); MonitorList finds the monitors by
// probing the virtual desktop on a grid, as window placement expects.
#include <QList>
#include <QRect>
#include <QSize>

namespace morva {

// One monitor, in pixels of the virtual desktop: its rectangle and its work area (the rectangle
// without task bars). Handle 0 is the single record made without multi-monitor support.
struct MonitorRecord {
    qint64 Handle = 0;
    int Height = 0;
    int Width = 0;
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
    int WorkLeft = 0;
    int WorkRight = 0;
    int WorkTop = 0;
    int WorkBottom = 0;

    // Right and Bottom are exclusive edges: Width = Right - Left, Height = Bottom - Top.
    static MonitorRecord From(qint64 handle, const QRect& rect, const QRect& work);
    // The work area as a rectangle.
    QRect WorkArea() const { return QRect(WorkLeft, WorkTop, WorkRight - WorkLeft, WorkBottom - WorkTop); }
};

// Flags of the monitor-from-point question.
enum MonitorDefault : int { MonitorDefaultToNull = 0, MonitorDefaultToPrimary = 1, MonitorDefaultToNearest = 2 };

class MonitorPlatform {
public:
    virtual ~MonitorPlatform() = default;
    // The number of monitors; 0 when the platform offers no multi-monitor support.
    virtual int MonitorCount() const = 0;
    // The virtual desktop (the union of all monitors), pixels.
    virtual QRect VirtualDesktop() const = 0;
    // The screen, pixels, for the platform without multi-monitor support.
    virtual QSize ScreenSize() const = 0;
    // The monitor holding the point; when none does: 0 with MonitorDefaultToNull, the primary
    // with MonitorDefaultToPrimary, the nearest with MonitorDefaultToNearest. -1 on an error.
    virtual qint64 MonitorFromPoint(int x, int y, int flags) const = 0;
    // The rectangle and work area of a monitor; false when the handle names none.
    virtual bool MonitorInfo(qint64 handle, QRect* rect, QRect* work) const = 0;
    // The primary monitor's handle; 0 when there is none.
    virtual qint64 PrimaryMonitor() const = 0;
    // The window system's scale on a monitor (0: the platform's single screen): its device pixels
    // for one pixel of window placement.
    virtual double PixelRatio(qint64 handle) const
    {
        (void)handle;
        return 1.0;
    }
};

// The platform in force. Without one installed: a single 1024 x 768 screen without
// multi-monitor support.
const MonitorPlatform& MonitorPlatformInUse();
// Installs a platform (null: back to the default). The caller keeps it alive while installed.
void SetMonitorPlatform(const MonitorPlatform* platform);

// Installs a platform for the life of the guard and puts the previous one back afterwards.
class ScopedMonitorPlatform {
public:
    explicit ScopedMonitorPlatform(const MonitorPlatform* platform);
    ~ScopedMonitorPlatform();
    ScopedMonitorPlatform(const ScopedMonitorPlatform&) = delete;
    ScopedMonitorPlatform& operator=(const ScopedMonitorPlatform&) = delete;

private:
    const MonitorPlatform* previous_;
};

// The monitor list: made by Refresh, which creating a list runs.
class MonitorList {
public:
    MonitorList();

    // Rebuilds the list. With multi-monitor support the virtual desktop is probed on a grid of
    // 640 x 480 pixels at each cell's centre; each monitor found is listed once, in the order in
    // which the probing first met it (rows top to bottom, each left to right). Without it, the
    // one screen is the only record (handle 0).
    void Refresh();

    const QList<MonitorRecord>& Monitors() const { return monitors_; }
    // The record with that handle; null when it is not in the list.
    const MonitorRecord* Find(qint64 handle) const;

    int DesktopLeft() const;
    int DesktopTop() const;
    int DesktopWidth() const;
    int DesktopHeight() const;

    // The monitor at the pixel with the flags of MonitorFromPoint; -1 on an error.
    qint64 GetMonitorFromXYPoint(int x, int y, int flags) const;

    // The monitor that window placement pulls into for the pixel: the listed monitor nearest the
    // point; the first listed when the platform names none; the primary screen when the monitor
    // named is not listed or the list is empty.
    MonitorRecord MonitorForPoint(int x, int y) const;

private:
    QList<MonitorRecord> monitors_;
};

// The platform's monitor-from-point answer for the 1 x 1 pixel rectangle at (x, y); -1 on an
// error.
qint64 MonitorAt(int x, int y, int flags);

// The scale of the monitor that window placement pulls the pixel into (MonitorForPoint).
double PixelRatioAt(int x, int y);

} // namespace morva

/*
 * Answers monitor queries from a list of screens that a test fills through Add, so placement code
 * can run without real displays. List order matters: the first screen added is the primary one and
 * gives the screen size. A handle found by the point lookup can be passed to MonitorInfo, which
 * searches the same list.
 */
#pragma once
// A scripted monitor layout for placement tests, and the start-up log as lines.
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/Monitors.h"

#include <QList>
#include <QRect>
#include <QStringList>

namespace morva::test {

class FakeMonitors : public MonitorPlatform {
public:
    struct Screen {
        qint64 handle;
        QRect rect;
        QRect work;
    };

    void Add(qint64 handle, const QRect& rect, const QRect& work) { screens.append(Screen{handle, rect, work}); }
    void Add(qint64 handle, const QRect& rect) { Add(handle, rect, rect); }

    int MonitorCount() const override { return int(screens.size()); }
    QRect VirtualDesktop() const override
    {
        // Starts null, and uniting a null rectangle with another yields the other, so (0, 0) is
        // not pulled into the desktop.
        QRect r;
        for (const Screen& s : screens)
            r = r.united(s.rect);
        return r;
    }
    QSize ScreenSize() const override { return screens.isEmpty() ? QSize(1024, 768) : screens.first().rect.size(); }
    qint64 MonitorFromPoint(int x, int y, int flags) const override
    {
        // Comes before the containment test, so a set override wins even for a point inside a
        // screen.
        if (flags == MonitorDefaultToNearest && nearestOverride != 0)
            return nearestOverride;
        for (const Screen& s : screens) {
            if (s.rect.contains(x, y))
                return s.handle;
        }
        if (flags == MonitorDefaultToNull)
            return 0;
        if (flags == MonitorDefaultToPrimary)
            return PrimaryMonitor();
        // Nearest: by the distance to each rectangle's centre (enough for these layouts).
        qint64 best = 0;
        // -1 means nothing measured yet; on a tie the strict comparison keeps the screen added
        // first. With squared distances 501370 and 343674, the second screen wins.
        qint64 bestDistance = -1;
        for (const Screen& s : screens) {
            const qint64 dx = s.rect.center().x() - x;
            const qint64 dy = s.rect.center().y() - y;
            if (bestDistance < 0 || dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = s.handle;
            }
        }
        return best;
    }
    bool MonitorInfo(qint64 handle, QRect* rect, QRect* work) const override
    {
        for (const Screen& s : screens) {
            if (s.handle == handle) {
                *rect = s.rect;
                *work = s.work;
                return true;
            }
        }
        // An unknown handle leaves both outputs unwritten.
        return false;
    }
    qint64 PrimaryMonitor() const override { return screens.isEmpty() ? 0 : screens.first().handle; }
    double PixelRatio(qint64) const override { return ratio; }
    double ratio = 1.0; // the window system's scale on every monitor

    QList<Screen> screens;
    // 0 means no override; the value isn't checked against the list.
    qint64 nearestOverride = 0; // a handle the nearest-monitor answer names instead
};

inline QStringList StartupLogLines()
{
    return ReadTextLines(StartupLogFolder() + QStringLiteral("Log.Log"));
}

} // namespace morva::test

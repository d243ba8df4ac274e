#pragma once
// The monitors of the window system: its screens, numbered from 1 in the order the window system
// lists them.
#include "shell/core/windows/Monitors.h"

namespace morva {

class ScreenMonitors : public MonitorPlatform {
public:
    int MonitorCount() const override;
    QRect VirtualDesktop() const override;
    QSize ScreenSize() const override;
    qint64 MonitorFromPoint(int x, int y, int flags) const override;
    bool MonitorInfo(qint64 handle, QRect* rect, QRect* work) const override;
    qint64 PrimaryMonitor() const override;
    double PixelRatio(qint64 handle) const override;
};

// The part of a rectangle given in the program's pixels (a screen's, as the window system tells
// it at the scale) whose every pixel lies wholly on the screen's own: at a scale of 1.5 a screen
// 1366 pixels wide is told as 911 of the program's (1366.5 of its own), and a window put against
// that edge would lie one of the screen's pixels past it. At a whole scale, the rectangle itself.
QRect WholePixelsOf(const QRect& rect, double ratio);

// The room a window's frame has on a work area given in the program's pixels: its whole pixels
// (WholePixelsOf), less a pixel of the program's at the right edge and the foot at any scale but
// 1. The frame is counted in the program's pixels, each side rounded on its own, and the window
// manager draws it in the screen's: it may end up to a pixel of the program's further. At a whole
// scale the work area's size is told rounded too: a panel an odd number of the screen's pixels
// tall leaves a work area at 2 that is told half a pixel of the program's taller than it is.
QRect FrameRoomOf(const QRect& work, double ratio);

// Makes the screens of the window system the monitors of window placement.
void InstallScreenMonitors();

} // namespace morva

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

// Makes the screens of the window system the monitors of window placement.
void InstallScreenMonitors();

} // namespace morva

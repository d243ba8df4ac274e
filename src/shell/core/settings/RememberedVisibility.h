#pragma once
// A simulator window's visibility across a board link: the window hides while the board runs
// and comes back as it was when the link stops or ends.
#include "shell/core/windows/Monitors.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowPlacement.h"

namespace morva {

class RememberedVisibility {
public:
    // The window's visibility becomes the one to restore.
    void Remember(const PlaceableWindow& window) { visible_ = window.Visible(); }
    // 1 (board running): remember, then hide; 0 (disconnected) and 2 (stopped): restore; any
    // other state changes nothing.
    void LinkStateChanged(PlaceableWindow& window, int linkState)
    {
        if (linkState == 1) {
            Remember(window);
            window.SetVisible(false);
        } else if (linkState == 0 || linkState == 2) {
            window.SetVisible(visible_);
        }
    }
    bool Visible() const { return visible_; }

private:
    bool visible_ = false;
};

// RestoreWindowPosition for a window of a fixed, designed size: only its place, visibility and
// state are taken from the lines.
inline void RestoreWindowPositionKeepingSize(PlaceableWindow& window, SettingsReader& section)
{
    if (window.AwaitsWindow()) {
        RestoreWindowPosition(window, section);
        // Not made yet, the window keeps the place it read until it is made (then it is pulled
        // onto the work area); its size is its own, never cut to the work area's, so that a start
        // that does not show it writes back what it read.
        const QRect saved = window.SavedFrame();
        if (saved.isValid()) {
            const QRect work = MonitorList().MonitorForPoint(saved.left(), saved.top()).WorkArea();
            if (saved.height() > work.height())
                window.SetHeight(double(saved.height()) * TwipsPerPixel);
            if (saved.width() > work.width())
                window.SetWidth(double(saved.width()) * TwipsPerPixel);
        }
        return;
    }
    window.KeepOwnSizeWhile([&window, &section] { RestoreWindowPosition(window, section); });
}

} // namespace morva

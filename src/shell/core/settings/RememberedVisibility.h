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
        // Saved higher than the work area (its own size), the window keeps the top it was saved
        // with where that lies on the work area, as it will once it is made; its size is its own,
        // never cut to the work area's, so that a start that does not show it writes back what it
        // read.
        const QRect saved = window.SavedFrame();
        if (saved.isValid()) {
            const QRect work = MonitorList().MonitorForPoint(saved.left(), saved.top()).WorkArea();
            if (saved.height() > work.height()) {
                window.SetTop(TopOnWorkArea(saved.top(), saved.height(), work.top(), work.bottom() + 1) * TwipsPerPixel);
                window.SetHeight(double(saved.height()) * TwipsPerPixel);
            }
            if (saved.width() > work.width())
                window.SetWidth(double(saved.width()) * TwipsPerPixel);
        }
        return;
    }
    window.KeepOwnSizeWhile([&window, &section] { RestoreWindowPosition(window, section); });
}

} // namespace morva

#pragma once
// The emulator's tool controls that a board program may show and hide, and the width box,
// as the panel screen sees them. The terminal window implements it.

namespace morva {

// One bit per group of controls; a set bit shows the group.
namespace PanelTools {
inline constexpr unsigned Connect = 1;     // "Connect"
inline constexpr unsigned Reset = 2;       // "Reset"
inline constexpr unsigned Clear = 4;       // "CLS"
inline constexpr unsigned Rulers = 8;      // "Ruler"
inline constexpr unsigned AspectRatio = 16; // the "A/R" frame
inline constexpr unsigned Width = 32;      // the width box and "Width"
inline constexpr unsigned ShowTrace = 64;  // "Show trace"
// The "Terminal" tab and the "Comms parameters" frame, and the "Files" frame tall enough for
// the terminal's log rows; clear, only the panel's rows of that frame show.
inline constexpr unsigned Terminal = 128;
inline constexpr unsigned All = 255;
} // namespace PanelTools

class PanelControlsView {
public:
    virtual ~PanelControlsView() = default;
    // Shows the groups whose bit is set and hides the others.
    virtual void ShowPanelTools(unsigned groups) = 0;
    virtual void ShowComPortFrame(bool shown) = 0;
    // The width box shows a width the screen chose itself.
    virtual void ShowWidthText(int width) = 0;
};

} // namespace morva

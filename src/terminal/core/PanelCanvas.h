#pragma once
// What the objects on the emulated panel (buttons, bar graphs) need of its screen: the cell size,
// the drawing area, the current colours and a filled rectangle. Positions and sizes are twips
// inside the screen's drawing area, x to the right and y down; a colour is
// blue * 65536 + green * 256 + red.
#include <QtGlobal>

namespace morva {

using PanelColour = quint32;

class PanelCanvas {
public:
    virtual ~PanelCanvas() = default;
    // Width of "M" and height of "MjyT" in the screen font, twips.
    virtual double CharWidth() const = 0;
    virtual double CharHeight() const = 0;
    // The drawing area inside the screen's border, twips.
    virtual int InnerWidth() const = 0;
    virtual int InnerHeight() const = 0;
    // One pixel, twips.
    virtual int PixelTwips() const = 0;
    // Screen width in columns and its rows.
    virtual int PanelWidth() const = 0;
    virtual int PanelRows() const = 0;
    virtual PanelColour ForeColour() const = 0;
    virtual PanelColour BackColour() const = 0;
    // Fills the rectangle from (x, y) to (x + w, y + h) and shows it at once.
    virtual void FillPanelRect(int x, int y, int w, int h, PanelColour colour) = 0;
};

} // namespace morva

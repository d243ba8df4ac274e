#pragma once
// What the panel screen draws on: a picture that keeps its drawing, with the title above it.
// Positions and sizes are twips inside the picture's drawing area (x to the right, y down);
// text is measured and drawn in the screen's fixed font at a size in points; a colour is
// blue * 65536 + green * 256 + red.
#include "terminal/core/PanelCanvas.h"

#include <QString>

namespace morva {

struct PanelTextExtent {
    double width = 0;
    double height = 0;
};

class PanelSurface {
public:
    virtual ~PanelSurface() = default;
    // The width and height of a text in the screen font at the size, twips.
    virtual PanelTextExtent MeasureText(const QString& text, double points) const = 0;
    // Draws a text with its top-left corner at (x, y); the font's background is transparent.
    virtual void DrawText(const QString& text, int x, int y, double points, PanelColour fore) = 0;
    virtual void FillRect(int x, int y, int w, int h, PanelColour colour) = 0;
    // Paints the whole drawing area.
    virtual void Clear(PanelColour colour) = 0;
    // The picture's outer size, its border included; the drawing area is what lies inside it.
    virtual void SetOuterSize(int width, int height) = 0;
    // Outer size less the drawing area, twips.
    virtual int BorderWidth() const = 0;
    virtual int InnerWidth() const = 0;
    virtual int InnerHeight() const = 0;
    // One pixel, twips.
    virtual int PixelTwips() const = 0;
    virtual void SetTitle(const QString& text) = 0;
    virtual void SetTitleWidth(int width) = 0;
    // Shows what was drawn now, not at the next repaint.
    virtual void ShowNow() = 0;
};

} // namespace morva

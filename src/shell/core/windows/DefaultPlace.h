#pragma once
// Where a window goes when nothing else places it: on a first start, with no settings file, the
// main window takes a share of the work area and the tool windows take places of their own
// round it, so that none opens over another. A place is given against the edges of the work area
// of the primary monitor, so that it holds on any screen size: the window's own side on that edge
// is the given distance from it (a window on the right edge keeps its right side there, whatever
// its width).
#include <QPoint>
#include <QRect>
#include <QSize>

namespace morva {

class PlaceableWindow;

struct DefaultPlace {
    enum Edge { LeftOrTop, RightOrBottom };
    Edge across = LeftOrTop;
    int x = 0; // pixels from that edge to the window's side on it
    Edge down = LeftOrTop;
    int y = 0;
    // A window given its size here: shares of the work area (0: the window keeps its own).
    double widthShare = 0;
    double heightShare = 0;
    // The narrowest work area, in pixels, the place is meant for: a window given places for
    // several widths takes the one for the widest that the work area reaches.
    int minWorkWidth = 0;
};

// The top-left corner, in pixels, of a window of that outer size at the place in the work area,
// kept on the work area.
QPoint DefaultCorner(const DefaultPlace& place, const QRect& work, const QSize& outer);

// The work area, in pixels, that default places are given in: the primary monitor's.
QRect DefaultWorkArea();

// Puts the window at the place now: its size first when the place gives one, then its corner;
// then pulled into the work area as a restored window is.
void PutAtDefaultPlace(PlaceableWindow& window, const DefaultPlace& place);

} // namespace morva

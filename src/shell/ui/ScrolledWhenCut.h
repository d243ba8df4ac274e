#pragma once
// A tool window of placed controls at a fixed, designed size, on a screen (or at a scale) whose
// work area cannot hold it below the main window's menu bar: cut to the room it is given, it
// shows its controls in a view that scrolls, so that every control can still be reached and its
// frame stays on the work area. At its designed size it is as it was made: the view is put in
// only when the window is first cut.
#include <QRect>
#include <QSize>
#include <Qt>

class QWidget;

namespace morva {

// The window may be cut below its designed size (its fixed size now), its controls then
// scrolling.
void ScrollWhenCut(QWidget* window);
bool ScrollsWhenCut(const QWidget* window);

// The window's designed size: its controls' whole size, whether or not it is cut.
QSize DesignedSize(const QWidget* window);
// The least inside size such a window is cut to: a few rows and columns of its controls.
QSize LeastCutSize(const QWidget* window);

// The sides of a frame read from the settings (`read`, the outer rectangle in pixels) that cut
// such a window of a size of its own (`frameExtra`: what its frame adds to the inside): a side
// read shorter than the window's designed one where the frame read ends on the work area's edge
// on that side (the window was cut there: below the main window's menu bar on a small screen, or
// at a large scale). A side read shorter anywhere else (settings of another build, or edited by
// hand) is no cut of the work area's: the window keeps its own size there.
Qt::Orientations SidesCutOnTheEdge(const QWidget* window, const QRect& read, const QSize& frameExtra);

// Sizes the window's inside, never above its designed size: a window that scrolls when cut is cut
// to the size (not below its least), its controls put into a view that scrolls first; any other
// window is resized as far as its own limits allow.
void ResizeInside(QWidget* window, const QSize& inside);

// Gives the window a new designed size (in place of setFixedSize): a window not cut takes it as
// its fixed size; a cut one keeps its size, up to the new designed one, and scrolls over it.
void SetDesignedSize(QWidget* window, const QSize& size);

// For a window whose controls are laid out: the widget to lay them out on, which lies in a view that
// scrolls and fills the window, so that a window cut below its controls' least size (by a small
// screen, or a large scale) still reaches each of them.
QWidget* ScrolledControls(QWidget* window);

// A window that scrolls when cut, shown at a place of the program's own choosing (not below the
// main window's bars): cut to the work area of the monitor under its corner where it is larger
// (given its designed size back where the work area holds it), and moved onto the work area.
void CutToWorkArea(QWidget* window);

} // namespace morva

#pragma once
// A tool window of placed controls at a fixed, designed size, on a screen (or at a scale) whose
// work area cannot hold it below the main window's menu bar: cut to the room it is given, it
// shows its controls in a view that scrolls, so that every control can still be reached and its
// frame stays on the work area. At its designed size it is as it was made: the view is put in
// only when the window is first cut.
#include <QRect>
#include <QSize>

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

// Whether a frame read from the settings (`read`, outer, in pixels) is one a window of a size of
// its own (`own`, its outer size) was cut to: a cut (to the work area, or to the room a first start
// gave it) only shortens a side. A frame with a side longer than the window's own, beyond what
// another frame round it adds, is a size of another build or edited by hand: no cut of its.
bool ReadAsCut(const QRect& read, const QSize& own);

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

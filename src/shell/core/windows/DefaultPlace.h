#pragma once
// Where a window goes when nothing else places it: on a first start, with no settings file, the
// main window takes a share of the work area at its top-left corner, and each tool window, as it
// is first shown, takes a place that keeps the main window's controls and the other windows' title
// bars in view (FirstStartLayout.h), from the frames as the window manager shows them.
#include "shell/core/windows/FirstStartLayout.h"

#include <QRect>
#include <QSize>

namespace morva {

class PlaceableWindow;

// The room of a first start: hands each tool window its place as it is first shown, after the
// ones before it.
class FirstStartRoom {
public:
    virtual ~FirstStartRoom() = default;
    // The frame, in pixels, for the tool window (a title bar height of 0: as the main window's),
    // kept as taken.
    virtual QRect TakePlace(const ToolWindowShape& window) = 0;
};

// The main window as it shows now, for the room of a first start.
class MainWindowOutline {
public:
    virtual ~MainWindowOutline() = default;
    virtual MainWindowParts Outline() const = 0;
};

struct DefaultPlace {
    // The main window: shares of the work area, at its top-left corner.
    double widthShare = 0;
    double heightShare = 0;
    // A tool window: its place in the room, taken when the window is first shown.
    FirstStartRoom* room = nullptr;
    QString name{}; // the tool window's, as the room knows it
    bool seldomUsed = false;
    // The main window: a window its text area is to hold whole, and what its frame, menu bar and
    // status bar add to the text area (MainFrameHolding).
    QSize textAreaToHold{};
    QSize aroundTextArea{};
};

// The main window's frame, in pixels, at the place: the shares of the work area at its top-left,
// larger where its text area is to hold a window.
QRect DefaultMainFrame(const DefaultPlace& place, const QRect& work);

// The work area, in pixels, that default places are given in: the primary monitor's.
QRect DefaultWorkArea();

// Puts the window at the place now: the main window at its share of the work area, a tool window
// where the room puts it; then pulled into the work area as a restored window is.
void PutAtDefaultPlace(PlaceableWindow& window, const DefaultPlace& place);

} // namespace morva

#pragma once
// Where a tool window goes on a first start, from the frames as the window manager shows them:
// the main window as it is on the screen and the tool windows placed before, each as it was
// first shown. All in pixels on the screen.
#include <QList>
#include <QRect>
#include <QString>

namespace morva {

// The main window: its frame, and the part of it between its menu bar and its status bar (the
// editor's text area). What lies above the text area (the title bar with its buttons, the menu bar
// with the corner buttons of a maximised document) and below it (the status bar) stays in view.
struct MainWindowParts {
    QRect frame;
    QRect textArea;
    // The height of the title bar the window manager puts on a window.
    int titleHeight = 0;
};

// A tool window on the screen: its frame and the height of its title bar.
struct PlacedWindow {
    QRect frame;
    int titleHeight = 0;
    QRect TitleBar() const { return QRect(frame.left(), frame.top(), frame.width(), titleHeight); }
};

// A tool window to be placed: its outer size, the least outer size it can be cut to (its own
// size when it cannot be cut), the height of its title bar, and whether it is seldom used.
struct ToolWindowShape {
    QString name{};
    QSize outer;
    QSize least;
    int titleHeight = 0;
    bool seldomUsed = false;
    // Its controls scroll when it is cut: it is cut only where it cannot lie whole on the work
    // area below the main window's bars (it keeps its own size otherwise).
    bool cutOnlyToFit = false;
};

// The frame of a tool window shown after the ones placed (so above them). The places are ranked
// in this order, each test counting only where the ones before it tie: a place over the main
// window's title bar or menu bar (above its text area, with its buttons) comes last, one over its
// status bar (below the text area) next to last; then one with its foot off the screen (of a
// window no higher than the work area); then one that covers more title bars of the windows placed before; then one that puts its
// title bar where a window not shown yet is kept (reserved). Then room that no window takes
// beside or below the main window (a seldom-used window skips this), then the text area; then
// the highest place (title bars go in rows, the room below them stays whole), the one that covers
// least of the other windows, the least cut, and the rightmost (a seldom-used one: the leftmost).
// A window larger than where it goes is cut to it (the work area, the room below the main
// window's bars, or the text area), as a window restored from the settings is cut to the work
// area, but not below its least size (a window whose controls scroll when it is cut has a small
// one, so that it fits below the bars wholly on the screen): one that cannot be cut keeps its top-left corner
// on the work area (one wider than it: its left edge on the work area's); one that would cover the
// main window's title and menu bars wherever it lies on the work area (higher than the work area,
// or than the room below those bars) starts just below the menu bar, its foot off the screen.
QRect PlaceToolWindow(const QRect& work, const MainWindowParts& main, const QList<PlacedWindow>& placed,
                      const ToolWindowShape& window, const QList<QRect>& reserved = {});

// Where the largest window that cannot be cut is kept until shown: at the foot of the text area,
// at its left.
QRect KeptPlace(const MainWindowParts& main, const QSize& window);

// The main window's frame on a first start: its share of the work area at its top-left corner,
// made larger where the share would leave its text area too small to hold a window of the size
// given whole (around: what the frame, the menu bar and the status bar add to the text area):
// as wide as that needs, and as high as the work area, so that title bars fit above the window
// held. Never as large as the work area: a sixteenth of it (32 pixels at least) stays free on the
// right and below, so that no window manager takes the window for a maximised one (its frame, not
// known on a first start, is counted in that room).
QRect MainFrameHolding(const QRect& share, const QRect& work, const QSize& toHold, const QSize& around);

// A window's frame as the settings file gave it, the work area of the monitor it comes back on,
// and whether its size is the user's to choose (the main window's): a tool window can be larger
// than a small screen by its own design.
struct SavedFrame {
    QRect frame;
    QRect work;
    bool sizeIsUsers = false;
};

// Which of the frames a settings file gave are placed anew, as a first start would place them.
// None while the places fit this screen: every frame wholly on its work area, or only left partly
// off it (its top-left corner on the work area), as a user can leave a window; such a window is
// only pulled back onto the work area. A frame whose corner lies beyond the work area's right or
// bottom edge, or a main window wider or higher than the work area by more than an eighth of it
// (a little larger is the user's, as a window manager lets a window be), was saved on a larger screen:
// then each frame not wholly on its work area is placed anew, and the others stay where they
// were left.
QList<bool> FramesToPlaceAnew(const QList<SavedFrame>& saved);

} // namespace morva

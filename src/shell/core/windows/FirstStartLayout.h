#pragma once
// Where a tool window goes on a first start, from the frames as the window manager shows them:
// the main window as it is on the screen and the tool windows placed before, each as it was
// first shown. All in pixels on the screen.
#include <QList>
#include <QRect>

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
    QSize outer;
    QSize least;
    int titleHeight = 0;
    bool seldomUsed = false;
};

// The frame of a tool window shown after the ones placed (so above them). A window goes where no other window is, beside or below the main
// window, the highest such place and then the rightmost; a window that finds no such room, and a
// seldom-used one, goes over the editor's text area, staggered so that each title bar lies below
// and right of the one before. No window covers what lies above or below the main window's text
// area, nor, where it can help it, the title bar of a window placed before. A window larger than
// where it goes is cut to it, as a window restored from the settings is cut to the work area, but
// not below its least size: one that cannot be cut goes where it fits the text area whole.
QRect PlaceToolWindow(const QRect& work, const MainWindowParts& main, const QList<PlacedWindow>& placed,
                      const ToolWindowShape& window);

} // namespace morva

#pragma once
// Windows as the window manager shows them: kept on the work area of their monitor (the monitors
// of window placement), tool windows that stay above the main window, and a backdrop that goes
// behind every other window without taking the focus.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace morva {

// The work area, in pixels, of the monitor that window placement finds under the point.
QRect WorkAreaAt(const QPoint& point);

// The inside size the window may take on the work area of the monitor under its top-left corner:
// the wanted size, less what the window's frame adds where it would not fit. Before the window
// manager has framed the window its frame counts as expected (FrameMarginsGuess).
QSize FitOnWorkArea(const QWidget* window, const QSize& wanted);

// What the window manager's frame adds round the window's inside, on each side: the window's own
// frame once it is known; before the window is first framed, the frame last seen round a window
// of the same kind, so that a window can be mapped at its final place and size; nothing when no
// window has been framed yet. A window manager frames a window of a fixed size (without resize
// handles) otherwise than one the user may resize, and a tool window otherwise than another, so
// a window's kind is both.
QMargins FrameMarginsGuess(const QWidget* window);
// What the frame adds to the window's inside size, as FrameMarginsGuess has it.
QSize FrameGuess(const QWidget* window);
// Notes the frame round the window, when it has one, for FrameGuess.
void NoteFrame(const QWidget* window);
// Notes the frame as seen round a window of the window's kind (nothing: none seen). A window
// manager's frames differ from one to another; tests give the frame one would put.
void NoteFrame(const QWidget* window, const QMargins& frame);

// Moves a window in the normal state so that its frame lies on the work area of the monitor under
// its top-left corner: right and bottom edges first, so a window larger than the work area keeps
// its top-left corner on it.
void KeepOnScreen(QWidget* window);

// A dialog or box larger than the work area of its screen is shown at the work area's size, and on
// it: its scrolling text gives up what is cut, and the controls below (or right of) the text move
// up (or left) with the window's edge, so that its buttons stay on the screen. In a dialog without
// such text, the controls the cut would hide move in from the edge. A dialog with a layout is
// resized, as far as the layout allows. The position is kept where the dialog fits.
void FitDialogOnScreen(QWidget* dialog);
// Every dialog shown from now on goes through FitDialogOnScreen as it shows.
void FitDialogsOnScreen();

// A window that grows while it shows (the Module window once the board is connected) stays on
// the work area of its monitor: where the growth takes an edge that was on the work area past it,
// the window moves back (up or left) by as much, never past the work area's top or left edge. A
// side that was off the work area before it grew, or a window that shrinks, stays where it is.
// Dialogs are fitted as they show (FitDialogOnScreen).
void KeepGrowingWindowOnScreen(QWidget* window, const QSize& oldSize);
// Every window that grows from now on goes through KeepGrowingWindowOnScreen once the events then
// waiting are handled, in the normal state.
void KeepGrowingWindowsOnScreen();

// The program asks for the full screen nowhere. A window manager may still show a window of a
// fixed size full screen as it maps it, without its frame (jwm counts a window's least size in its
// size steps, and at a scale of 1.5 the window system gives a step of two pixels of the screen's:
// a fixed window half as wide and half as high as the screen is taken for one as large as the
// screen). Every window of a fixed size it shows so from now on, between the window's show and
// its map framed, is put back in the state it had, and framed where it was mapped. A full screen
// at any other moment is the user's (the window manager's menu or key) and stands.
void KeepWindowsOutOfFullScreen();

// Every tool window (Qt::Tool) shown from now on without a window of its own to stay above is
// made transient for the main window: the window manager keeps it above the main window and
// minimises it with it. One shown before the main window is shown again after it. Lives as long
// as the main window.
void KeepToolWindowsAbove(QWidget* mainWindow);

// A tool window the program shows before the main window has a window of its own (from the
// settings file) is shown with the main window, once, in the place and state it has by then: the
// window manager learns whom a window stays above only as it maps it, and some window managers
// lose a window that is shown, hidden and shown again at once. True when the window waits for the
// main window (it is not shown now); false when it may show now.
bool ShowWithMainWindow(QWidget* window);
// While start-up reads the settings and places anew what no longer fits, a tool window the
// program shows waits as one shown before the main window does, also once the main window shows:
// each is mapped once, at the place start-up leaves it (a window manager may keep a window it has
// mapped from being moved later with its foot off the work area). Once start-up ends, they show
// with the main window, at once when it shows already.
void HoldToolWindowsWhileStarting(bool starting);
// Whether the tool window waits to be shown with the main window.
bool WaitsForMainWindow(const QWidget* window);
// The tool window no longer waits for the main window (hidden before the main window showed).
void KeepFromShowingWithMainWindow(const QWidget* window);

// A tool window placed anew while start-up still stacks the tool windows by their places (until
// the user first clicks or types in the main window or a tool window): the windows are stacked
// again by their new places.
void StackStartUpWindowsAgain();

// Shows the window behind every other window without giving it the focus. The window manager
// puts a new window on top, so the window is lowered once it has been mapped.
void ShowBehindOthers(QWidget* window);

} // namespace morva

#pragma once
// Helpers for windows: centring on the primary screen and passing shortcut keys from tool
// windows to the current editor window.
#include <QList>

class QKeyEvent;
class QMenuBar;
class QString;
class QWidget;

namespace morva {

// Top := (screen height - window height) / 2, Left likewise, on the primary screen.
void CentreForm(QWidget* window);

// Shows the window on top of the others and asks for the focus for it. The window system hands
// the focus over later: until it has, or until another window takes it, the boxes shown go over
// this window (BoxOwner), so that the window stays in front with them.
void BringToFront(QWidget* window);
// The window a box goes over: the one brought to the front last while the focus is on its way
// to it; else the active window.
QWidget* BoxOwner();

// The program's small fixed dialogs: the window's object name, caption and fixed size in twips,
// in MS Sans Serif 8.25 bold on a grey background.
void SetUpFixedDialog(QWidget* dialog, const QString& name, const QString& caption, int widthTwips,
                      int heightTwips);

// The key code and shift state (1 shift, 2 ctrl, 4 alt) that the editor's shortcut table
// expects for a key event; code 0 for keys it has no code for.
int KeyCodeOf(const QKeyEvent* event);
int ShiftStateOf(const QKeyEvent* event);

// The Tab key visits the window's fields as they stand on screen: top to bottom, and left to
// right along a row; the fields inside a frame go where the frame stands, in their own order.
// Call once the window has its layout (when it is shown).
void OrderTabsTopToBottom(QWidget* window);

// Every key pressed in the window or one of the listed controls reaches ForwardKeyToEditor
// exactly once, whichever of them had the focus. A key that runs an editor command goes no
// further; every other key goes on to the control as usual. In a text box the keys that edit
// its text (select all, copy, cut, paste, undo, typed characters) are the box's alone: they are
// not forwarded.
void ForwardShortcutKeys(QWidget* window, const QList<QWidget*>& sources = {});

// The menu bar's Alt+letter keys open only the menus it shows: the letter of a hidden menu does
// nothing, and the keyboard stays with the widget that has the focus.
void KeepHiddenMenusFromKeys(QMenuBar* bar);

} // namespace morva

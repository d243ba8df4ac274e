#pragma once
// A window manager that takes a window's last state off may delete the window's _NET_WM_STATE
// instead of leaving it empty (fluxbox un-maximising a window does). The X window system hears
// only states set and would keep such a window maximised: its normal place never noted, the
// maximised state written, and a maximise after it never told.

class QWidget;

namespace morva {

// From now on, a state the window manager deletes from a mapped window of the program that it
// had maximised (or made full-screen) is told to the window system as an empty one, in its place
// among the other events. Nothing under another window system; once is enough.
void HearStatesTakenOff();

// The window manager has the window maximised (a side at least, or full-screen) on the X server
// now, whether or not the window system has told it yet: a window manager may size a window for a
// state before it sets the state. False under another window system.
bool MaximisedOnTheServer(const QWidget* window);

// How many times so far the window's state was heard set on the X server and read as a maximised
// (or full-screen) one, as the window system reads it: maximised on both sides (a window manager
// may set one side first). The window system reads a state when it handles its event, and hears
// none of those it finds unchanged: a window manager that set two states (normal, then maximised)
// before the program handled the first is told nothing. The count grows all the same. 0 under
// another window system.
unsigned MaximisedStatesHeard(const QWidget* window);

} // namespace morva

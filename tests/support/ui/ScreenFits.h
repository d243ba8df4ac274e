#pragma once
// How a window lies on the screens the program starts on, at the scales it allows: a tool window
// below the main window's title and menu bars, a dialog on the whole work area. One line of a
// table per window says, for each scale and screen, whether it fits whole, is cut with its
// controls scrolling, is cut as the user may size it, is fitted as a dialog, or cannot be reached.
#include <string>

class QWidget;

namespace morva::test {

// Checks the window at every scale on every screen (a failure names the window, its size, the
// screen and the scale) and adds its line to the table.
void ExpectReachableOnEveryScreen(const char* name, QWidget* window, std::string& table);
// The head of the table.
std::string ScreenFitsTableHead();

} // namespace morva::test

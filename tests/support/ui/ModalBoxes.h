#pragma once
// Driving modal boxes from a test: the box runs its own event loop, so the test acts on it from a
// timer. A closer reads what the test checks, then closes the box; the test checks once the box
// has gone. A box never stays open to hang the test: whatever the closer does, a box left open is
// closed and the test fails.
#include <QWidget>

#include <functional>

namespace morva::test {

// Closes the window the way its Cancel would: a dialog is rejected, any other window closed.
void CloseModal(QWidget* window);

void WhenModalWidget(const QMetaObject& type, std::function<void(QWidget*)> act, int closeWithinMs);

// Once the modal event loop runs, hands the modal window of type Window to act. A modal window of
// another kind, or none, fails the test (the other window is closed). A box that act leaves open
// fails the test and is closed, at once or, for a box that closes by itself, after closeWithinMs.
template <typename Window>
void WhenModal(std::function<void(Window*)> act, int closeWithinMs = 0)
{
    WhenModalWidget(
        Window::staticMetaObject, [act](QWidget* w) { act(static_cast<Window*>(w)); }, closeWithinMs);
}

} // namespace morva::test

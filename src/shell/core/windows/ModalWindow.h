#pragma once
// Dialogs that other windows show modally by name, through the window registry they are handed,
// without including their headers.
#include <QString>

namespace morva {

class WindowRegistry;

// A registered window that can be shown modally: ShowModal returns when it has hidden itself.
class ShowsModally {
public:
    virtual ~ShowsModally() = default;
    virtual void ShowModal() = 0;
};

// Shows the window registered under the name modally; false, and nothing shown, when no window
// that can be shown so is registered there.
bool ShowModalWindow(const WindowRegistry& windows, const QString& name);

} // namespace morva

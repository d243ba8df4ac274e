/*
 * Finds a window by name and runs it modally; the cast gives null for a missing window as for an
 * unsuitable one.
 */
#include "shell/core/windows/ModalWindow.h"

#include "shell/core/windows/WindowRegistry.h"

namespace morva {

bool ShowModalWindow(const WindowRegistry& windows, const QString& name)
{
    auto* window = dynamic_cast<ShowsModally*>(windows.Find(name));
    if (!window)
        return false;
    window->ShowModal();
    return true;
}

} // namespace morva

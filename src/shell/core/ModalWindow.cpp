/*
 * Shows a registered window modally; the answer is false when the name finds no window that
 * derives from ShowsModally.
 */
#include "shell/core/ModalWindow.h"

#include "shell/core/WindowRegistry.h"

namespace morva {

bool ShowModalWindow(const QString& name)
{
    auto* window = dynamic_cast<ShowsModally*>(Windows().Find(name));
    if (!window)
        return false;
    window->ShowModal();
    return true;
}

} // namespace morva

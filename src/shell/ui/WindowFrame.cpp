#include "shell/ui/WindowFrame.h"

#include <QWidget>
#include <QWindow>

namespace morva {

QMargins FrameMarginsNow(const QWidget* window)
{
    if (!window)
        return QMargins();
    const QWindow* handle = window->windowHandle();
    if (handle && handle->handle() && window->isVisible())
        return handle->frameMargins();
    const QRect inside = window->geometry();
    const QRect outer = window->frameGeometry();
    return QMargins(inside.left() - outer.left(), inside.top() - outer.top(), outer.right() - inside.right(),
                    outer.bottom() - inside.bottom());
}

} // namespace morva

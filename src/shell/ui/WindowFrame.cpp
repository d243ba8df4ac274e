#include "shell/ui/WindowFrame.h"

#include <QWidget>
#include <QWindow>

#include <utility>

namespace morva {

namespace {

ScopedFrameReport::Report& frameReport()
{
    static ScopedFrameReport::Report report;
    return report;
}

} // namespace

ScopedFrameReport::ScopedFrameReport(Report report)
    : previous_(std::exchange(frameReport(), std::move(report)))
{
}

ScopedFrameReport::~ScopedFrameReport()
{
    frameReport() = std::move(previous_);
}

QMargins FrameMarginsNow(const QWidget* window)
{
    if (!window)
        return QMargins();
    const QWindow* handle = window->windowHandle();
    QMargins frame;
    if (handle && handle->handle() && window->isVisible()) {
        frame = handle->frameMargins();
    } else {
        const QRect inside = window->geometry();
        const QRect outer = window->frameGeometry();
        frame = QMargins(inside.left() - outer.left(), inside.top() - outer.top(), outer.right() - inside.right(),
                         outer.bottom() - inside.bottom());
    }
    if (frameReport())
        frame = frameReport()(window, frame);
    // A frame the window manager is still building is no frame yet: counted, its negative sides
    // would make the window larger by the frame window's shortfall.
    return FrameInTheMaking(frame) ? QMargins() : frame;
}

} // namespace morva

#include "shell/ui/WidgetPlacement.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/Twips.h"

#include <QEvent>
#include <QWindow>

namespace morva {

namespace {

int toPixels(double twips)
{
    return RoundToLong(twips / TwipsPerPixel).value_or(0);
}

} // namespace

WidgetPlacement::WidgetPlacement(QWidget* window)
    : window_(window)
{
    if (window) {
        window->installEventFilter(this);
        noteNormal();
    }
}

bool WidgetPlacement::inNormalState() const
{
    return window_ && !(window_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void WidgetPlacement::noteNormal()
{
    if (inNormalState())
        normal_ = outerRect();
}

QSize WidgetPlacement::frameExtra() const
{
    return window_->frameGeometry().size() - window_->size();
}

QRect WidgetPlacement::outerRect() const
{
    const QSize size = pendingOuter_.isValid() ? pendingOuter_ : window_->frameGeometry().size();
    return QRect(window_->pos(), size);
}

void WidgetPlacement::applyPendingSize()
{
    if (!pendingOuter_.isValid() || !window_->isVisible() || !inNormalState())
        return;
    const QSize extra = frameExtra();
    if (extra.isNull()) {
        // Shown without a frame so far: a size of the window's own (the user's) ends the wait.
        if (window_->size() != pendingOuter_)
            pendingOuter_ = QSize();
        return;
    }
    const QSize inside = pendingOuter_ - extra;
    pendingOuter_ = QSize();
    if (inNormalState() && window_->size() != inside)
        window_->resize(inside);
}

bool WidgetPlacement::awaitsFrame() const
{
    const QWindow* handle = window_->windowHandle();
    return window_->isVisible() && handle && !handle->isExposed() && inNormalState() && frameExtra().isNull();
}

void WidgetPlacement::applyPendingState()
{
    if (pendingState_ < 0 || awaitsFrame())
        return;
    if (window_->isVisible() && frameExtra().isNull()) {
        // Shown without a frame: the outer size is the inside one.
        if (pendingOuter_.isValid() && window_->size() != pendingOuter_)
            window_->resize(pendingOuter_);
        pendingOuter_ = QSize();
    }
    const int state = pendingState_;
    pendingState_ = -1;
    setState(state);
}

bool WidgetPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (!window_)
        return false;
    const QEvent::Type type = event->type();
    if (watched == window_.data()
        && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::WindowStateChange)) {
        applyPendingSize();
        noteNormal();
        applyPendingState();
    } else if (watched == window_->windowHandle() && type == QEvent::Expose) {
        applyPendingState();
    }
    return false;
}

QRect WidgetPlacement::normalRect() const
{
    if (!window_)
        return QRect();
    if (inNormalState())
        return outerRect();
    if (normal_.isValid())
        return normal_;
    // Maximised before it was first seen here: the window system's normal rectangle, moved from
    // the inside to the frame.
    const QWidget* w = window_;
    const QPoint offset = w->geometry().topLeft() - w->frameGeometry().topLeft();
    const QRect normal = w->normalGeometry();
    return normal.isValid() ? QRect(normal.topLeft() - offset, normal.size() + frameExtra()) : outerRect();
}

void WidgetPlacement::setNormalRect(const QRect& rect)
{
    if (!window_)
        return;
    if (window_->pos() != rect.topLeft())
        window_->move(rect.topLeft());
    const QSize extra = frameExtra();
    const QSize inside = rect.size() - extra;
    if (window_->size() != inside)
        window_->resize(inside);
    // Without a frame yet, the frame's share is taken off once it is known.
    pendingOuter_ = extra.isNull() ? rect.size() : QSize();
    if (inNormalState())
        normal_ = rect;
}

double WidgetPlacement::Top() const { return double(normalRect().top()) * TwipsPerPixel; }
double WidgetPlacement::Left() const { return double(normalRect().left()) * TwipsPerPixel; }
double WidgetPlacement::Width() const { return double(normalRect().width()) * TwipsPerPixel; }
double WidgetPlacement::Height() const { return double(normalRect().height()) * TwipsPerPixel; }

void WidgetPlacement::SetTop(double twips)
{
    QRect r = normalRect();
    r.moveTop(toPixels(twips));
    setNormalRect(r);
}

void WidgetPlacement::SetLeft(double twips)
{
    QRect r = normalRect();
    r.moveLeft(toPixels(twips));
    setNormalRect(r);
}

void WidgetPlacement::SetWidth(double twips)
{
    QRect r = normalRect();
    r.setWidth(qMax(0, toPixels(twips)));
    setNormalRect(r);
}

void WidgetPlacement::SetHeight(double twips)
{
    QRect r = normalRect();
    r.setHeight(qMax(0, toPixels(twips)));
    setNormalRect(r);
}

bool WidgetPlacement::Visible() const
{
    return window_ && window_->isVisible();
}

void WidgetPlacement::SetVisible(bool visible)
{
    if (window_)
        window_->setVisible(visible);
}

int WidgetPlacement::WindowState() const
{
    if (!window_)
        return WindowNormal;
    if (pendingState_ >= 0)
        return pendingState_;
    if (window_->isMinimized())
        return WindowMinimised;
    if (window_->isMaximized())
        return WindowMaximised;
    return WindowNormal;
}

void WidgetPlacement::SetWindowState(int state)
{
    if (!window_)
        return;
    pendingState_ = -1;
    if (state != WindowNormal && awaitsFrame()) {
        // The frame's size has yet to come off the normal size: the state waits for it.
        pendingState_ = state;
        window_->windowHandle()->installEventFilter(this);
        return;
    }
    setState(state);
}

void WidgetPlacement::setState(int state)
{
    Qt::WindowStates states = window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == WindowMinimised)
        states |= Qt::WindowMinimized;
    else if (state == WindowMaximised)
        states |= Qt::WindowMaximized;
    if (states != window_->windowState())
        window_->setWindowState(states);
}

} // namespace morva

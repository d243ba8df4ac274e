#include "shell/ui/ScrolledWhenCut.h"
#include "shell/ui/WindowsOnScreen.h"

#include <QFontMetrics>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace morva {

namespace {

const char* const scrollsProperty = "morvaScrollsWhenCut";
const QString viewName = QStringLiteral("cutView");

// A cut of a pixel or two is a window manager's rounding of a size at a scale (a size step of two
// pixels of the screen's): it hides nothing, and the window keeps its designed size.
constexpr int roundingSlack = 2;

QScrollArea* viewOf(const QWidget* window)
{
    return window ? window->findChild<QScrollArea*>(viewName, Qt::FindDirectChildrenOnly) : nullptr;
}

// Puts the window's controls into a view that scrolls over them, at their places, and lets the
// window be cut down to its least size.
void putIntoView(QWidget* window)
{
    const QSize designed = DesignedSize(window);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("cutContent"));
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow())
            continue;
        // A control taken to another parent is hidden: one the window showed shows again.
        const QRect place = control->geometry();
        const bool hidden = control->isHidden();
        control->setParent(content);
        control->setGeometry(place);
        if (!hidden)
            control->show();
    }
    content->setFixedSize(designed);
    auto* view = new QScrollArea;
    view->setObjectName(viewName);
    view->setFrameShape(QFrame::NoFrame);
    view->setWidgetResizable(false);
    view->setWidget(content);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(view);
    view->show();
    window->setMinimumSize(LeastCutSize(window));
    window->setMaximumSize(designed);
}

} // namespace

void ScrollWhenCut(QWidget* window)
{
    if (window)
        window->setProperty(scrollsProperty, true);
}

bool ScrollsWhenCut(const QWidget* window)
{
    // Only a window of placed controls: a layout fits its controls to the window by itself.
    return window && window->property(scrollsProperty).toBool() && (viewOf(window) || !window->layout());
}

QSize DesignedSize(const QWidget* window)
{
    if (const QScrollArea* view = viewOf(window); view && view->widget())
        return view->widget()->size();
    const QSize fixed = window->minimumSize();
    return fixed == window->maximumSize() ? fixed : window->size();
}

QSize LeastCutSize(const QWidget* window)
{
    // Room for a few rows of controls and the scroll bars beside them.
    const int row = window->fontMetrics().height();
    return DesignedSize(window).boundedTo(QSize(12 * row, 6 * row));
}

bool ReadAsCut(const QRect& read, const QSize& own)
{
    // The frame the window manager puts round a window may differ from the one expected round it
    // before it is framed by a few pixels a side.
    constexpr int frameSlack = 16;
    return read.isValid() && read.width() <= own.width() + frameSlack && read.height() <= own.height() + frameSlack;
}

void ResizeInside(QWidget* window, const QSize& inside)
{
    if (!ScrollsWhenCut(window)) {
        if (window->size() != inside)
            window->resize(inside);
        return;
    }
    const QSize designed = DesignedSize(window);
    QSize size = inside.boundedTo(designed);
    if (!viewOf(window)) {
        if (size.width() >= designed.width() - roundingSlack && size.height() >= designed.height() - roundingSlack) {
            // Not cut: the window keeps its fixed size (as far as the window manager gives it).
            if (window->size() != inside)
                window->resize(inside);
            return;
        }
        putIntoView(window);
    }
    size = size.expandedTo(LeastCutSize(window));
    if (window->size() != size)
        window->resize(size);
}

void SetDesignedSize(QWidget* window, const QSize& size)
{
    QScrollArea* view = viewOf(window);
    if (!view || !view->widget()) {
        window->setFixedSize(size);
        return;
    }
    view->widget()->setFixedSize(size);
    window->setMinimumSize(LeastCutSize(window));
    window->setMaximumSize(size);
}

QWidget* ScrolledControls(QWidget* window)
{
    auto* controls = new QWidget;
    controls->setObjectName(QStringLiteral("picControls"));
    auto* view = new QScrollArea;
    view->setObjectName(QStringLiteral("ControlsView"));
    view->setFrameShape(QFrame::NoFrame);
    view->setWidgetResizable(true);
    view->setWidget(controls);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return controls;
}

void CutToWorkArea(QWidget* window)
{
    if (!window || (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    ResizeInside(window, FitOnWorkArea(window, DesignedSize(window)));
    KeepOnScreen(window);
}

} // namespace morva

#include "shell/ui/WindowOnFirstShow.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/ScrolledWhenCut.h"
#include "shell/ui/WindowsOnScreen.h"

#include <QWidget>

namespace morva {

WindowOnFirstShow::WindowOnFirstShow(const QString& name, CallFormTarget& target, Place place, Maker make, Size size)
    : name_(name), target_(target), place_(std::move(place)), make_(std::move(make)), size_(size)
{
    Windows().Register(name_, this);
    kept_ = dynamic_cast<StoredPlacement*>(place_());
    if (kept_)
        kept_->MakeWindowWhenShown(this);
    else
        window_ = make_();
}

WindowOnFirstShow::~WindowOnFirstShow()
{
    if (kept_) {
        kept_->MakeWindowWhenShown(nullptr);
        kept_->WindowGone();
    }
    delete window_.data();
    Windows().Unregister(name_, this);
}

QObject* WindowOnFirstShow::Window()
{
    if (!window_ && kept_)
        kept_->MakeWindow();
    return window_.data();
}

PlaceableWindow* WindowOnFirstShow::MakeWindow(const StoredPlacement& kept)
{
    window_ = make_();
    // A window of a size of its own is laid out first, as showing lays it out: placed and pulled
    // onto the work area at the size of a widget not laid out yet (640 x 480), it would be moved
    // by a size it never has (over the main window's bars on a small work area) and written so.
    if (auto* widget = qobject_cast<QWidget*>(window_.data()); widget && size_ != Size::Kept && !widget->testAttribute(Qt::WA_Resized))
        widget->adjustSize();
    PlaceableWindow* window = place_();
    const QRect saved = kept.PlaceableWindow::SavedFrame();
    window->NoteSavedFrame(saved);
    if (const auto& firstPlace = kept.KeptDefaultPlace()) {
        // The place of a first start, at the window's own size.
        window->SetDefaultPlace(*firstPlace);
        window->SetVisible(kept.visible);
        window->SetWindowState(kept.state);
        return window;
    }
    if (!kept.Placed()) {
        // Put nowhere yet: the window's own place.
        window->SetVisible(kept.visible);
        window->SetWindowState(kept.state);
        return window;
    }
    // As a section read into the window would put it: place and size, shown or not, then pulled
    // into the work area of its monitor in its state.
    window->SetTop(kept.top);
    window->SetLeft(kept.left);
    // A window of its own size whose controls scroll when it is cut takes the size it was cut to;
    // a size it cannot have been cut to (a side longer than its own) leaves it its own.
    bool cut = false;
    if (auto* widget = qobject_cast<QWidget*>(window_.data()); size_ != Size::Kept && ScrollsWhenCut(widget)) {
        const auto px = [](double twips) { return qRound(twips / TwipsPerPixel); };
        const QRect read = saved.isValid() ? saved : QRect(px(kept.left), px(kept.top), px(kept.width), px(kept.height));
        cut = ReadAsCut(read, DesignedSize(widget) + FrameGuess(widget));
    }
    if (size_ != Size::Own || cut)
        window->SetHeight(kept.height);
    if (size_ == Size::Kept || cut)
        window->SetWidth(kept.width);
    window->SetVisible(kept.visible);
    // Pulled with the frame read, the window's own when it was saved: before any window of its
    // kind is framed in the run, its frame is guessed from another kind's (a main window's, with
    // a handle at its foot that a window of a fixed size lacks), and one saved with its foot on
    // the work area's bottom would be pulled up by the difference at every start.
    window->NoteSavedFrame(saved);
    PlaceOnMonitor(*window, kept.state);
    // Noted again once the window is pulled, as a section read into it is: until the window
    // manager has it on the screen, it writes back the frame read.
    window->NoteSavedFrame(saved);
    return window;
}

} // namespace morva

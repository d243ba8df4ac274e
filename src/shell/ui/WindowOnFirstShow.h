#pragma once
// A tool window made when it is first shown. Most runs show few of the simulator's and the link's
// windows, and making them all (tables, fonts, panels) was most of start-up. The model answers the
// window's requests and keeps its place while there is no window, so it is registered under the
// window's name from the start: requests, the Window menu and show-all reach it as before, and
// the settings file hands the model its section. The first time its kept place is to be shown (the menu, a key, a request,
// "VISIBLE=True" in the settings file, show all) the window is made and put where the kept place
// says; from then on the model's place is the window's. A run that never shows the window writes
// its section back as it was read.
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace morva {

class WindowOnFirstShow : public CallFormTarget, public HasPlacement, private StoredPlacement::WindowMaker {
public:
    // Makes the window for the model; the window attaches itself to the model as its view.
    using Maker = std::function<QObject*()>;
    // The size the window is made with: the kept one, or its own (a window of a designed size:
    // both, or only its width).
    enum class Size { Kept, Own, OwnWidth };

    // The window's place: the model's, kept by the model while it has no window.
    using Place = std::function<PlaceableWindow*()>;

    // Registers under the name: `target` answers the window's requests, `place` gives its place
    // (the window is made at once when the model keeps none).
    WindowOnFirstShow(const QString& name, CallFormTarget& target, Place place, Maker make, Size size = Size::Kept);
    // The model answers the requests and gives the place.
    template <typename Model>
    WindowOnFirstShow(const QString& name, Model& model, Maker make, Size size = Size::Kept)
        : WindowOnFirstShow(name, model, [&model] { return model.Placement(); }, std::move(make), size)
    {
    }
    // The window goes before the model it shows.
    ~WindowOnFirstShow() override;
    WindowOnFirstShow(const WindowOnFirstShow&) = delete;
    WindowOnFirstShow& operator=(const WindowOnFirstShow&) = delete;

    // The window, made now when it was not yet.
    QObject* Window();
    // The window when it has been made; null before.
    QObject* MadeWindow() const { return window_.data(); }

    int CallForm(int code, CallArgs& args) override { return target_.CallForm(code, args); }
    PlaceableWindow* Placement() override { return place_(); }

private:
    PlaceableWindow* MakeWindow(const StoredPlacement& kept) override;

    QString name_;
    CallFormTarget& target_;
    Place place_;
    Maker make_;
    Size size_;
    StoredPlacement* kept_ = nullptr;
    QPointer<QObject> window_;
};

// The window of type Window for the model (which answers its requests and keeps its place), made
// when first shown.
template <typename Window, typename Model>
std::unique_ptr<WindowOnFirstShow> MakeWindowOnFirstShow(const QString& name, Model& model,
                                                         WindowOnFirstShow::Size size = WindowOnFirstShow::Size::Kept)
{
    return std::make_unique<WindowOnFirstShow>(
        name, model, [&model]() -> QObject* { return new Window(model); }, size);
}

} // namespace morva

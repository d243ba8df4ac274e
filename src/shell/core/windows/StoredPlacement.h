#pragma once
// A window's place, size, visibility and state kept as plain values: a model's while no window
// shows it.
//
// A window made when it is first shown: the kept place is given a maker, which it asks for the
// window the first time it is to be shown (or when the window is wanted now). Until then it holds
// what a section gave, size included, to write back as it was read; a place that nothing has put
// anywhere is the window's own default, so reading it makes the window. From then on every read
// and change of the kept place goes to the window, so that whoever still holds it (a section being
// read, a request half done) reaches the window.
#include "shell/core/windows/DefaultPlace.h"
#include "shell/core/windows/WindowPlacement.h"

#include <optional>

namespace morva {

class StoredPlacement : public PlaceableWindow {
public:
    class WindowMaker {
    public:
        virtual ~WindowMaker() = default;
        // Makes the window, puts it where the kept place says (shown as it says) and returns
        // the window's place.
        virtual PlaceableWindow* MakeWindow(const StoredPlacement& kept) = 0;
    };

    double Top() const override { return defaultPlace() ? window_->Top() : top; }
    double Left() const override { return defaultPlace() ? window_->Left() : left; }
    double Width() const override { return defaultPlace() ? window_->Width() : width; }
    double Height() const override { return defaultPlace() ? window_->Height() : height; }
    void SetTop(double twips) override
    {
        top = twips;
        placed_ = true;
        defaultPlace_.reset();
        if (window_)
            window_->SetTop(twips);
    }
    void SetLeft(double twips) override
    {
        left = twips;
        placed_ = true;
        defaultPlace_.reset();
        if (window_)
            window_->SetLeft(twips);
    }
    void SetWidth(double twips) override
    {
        width = twips;
        placed_ = true;
        defaultPlace_.reset();
        if (window_)
            window_->SetWidth(twips);
    }
    void SetHeight(double twips) override
    {
        height = twips;
        placed_ = true;
        defaultPlace_.reset();
        if (window_)
            window_->SetHeight(twips);
    }
    bool Visible() const override { return window_ ? window_->Visible() : visible; }
    void SetVisible(bool shown) override
    {
        visible = shown;
        if (window_)
            window_->SetVisible(shown);
        else if (shown)
            MakeWindow();
    }
    int WindowState() const override { return window_ ? window_->WindowState() : state; }
    void SetWindowState(int windowState) override
    {
        state = windowState;
        if (window_)
            window_->SetWindowState(windowState);
    }

    bool AwaitsWindow() const override { return maker_ != nullptr && window_ == nullptr; }
    QSize LeastOuterSize() const override { return window_ ? window_->LeastOuterSize() : QSize(); }
    void MakeWindowNow() override { MakeWindow(); }
    // Kept for the window made later (its maker hands it on), and handed to one made already.
    void NoteSavedFrame(const QRect& frame) override
    {
        PlaceableWindow::NoteSavedFrame(frame);
        if (window_)
            window_->NoteSavedFrame(frame);
    }
    QRect SavedFrame() const override { return window_ ? window_->SavedFrame() : PlaceableWindow::SavedFrame(); }
    QRect FrameReadBack() const override { return window_ ? window_->FrameReadBack() : QRect(); }

    // A window not made yet keeps the place for when it is made (it takes the place of one its
    // model gave it as it loaded); a later place given to it wins.
    void SetDefaultPlace(const DefaultPlace& place) override
    {
        if (window_)
            window_->SetDefaultPlace(place);
        else if (maker_)
            defaultPlace_ = place;
        else
            PutAtDefaultPlace(*this, place);
    }
    void TakeAwaitedPlace() override
    {
        // Not made yet, a first start's place waits in the kept default place.
        if (!window_ && maker_ && defaultPlace_)
            MakeWindow();
        if (window_)
            window_->TakeAwaitedPlace();
    }
    // The place of a first start kept for the window, when nothing has placed it since.
    const std::optional<DefaultPlace>& KeptDefaultPlace() const { return defaultPlace_; }

    // The window is to be made by the maker when first shown.
    void MakeWindowWhenShown(WindowMaker* maker) { maker_ = maker; }
    // Has the maker make the window now, when it has not yet.
    void MakeWindow()
    {
        if (window_ || !maker_)
            return;
        WindowMaker* maker = maker_;
        maker_ = nullptr;
        window_ = maker->MakeWindow(*this);
    }
    // Whether a place was set (by a section, a move) rather than left as the window's default.
    bool Placed() const { return placed_; }
    // The window made is going: its place is kept here again, as it leaves it.
    void WindowGone()
    {
        if (!window_)
            return;
        PlaceableWindow* window = window_;
        window_ = nullptr;
        top = window->Top();
        left = window->Left();
        width = window->Width();
        height = window->Height();
        visible = window->Visible();
        state = window->WindowState();
    }

    double top = 0;
    double left = 0;
    double width = 2400;
    double height = 4800;
    bool visible = false;
    int state = WindowNormal;

private:
    // Where nothing has put the window, or a first start's place awaits it, its place is the
    // one the window takes when made.
    bool defaultPlace() const
    {
        if (!window_ && maker_ && (!placed_ || defaultPlace_))
            const_cast<StoredPlacement*>(this)->MakeWindow();
        return window_ != nullptr;
    }

    bool placed_ = false;
    std::optional<DefaultPlace> defaultPlace_;
    WindowMaker* maker_ = nullptr;
    PlaceableWindow* window_ = nullptr;
};

} // namespace morva

/*
 * Stands in for the terminal window until something needs it, then passes calls on to it. Window()
 * is the one place here that makes it, and it hands over the placement read so far. The settings
 * and placement functions branch on whether the window exists. Once made, the window attaches
 * itself to the session as its view, in place of this entry.
 */
#include "terminal/ui/TerminalWindowOnFirstUse.h"

#include "terminal/ui/frmTerminal.h"

namespace morva {

TerminalWindowOnFirstUse::TerminalWindowOnFirstUse(TerminalSession& session, PanelEmulator& panel, SioPath& sio,
                                                   const PortLister& ports, const LinkPortChoice& link)
    : session_(session)
    , panel_(panel)
    , sio_(sio)
    , ports_(ports)
    , link_(link)
{
    // In twips, 1440 to the inch: at 96 dots per inch this is 640 by 480 pixels.
    kept_.width = 9600;
    kept_.height = 7200;
    session_.AttachView(this);
    session_.Load(link.ChosenPort());
    Windows().Register(TerminalWindowName, this);
}

TerminalWindowOnFirstUse::~TerminalWindowOnFirstUse()
{
    // The name goes first, so that a lookup no longer finds this entry. The window's destructor
    // still uses the session and the panel. The last line matters when no window was made and this
    // entry is still the view.
    Windows().Unregister(TerminalWindowName, this);
    delete window_.data();
    session_.AttachView(nullptr);
}

frmTerminal* TerminalWindowOnFirstUse::MadeWindow() const
{
    return window_.data();
}

frmTerminal* TerminalWindowOnFirstUse::Window()
{
    if (!window_) {
        // The window becomes the session's view, placed as a section read into it would put it;
        // it keeps its own size.
        window_ = new frmTerminal(session_, panel_, sio_, ports_, link_);
        window_->SetProgramRun(run_);
        if (placementRead_) {
            PlaceableWindow* placed = window_->Placement();
            placed->SetTop(kept_.top);
            placed->SetLeft(kept_.left);
            placed->SetWindowState(kept_.state);
            placed->NoteSavedFrame(kept_.SavedFrame());
        }
    }
    return window_.data();
}

int TerminalWindowOnFirstUse::CallForm(int code, CallArgs& args)
{
    return Window()->CallForm(code, args);
}

void TerminalWindowOnFirstUse::LoadSettings(SettingsReader& section)
{
    if (window_) {
        window_->LoadSettings(section);
        return;
    }
    RestoreWindowPosition(kept_, section);
    placementRead_ = true;
    session_.ReadSettings(section);
    // placementRead_ is set by now, so the window made by SetVisible gets the place just read.
    if (kept_.visible) {
        kept_.visible = false;
        SetVisible(true);
    }
}

void TerminalWindowOnFirstUse::SaveSettings(SettingsWriter& section)
{
    if (window_) {
        window_->SaveSettings(section);
        return;
    }
    // Never placed from a section: the frame the window's first show would take, which only the
    // window can measure; the next start puts it there and writes the same.
    if (!placementRead_) {
        Window()->SaveSettings(section);
        return;
    }
    // A window that was not made is not showing, whatever the section read had said.
    kept_.visible = false;
    SaveWindowPosition(kept_, section);
    session_.WriteSettings(section);
}

void TerminalWindowOnFirstUse::ShowTerminal()
{
    Window()->ShowTerminal();
}

void TerminalWindowOnFirstUse::HideTerminal()
{
    if (window_)
        window_->HideTerminal();
}

const PlaceableWindow& TerminalWindowOnFirstUse::placement() const
{
    if (window_)
        return *window_->Placement();
    return kept_;
}

PlaceableWindow& TerminalWindowOnFirstUse::placement()
{
    if (window_)
        return *window_->Placement();
    return kept_;
}

void TerminalWindowOnFirstUse::SetVisible(bool visible)
{
    // Made first, so that placement() below yields the window's placement and not the kept one.
    // Hiding without a window just sets the kept flag.
    if (visible)
        Window();
    placement().SetVisible(visible);
}

} // namespace morva

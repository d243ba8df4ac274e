#pragma once
// The terminal window made when it is first needed: most runs never show it, and making it (three
// tabs, the panel's screen fitted to its font) is a good part of start-up. This entry is
// registered as "frmTerminal" from the start and is the session's view until the window exists,
// so that the settings file, the board link and requests all reach the terminal as before:
// - the [TERMINAL] section goes to the session at once; the placement lines are kept and given to
//   the window when it is made, and a run that never makes it writes the section back as it was
//   read (the session's options with them); a run that read none makes the window to write the
//   frame its first show takes;
// - showing the terminal (the SIO button, a request, a visible placement) makes the window first;
//   hiding it, status texts and received data need no window while there is none.
#include "comms/core/LinkPortChoice.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "terminal/core/TerminalSession.h"

#include <QPointer>

namespace morva {

class PanelEmulator;
class ProgramRun;
class PortLister;
class SioPath;
class frmTerminal;

class TerminalWindowOnFirstUse : public CallFormTarget,
                                 public HasPlacement,
                                 public SettingsOwner,
                                 public TerminalView,
                                 private PlaceableWindow {
public:
    // Loads the session on the port chosen for the link (not opened) and registers as "frmTerminal".
    TerminalWindowOnFirstUse(TerminalSession& session, PanelEmulator& panel, SioPath& sio, const PortLister& ports,
                             const LinkPortChoice& link);
    // The window goes before the models it shows.
    ~TerminalWindowOnFirstUse() override;
    TerminalWindowOnFirstUse(const TerminalWindowOnFirstUse&) = delete;
    TerminalWindowOnFirstUse& operator=(const TerminalWindowOnFirstUse&) = delete;

    // The program's run, handed to the window when it is made.
    void SetProgramRun(const ProgramRun* run) { run_ = run; }

    // The window, made now when it was not yet.
    frmTerminal* Window();
    // The window when it has been made; null before.
    frmTerminal* MadeWindow() const;

    // The window's requests: it is made to answer them.
    int CallForm(int code, CallArgs& args) override;
    // The window's placement; showing it makes the window.
    PlaceableWindow* Placement() override { return this; }

    // The [TERMINAL] section: the window's once made.
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;

    // TerminalView, until the window takes over.
    void ShowTerminal() override;
    void HideTerminal() override;
    void ShowSettingsText(const QString&) override {}
    void ShowStatusNote(const QString&) override {}
    void ShowPortNote(const QString&) override {}
    void ReceivedChanged() override {}

private:
    // PlaceableWindow: the window's once made, the kept one before.
    const PlaceableWindow& placement() const;
    PlaceableWindow& placement();
    double Top() const override { return placement().Top(); }
    double Left() const override { return placement().Left(); }
    double Width() const override { return placement().Width(); }
    double Height() const override { return placement().Height(); }
    QRect FrameReadBack() const override { return placement().FrameReadBack(); }
    void SetTop(double twips) override { placement().SetTop(twips); }
    void SetLeft(double twips) override { placement().SetLeft(twips); }
    void SetWidth(double twips) override { placement().SetWidth(twips); }
    void SetHeight(double twips) override { placement().SetHeight(twips); }
    bool Visible() const override { return placement().Visible(); }
    void SetVisible(bool visible) override;
    int WindowState() const override { return placement().WindowState(); }
    void SetWindowState(int state) override { placement().SetWindowState(state); }

    TerminalSession& session_;
    PanelEmulator& panel_;
    SioPath& sio_;
    const PortLister& ports_;
    const LinkPortChoice& link_;
    QPointer<frmTerminal> window_;
    const ProgramRun* run_ = nullptr;
    // The placement read for the window not made yet; its size is the one it had when the
    // section was written, and is written back while the window is not made. Before any
    // section, the size of a window never shown.
    StoredPlacement kept_;
    // A section was read: the window is put where it says when made.
    bool placementRead_ = false;
};

} // namespace morva

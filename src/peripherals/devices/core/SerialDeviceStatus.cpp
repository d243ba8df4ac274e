/*
 * Holds one status value and lets the state of the panel's window decide what the requests do with
 * it. The public requests first call ensureWindow, so that the window state they read belongs to a
 * real window where a maker can supply one; otherwise kept_ stands in. Status changes from
 * requests and from the user meet in select, which checks the value and informs the view.
 */
#include "peripherals/devices/core/SerialDeviceStatus.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/RememberedVisibility.h"
#include "shell/core/settings/SettingsSection.h"

namespace morva {

void SerialDeviceStatus::AttachView(TspView* view)
{
    view_ = view;
    if (!view_)
        status_ = TspErr;
    else
        view_->StatusChanged(false);
}

// A view may still be missing afterwards, as when no maker is set, so callers must go on handling
// a null view_.
void SerialDeviceStatus::ensureWindow()
{
    if (!view_ && maker_)
        maker_->MakeTspWindow();
}

PlaceableWindow* SerialDeviceStatus::Placement()
{
    ensureWindow();
    return view_ ? &view_->Placement() : &kept_;
}

TspWindowState SerialDeviceStatus::windowState() const
{
    return view_ ? view_->WindowState() : TspWindowState{kept_.visible, kept_.state == WindowMinimised};
}

// A value outside 0 to 3 changes nothing and sends no notice.
void SerialDeviceStatus::select(int status, bool focus)
{
    if (status < TspIdle || status > TspErr)
        return;
    status_ = status;
    if (view_)
        view_->StatusChanged(focus);
}

int SerialDeviceStatus::CallForm(int code, CallArgs& args)
{
    ensureWindow();
    switch (code) {
    case TspResetPeripheral:
        ResetPeripheral();
        return 0;
    case TspLoadSettings:
        LoadSettingsRequest(*this, args);
        return 0;
    case TspSaveSettings:
        SaveSettingsRequest(*this, args);
        return 0;
    case TspBeginTransfer:
        BeginTransfer();
        return 0;
    case TspGetStatus:
        return GetTspStatus();
    default:
        // The Window menu's remember-visibility request (20) lands here too.
        return 0;
    }
}

void SerialDeviceStatus::LoadSettings(SettingsReader& section)
{
    ensureWindow();
    RestoreWindowPositionKeepingSize(*Placement(), section);
    section.ReadRest([](const QString&, const QString&) { return false; });
}

void SerialDeviceStatus::SaveSettings(SettingsWriter& section)
{
    ensureWindow();
    SaveWindowPosition(*Placement(), section);
}

// A hidden panel keeps its status; a minimised one goes to Idle, a normal one to Busy.
void SerialDeviceStatus::BeginTransfer()
{
    ensureWindow();
    const TspWindowState state = windowState();
    if (!state.shown)
        return;
    select(state.minimised ? TspIdle : TspBusy, true);
}

// Reading is not passive: with a minimised window, a status of Data is replaced by Idle, and
// restoring the window does not bring Data back.
int SerialDeviceStatus::GetTspStatus()
{
    ensureWindow();
    if (!windowState().minimised)
        return status_;
    select(TspIdle, true);
    return TspIdle;
}

void SerialDeviceStatus::ToggleShown()
{
    PlaceableWindow& window = *Placement();
    window.SetVisible(!window.Visible());
    CallArgs args;
    CallForm(TspRememberVisibility, args);
    // Visibility is read again after the toggle, so the warning comes on showing and not on
    // hiding.
    if (window.Visible())
        MsgBox(DiscontinuedWarning(), BoxExclamation, QStringLiteral("Warning"));
}

QString SerialDeviceStatus::DiscontinuedWarning()
{
    return QStringLiteral("TSP is a discontinued feature. Do not use for new projects");
}

} // namespace morva

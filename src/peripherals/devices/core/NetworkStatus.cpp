/*
 * Every change of the mode or the idle flag ends in changed(), which tells the attached view to
 * redraw; without a view the values are still kept, and the placement comes from kept_.
 */
#include "peripherals/devices/core/NetworkStatus.h"
#include "shell/core/settings/RememberedVisibility.h"
#include "shell/core/settings/SettingsSection.h"

namespace morva {

void NetworkStatus::AttachView(NetworkView* view)
{
    view_ = view;
    changed();
}

PlaceableWindow& NetworkStatus::placement()
{
    return view_ ? view_->Placement() : kept_;
}

void NetworkStatus::changed()
{
    if (view_)
        view_->StatusChanged();
}

int NetworkStatus::CallForm(int code, CallArgs& args)
{
    if (code == NetworkLoadSettings)
        LoadSettingsRequest(*this, args);
    else if (code == NetworkSaveSettings)
        SaveSettingsRequest(*this, args);
    return 0;
}

void NetworkStatus::LoadSettings(SettingsReader& section)
{
    RestoreWindowPositionKeepingSize(placement(), section);
    section.ReadRest([](const QString&, const QString&) { return false; });
}

void NetworkStatus::SaveSettings(SettingsWriter& section)
{
    SaveWindowPosition(placement(), section);
}

// In manual mode the call leaves the flag alone; in automatic mode Idle() goes from 255 to 0.
void NetworkStatus::Start()
{
    if (automatic_)
        SetIdleTicked(false);
}

void NetworkStatus::Stopp()
{
    if (automatic_)
        SetIdleTicked(true);
}

// Switching the mode keeps the idle flag as it stands, so a manual choice lasts until the next
// Start or Stopp in automatic mode.
void NetworkStatus::SetAutomatic(bool automatic)
{
    automatic_ = automatic;
    changed();
}

void NetworkStatus::SetIdleTicked(bool ticked)
{
    idle_ = ticked;
    changed();
}

} // namespace morva

#pragma once
// The serial-device (TSP) status panel: the status that the simulated device reports, chosen by
// the user (0 Idle, 1 Busy, 2 Data, 3 Err), which the TSP instructions set to Busy when they
// start a transfer and read back. What a request does depends on the panel window's state
// (shown or hidden, normal or minimised), which the model takes from its view; with no window it
// is hidden and normal. The panel is made when it is first addressed and destroyed when closed:
// a new one starts at Err. Settings section [TSP]: the placement lines only.
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowMenuToggle.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/DevicePorts.h"
#include "shell/core/settings/SettingsSection.h"

namespace morva {

inline const QString TspWindowName = QStringLiteral("frmTSP");
inline const QString TspSettingsSection = QStringLiteral("[TSP]");

enum TspRequest : int {
    TspResetPeripheral = 0,
    TspLoadSettings = RequestLoadSettings,
    TspSaveSettings = RequestSaveSettings,
    TspBeginTransfer = 3,
    TspGetStatus = 4,
    TspRememberVisibility = 20, // the Window menu's; the panel does nothing with it
};

enum TspStatus : int { TspIdle = 0, TspBusy = 1, TspData = 2, TspErr = 3 };

// The window's state as the panel's logic reads it.
struct TspWindowState {
    bool shown = false;
    bool minimised = false;
};

class TspView {
public:
    virtual ~TspView() = default;
    virtual PlaceableWindow& Placement() = 0;
    virtual TspWindowState WindowState() const = 0;
    // The status changed; focus: the chosen option is to take the focus.
    virtual void StatusChanged(bool focus) = 0;
};

// Makes the panel's window when the panel is first addressed (the windows side implements it).
class TspWindowMaker {
public:
    virtual ~TspWindowMaker() = default;
    virtual void MakeTspWindow() = 0;
};

class SerialDeviceStatus : public TspStatusPort, public CallFormTarget, public HasPlacement, public WindowMenuToggle, public SettingsOwner {
public:
    SerialDeviceStatus() = default;
    SerialDeviceStatus(const SerialDeviceStatus&) = delete;
    SerialDeviceStatus& operator=(const SerialDeviceStatus&) = delete;

    void SetWindowMaker(TspWindowMaker* maker) { maker_ = maker; }
    // The window shows the panel; null when it is destroyed (the next panel starts at Err).
    void AttachView(TspView* view);

    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override;

    void ResetPeripheral() { select(TspIdle, false); }
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;
    // TspStatusPort (requests 3 and 4).
    void BeginTransfer() override;
    int GetTspStatus() override;

    // The user's choice.
    void Select(int status) { select(status, false); }
    int Status() const { return status_; }

    // The Window menu's toggle: the panel shown or hidden; when it is shown now, a warning that
    // the feature is discontinued.
    void ToggleShown() override;
    static QString DiscontinuedWarning();

private:
    // The panel's window, made when it is first addressed.
    void ensureWindow();
    TspWindowState windowState() const;
    void select(int status, bool focus);

    TspWindowMaker* maker_ = nullptr;
    TspView* view_ = nullptr;
    int status_ = TspErr;
    StoredPlacement kept_;
};

} // namespace morva

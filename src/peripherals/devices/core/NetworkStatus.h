#pragma once
// The network's status as the simulated program sees it (traffic between boards is not
// simulated): three numbers that the user presets as texts (the poll counter, the error count,
// the communication error) and the idle-poll flag, which the network start and stop instructions
// clear and tick in automatic mode and only the user sets in manual mode. Nothing is reset by
// Run > Reset. Settings section [NEXLO]: the placement lines only. The window is a view of it.
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/DevicePorts.h"
#include "shell/core/settings/SettingsSection.h"

namespace morva {

inline const QString NetworkWindowName = QStringLiteral("frmNexlo");
inline const QString NetworkSettingsSection = QStringLiteral("[NEXLO]");

enum NetworkRequest : int {
    NetworkLoadSettings = RequestLoadSettings,
    NetworkSaveSettings = RequestSaveSettings,
};

class NetworkView {
public:
    virtual ~NetworkView() = default;
    virtual PlaceableWindow& Placement() = 0;
    virtual void StatusChanged() = 0;
};

class NetworkStatus : public NetworkStatusPort, public CallFormTarget, public HasPlacement, public SettingsOwner {
public:
    NetworkStatus() = default;
    NetworkStatus(const NetworkStatus&) = delete;
    NetworkStatus& operator=(const NetworkStatus&) = delete;

    void AttachView(NetworkView* view);

    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return &placement(); }

    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;

    // NetworkStatusPort
    void Start() override;
    void Stopp() override;
    int Idle() const override { return idle_ ? 255 : 0; }
    QString PollCountText() const override { return pollCount_; }
    QString ErrorCountText() const override { return errorCount_; }
    QString ComErrText() const override { return comErr_; }

    // The user's presets.
    void SetPollCountText(const QString& text) { pollCount_ = text; }
    void SetErrorCountText(const QString& text) { errorCount_ = text; }
    void SetComErrText(const QString& text) { comErr_ = text; }
    // "Auto" or "Man": in manual mode the user ticks the idle box (which is enabled then).
    void SetAutomatic(bool automatic);
    bool Automatic() const { return automatic_; }
    bool IdleBoxEnabled() const { return !automatic_; }
    void SetIdleTicked(bool ticked);
    bool IdleTicked() const { return idle_; }

private:
    PlaceableWindow& placement();
    void changed();

    NetworkView* view_ = nullptr;
    QString pollCount_ = QStringLiteral("1");
    QString errorCount_ = QStringLiteral("0");
    QString comErr_ = QStringLiteral("0");
    bool automatic_ = true;
    bool idle_ = true;
    StoredPlacement kept_;
};

} // namespace morva

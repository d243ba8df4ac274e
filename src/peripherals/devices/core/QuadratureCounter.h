#pragma once
// The on-board quadrature counter, channel 0: a 24-bit count that the simulator advances by
// simulated time in the chosen mode (stop, count up, count down) at a rate of 0 to 3000 counts a
// second, and a "Miscount" box that the next status query reports once. The count lives in the
// text of its box: every text written there passes the box's rule, which keeps the count in
// range. Settings section [OBQC]: the placement lines only. The window is a view of it.
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/DevicePorts.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "shell/core/settings/SettingsSection.h"

namespace morva {

inline const QString QuadratureWindowName = QStringLiteral("frmOBQC");
inline const QString QuadratureSettingsSection = QStringLiteral("[OBQC]");

enum QuadratureRequest : int {
    QuadratureResetPeripheral = 0,
    QuadratureLoadSettings = RequestLoadSettings,
    QuadratureSaveSettings = RequestSaveSettings,
    QuadratureTakeMiscount = 4, // -> -1 when the box was ticked, else 0; the box is cleared
};

enum QuadratureMode : int { QuadStop = 0, QuadCountUp = 1, QuadCountDown = 2 };

class QuadratureView {
public:
    virtual ~QuadratureView() = default;
    virtual PlaceableWindow& Placement() = 0;
    // The count or rate text, the mode or the miscount box changed.
    virtual void CounterChanged() = 0;
};

class QuadratureCounter : public QuadratureCounterPort,
                          public QuadratureCounterAdvance,
                          public QuadratureCells,
                          public CallFormTarget,
                          public HasPlacement, public SettingsOwner {
public:
    static constexpr double LowestCount = -8388608;
    static constexpr double HighestCount = 8388607;
    static constexpr double HighestRate = 3000;

    QuadratureCounter() = default;
    QuadratureCounter(const QuadratureCounter&) = delete;
    QuadratureCounter& operator=(const QuadratureCounter&) = delete;

    void AttachView(QuadratureView* view);

    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return &placement(); }

    // Start-up: the rate box set to "1000".
    void CreateQuadratureCells() override;
    // Request 0: the count 0; mode, rate and the miscount box stay.
    void ResetPeripheral();
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;

    // QuadratureCounterPort
    QString CountText() const override { return countText_; }
    void SetCountText(const QString& text) override;
    bool TakeMiscount() override;
    // QuadratureCounterAdvance: the count moves by rate × seconds in the mode's direction; the
    // box shows it rounded whenever that whole number changes.
    void AdvanceQuadrature(double seconds) override;

    // The rate box's rule: 0 to 3000 taken, anything else restores the previous text and beeps.
    void SetRateText(const QString& text);
    QString RateText() const { return rateText_; }
    // A box gets the focus: its text becomes the one to restore.
    void CountFocused() { prevCountText_ = countText_; }
    void RateFocused() { prevRateText_ = rateText_; }
    // Counts can be typed only while the counter is stopped.
    bool TakesTypedCount() const { return mode_ == QuadStop; }

    void SetMode(int mode);
    int Mode() const { return mode_; }
    void SetMiscount(bool ticked);
    bool Miscount() const { return miscount_; }
    double Count() const { return count_; }
    double Rate() const { return rate_; }

private:
    PlaceableWindow& placement();
    void changed();

    QuadratureView* view_ = nullptr;
    double count_ = 0;
    int mode_ = QuadStop;
    double rate_ = 4000;
    bool miscount_ = false;
    QString countText_ = QStringLiteral("0");
    QString rateText_ = QStringLiteral("4000");
    QString prevCountText_ = QStringLiteral("0");
    QString prevRateText_ = QStringLiteral("4000");
    StoredPlacement kept_;
};

} // namespace morva

/*
 * Keeps a count as a number and as text, and moves it by simulated time. Typed texts, resets and
 * time steps all go through SetCountText, which checks the range and updates number and text
 * together. The rate has a similar rule of its own, and each accepted text becomes the one
 * restored after a later rejection. Changes are passed on to the view, if one is attached.
 */
#include "peripherals/devices/core/QuadratureCounter.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/RememberedVisibility.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/text/NumberConversions.h"

#include <cmath>

namespace morva {

namespace {

// A whole number as the count box shows it; halves round to even.
double shownCount(double count)
{
    return std::nearbyint(count);
}

} // namespace

void QuadratureCounter::AttachView(QuadratureView* view)
{
    view_ = view;
    changed();
}

PlaceableWindow& QuadratureCounter::placement()
{
    return view_ ? view_->Placement() : kept_;
}

void QuadratureCounter::changed()
{
    if (view_)
        view_->CounterChanged();
}

int QuadratureCounter::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case QuadratureResetPeripheral:
        ResetPeripheral();
        return 0;
    case QuadratureLoadSettings:
        LoadSettingsRequest(*this, args);
        return 0;
    case QuadratureSaveSettings:
        SaveSettingsRequest(*this, args);
        return 0;
    case QuadratureTakeMiscount:
        return TakeMiscount() ? -1 : 0;
    default:
        return 0;
    }
}

void QuadratureCounter::CreateQuadratureCells()
{
    count_ = 0;
    mode_ = QuadStop;
    SetRateText(QStringLiteral("1000"));
}

void QuadratureCounter::ResetPeripheral()
{
    SetCountText(QStringLiteral("0"));
}

void QuadratureCounter::LoadSettings(SettingsReader& section)
{
    RestoreWindowPositionKeepingSize(placement(), section);
    section.ReadRest([](const QString&, const QString&) { return false; });
}

void QuadratureCounter::SaveSettings(SettingsWriter& section)
{
    SaveWindowPosition(placement(), section);
}

void QuadratureCounter::SetCountText(const QString& text)
{
    const double v = Val(text);
    if (v >= LowestCount && v <= HighestCount) {
        countText_ = text;
        prevCountText_ = text;
        count_ = v;
    } else {
        countText_ = prevCountText_;
    }
    changed();
}

// A rejected text leaves rate_ untouched: after "1000", typing "3001" beeps and brings back
// "1000". The view is told in both cases, since its box may still hold the rejected text.
void QuadratureCounter::SetRateText(const QString& text)
{
    const double v = Val(text);
    if (v < 0 || v > HighestRate) {
        rateText_ = prevRateText_;
        Beep();
    } else {
        rateText_ = text;
        prevRateText_ = text;
        rate_ = v;
    }
    changed();
}

// The tick is read before it is cleared, so one tick is reported once; CallForm turns true into
// -1.
bool QuadratureCounter::TakeMiscount()
{
    const bool ticked = miscount_;
    miscount_ = false;
    changed();
    return ticked;
}

// An unknown mode is ignored, but the view is still notified and can show the mode in force.
void QuadratureCounter::SetMode(int mode)
{
    if (mode >= QuadStop && mode <= QuadCountDown)
        mode_ = mode;
    changed();
}

void QuadratureCounter::SetMiscount(bool ticked)
{
    miscount_ = ticked;
    changed();
}

void QuadratureCounter::AdvanceQuadrature(double seconds)
{
    if (mode_ == QuadStop || rate_ == 0)
        return;
    // The fraction builds up in count_ while the rounded number stays the same: from 0 at rate
    // 1000, a step of 0.0004 s gives 0.4 and writes nothing, and a second one gives 0.8, which
    // rounds to 1 and writes "1".
    const double before = shownCount(count_);
    count_ += (mode_ == QuadCountUp ? 1 : -1) * rate_ * seconds;
    const double after = shownCount(count_);
    if (after != before)
        SetCountText(QString::number(after, 'f', 0));
}

} // namespace morva

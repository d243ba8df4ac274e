#pragma once
// The simulated controller's software timers, with everything the timers window shows and
// answers: up to eleven timers in three groups (100 ms, 10 ms and an unnamed third), each a
// count that goes down by one every Step instruction steps while it runs and its "per" box is
// ticked; the user's edits of a value or the step (no timer ticks meanwhile); the requests;
// the panels' captions and visibility after a change of the groups; and the settings section
// [TIMERS]. The window (frmTimers) is a view of it.
#include "instructions/core/OperandSymbols.h"
#include "peripherals/io/core/TimerRequests.h"
#include "shell/core/settings/RememberedVisibility.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/document/DocumentSymbolReset.h"
#include "simulator/core/ports/TimePorts.h"
#include "translator/core/TranslatorFlags.h"

#include <array>
#include <optional>
#include "shell/core/settings/ToolWindowModel.h"

namespace morva {

class TimersView {
public:
    virtual ~TimersView() = default;
    // The window's place and visibility (the window itself, as a rule).
    virtual PlaceableWindow& Placement() = 0;
    // Values, colours or the step changed: shown again at the next frame.
    virtual void TimersChanged() = 0;
    // The panels' captions, visibility or the scroll bar changed.
    virtual void LayoutChanged() = 0;
};

class TimerBank : public TimersPort, public CallFormTarget, public HasPlacement, public ToolWindowModel {
public:
    static constexpr int PanelCount = 11;
    static constexpr int MaxValue = 32767;
    static constexpr int MaxStep = 32000;
    static constexpr int GroupCount = 3;
    // More panels than this scroll.
    static constexpr int PanelsWithoutScrollBar = 4;

    // symbols: the current document's definitions, forgotten before a name typed as a value is
    // looked up; operands: where the names are looked up.
    TimerBank(DocumentSymbolReset& symbols, OperandSymbolSource& operands);
    TimerBank(const TimerBank&) = delete;
    TimerBank& operator=(const TimerBank&) = delete;

    void AttachView(TimersView* view);
    // The translator, told how many timers a program may name as the groups change; null: none.
    void SetTimerLimitSetting(TimerLimitSetting* limit) { limit_ = limit; }

    // The requests (TimerRequest); an unknown code does nothing and answers 0.
    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return &placement(); }

    // Request 0: every timer 0, ticking enabled; stopped and ticked states and the step stay.
    void ResetPeripheral();
    // Requests 1 and 2: the [TIMERS] section.
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;
    // Request 3: one instruction step.
    void TickTimers() override;
    // Requests 4 to 7 and 12, each checking the timer number first.
    TimerAnswer SetTimer(int timer, int value) override;
    TimerAnswer GetTimer(int timer) override;
    TimerAnswer StopTimer(int timer) override;
    TimerAnswer StartTimer(int timer) override;
    TimerAnswer GetTimerText(int timer, QString& text);
    // Request 9.
    void LinkStateChanged(int linkState) override;
    // Request 10: the two groups' sizes, clamped so that every timer has a panel; relaid out.
    void SetTimerGroups(int timers100ms, int timers10ms);
    // Request 11.
    void RememberVisibility() override;
    int TimerCount() const { return timerCount_; }

    // The user at the window.
    // Focus entered a value or step box: no ticks until an edit is taken.
    void BeginEdit() { tickingEnabled_ = false; }
    // The text of a value box as typed.
    void EditValueText(int timer, const QString& text);
    // The step box's text as typed (every step box shows it).
    void EditStepText(const QString& text);
    // Enter or the focus leaving a value box: the text is taken, or corrected with a message.
    // The message box takes the focus from the box being taken: while it is up, no box is taken
    // again (one message a commit).
    void CommitValue(int timer);
    // The same for the step box.
    void CommitStep();
    // The Zero button.
    void Zero(int timer);
    // The "per" box.
    void SetTicked(int timer, bool ticked);

    // What the window shows: the value as typed while an edit is open, else its number.
    QString ValueText(int timer) const;
    const QString& StepText() const { return stepText_; }
    bool Stopped(int timer) const { return stopped_[size_t(timer)]; }
    bool Ticked(int timer) const { return ticked_[size_t(timer)]; }
    const QString& PanelCaption(int panel) const { return panelCaptions_[size_t(panel)]; }
    bool PanelShown(int panel) const { return panel < timerCount_; }
    bool ScrollBarShown() const { return timerCount_ > PanelsWithoutScrollBar; }
    const QString& Caption() const { return caption_; }
    bool TickingEnabled() const { return tickingEnabled_; }
    int StepCountdown() const { return stepCountdown_; }
    int GroupSize(int group) const { return groupCounts_[size_t(group)]; }
    bool RememberedVisible() const { return visibility_.Visible(); }

private:
    PlaceableWindow& placement();
    std::optional<QString> timerRefusal(int timer) const;
    int valueOf(int timer) const;
    int step() const;
    void relayout();
    void changed();

    DocumentSymbolReset& symbols_;
    OperandSymbolSource& operands_;
    TimerLimitSetting* limit_ = nullptr;
    TimersView* view_ = nullptr;
    std::array<int, GroupCount> groupCounts_{4, 4, 0};
    int timerCount_ = 0;
    // The counts as numbers; a value box's text as typed, until it is taken, stands in for its
    // count (and the count read from it is what ticks).
    std::array<int, PanelCount> counts_{};
    std::array<std::optional<QString>, PanelCount> typed_;
    std::array<bool, PanelCount> stopped_{};
    std::array<bool, PanelCount> ticked_{};
    std::array<QString, PanelCount> panelCaptions_;
    QString stepText_ = QStringLiteral("1");
    int acceptedStep_ = 1;
    int stepCountdown_ = 1;
    bool tickingEnabled_ = true;
    bool committing_ = false; // a commit's message box is up
    QString caption_ = QStringLiteral("TIMERS");
    RememberedVisibility visibility_;
    StoredPlacement kept_;
};

// The messages of the timers.
QString TimerMissingMessage(int timer);

} // namespace morva

/*
 * Counts the timers down as instruction steps arrive and keeps the state that the window shows.
 * Requests enter through CallForm, which unpacks the arguments and hands them to the methods,
 * while the window calls the edit and commit methods directly. A value has two forms, a number and
 * an optional typed text that overrides it, so code that sets a count also drops the text. Edits
 * switch ticking off, and a commit or a peripheral reset switches it on again. Changes to the
 * group sizes go through relayout, which derives the timer count, captions and visibility.
 */
#include "peripherals/io/core/TimerBank.h"
#include "instructions/core/OperandParsing.h"
#include "peripherals/io/core/TimerRequests.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace morva {

namespace {

const QString GroupUnits[TimerBank::GroupCount] = {QStringLiteral("100mS"), QStringLiteral("10mS"),
                                                   QStringLiteral("??mS")};
const QString Key100ms = QStringLiteral("100MSTIMERS");
const QString Key10ms = QStringLiteral("10MSTIMERS");

int wholeNumber(const QString& text)
{
    // Text whose number does not fit 32 bits counts as 0.
    return RoundToLong(Val(text)).value_or(0);
}

} // namespace

QString TimerMissingMessage(int timer)
{
    return QStringLiteral("Timer ") + QString::number(timer) + QStringLiteral(" does not exist") + NewLine + NewLine
        + QStringLiteral("Tip: The Timer window will automatically adjust to your board when you connect to the "
                         "board.");
}

TimerBank::TimerBank(DocumentSymbolReset& symbols, OperandSymbolSource& operands)
    : symbols_(symbols), operands_(operands)
{
    // The array starts out all false, which would keep every timer from counting.
    ticked_.fill(true);
    stepCountdown_ = step();
    relayout();
    tickingEnabled_ = true;
}

void TimerBank::AttachView(TimersView* view)
{
    view_ = view;
    // A view attached late missed the earlier layout, so captions and visibility are worked out
    // again and applied to its own window.
    relayout();
}

PlaceableWindow& TimerBank::placement()
{
    // Without a view the stored placement stands in, so settings and layout work before a window
    // exists.
    return view_ ? view_->Placement() : kept_;
}

void TimerBank::changed()
{
    if (view_)
        view_->TimersChanged();
}

int TimerBank::CallForm(int code, CallArgs& args)
{
    // The requests on one timer answer its refusal, or their value.
    const auto answer = [&args](const TimerAnswer& a) {
        if (a.ok())
            return a.value;
        // A refusal travels back as text in the first argument, overwriting the timer number.
        args[1] = a.refusal;
        return UserError;
    };
    const int timer = int(args.number(1));
    switch (code) {
    case TimerResetPeripheral: ResetPeripheral(); return 0;
    case TimerLoadSettings: LoadSettingsRequest(*this, args); return 0;
    case TimerSaveSettings: SaveSettingsRequest(*this, args); return 0;
    case TimerTick: TickTimers(); return 0;
    // Clamped while still 64 bits wide, to one past each limit: 5000000000 becomes 32768, which
    // SetTimer still refuses, instead of wrapping to a number that might be accepted.
    case TimerSet: return answer(SetTimer(timer, int(std::clamp<qint64>(args.number(2), -1, MaxValue + 1))));
    case TimerGet: return answer(GetTimer(timer));
    case TimerStop: return answer(StopTimer(timer));
    case TimerStart: return answer(StartTimer(timer));
    case TimerGetCount: return timerCount_;
    case TimerLinkStateChanged: LinkStateChanged(timer); return 0;
    case TimerSetGroups: SetTimerGroups(args.charCode(1), args.charCode(2)); return 0;
    case TimerRememberVisibility: RememberVisibility(); return 0;
    case TimerGetText: {
        QString text;
        const TimerAnswer a = GetTimerText(timer, text);
        // The caller's second argument stays as it was when the timer is refused.
        if (a.ok())
            args[2] = text;
        return answer(a);
    }
    default:
        return 0;
    }
}

void TimerBank::ResetPeripheral()
{
    for (int i = 0; i < timerCount_; ++i) {
        counts_[size_t(i)] = 0;
        typed_[size_t(i)].reset();
    }
    tickingEnabled_ = true;
    changed();
}

void TimerBank::LoadSettings(SettingsReader& section)
{
    PlaceableWindow& window = placement();
    RestoreWindowPositionKeepingSize(window, section);
    // Must come before relayout, which shows or hides the window by the remembered state.
    visibility_.Remember(window);
    section.ReadRest([this](const QString& key, const QString& line) {
        if (key == Key100ms)
            groupCounts_[0] = IniNumber(line);
        else if (key == Key10ms)
            groupCounts_[1] = IniNumber(line);
        else
            return false;
        return true;
    });
    // The sizes from the settings are taken unchecked above; this clamps them to the panels.
    relayout();
}

void TimerBank::SaveSettings(SettingsWriter& section)
{
    SaveWindowPosition(placement(), section);
    section.Add(Key100ms, groupCounts_[0]);
    section.Add(Key10ms, groupCounts_[1]);
}

int TimerBank::step() const
{
    return acceptedStep_;
}

int TimerBank::valueOf(int timer) const
{
    const std::optional<QString>& typed = typed_[size_t(timer)];
    // An open edit wins over the stored count, so GetTimer answers with the number read from the
    // text typed so far.
    return typed ? wholeNumber(*typed) : counts_[size_t(timer)];
}

QString TimerBank::ValueText(int timer) const
{
    const std::optional<QString>& typed = typed_[size_t(timer)];
    return typed ? *typed : QString::number(counts_[size_t(timer)]);
}

void TimerBank::TickTimers()
{
    if (!tickingEnabled_)
        return;
    // With a step of 3, a commit sets the countdown to 3: three calls use it up and the fourth
    // counts. After that it restarts at 2, so every third call counts.
    if (stepCountdown_ > 0) {
        --stepCountdown_;
        return;
    }
    bool any = false;
    for (int i = 0; i < timerCount_; ++i) {
        // A timer held by either flag keeps its value; if all are held, the countdown stays at 0
        // and the first timer released counts on the next call.
        if (!ticked_[size_t(i)] || stopped_[size_t(i)])
            continue;
        const int v = valueOf(i);
        // A timer at 0 stays there, but it still restarts the countdown as a running timer.
        if (v != 0) {
            counts_[size_t(i)] = v - 1;
            typed_[size_t(i)].reset();
        }
        stepCountdown_ = step() - 1;
        any = true;
    }
    if (any)
        changed();
}

std::optional<QString> TimerBank::timerRefusal(int timer) const
{
    if (timer < 0)
        return QStringLiteral("The timer number is not valid");
    if (timer >= timerCount_)
        return TimerMissingMessage(timer);
    return std::nullopt;
}

TimerAnswer TimerBank::SetTimer(int timer, int value)
{
    if (const std::optional<QString> refusal = timerRefusal(timer))
        return TimerAnswer::Refused(*refusal);
    if (value > MaxValue)
        return TimerAnswer::Refused(QStringLiteral("The maximum allowable TIMER value is 32767"));
    // Negative values become 0. Setting a timer also discards an open edit of it and starts it if
    // it was stopped.
    counts_[size_t(timer)] = std::max(value, 0);
    typed_[size_t(timer)].reset();
    stopped_[size_t(timer)] = false;
    changed();
    return TimerAnswer::Value(0);
}

TimerAnswer TimerBank::GetTimer(int timer)
{
    if (const std::optional<QString> refusal = timerRefusal(timer))
        return TimerAnswer::Refused(*refusal);
    return TimerAnswer::Value(valueOf(timer));
}

TimerAnswer TimerBank::StopTimer(int timer)
{
    if (const std::optional<QString> refusal = timerRefusal(timer))
        return TimerAnswer::Refused(*refusal);
    // The count is kept, so StartTimer resumes from where it stood.
    stopped_[size_t(timer)] = true;
    changed();
    return TimerAnswer::Value(0);
}

TimerAnswer TimerBank::StartTimer(int timer)
{
    if (const std::optional<QString> refusal = timerRefusal(timer))
        return TimerAnswer::Refused(*refusal);
    stopped_[size_t(timer)] = false;
    changed();
    return TimerAnswer::Value(0);
}

TimerAnswer TimerBank::GetTimerText(int timer, QString& text)
{
    if (const std::optional<QString> refusal = timerRefusal(timer))
        return TimerAnswer::Refused(*refusal);
    text = ValueText(timer);
    return TimerAnswer::Value(0);
}

void TimerBank::LinkStateChanged(int linkState)
{
    visibility_.LinkStateChanged(placement(), linkState);
}

void TimerBank::SetTimerGroups(int timers100ms, int timers10ms)
{
    // The third group is left alone; relayout cuts these two sizes to fit.
    groupCounts_[0] = timers100ms;
    groupCounts_[1] = timers10ms;
    relayout();
}

void TimerBank::RememberVisibility()
{
    visibility_.Remember(placement());
}

void TimerBank::relayout()
{
    // Every timer needs a panel: the groups take at most the eleven panels, in their order.
    int left = PanelCount;
    // Earlier groups take panels first: sizes 8 and 6 become 8 and 3, which leaves none for the
    // third group. A negative size becomes 0.
    for (int& count : groupCounts_) {
        count = std::clamp(count, 0, left);
        left -= count;
    }
    // Panels beyond the last timer get a bare number, which also clears the unit from timers that
    // no longer exist.
    for (int i = 0; i < PanelCount; ++i)
        panelCaptions_[size_t(i)] = QString::number(i);
    timerCount_ = 0;
    for (int group = 0; group < GroupCount; ++group) {
        for (int k = 0; k < groupCounts_[size_t(group)]; ++k) {
            // Timers are numbered on through the groups: with sizes 4 and 4, timer 4 is the first
            // of the second group and reads "4: x10mS".
            panelCaptions_[size_t(timerCount_)] = QString::number(timerCount_) + QStringLiteral(": x") + GroupUnits[group];
            ++timerCount_;
        }
    }
    if (limit_)
        limit_->SetTimerLimit(timerCount_);
    PlaceableWindow& window = placement();
    if (timerCount_ == 0) {
        caption_ = QStringLiteral("No Timers");
        window.SetVisible(false);
        // The hidden state is remembered as well, replacing what was remembered before.
        visibility_.Remember(window);
    } else {
        caption_ = QString::number(timerCount_) + QStringLiteral(" Timers");
        window.SetVisible(visibility_.Visible());
    }
    if (view_)
        view_->LayoutChanged();
    changed();
}

void TimerBank::EditValueText(int timer, const QString& text)
{
    // The limit is the panel count, which is the size of the arrays, and not the number of timers
    // in use.
    if (timer < 0 || timer >= PanelCount)
        return;
    typed_[size_t(timer)] = text;
    // Ticking would replace the half-typed text with a number, since a count that goes down drops
    // the text.
    tickingEnabled_ = false;
}

void TimerBank::EditStepText(const QString& text)
{
    stepText_ = text;
    tickingEnabled_ = false;
    changed();
}

void TimerBank::CommitValue(int timer)
{
    if (timer < 0 || timer >= PanelCount || committing_)
        return;
    // The flag is put back on every way out, so a later commit is not blocked.
    const QScopedValueRollback<bool> committing(committing_, true);
    const QString text = ValueText(timer);
    qint32 value = 0;
    // Definitions are forgotten only when the text is a name; plain numbers skip that call. If it
    // fails, the name is not looked up and the value stays 0.
    if (TokenKind(text) == KindName && !symbols_.ForgetDefinitions()) {
        ErrorBox(QStringLiteral("You can't use a symbol name for the timer value when none is defined. Timer has "
                                "been set to 0"));
    } else {
        value = OperandValue(operands_, text, MaskUpTo32767);
        if (value < 0 || value > MaxValue) {
            ErrorBox(QStringLiteral("Timers must have count values between 0 and 32767.  Please try again."));
            value = 1; // the corrected value is taken, and the timers go on
        }
    }
    // The stopped flag is not touched, so a stopped timer takes the new value without starting.
    counts_[size_t(timer)] = value;
    typed_[size_t(timer)].reset();
    tickingEnabled_ = true;
    changed();
}

void TimerBank::CommitStep()
{
    if (committing_)
        return;
    const QScopedValueRollback<bool> committing(committing_, true);
    const QString text = stepText_.trimmed();
    if (TokenKind(text) == KindName) {
        ErrorBox(QStringLiteral("The timer step cannot be a symbol name."));
        // The step in force is shown again.
        stepText_ = QString::number(acceptedStep_);
    } else {
        const double value = Val(text);
        // The text must match the number written plainly, so "2.5", "007" and "1e3" are refused
        // although their values lie in range. A refused number sets the step to 1, whereas a
        // symbol name keeps the step in force.
        if (value >= 1 && value <= MaxStep && text == QString::number(qint64(value))) {
            stepText_ = QString::number(qint64(value));
        } else {
            MsgBox(QStringLiteral("The step value for timers must lie between 1 and 32000 instruction steps. "
                                  "Please try again."),
                   BoxCritical, QStringLiteral("Illegal Step Value"));
            stepText_ = QStringLiteral("1");
        }
    }
    // Each branch above leaves a plain number of at least 1, so the countdown restart in
    // TickTimers cannot go below 0.
    acceptedStep_ = wholeNumber(stepText_);
    stepCountdown_ = acceptedStep_;
    tickingEnabled_ = true;
    changed();
}

void TimerBank::Zero(int timer)
{
    if (timer < 0 || timer >= PanelCount)
        return;
    // Only the value changes: a stopped timer stays stopped, and ticking switched off by an edit
    // stays off.
    counts_[size_t(timer)] = 0;
    typed_[size_t(timer)].reset();
    changed();
}

void TimerBank::SetTicked(int timer, bool ticked)
{
    if (timer < 0 || timer >= PanelCount)
        return;
    ticked_[size_t(timer)] = ticked;
}

} // namespace morva

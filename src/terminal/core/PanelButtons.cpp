/*
 * Keeps the button records and turns board messages, mouse events and timer ticks into changes of
 * them. A definition edits a copy of one record, stores it and tells the view; a press, release or
 * tick moves the record through its states, and the replies go out through the sink. A tick names
 * no button, so the index of the pressed one links it to its record. View and timer may both be
 * absent: records and replies work without them.
 */
#include "terminal/core/PanelButtons.h"

#include "shell/core/text/NumberConversions.h"
#include "terminal/core/PanelCodeReplies.h"
#include "terminal/core/PanelGeometry.h"

#include <cmath>

namespace morva {

namespace {

// Rounded, halves to even; the values here come from the screen's own measures and always fit.
int whole(double value)
{
    return RoundToLong(value).value_or(0);
}

} // namespace

// The sink is held by reference, so it must outlive this object.
PanelButtons::PanelButtons(PanelReplySink& replies)
    : replies_(replies)
{
}

void PanelButtons::DoHMIButton(const PanelFields& f, const PanelCanvas& canvas)
{
    int index = -1;
    if (!f[1].isEmpty()) {
        // The board counts from 1 and the array from 0: "1" gives 0 and "100" gives 99, while "0"
        // gives -1 and fails the range check below.
        const auto n = RoundToInteger(Val(f[1]) - 1);
        if (!n)
            return;
        index = *n;
    } else {
        // Free records are taken from the top, so with none defined the first unnumbered button is
        // number 100. The -1 of a full table fails the range check.
        index = NextAvailableButton();
    }
    if (index < 0 || index >= PanelButtonCount)
        return;

    // Work on a copy, so that a field that cannot be applied leaves the button as it was.
    PanelButton b = buttons_.at(index);
    // A defined button addressed by its number keeps its type, state and visibility, so redefining
    // it while it is held does not lose the press. A new one starts from these three values, but
    // takes over the caption and geometry left in the record unless the fields replace them.
    if (f[1].isEmpty() || !b.Defined) {
        b.ButtonType = PanelButtonType::Plain;
        b.ButtonState = PanelButtonState::Idle;
        b.Visible = true;
    }
    // A button keeps half a row above and below and a quarter column at each side within the
    // cells it is given.
    const double rowCell = std::floor(canvas.CharHeight());
    const double columnCell = std::floor(canvas.CharWidth());
    // The value is worked out before the call even for an empty field, so emptiness is tested
    // first: such a field keeps the target and counts as applied, and only a filled one without a
    // value fails.
    const auto apply = [](const QString& field, std::optional<qint32> value, int& target) {
        if (field.isEmpty())
            return true;
        if (!value)
            return false;
        target = *value;
        return true;
    };
    if (!apply(f[2], PanelPosition(f[2], rowCell, canvas.InnerHeight(), 0.5), b.Top)
        || !apply(f[3], PanelPosition(f[3], columnCell, canvas.InnerWidth(), 0.25), b.Left)
        || !apply(f[4], PanelSize(f[4], rowCell, canvas.InnerHeight(), -1), b.Height)
        || !apply(f[5], PanelSize(f[5], columnCell, canvas.InnerWidth(), -0.5), b.Width))
        return;
    // Less than one row or half a column leaves no button at all.
    if (b.Height < 0 || b.Width < 0)
        return;
    // Whatever the board asks, the button stays on the screen: the part beyond its edges is cut.
    KeepInsideScreen(b.Top, b.Height, canvas.InnerHeight());
    KeepInsideScreen(b.Left, b.Width, canvas.InnerWidth());
    if (!f[6].isEmpty())
        b.Caption = f[6];

    const QString& mode = f[7];
    if (!mode.isEmpty()) {
        if (mode == QStringLiteral("1"))
            b.Visible = true;
        else
            b.Visible = !mode.contains(u'I');
        const qsizetype r = mode.indexOf(u'R');
        if (r >= 0) {
            b.ButtonType = PanelButtonType::Repeat;
            // Set before the number is read, so that "R" alone, or a rate of zero or less, repeats
            // 5 times a second; the interval division on a tick relies on a rate above zero.
            b.RepeatRate = 5;
            const QString rate = mode.mid(r + 1);
            if (!rate.isEmpty()) {
                const auto n = RoundToInteger(Val(rate));
                if (!n)
                    return;
                if (*n > 0)
                    b.RepeatRate = *n;
            }
        } else if (mode.contains(u'H')) {
            b.ButtonType = PanelButtonType::Hold;
        }
    }
    if (!f[8].isEmpty())
        b.Code = f[8];
    b.Defined = true;

    // The stored record changes only here; each return above drops the copy.
    buttons_.at(index) = b;
    changed(index);
    if (view_)
        view_->RaiseButton(index);
}

void PanelButtons::DoHMIHideAllButtons()
{
    // Caption, position and size stay in the record, and a later definition with those fields
    // empty takes them up again.
    for (int i = 0; i < PanelButtonCount; ++i) {
        PanelButton& b = buttons_.at(i);
        b.Visible = false;
        b.Code.clear();
        b.Defined = false;
        b.ButtonType = PanelButtonType::Plain;
        changed(i);
    }
}

int PanelButtons::NextAvailableButton() const
{
    // Only the definition counts: a button that is hidden but still defined is not free.
    for (int i = PanelButtonCount - 1; i >= 0; --i)
        if (!buttons_.at(i).Defined)
            return i;
    return -1;
}

void PanelButtons::PanelButtonEvent(PanelButtonAction action, int index)
{
    switch (action) {
    case PanelButtonAction::Forget:
        // The timer is not stopped here; its next tick finds no pressed button and stops it.
        pressed_ = -1;
        return;

    case PanelButtonAction::Tick:
        if (pressed_ >= 0) {
            PanelButton& b = buttons_.at(pressed_);
            if (b.ButtonState == PanelButtonState::RepeatArmed) {
                // The first tick ends the 250 ms wait and changes the timer to the repeat
                // interval: 5 a second gives 1000 / 5 = 200 ms.
                sendCode(b);
                b.ButtonState = PanelButtonState::Repeating;
                // At 2000 repeats a second or more the interval rounds to 0 ms: the button
                // has sent its one repeat and stays silent until it is released.
                const int interval = whole(1000.0 / b.RepeatRate);
                if (interval > 0)
                    startTimer(interval);
                else
                    stopTimer();
                return;
            }
            if (b.ButtonState == PanelButtonState::Repeating) {
                sendCode(b);
                return;
            }
            if (b.ButtonState != PanelButtonState::Idle)
                return;
        }
        // Reached when no button is pressed or the pressed one is idle again, so there is nothing
        // left to repeat.
        stopTimer();
        return;

    case PanelButtonAction::Press: {
        if (index < 0 || index >= PanelButtonCount)
            return;
        // Noted before the state check: pressing a button that is already down makes it the
        // pressed one but sends nothing.
        pressed_ = index;
        PanelButton& b = buttons_.at(index);
        if (b.ButtonState != PanelButtonState::Idle)
            return;
        switch (b.ButtonType) {
        case PanelButtonType::Plain:
            b.ButtonState = PanelButtonState::Pressed;
            break;
        case PanelButtonType::Repeat:
            b.ButtonState = PanelButtonState::RepeatArmed;
            startTimer(FirstRepeatMs);
            break;
        case PanelButtonType::Hold:
            sendData(b, '1');
            b.ButtonState = PanelButtonState::Held;
            break;
        }
        return;
    }

    case PanelButtonAction::Release: {
        if (index < 0 || index >= PanelButtonCount)
            return;
        pressed_ = index;
        PanelButton& b = buttons_.at(index);
        // The state decides, not the type, so a button redefined while held still ends what its
        // press began.
        switch (b.ButtonState) {
        case PanelButtonState::Pressed:
            sendCode(b);
            b.ButtonState = PanelButtonState::Idle;
            pressed_ = -1;
            break;
        // Released before the first tick, when no code has gone out yet: a short click still sends
        // it once.
        case PanelButtonState::RepeatArmed:
            sendCode(b);
            b.ButtonState = PanelButtonState::Idle;
            pressed_ = -1;
            stopTimer();
            break;
        // The ticks have already sent the code, so the release adds none.
        case PanelButtonState::Repeating:
            b.ButtonState = PanelButtonState::Idle;
            pressed_ = -1;
            stopTimer();
            break;
        case PanelButtonState::Held:
            sendData(b, '0');
            b.ButtonState = PanelButtonState::Idle;
            break;
        case PanelButtonState::Idle:
            break;
        }
        return;
    }
    }
}

void PanelButtons::ResetButtons(const PanelCanvas& canvas)
{
    PanelButtonEvent(PanelButtonAction::Forget);
    const double columns = canvas.PanelWidth();
    const int rows = canvas.PanelRows();
    const double charHeight = canvas.CharHeight();
    const double charWidth = canvas.CharWidth();
    for (int i = 0; i < PanelButtonCount; ++i) {
        PanelButton& b = buttons_.at(i);
        if (i < 8) {
            // Two rows of four: F1 to F4 above F5 to F8, each a quarter of the width.
            const int row = rows - (i < 4 ? 7 : 3);
            // With 40 columns the four buttons start at columns 1, 11, 21 and 31. Each is 9
            // columns wide, which leaves one column between neighbours.
            const int column = whole((i % 4) * columns / 4 + 1);
            b.Caption = QStringLiteral("F%1").arg(i + 1);
            b.Code = QString::number(i + 1);
            b.ButtonType = PanelButtonType::Plain;
            b.Defined = true;
            b.Visible = true;
            b.Top = whole((row - 0.5) * charHeight);
            b.Left = whole((column - 0.5) * charWidth);
            b.Height = whole(2.25 * charHeight);
            b.Width = whole((columns / 4 - 1) * charWidth);
        } else {
            // The definition stays, so an unnumbered button does not take this record.
            b.Visible = false;
        }
        changed(i);
    }
}

void PanelButtons::FollowScreen(double across, double down)
{
    // Written as negated comparisons so that NaN is turned away as well as zero and negative
    // factors.
    if (!(across > 0) || !(down > 0) || (across == 1 && down == 1))
        return;
    // Hidden buttons are scaled too, because a later definition may leave their position fields
    // empty and use the stored twips.
    for (int i = 0; i < PanelButtonCount; ++i) {
        PanelButton& b = buttons_.at(i);
        b.Top = whole(b.Top * down);
        b.Height = whole(b.Height * down);
        b.Left = whole(b.Left * across);
        b.Width = whole(b.Width * across);
        changed(i);
    }
}

void PanelButtons::sendCode(const PanelButton& button)
{
    replies_.SendPanelReply(CodeReply(button.Code));
}

void PanelButtons::sendData(const PanelButton& button, char data)
{
    replies_.SendPanelReply(CodeDataReply(button.Code, QByteArray(1, data)));
}

void PanelButtons::stopTimer()
{
    if (timer_)
        timer_->Stop();
}

void PanelButtons::startTimer(int intervalMs)
{
    // Without a timer, and so without ticks, a repeat button stays armed and sends its code once,
    // on release.
    if (timer_)
        timer_->Start(intervalMs);
}

void PanelButtons::changed(int index)
{
    if (view_)
        view_->ShowButton(index, buttons_.at(index));
}

} // namespace morva

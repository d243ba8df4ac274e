/*
 * Models a board's analog channels: the value each one holds, what its boxes show and which
 * directions it has, and tells an attached view what to redraw. A configuration or a channel mask
 * sets the letters in inputChannels_ and outputChannels_, from which layoutChannels derives the
 * columns. Typed and stepped values go into the Shown fields first and reach the stored values
 * through commitChannel. There linkState_ decides: in state 0 values are kept here and drive the
 * comparator, in state 2 outputs go to the board, which reports the inputs.
 */
#include "peripherals/devices/core/AnalogChannels.h"
#include "peripherals/devices/core/AnalogRequests.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"

#include <algorithm>

namespace morva {

namespace {

// A typed value: a number that rounds (halves to even) into the 16-bit range.
std::optional<qint16> typedValue(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return RoundToInteger(v);
}

// A value the program writes: rounded, halves to even, and kept to the 16-bit range.
qint16 writtenValue(const QString& text)
{
    // Clamping comes before rounding, so 40000 is stored as 32767 and does not fall through to the
    // 0 of value_or.
    return RoundToInteger(std::clamp(Val(text), -32768.0, 32767.0)).value_or(0);
}

QString channelName(int channel)
{
    return QString(ChannelLetter(channel)) + QStringLiteral(" (") + QString::number(channel) + QStringLiteral(")");
}

// A board record's value: high byte × 256 + low byte; above 32767 it reads as 0.
qint16 boardValue(const QString& records, int at)
{
    // Characters past the end read as 0, so a record cut short still gives a value. Codes 1 and 44
    // after the channel make 1 × 256 + 44 = 300; codes 128 and 0 make 32768, which is returned as
    // 0.
    const auto code = [&](int i) { return i < records.size() ? int(records.at(i).unicode()) : 0; };
    const int value = code(at + 1) * 256 + code(at + 2);
    return value > 32767 ? 0 : qint16(value);
}

} // namespace

AnalogChannels::AnalogChannels() = default;

QString AnalogChannels::NoAnalogMessage()
{
    return QStringLiteral("No analog I/O on this ") + NewLine + QStringLiteral("board") + NewLine;
}

QString AnalogChannels::UnknownConfigurationMessage()
{
    return QStringLiteral("The analog configuration on this board is unknown to this version of Morva/PC. "
                          "Please update to a matching (more recent) version.");
}

// A null view detaches the present one. The view is not owned here, and a new one is told at once
// to lay itself out from the current columns.
void AnalogChannels::AttachView(AnalogView* view)
{
    view_ = view;
    layoutChanged();
}

// With no view attached, position and visibility live in kept_, so settings and link changes work
// without a window.
PlaceableWindow& AnalogChannels::placement()
{
    return view_ ? view_->Placement() : kept_;
}

void AnalogChannels::channelChanged(int channel)
{
    if (view_)
        view_->ChannelChanged(channel);
}

void AnalogChannels::layoutChanged()
{
    if (view_)
        view_->LayoutChanged();
}

void AnalogChannels::Load()
{
    rememberedVisible_ = true;
    linkState_ = 0;
    // A starting count is needed because an unknown configuration code leaves the count as it
    // finds it.
    channelCount_ = 10;
    configuration_ = LoadConfiguration;
    // Forgetting the applied code makes the next call do its work even when the code is the same
    // as before.
    applied_.reset();
    ApplyAnalogConfiguration();
}

// The letter sets decide what a channel can do. The slot check matters to callers such as
// ReadAnalogInput, which index channels_ on the strength of this answer.
bool AnalogChannels::InputCapable(int channel) const
{
    return isSlot(channel) && inputChannels_.contains(ChannelLetter(channel));
}

bool AnalogChannels::OutputCapable(int channel) const
{
    return isSlot(channel) && outputChannels_.contains(ChannelLetter(channel));
}

int AnalogChannels::ShownColumns() const
{
    int k = 0;
    for (int i = 0; i < channelCount_; ++i)
        k += columns_[size_t(i)].shown ? 1 : 0;
    return k;
}

int AnalogChannels::CallForm(int code, CallArgs& args)
{
    switch (code) {
    case AnalogResetPeripheral:
        ResetChannels();
        return 0;
    case AnalogLoadSettings:
        LoadSettingsRequest(*this, args);
        return 0;
    case AnalogSaveSettings:
        SaveSettingsRequest(*this, args);
        return 0;
    case AnalogReadInput: {
        const AnalogAnswer answer = ReadAnalogInput(args.charCode(1));
        // The value goes into argument 2, but an error text replaces the channel in argument 1. A
        // write has no value to return, so it touches argument 1 only on failure.
        args[answer.result == 0 ? 2 : 1] = answer.text;
        return answer.result;
    }
    case AnalogWriteOutput: {
        const AnalogAnswer answer = WriteAnalogOutput(args.charCode(1), args.at(2));
        if (answer.result != 0)
            args[1] = answer.text;
        return answer.result;
    }
    case AnalogLinkStateChanged:
        LinkStateChanged(int(args.number(1)));
        return 0;
    case AnalogOutputsFromBoard:
        OutputsFromBoard(args.at(1));
        return 0;
    case AnalogInputsFromBoard:
        InputsFromBoard(args.at(1));
        return 0;
    case AnalogSetConfiguration:
        SetAnalogConfiguration(args.charCode(1));
        return 0;
    case AnalogRememberVisibility:
        RememberVisibility();
        return 0;
    case AnalogSetInputChannels:
        SetInputChannels(args.at(1));
        return 0;
    case AnalogSetOutputChannels:
        SetOutputChannels(args.at(1));
        return 0;
    default:
        return 0;
    }
}

AnalogAnswer AnalogChannels::ReadAnalogInput(int channel)
{
    if (!InputCapable(channel)) {
        return {UserError, QStringLiteral("You have attempted to get analog input from ") + channelName(channel)
                               + QStringLiteral(", which either does not exist or is not capable of input.")};
    }
    const qint16 v = channels_[size_t(channel)].InputValue;
    // A blank stands where a minus sign would: 42 gives " 42" and -5 gives "-5".
    return {0, v >= 0 ? QStringLiteral(" ") + QString::number(v) : QString::number(v)};
}

AnalogAnswer AnalogChannels::WriteAnalogOutput(int channel, const QString& value)
{
    if (!OutputCapable(channel)) {
        return {UserError, QStringLiteral("You have attempted to do analog output to ") + channelName(channel)
                               + QStringLiteral(", which either does not exist or is not capable of output.")};
    }
    AnalogChannel& c = channels_[size_t(channel)];
    c.OutputValue = writtenValue(value);
    if (columns_[size_t(channel)].outputEnabled) {
        c.OutputShown = c.OutputValue;
        channelChanged(channel);
    }
    // In state 2 the stored value is sent, cut to 0-255 on the way. Otherwise it is treated like a
    // typed entry: the shown value is kept within the channel's limits and, in state 0, copied
    // back to OutputValue.
    if (linkState_ == 2)
        sendOutputToBoard(channel);
    else
        ReadOutputEntry(channel);
    return {};
}

// Called while text is being typed: something that is not yet a number, such as a lone "-", leaves
// the last good value standing. The channel's limits are not applied until ReadInputEntry.
void AnalogChannels::InputTextChanged(int channel, const QString& text)
{
    if (const std::optional<qint16> v = typedValue(text); v && isSlot(channel))
        channels_[size_t(channel)].InputShown = *v;
}

void AnalogChannels::OutputTextChanged(int channel, const QString& text)
{
    if (const std::optional<qint16> v = typedValue(text); v && isSlot(channel))
        channels_[size_t(channel)].OutputShown = *v;
}

// The member pointer picks the input or the output box, so both share one set of rules. The value
// is brought within the limits before commitChannel, so what is stored or sent starts from a value
// in range, and the view is told even when nothing was cut, which replaces the typed text with the
// number taken from it.
void AnalogChannels::readEntry(int channel, qint16 AnalogChannel::*shown)
{
    if (!isSlot(channel))
        return;
    AnalogChannel& c = channels_[size_t(channel)];
    if (c.UpperLimit < c.*shown) {
        c.*shown = c.UpperLimit;
        Beep();
    } else if (c.*shown < c.LowerLimit) {
        c.*shown = c.LowerLimit;
        Beep();
    }
    channelChanged(channel);
    commitChannel(channel);
}

void AnalogChannels::ReadInputEntry(int channel)
{
    readEntry(channel, &AnalogChannel::InputShown);
}

void AnalogChannels::ReadOutputEntry(int channel)
{
    readEntry(channel, &AnalogChannel::OutputShown);
}

// The channel must be a valid slot; the callers check that. In a link state other than 0 or 2 the
// entry stays in the box and is not stored.
void AnalogChannels::commitChannel(int channel)
{
    AnalogChannel& c = channels_[size_t(channel)];
    const bool input = InputCapable(channel);
    const bool output = OutputCapable(channel);
    switch (linkState_) {
    case 0:
        if (input)
            c.InputValue = c.InputShown;
        if (output)
            c.OutputValue = c.OutputShown;
        // Only a channel with both directions has something to compare: its input value against
        // its own output value.
        if (input && output)
            updateComparator(channel);
        break;
    case 2:
        // The board reports the inputs; outputs go to it at once.
        if (output && columns_[size_t(channel)].outputEnabled) {
            c.OutputValue = c.OutputShown;
            sendOutputToBoard(channel);
        }
        break;
    default:
        break;
    }
}

// inputLinks_ holds one character per channel, its code being the digital input that the channel
// drives; 255, or a text too short for the channel, means none. With link code 3, an input of 120
// and an output of 100, the characters 3 and 1 are sent. Equal values send 0, since the input must
// be strictly greater.
void AnalogChannels::updateComparator(int channel)
{
    if (channel >= inputLinks_.size())
        return;
    const int input = inputLinks_.at(channel).unicode();
    if (input == 255)
        return;
    const AnalogChannel& c = channels_[size_t(channel)];
    if (links_.inputs)
        links_.inputs->SetInputsFromAnalog(QString(QChar(input)) + QChar(c.InputValue > c.OutputValue ? 1 : 0));
}

void AnalogChannels::sendOutputToBoard(int channel)
{
    if (!columns_[size_t(channel)].outputEnabled)
        return;
    AnalogChannel& c = channels_[size_t(channel)];
    // The cut value is stored as well as sent: 300 becomes 255 and -5 becomes 0. That is why the
    // middle character, the high byte in the board's record layout, can be a constant 0.
    c.OutputValue = std::clamp<qint16>(c.OutputValue, 0, 255);
    if (links_.board)
        links_.board->SetAnalogOutputs(QString(QChar(channel)) + QChar(0) + QChar(c.OutputValue));
}

void AnalogChannels::relinkInputs()
{
    if (links_.inputs)
        links_.inputs->RelinkAnalogInputs();
}

// A direction can be chosen only under configuration code 1, and only on a channel whose two boxes
// are both enabled.
bool AnalogChannels::dualBoxesEnabled(int channel) const
{
    const AnalogColumn& column = columns_[size_t(channel)];
    return configuration_ == 1 && column.inputEnabled && column.outputEnabled;
}

// The colour of the input box is the record of the direction: BoxColour::Input there means mode 1,
// anything else mode 0. The other box is then given the opposite colour, so the pair agrees with
// what is sent. Right after layoutChannels both boxes carry BoxColour::Input, which makes mode 1
// the starting direction.
void AnalogChannels::sendChannelMode(int channel)
{
    if (!dualBoxesEnabled(channel))
        return;
    AnalogColumn& column = columns_[size_t(channel)];
    int mode = 1;
    if (column.inputColour == BoxColour::Input) {
        column.outputColour = BoxColour::Output;
    } else {
        mode = 0;
        column.inputColour = BoxColour::Output;
        column.outputColour = BoxColour::Input;
    }
    channelChanged(channel);
    if (links_.board)
        links_.board->SetAnalogModes(QString(QChar(channel)) + QChar(mode));
}

void AnalogChannels::sendAllChannelModes()
{
    for (int i = 0; i < channelCount_; ++i)
        sendChannelMode(i);
}

// Records are three characters long: channel, high byte, low byte. A record for a channel that is
// no slot is skipped and the rest are still read. Values are stored directly, without
// commitChannel, so what the board reports is not sent back to it.
void AnalogChannels::OutputsFromBoard(const QString& records)
{
    for (int at = 0; at < records.size(); at += 3) {
        const int channel = records.at(at).unicode();
        if (!isSlot(channel))
            continue;
        AnalogChannel& c = channels_[size_t(channel)];
        c.OutputShown = c.OutputValue = boardValue(records, at);
        channelChanged(channel);
    }
}

void AnalogChannels::InputsFromBoard(const QString& records)
{
    for (int at = 0; at < records.size(); at += 3) {
        const int channel = records.at(at).unicode();
        if (!isSlot(channel))
            continue;
        AnalogChannel& c = channels_[size_t(channel)];
        c.InputValue = boardValue(records, at);
        // The stored value is updated for any slot, so a program can read it once the channel
        // becomes an input; the box follows only where it is enabled.
        if (columns_[size_t(channel)].inputEnabled) {
            c.InputShown = c.InputValue;
            channelChanged(channel);
        }
    }
}

void AnalogChannels::setChannels(QString& set, const QString& mask)
{
    // The padding lets a short or empty mask count as zeros. Each character covers eight channels,
    // lowest bit first: codes 5 and 1 give channels 0 and 2 from the first character and channel 8
    // from the second.
    const QString padded = mask + QString(16, QChar(0));
    QString letters;
    for (int k = 0; k < 16; ++k) {
        const int byte = padded.at(k).unicode();
        for (int b = 0; b < 8; ++b) {
            if (byte & (1 << b))
                letters += ChannelLetter(8 * k + b);
        }
    }
    // An unchanged mask must stop here, because layoutChannels resets the box colours and would
    // lose the directions chosen by clicks.
    if (letters == set)
        return;
    set = letters;
    layoutChannels();
    sendAllChannelModes();
}

void AnalogChannels::SetInputChannels(const QString& mask)
{
    setChannels(inputChannels_, mask);
}

void AnalogChannels::SetOutputChannels(const QString& mask)
{
    setChannels(outputChannels_, mask);
}

// The state is stored first because applyLinkStateToChannels reads it. State 1 hides the window
// after noting whether it was visible, and states 0 and 2 bring that visibility back. Any other
// state is only stored.
void AnalogChannels::LinkStateChanged(int state)
{
    linkState_ = state;
    if (state == 1) {
        rememberedVisible_ = placement().Visible();
        placement().SetVisible(false);
        applyLinkStateToChannels();
    } else if (state == 0 || state == 2) {
        placement().SetVisible(rememberedVisible_);
        applyLinkStateToChannels();
    }
}

void AnalogChannels::RememberVisibility()
{
    rememberedVisible_ = placement().Visible();
}

// In states 0 and 2 the input boxes return to the stored values, which drops an entry not yet
// committed, and typing is allowed only in state 0. In state 1 the channels are redrawn with their
// fields unchanged. The outputs are not altered here.
void AnalogChannels::applyLinkStateToChannels()
{
    const int state = linkState_;
    if (state == 0 || state == 2)
        setSpinnersEnabled_ = state == 0;
    for (int i = 0; i < channelCount_; ++i) {
        AnalogChannel& c = channels_[size_t(i)];
        AnalogColumn& column = columns_[size_t(i)];
        if (state == 0 || state == 2) {
            c.InputShown = c.InputValue;
            const bool editable = state == 0 && InputCapable(i);
            column.inputSpinEnabled = editable;
            column.inputEditable = editable;
        }
        channelChanged(i);
    }
    layoutChanged();
}

void AnalogChannels::ResetChannels()
{
    // Runs over all slots, not just channelCount_, so that a later configuration with more
    // channels does not bring up old values.
    for (int i = 0; i < SlotCount; ++i) {
        channels_[size_t(i)] = AnalogChannel();
        channelChanged(i);
    }
}

void AnalogChannels::SetAnalogConfiguration(int code)
{
    configuration_ = code;
    ApplyAnalogConfiguration();
}

void AnalogChannels::ApplyAnalogConfiguration()
{
    // The same code is never applied twice in a row (an unknown one is reported once).
    if (applied_ && *applied_ == configuration_)
        return;
    messageShown_ = false;
    const AnalogConfiguration* row = FindAnalogConfiguration(configuration_);
    if (row && row->channelCount == 0) {
        // No analog I/O: the window stays hidden, and a later link-state change does not show it.
        // The links go too, so that no digital input stays driven by a channel that is gone.
        channelCount_ = 0;
        placement().SetVisible(false);
        rememberedVisible_ = false;
        containerShown_ = false;
        messageShown_ = true;
        inputChannels_.clear();
        outputChannels_.clear();
        // The links are changed before relinkInputs, so whoever reads them in response finds the
        // new ones.
        inputLinks_.clear();
        relinkInputs();
    } else if (row) {
        channelCount_ = row->channelCount;
        inputChannels_ = row->inputChannels;
        outputChannels_ = row->outputChannels;
        inputLinks_ = row->inputLinks;
        relinkInputs();
        containerShown_ = true;
    } else {
        // The previous channel count, letter sets and links stay in force after the message, and
        // the steps below run on them.
        ErrorBox(UnknownConfigurationMessage());
    }
    // The order counts: the columns come from the count and letter sets, the captions from the
    // links, and the reset gives the channels fresh values, which applyLinkStateToChannels then
    // puts into the input boxes.
    layoutChannels();
    labelChannels();
    ResetChannels();
    applyLinkStateToChannels();
    if (view_)
        view_->FitWindow();
    applied_ = configuration_;
}

// Places are numbered over the shown columns only. With channels 0 and 2 capable and 1 not, they
// come out as 0, 1 and 1; channel 1 shares a place but is not shown. Enabled boxes get
// BoxColour::Input again, so a chosen direction does not survive a new layout.
void AnalogChannels::layoutChannels()
{
    int k = 0;
    for (int i = 0; i < channelCount_; ++i) {
        AnalogColumn& column = columns_[size_t(i)];
        const bool input = InputCapable(i);
        const bool output = OutputCapable(i);
        column.inputEnabled = input;
        if (input)
            column.inputColour = BoxColour::Input;
        column.outputEnabled = output;
        if (output)
            column.outputColour = BoxColour::Input;
        column.place = k;
        column.shown = input || output;
        if (column.shown)
            ++k;
    }
    applyLinkStateToChannels();
}

void AnalogChannels::labelChannels()
{
    for (int n = 0; n < channelCount_; ++n) {
        // A channel beyond the end of the link text counts as unlinked. Channel 2 is captioned
        // with its letter and "(2)" when unlinked, with its letter and "->3" when it drives input
        // 3, and with a plain "2" under configuration code 254, whatever its link.
        const int d = n < inputLinks_.size() ? inputLinks_.at(n).unicode() : 255;
        QString& caption = columns_[size_t(n)].caption;
        if (configuration_ == 254)
            caption = QString::number(n);
        else if (d == 255)
            caption = QString(ChannelLetter(n)) + u'(' + QString::number(n) + u')';
        else
            caption = QString(ChannelLetter(n)) + QStringLiteral("->") + QString::number(d);
    }
    layoutChanged();
}

void AnalogChannels::step(int channel, bool up, qint16 AnalogChannel::*shown)
{
    if (!isSlot(channel))
        return;
    AnalogChannel& c = channels_[size_t(channel)];
    // The comparison comes before the addition, so the value stops at the limit and the 16-bit sum
    // cannot overflow. With an upper limit of 255, 254 goes to 255 and stays there.
    if (up)
        c.*shown = c.*shown < c.UpperLimit ? qint16(c.*shown + 1) : c.UpperLimit;
    else
        c.*shown = c.LowerLimit < c.*shown ? qint16(c.*shown - 1) : c.LowerLimit;
    channelChanged(channel);
    commitChannel(channel);
    DoEvents();
}

// A step also counts as a click on the box: once the value has moved, its side becomes the
// channel's direction where there is one to choose.
void AnalogChannels::StepInput(int channel, bool up)
{
    step(channel, up, &AnalogChannel::InputShown);
    ClickInput(channel);
}

void AnalogChannels::StepOutput(int channel, bool up)
{
    step(channel, up, &AnalogChannel::OutputShown);
    ClickOutput(channel);
}

void AnalogChannels::ClickInput(int channel)
{
    chooseDirection(channel, true);
}

void AnalogChannels::ClickOutput(int channel)
{
    chooseDirection(channel, false);
}

// The clicked box takes the bright colour and the other one the dark: that is the direction,
// which goes to the board. A click on the direction already chosen does nothing.
void AnalogChannels::chooseDirection(int channel, bool input)
{
    if (!isSlot(channel) || !dualBoxesEnabled(channel))
        return;
    AnalogColumn& column = columns_[size_t(channel)];
    BoxColour& clicked = input ? column.inputColour : column.outputColour;
    BoxColour& other = input ? column.outputColour : column.inputColour;
    if (other == BoxColour::Output)
        return;
    // Both colours must be set before sendChannelMode, which works out the mode from them. A click
    // on the output box leaves the input box at BoxColour::Output, so mode 0 is sent.
    clicked = BoxColour::Input;
    other = BoxColour::Output;
    applyLinkStateToChannels();
    sendChannelMode(channel);
}

// The sets can be edited only in link state 0. Adding takes the lowest channel not in the set and
// removing takes the highest one in it: from channels 0, 1 and 3, adding gives 2 and removing
// takes 3. A full set or an empty one stays as it is.
void AnalogChannels::changeSet(QString& set, bool add)
{
    if (linkState_ != 0)
        return;
    if (add) {
        for (int n = 0; n <= 127; ++n) {
            if (!set.contains(ChannelLetter(n))) {
                set += ChannelLetter(n);
                break;
            }
        }
    } else {
        for (int n = SlotCount - 1; n >= 0; --n) {
            if (set.contains(ChannelLetter(n))) {
                set.remove(ChannelLetter(n));
                break;
            }
        }
    }
    layoutChannels();
}

// The channel leaves both sets, so its column is no longer shown; the other channels keep their
// numbers and channelCount_ does not change.
void AnalogChannels::RemoveChannel(int channel)
{
    if (linkState_ != 0 || !isSlot(channel))
        return;
    inputChannels_.remove(ChannelLetter(channel));
    outputChannels_.remove(ChannelLetter(channel));
    layoutChannels();
}

void AnalogChannels::LoadSettings(SettingsReader& section)
{
    RestoreWindowPosition(placement(), section);
    section.ReadRest([this](const QString& key, const QString& line) {
        if (key != QLatin1String("CONFIGURATION"))
            return false;
        configuration_ = IniNumber(line);
        ApplyAnalogConfiguration();
        return true;
    });
    // Read after the configuration has been applied, since one without channels hides the window.
    // Later link-state changes then restore what was really in force.
    rememberedVisible_ = placement().Visible();
    // Needed here as well, because ApplyAnalogConfiguration returns early, without fitting, when
    // the code read is the one already applied.
    if (view_)
        view_->FitWindow();
}

void AnalogChannels::SaveSettings(SettingsWriter& section)
{
    SaveWindowPosition(placement(), section);
    // Only the code is written. Channel values and channels added or removed by hand are not part
    // of the section.
    section.Add(QStringLiteral("CONFIGURATION"), configuration_);
}

} // namespace morva

#pragma once
// The simulated controller's analog channels, with everything the analog window shows and
// answers: the values of each channel slot, which channels can do input and output in the current
// configuration, the comparator by which a channel drives a digital input, what goes to and
// comes from a linked board, the columns the window lays out (which are shown, their captions,
// which boxes and spinners are enabled, the direction colours of a dual channel) and the settings
// section [ANALOG]. The window is a view of it.
#include "peripherals/devices/core/AnalogConfigurations.h"
#include "peripherals/devices/core/AnalogLinks.h"
#include "peripherals/devices/core/AnalogRequests.h"
#include "peripherals/io/core/DigitalIO.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/AnalogChannelsPort.h"

#include <array>
#include <optional>
#include "shell/core/settings/ToolWindowModel.h"

namespace morva {

// The text colour of a value box: a dual channel's chosen direction is held in these.
enum class BoxColour { Input, Output };

struct AnalogChannel {
    qint16 InputValue = 0;  // what the program reads
    qint16 InputShown = 0;  // what the input box shows and the user edits
    qint16 OutputValue = 0; // what the program (or the board) wrote last
    qint16 OutputShown = 0;
    qint16 LowerLimit = 0;
    qint16 UpperLimit = 255;
};

// A channel's column as the window shows it.
struct AnalogColumn {
    bool shown = false;
    int place = 0; // the column's position among the shown ones
    QString caption;
    bool inputEnabled = false;
    bool outputEnabled = false; // the output spinner follows the output box
    bool inputEditable = false;
    bool inputSpinEnabled = false;
    BoxColour inputColour = BoxColour::Input;
    BoxColour outputColour = BoxColour::Output;
};

class AnalogView {
public:
    virtual ~AnalogView() = default;
    virtual PlaceableWindow& Placement() = 0;
    // A channel's values, colours or enable states changed.
    virtual void ChannelChanged(int channel) = 0;
    // The columns, their captions or the message changed: the window lays them out again.
    virtual void LayoutChanged() = 0;
    // The window fits itself to the columns.
    virtual void FitWindow() = 0;
};

class AnalogChannels : public AnalogChannelsPort,
                       public AnalogInputLinkSource,
                       public CallFormTarget,
                       public HasPlacement, public ToolWindowModel {
public:
    static constexpr int SlotCount = 129;
    static constexpr int LoadConfiguration = 999;

    AnalogChannels();
    AnalogChannels(const AnalogChannels&) = delete;
    AnalogChannels& operator=(const AnalogChannels&) = delete;

    // The window that shows the model; null when none does (its place is then kept here).
    void AttachView(AnalogView* view);
    // The digital inputs the comparators drive and the board link; given once, at start-up.
    void Connect(const AnalogLinks& links) { links_ = links; }
    // The window's load: link state 0, configuration 999 applied.
    void Load();

    // The requests (AnalogRequest); an unknown code does nothing and answers 0.
    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return &placement(); }

    // AnalogChannelsPort (requests 3 and 4): the analog instructions and the floating-point
    // unit's analog transfers call these.
    AnalogAnswer ReadAnalogInput(int channel) override;
    AnalogAnswer WriteAnalogOutput(int channel, const QString& value) override;
    // AnalogInputLinkSource: read by the I/O window when it relinks its inputs.
    QString AnalogInputLinks() const override { return inputLinks_; }

    void ResetChannels();
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;
    void LinkStateChanged(int linkState) override;
    void RememberVisibility() override;
    // Board records of three characters: channel, high byte, low byte.
    void OutputsFromBoard(const QString& records);
    void InputsFromBoard(const QString& records);
    void SetAnalogConfiguration(int code);
    void ApplyAnalogConfiguration();
    // 16 mask bytes, channel 8k + b in bit b of byte k.
    void SetInputChannels(const QString& mask);
    void SetOutputChannels(const QString& mask);

    // The user's editing: a box's text changed (taken when it is a 16-bit number), and an entry
    // committed (Enter or leaving the box).
    void InputTextChanged(int channel, const QString& text);
    void OutputTextChanged(int channel, const QString& text);
    void ReadInputEntry(int channel);
    void ReadOutputEntry(int channel);
    // A spinner step ("+" and "-" in a box step too, when its spinner is enabled).
    void StepInput(int channel, bool up);
    void StepOutput(int channel, bool up);
    // A click on a box: chooses a dual channel's direction in configuration 1.
    void ClickInput(int channel);
    void ClickOutput(int channel);
    // The row spinners and the double-click on a column (in simulation only).
    void AddInputChannel() { changeSet(inputChannels_, true); }
    void RemoveInputChannel() { changeSet(inputChannels_, false); }
    void AddOutputChannel() { changeSet(outputChannels_, true); }
    void RemoveOutputChannel() { changeSet(outputChannels_, false); }
    void RemoveChannel(int channel);

    const AnalogChannel& Channel(int channel) const { return channels_[size_t(channel)]; }
    const AnalogColumn& Column(int channel) const { return columns_[size_t(channel)]; }
    int ChannelCount() const { return channelCount_; }
    int ShownColumns() const;
    QString InputChannels() const { return inputChannels_; }
    QString OutputChannels() const { return outputChannels_; }
    int Configuration() const { return configuration_; }
    bool ContainerShown() const { return containerShown_; }
    bool MessageShown() const { return messageShown_; }
    // AIUpDown and AOUpDown.
    bool SetSpinnersEnabled() const { return setSpinnersEnabled_; }
    bool RememberedVisible() const { return rememberedVisible_; }
    bool InputCapable(int channel) const;
    bool OutputCapable(int channel) const;

    static QString NoAnalogMessage();
    static QString UnknownConfigurationMessage();

private:
    PlaceableWindow& placement();
    bool isSlot(int channel) const { return channel >= 0 && channel < SlotCount; }
    void channelChanged(int channel);
    void layoutChanged();
    void commitChannel(int channel);
    void updateComparator(int channel);
    void sendOutputToBoard(int channel);
    void sendChannelMode(int channel);
    void sendAllChannelModes();
    void relinkInputs();
    void layoutChannels();
    void labelChannels();
    void applyLinkStateToChannels();
    void readEntry(int channel, qint16 AnalogChannel::*shown);
    void step(int channel, bool up, qint16 AnalogChannel::*shown);
    void changeSet(QString& set, bool add);
    void setChannels(QString& set, const QString& mask);
    bool dualBoxesEnabled(int channel) const;
    void chooseDirection(int channel, bool input);

    AnalogView* view_ = nullptr;
    AnalogLinks links_;
    std::array<AnalogChannel, SlotCount> channels_;
    std::array<AnalogColumn, SlotCount> columns_;
    int channelCount_ = 10;
    QString inputChannels_;
    QString outputChannels_;
    QString inputLinks_;
    int configuration_ = LoadConfiguration;
    std::optional<int> applied_;
    bool containerShown_ = true;
    bool messageShown_ = false;
    bool setSpinnersEnabled_ = true;
    bool rememberedVisible_ = true;
    int linkState_ = 0; // the board link's state as last reported
    StoredPlacement kept_;
};

} // namespace morva

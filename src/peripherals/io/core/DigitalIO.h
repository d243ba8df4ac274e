#pragma once
// The simulated controller's digital inputs and outputs: the points' levels, the output pulse,
// the key inputs and their latches, the points that share one terminal, the traffic with a
// linked board and the register window, the waits for an input, and everything the I/O window
// shows and answers: its requests, its panel of switches, LEDs and point numbers laid out for the
// board, its mouse rules, its captions and its settings section [IOSIM]. The window
// (frmIOsim) is a view of it.
#include "instructions/core/CurrentBoard.h"
#include "peripherals/io/core/DigitalIOLinks.h"
#include "peripherals/io/core/IoPanelLayout.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/DigitalIOPort.h"
#include "simulator/core/ports/SimulatorPorts.h"

#include <QByteArray>
#include <array>
#include <optional>
#include "shell/core/settings/ToolWindowModel.h"

namespace morva {

// A key input's state between a press and the program's read of it.
enum class KeyLatch : int {
    Idle = 0,     // nothing to read
    Pressed = 1,  // pressed, not read yet
    Read = 2,     // pressed and read, still held
    Released = 3, // pressed and released, not read yet
};

// The background of a point number: black for a plain input, blue for a key input with nothing
// to read, red for one with a press to read.
enum class LabelColour { Black, Blue, Red };

struct DigitalIOState {
    static constexpr int PointCount = 101; // points 0 to 100

    int InputCount = 19;
    int OutputCount = 22;
    int KeyCount = 19;
    int FirstKey = 0;
    std::array<bool, PointCount> InputState{};
    std::array<bool, PointCount> OutputState{};
    std::array<qint32, PointCount> PulseCount{}; // instruction steps the pulse still runs
    std::array<bool, PointCount> Bidirectional{}; // input i and output i share one terminal
    std::array<bool, PointCount> Clickable{};     // switch i answers the mouse
    std::array<bool, PointCount> AnalogDriven{};  // an analog channel's comparator drives input i
    std::array<KeyLatch, PointCount> KeyLatches{};
};

// What point i shows: the LED's and the switch's picture and top (twips), the number label.
struct PointPicture {
    bool ledOn = false;
    int ledTop = IoPanelLayout::LedTop;
    bool switchOn = false;
    int switchTop = IoPanelLayout::SwitchTop;
    bool labelShown = true;
    LabelColour labelColour = LabelColour::Black;
};

class DigitalIOView {
public:
    virtual ~DigitalIOView() = default;
    // The window's place and visibility (the window itself, as a rule).
    virtual PlaceableWindow& Placement() = 0;
    // Something on the panel changed: repaint at the next frame.
    virtual void PanelChanged() = 0;
    // The window caption changed (DigitalIO::Caption).
    virtual void CaptionChanged() = 0;
    // The window's resize logic: it fits itself to the panel, or scrolls the panel by columns.
    virtual void FitWindowToPanel() = 0;
    // The window as large as the screen.
    virtual void FullScreenPanel() = 0;
};

// The digital inputs that the analog channels drive: one character per channel, whose code is
// the input's number (255 for none). The analog configuration implements it.
class AnalogInputLinkSource {
public:
    virtual ~AnalogInputLinkSource() = default;
    virtual QString AnalogInputLinks() const = 0;
};

// No analog channel drives an input.
class NoAnalogInputLinks : public AnalogInputLinkSource {
public:
    QString AnalogInputLinks() const override { return QString(); }
};

// The keys held with a mouse button.
enum class MouseKeys { None, ShiftOnly, Other };

class DigitalIO : public DigitalIOPort,
                  public PulseTicks,
                  public AnalogDrivenInputs,
                  public IoPointNames,
                  public CallFormTarget,
                  public HasPlacement, public ToolWindowModel {
public:
    static constexpr int WaitBlinkMs = 250; // a waiting input's label blinks, time ticks
    static constexpr int WaitSleepMs = 5;   // the longest sleep of a wait between its tests
    static constexpr int MostWaitPeriods = 30000;

    // timers: ticked while a wait runs; analog: the inputs the analog channels drive; labels: the
    // names of the inputs and outputs, shown on hover; board: the board name the panel is laid out
    // for and the dialect in force.
    DigitalIO(TimerTicks& timers, const AnalogInputLinkSource& analog, MemoryLabels& labels, TargetBoard& board);
    DigitalIO(const DigitalIO&) = delete;
    DigitalIO& operator=(const DigitalIO&) = delete;

    // The window that shows the model; null when none does (its place is then kept here).
    void AttachView(DigitalIOView* view);
    // The register window's counter, the board link and the program's symbols; given once, at
    // start-up.
    void Connect(const DigitalIOLinks& links) { links_ = links; }

    // The requests (IORequest); an unknown code does nothing and answers 0.
    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return &placement(); }

    // Request 0: every output off with its pulse, every key latch idle; the outputs pushed.
    void ResetPeripheral();
    // Requests 1 and 2: the [IOSIM] section.
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;
    // Request 5: 0 no board, 1 board running (hidden), 2 connected and stopped, 3 connecting.
    void LinkStateChanged(int linkState) override;
    // Requests 6 and 7: the board's points, 8 a byte, the lowest in bit 0. Outputs are taken
    // once after each resync; inputs on every report.
    void OutputsFromBoard(const QByteArray& bits);
    void InputsFromBoard(const QByteArray& bits);
    // Request 8: the board's counts and name; the panel rebuilt and laid out for it.
    void SetBoardIO(int inputs, int outputs, int keys, int firstKey, const QString& boardName);
    // Request 9.
    void RememberVisibility() override;
    // Request 10: the panel rebuilt and laid out (not while a tutorial holds it).
    void RebuildPanel();
    // Request 13: one instruction step of output 0's pulse.
    void TickPulse() override;
    // Request 15: the panel rebuilt, the analog-driven inputs taken afresh.
    void RelinkAnalogInputs() override;
    // Request 16: pairs of characters, input number and state (0 off).
    void SetInputsFromAnalog(const QString& pairs) override;

    // Requests 3, 4, 11, 12, 14, 17 to 22 and 24.
    IoAnswer ReadInput(int input) override;
    IoAnswer ReadKeyInput(int input) override;
    IoAnswer WriteOutput(int output, bool on) override;
    IoAnswer ReadOutput(int output) override;
    IoAnswer ReadInputByte(int first) override;
    IoAnswer ReadOutputByte(int first) override;
    // Every selected output is checked before any is written.
    IoAnswer WriteOutputByte(int first, int mask, int value) override;
    void StartPulse(int output, qint32 length) override;
    void ResetKeyLatches() override;
    void SetKeyBeep(bool on) override { keyBeep_ = on; }
    bool KeyBeep() const override { return keyBeep_; }
    IoAnswer WaitInput(int input, InputTest test, int& periods) override;
    IoAnswer WaitUntil(int input, WaitCondition& condition, int& periods) override;
    IoAnswer TimedWaitInput(int input, qint32 timeoutUnits, InputTest test, int& elapsed) override;
    void EndWait() override;

    // The program's names of inputs and outputs (IEQU, OEQU), shown on hover.
    void NameInput(int point, const QString& name) override;
    void NameOutput(int point, const QString& name) override;

    // The panel: columns for the counts, every shown point off, the key latches idle.
    void RebuildPointControls();
    // The caption, the shared points and the group captions of the board named BoardName.
    void ApplyBoardLayout();

    // The reading rules.
    // The input, or on a shared terminal also the output, is on.
    bool EffectiveInput(int i) const;
    // A key input of the dialect in force (none in dialects 0 to 2).
    bool IsKeyInput(int i) const;
    // A running pulse reads back as on (dialects below 19).
    bool PulseCountsAsOn(int i) const;
    // The first point of a byte access is allowed (a multiple of 8 below dialect 12).
    bool ByteAccessAllowed(int first) const;
    // Does the input pass the test? A key test consumes the press it finds.
    bool TestInput(int i, InputTest test);

    // Changing points as the user, a board or an analog channel does.
    void SetInput(int i, bool on);
    // Sends the outputs to the board link.
    void PushOutputs();

    // The mouse on the panel.
    void LedMouseDown(int i, MouseKeys keys);
    void LedMouseUp(int i, MouseKeys keys);
    void SwitchMouseDown(int i, bool rightButton, MouseKeys keys);
    void SwitchMouseUp(int i, bool rightButton, MouseKeys keys);
    // A double-click on a key input's number posts or withdraws a press.
    void PointLabelDoubleClick(int i);
    // A double-click on a group caption opens its help page.
    void CaptionDoubleClick(IoPanelRow row, int label);
    // The pointer rests on a point: the caption says which and the tooltip (returned) names it;
    // nullopt when nothing changes.
    std::optional<QString> HoverLed(int i);
    std::optional<QString> HoverSwitch(int i);
    void HoverPointLabel();
    void HoverCaptionLabel();
    // The pointer left the panel: the caption the hover replaced comes back.
    void HoverEnded();

    const DigitalIOState& IoState() const { return io_; }
    const PointPicture& Picture(int i) const { return pictures_[size_t(i)]; }
    const IoPanelLayout& PanelLayout() const { return panel_; }
    const QString& Caption() const { return caption_; }
    bool RememberedVisible() const { return rememberedVisible_; }
    // True while the settings section is read: the window does not fit itself meanwhile.
    bool LoadingSettings() const { return loadingSettings_; }
    bool TimedWaitArmed() const { return timedWaitArmed_; }
    bool ResyncOutputs() const { return resyncOutputs_; }

private:
    PlaceableWindow& placement();
    static bool isPoint(int i) { return i >= 0 && i < DigitalIOState::PointCount; }
    bool inputExists(int i) const;
    bool outputExists(int i) const;
    // The shown mirroring of a shared terminal (not while a stopped board's report holds it).
    bool mirrors(int i) const;
    // What the run flag and the tutorial handed over say; false without them.
    bool programRunning() const { return links_.run && links_.run->IsRunning() != 0; }
    bool tutorialRunning() const { return links_.tutorial && links_.tutorial->TutorialRunning(); }
    bool panelRebuildHeld() const { return links_.tutorial && links_.tutorial->HoldIOPanelRebuild(); }
    // A picture shows its own side on, else on a shared terminal the other side's level.
    void drawPicture(int i, bool own, bool other, bool& on, int& top, int normalTop, int mirroredTop);
    void drawLed(int i);
    void drawSwitch(int i);
    void refreshOutput(int i);
    void inputChanged(int i);
    void setLatch(int i, KeyLatch latch);
    void setLabelShown(int i, bool shown);
    void setCaption(const QString& caption);
    // A caption for as long as the pointer rests on the panel.
    void setHoverCaption(const QString& caption);
    void setAllClickable(bool clickable);
    void applyAnalogDriven();
    void applyLinkMode();
    void refreshSymbols();
    void panelChanged();
    void fitWindow();

    TimerTicks& timers_;
    const AnalogInputLinkSource& analog_;
    MemoryLabels& labels_;
    TargetBoard& board_;
    DigitalIOView* view_ = nullptr;
    DigitalIOLinks links_;
    DigitalIOState io_;
    std::array<PointPicture, DigitalIOState::PointCount> pictures_;
    IoPanelLayout panel_;
    QString caption_ = QStringLiteral("Inputs and Outputs");
    QString restingCaption_ = caption_; // the caption when no hover text stands in its place
    bool rememberedVisible_ = true;
    bool keyBeep_ = true;
    int linkState_ = 0; // the board link's state as last reported
    bool resyncOutputs_ = false;
    bool timedWaitArmed_ = false;
    bool lastInput7_ = false;
    bool loadingSettings_ = false;
    // The unknown board already reported: a rebuild of the same board's panel (a dialect
    // change) does not report it again; a board set anew does.
    QString unknownBoardReported_;
    StoredPlacement kept_;
};

// The messages of the I/O requests.
QString ReadInputMessage(int input);
QString WriteOutputMessage(int output);
QString TimedWaitTimeoutMessage();

} // namespace morva

#pragma once
// The communications window ("Module") without its widgets: the link buttons and caption for
// each link state, the broadcast of the link state to the listeners app/ hands over, the board
// link's entries for the digital outputs and the analog channels, the button actions, the
// one-time Stop notice, the numbered requests through which other windows drive the link, the
// settings section [MODULE_COMMS] and the close prompt. It is the link's LinkWindow; frmComms
// shows it.
#include "comms/core/BoardIdentityDecoder.h"
#include "comms/core/CommsRequests.h"
#include "comms/core/LinkServices.h"
#include "comms/core/LinkStateListener.h"
#include "comms/core/PortChoice.h"
#include "instructions/core/NumberDisplay.h"
#include "peripherals/devices/core/AnalogLinks.h"
#include "peripherals/io/core/DigitalIOLinks.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/StoredPlacement.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/SimulatorPorts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include "shell/core/settings/SettingsSection.h"

namespace morva {

class CommsLink;
class ProgramRun;

class CommsView {
public:
    virtual ~CommsView() = default;
    virtual PlaceableWindow& Placement() = 0;
    // Buttons, captions, labels or heights changed.
    virtual void Changed() = 0;
    // The permanent-memory rows were made afresh: the list shows them again.
    virtual void PermanentMemoryChanged() = 0;
};

// The port chooser, which the window opens.
class CommsPanels {
public:
    virtual ~CommsPanels() = default;
    virtual void ShowPortChooser() = 0; // frmSetPort, modal
};

inline const QString StopNoticeText = QStringLiteral(
    "IMPORTANT\r\n\r\nAfter the Morva module has been running and is STOPped, the Registers, Data Memory and Timers "
    "displays will not reflect the values in hardware.\r\n\r\nRUN in the module window always starts the program in "
    "the module from the very beginning.\r\n\r\nThis message will not be shown again.\r\n");
inline const QString NoPortText =
    QStringLiteral("Please define which serial port you are using (File/Configure/Comm Port)");

class CommsWindowModel : public LinkWindow,
                         public IdentityView,
                         public PortButtonView,
                         public BoardOutputLink,
                         public LinkedBoard,
                         public AnalogBoardOutputs,
                         public CallFormTarget,
                         public HasPlacement, public SettingsOwner {
public:
    // The window's inside: the button row alone, or everything down to lblProgMemSize.
    static constexpr int CompactClientTwips = 30 + 375;
    static constexpr int FullClientTwips = 3600 + 255;
    // The window's heights as placed and saved count its title bar as well.
    static constexpr int TitleBarTwips = 405;
    static constexpr int CompactHeightTwips = CompactClientTwips + TitleBarTwips;
    static constexpr int FullHeightTwips = FullClientTwips + TitleBarTwips;
    static constexpr int WidthTwips = 2 * 615 + 1800 + 840;
    // The width the window is first placed at counts the frame's sides as well: room for sides of
    // up to 8 pixels each. The window grows no wider than its inside, and writes the frame it shows.
    static constexpr int PlacedWidthTwips = WidthTwips + 2 * 8 * 15;

    explicit CommsWindowModel(CommsPanels& panels);

    // The port button shows the port in use ("COM:" and the device's name).
    void ShowPortCaption(const QString&) override { changed(); }

    // The link this window drives; given once, before the window's load.
    void AttachLink(CommsLink& link) { link_ = &link; }
    // The program's run: with its "no title" switch the Stop button's notice is never shown
    // (none: no switches).
    void SetProgramRun(const ProgramRun* run) { run_ = run; }
    // The link's port (its status): a device path; empty when none is chosen or no link is given.
    QString ChosenPort() const;
    void AttachView(CommsView* view);
    // Who hears of each change of the link state, in this order; given once, at start-up.
    void SetLinkStateListeners(const QList<LinkStateListener*>& listeners) { listeners_ = listeners; }
    // The window's load: the link's port opened at 9600 baud when it can.
    void Load();

    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override { return &placement(); }

    // LinkWindow
    void ShowLinkButtons() override;
    void ShowLinkCaption() override;
    void BroadcastLinkState(int linkState) override;
    void SetRunEnabled(bool enabled) override;
    void ShowBaudRate(const QString& text) override;
    void MarkMissedReply(bool on) override;
    void ShowLivePanel(bool shown) override;
    void SetFullHeight(bool full) override;
    void EnablePortButtons(bool enabled) override;
    void CloseWindow() override { SetFullHeight(false); }
    void MakeVisible() override;
    void RedisplayPermanentMemory() override { ShowPermDump(); }

    // The simulated board's outputs and analog channels, sent to a linked board (requests 4, 10
    // and 9).
    void SetBoardOutputs(const QByteArray& bits) override { event('O' + bits); }
    bool BoardConnected() const override;
    void SetAnalogOutputs(const QString& records) override { event("Ao" + records.toLatin1()); }
    void SetAnalogModes(const QString& records) override { event("Am" + records.toLatin1()); }

    // IdentityView
    void ShowProgramMemorySize(const QString& text) override;
    void MarkNewBoard() override;

    // The buttons.
    void DisconnectClicked();
    void RunClicked();
    void StopClicked();
    void ConnectClicked();
    void ConnectShiftPressed() { panels_.ShowPortChooser(); }
    void ComClicked() { panels_.ShowPortChooser(); }
    void TerminalClicked();
    void MorvaLinkClicked();
    // The permanent-memory view: PermDumpText listed in PermRadix, shown at full height in place
    // of the live memory panel; Format steps the radix, Close goes back to the button row.
    void ShowPermDump();
    void PermFormatClicked();
    void PermCloseClicked() { SetFullHeight(false); }
    int PermRadix() const { return permRadix_; }
    // The user closes the window: true when the program is to end.
    bool AskToQuit();

    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;

    struct Face {
        bool connectShown = true, discShown = false, runShown = false, stopShown = false;
        bool runEnabled = false;
        bool portButtonsEnabled = true;
        bool livePanelShown = false;
        bool fullHeight = false;
        bool progMemRed = false;
        QString caption = QStringLiteral("Module: Disc");
        QString baudRate;
        QString progMemSize;
        QString comCaption = QStringLiteral("COM:");
        QString permStatus;   // lblPermStatus
        QStringList permRows; // lstPerm
    };
    const Face& Shown() const { return face_; }
    int ShowDownloadResult() const { return showDownloadResult_; }
    bool StopNoticeShown() const { return stopNoticeShown_; }

private:
    PlaceableWindow& placement();
    void changed();
    void event(const QByteArray& text);

    CommsPanels& panels_;
    CommsLink* link_ = nullptr;
    const ProgramRun* run_ = nullptr;
    CommsView* view_ = nullptr;
    QList<LinkStateListener*> listeners_;
    StoredPlacement stored_;
    Face face_;
    int lastBroadcastState_ = -1; // matches no state: the first broadcast always goes out
    bool stopNoticeShown_ = false;
    bool rememberedVisible_ = false;
    int showDownloadResult_ = 0;
    int permRadix_ = RadixDecimal;
};

} // namespace morva

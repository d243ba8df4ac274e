#pragma once
// The terminal window "SIO": three tabs over the TerminalSession. "Terminal" shows what was
// received (hex or printable, frozen or live) and the ten transmit lines with the hex preview;
// "PanelTalk (tm)" holds the panel emulator's screen; "Settings" the port list, the baud and
// character options and the log file names. The receive box follows the model at most 20 times a
// second. Closing the window presses the SIO button of the communications window; the window is
// hidden, never destroyed, while the program runs. It has a size of its own, which the user
// cannot change: its natural size, cut only where the work area it opens on cannot hold it.
#include "comms/core/LinkPortChoice.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "terminal/core/PanelControlsView.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/core/SioPath.h"
#include "terminal/core/TerminalSession.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace morva {

class PanelTab;
class PanelTraceControls;
class PortLister;
class WidgetPlacement;

class frmTerminal : public QWidget,
                    public CallFormTarget,
                    public HasPlacement,
                    public SettingsOwner,
                    public TerminalView,
                    public LogFilePicker,
                    public PanelControlsView {
    Q_OBJECT
public:
    // The port box lists the ports present with the one chosen for the link selected.
    frmTerminal(TerminalSession& session, PanelEmulator& panel, SioPath& sio, const PortLister& ports,
                const LinkPortChoice& link, QWidget* parent = nullptr);
    ~frmTerminal() override;

    // The program's run, whose end closes the window without pressing SIO; none: never ending.
    void SetProgramRun(const ProgramRun* run) { run_ = run; }

    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override;

    // The [TERMINAL] section: place, visibility and state as saved, the window keeping its own
    // size; writing it hides the window.
    void LoadSettings(SettingsReader& section) override;
    void SaveSettings(SettingsWriter& section) override;

    // TerminalView
    void ShowTerminal() override;
    void HideTerminal() override;
    void ShowSettingsText(const QString& text) override;
    void ShowStatusNote(const QString& text) override;
    void ShowPortNote(const QString& text) override;
    void ReceivedChanged() override;

    // LogFilePicker: the save dialog at the name, asking before an existing file is chosen.
    QString PickLogFile(const QString& name) override;

    // Puts the shown copy of the chosen view into the receive box now.
    void UpDateRxDisplayDebug();
    void UpdateCheckDisp(int line);

    QTabWidget* SSTab1() const { return SSTab1_; }
    QPlainTextEdit* txtRxData() const { return txtRxData_; }
    QPushButton* optRxASCII() const { return optRxASCII_; }
    QPushButton* optRxHex() const { return optRxHex_; }
    QPushButton* cmdRxFreeze() const { return cmdRxFreeze_; }
    QPushButton* cmdRxClear() const { return cmdRxClear_; }
    QPushButton* cmdTerminalLogMarkerLine() const { return cmdMarker_; }
    QCheckBox* chkLogASCII() const { return chkLogASCII_; }
    QCheckBox* chkLogHex() const { return chkLogHex_; }
    QCheckBox* chkLogSent() const { return chkLogSent_; }
    QLineEdit* txtTx(int n) const { return txtTx_.at(n); }
    QPushButton* cmdSend(int n) const { return cmdSend_.at(n); }
    QLabel* lblCheckDisp() const { return lblCheckDisp_; }
    QPushButton* optBaud(int n) const { return optBaud_.at(n); }
    QPushButton* optCharacter(int n) const { return optCharacter_.at(n); }
    QLineEdit* txtASCIILogFileName() const { return txtASCIILogFileName_; }
    QLineEdit* txtHexLogFileName() const { return txtHexLogFileName_; }
    QComboBox* cmbComPort() const { return cmbComPort_; }
    QCheckBox* chkHideBT() const { return chkHideBT_; }
    QLabel* StatusPanel() const { return statusPanel_; }
    QLabel* PortNote() const { return portNote_; }
    QStatusBar* StatusBar1() const { return StatusBar1_; }

    // The "PanelTalk (tm)" tab and the controls on it that others connect.
    PanelTab* panelTab() const { return panelTab_; }
    QWidget* picHMI1() const;
    QPushButton* cmdSetRTC() const;
    QPushButton* cmdShowTrace() const;

    // PanelControlsView: the tool controls a board program shows and hides.
    void ShowPanelTools(unsigned groups) override;
    void ShowComPortFrame(bool shown) override;
    void ShowWidthText(int width) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeTerminalTab();
    QWidget* makePanelTab();
    QWidget* makeSettingsTab();
    // The widgets from the model's options, and back.
    void showOptions();
    void SelectSettingOptions();
    // The window's own size: its natural size, as much of it as the work area holds, fixed, on
    // that work area at the place the settings file gave.
    void takeOwnSize();

    TerminalSession& session_;
    PanelEmulator& panel_;
    SioPath& sio_;
    const ProgramRun* run_ = nullptr;
    const PortLister& ports_;
    const LinkPortChoice& link_;
    std::unique_ptr<WidgetPlacement> placement_;
    QTimer refresh_;
    bool showing_ = false;
    // Given its own size: at its first show (or, never shown and given no frame, as it is
    // written).
    bool sized_ = false;
    // Given its own size before its frame was known (none counted, or one guessed from another
    // window): it takes it again, with its own frame, once the window manager has framed it.
    bool frameAwaited_ = false;

    QTabWidget* SSTab1_;
    QPlainTextEdit* txtRxData_;
    QPushButton* optRxASCII_;
    QPushButton* optRxHex_;
    QButtonGroup* rxGroup_;
    QCheckBox* chkLogASCII_;
    QCheckBox* chkLogHex_;
    QPushButton* cmdMarker_;
    QPushButton* cmdRxFreeze_;
    QPushButton* cmdRxClear_;
    std::array<QLineEdit*, TransmitLineCount> txtTx_{};
    std::array<QPushButton*, TransmitLineCount> cmdSend_{};
    QCheckBox* chkLogSent_;
    QLabel* lblCheckDisp_;
    QComboBox* cmbComPort_;
    QCheckBox* chkHideBT_;
    std::array<QPushButton*, BaudOptionCount> optBaud_{};
    std::array<QPushButton*, CharOptionCount> optCharacter_{};
    QLineEdit* txtASCIILogFileName_;
    QLineEdit* txtHexLogFileName_;
    QLineEdit* txtHMIlogFolderName_;
    QLineEdit* txtHMITraceFileName_;
    QStatusBar* StatusBar1_;
    QLabel* statusPanel_;
    QLabel* portNote_;
    PanelTab* panelTab_;
    PanelTraceControls* traceControls_;
};

// The communications window's SIO button.
class CommsWindowModel;
class CommsSioButton : public SioPath {
public:
    explicit CommsSioButton(CommsWindowModel& comms)
        : comms_(comms)
    {
    }
    void PressSio() override;

private:
    CommsWindowModel& comms_;
};

// Loads the session on the port chosen for the link, makes its window at once and registers the window as
// "frmTerminal" (so the settings file reaches it) until it is destroyed; the window is deleted
// when the program quits. The program itself makes the window when it is first shown
// (TerminalWindowOnFirstUse).
frmTerminal* RegisterTerminalWindow(TerminalSession& session, PanelEmulator& panel, SioPath& sio,
                                    const PortLister& ports, const LinkPortChoice& link);

} // namespace morva

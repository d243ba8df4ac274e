#pragma once
// The comms monitor: a diagnostics window of the board link, shown only under its hidden
// command-line switch. It injects a typed frame as if the board had sent it, sends a typed
// message, switches the trace file on and off and clears it, sets the simulated timer groups and
// shows the port's state; the link writes its last frames and marks into its fields.
#include "comms/core/LinkServices.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/ports/TimePorts.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace morva {

class ProgramRun;
class SerialPortControl;
class WidgetPlacement;

class frmCommMon : public QWidget,
                   public CommsMonitor,
                   public SimulatedReceiveBox,
                   public CallFormTarget,
                   public HasPlacement {
    Q_OBJECT
public:
    // Its size as made, about 4.6 by 5.4 inches.
    static constexpr QSize DesignSize{442, 518};

    // Registered as "frmCommMon" while it exists; hidden until its switch shows it.
    explicit frmCommMon(QWidget* parent = nullptr);
    ~frmCommMon() override;

    // The port whose state the port line shows.
    void WatchPort(const SerialPortControl* port) { port_ = port; }
    // The program's run, whose switch shows the window when it is activated (none: hidden).
    void SetProgramRun(const ProgramRun* run) { run_ = run; }
    // Where ClrLog deletes the trace file (the link's, unless told otherwise).
    void SetTraceFile(const QString& path) { traceFile_ = path; }

    // CommsMonitor.
    void ShowTx(const QString& line) override;
    void ShowRx(const QString& line) override;
    void ShowEeprom(const QString& text) override;
    void AppendRxSim(const QString& text) override;
    bool LogTicked() const override;
    void SetMonitorVisible(bool visible) override;
    void ShowBlockSent(const QString& hex) override;
    void ShowBlockReadBack(const QString& hex) override;
    // The simulator's last wait: the whole box becomes this text.
    void ReplaceRxSim(const QString& text);
    void SetRxSimText(const QString& text) override { ReplaceRxSim(text); }

    // No requests of its own: every code does nothing.
    int CallForm(int code, CallArgs& args) override;
    PlaceableWindow* Placement() override;

    // The buttons.
    void Command1_Click(); // Rx
    void Command4_Click(); // Tx
    void Command5_Click(); // ClrLog
    void Command2_Click(); // SetTimers
    void RefreshPortLine();

    QLabel* lblTx;
    QLabel* lblRx;
    QCheckBox* chkMonLog;
    QPushButton* Command5;
    QPlainTextEdit* txtRxSim;
    QPushButton* Command1;
    QLineEdit* txtTxMsg;
    QPushButton* Command4;
    QLabel* lblEeprom;
    QLabel* lblComm1;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QPushButton* Command3;
    QLineEdit* Text1[3];
    QPushButton* Command2;
    QTimer Timer1;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const SerialPortControl* port_ = nullptr;
    const ProgramRun* run_ = nullptr;
    QString traceFile_ = CommsTraceFilePath();
    std::unique_ptr<WidgetPlacement> placement_;
};

} // namespace morva

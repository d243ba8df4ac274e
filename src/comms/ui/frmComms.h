#pragma once
// The communications window ("Module"): the link buttons Disc, Run, Stop and Connect (Connect
// covers the other three), the SIO, MorvaLink and COM buttons, the speed and program-memory
// labels and the two frames below the button row. It shows CommsWindowModel.
#include "comms/core/CommsWindowModel.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/ui/WindowOnFirstShow.h"

#include <QFont>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace morva {

class LiveMemory;
class TwoButtonSpinner;
class WidgetPlacement;

class frmComms : public QWidget, public CommsView {
    Q_OBJECT
public:
    // The port button's caption shrinks to fit, down to this size.
    static constexpr double PortCaptionLeastPoints = 7;

    frmComms(CommsWindowModel& model, LiveMemory& live, QWidget* parent = nullptr);
    ~frmComms() override;

    // The program's run, whose end closes the window without its question; none: never ending.
    void SetProgramRun(const ProgramRun* run) { run_ = run; }

    PlaceableWindow& Placement() override;
    void Changed() override;
    void PermanentMemoryChanged() override;

    QPushButton* cmdDisconnect() const { return cmdDisconnect_; }
    QPushButton* cmdRun() const { return cmdRun_; }
    QPushButton* cmdStop() const { return cmdStop_; }
    QPushButton* cmdConnect() const { return cmdConnect_; }
    QPushButton* cmdTerminal() const { return cmdTerminal_; }
    QPushButton* cmdMorvaLink() const { return cmdMorvaLink_; }
    QPushButton* cmdCom() const { return cmdCom_; }
    QLabel* lblBaudRate() const { return lblBaudRate_; }
    QLabel* lblProgMemSize() const { return lblProgMemSize_; }

    // The live memory panel.
    QGroupBox* fraMorvaLink() const { return fraMorvaLink_; }
    QLineEdit* txtStartAddress() const { return txtStartAddress_; }
    QLineEdit* txtEndAddr() const { return txtEndAddr_; }
    TwoButtonSpinner* spnStartAddress() const { return spnStartAddress_; }
    TwoButtonSpinner* spnByteCount() const { return spnByteCount_; }
    QLabel* lblLDCount() const { return lblLDCount_; }
    QRadioButton* optFetchMode(int index) const { return optFetchMode_[index]; } // 0 Auto, 1 Manual
    QLineEdit* txtMorvaLinkInterval() const { return txtMorvaLinkInterval_; }
    TwoButtonSpinner* Spin1() const { return Spin1_; }
    QTimer& tmrMorvaLink() { return tmrMorvaLink_; }
    QGroupBox* fraManual() const { return fraManual_; }
    QPushButton* cmdGet() const { return cmdGet_; }
    QPushButton* cmdPut() const { return cmdPut_; }
    QPushButton* cmdPermStore() const { return cmdPermStore_; }
    QCheckBox* chkMLLog() const { return chkMLLog_; }
    QPushButton* cmdLDLogClr() const { return cmdLDLogClr_; }

    // The permanent-memory view.
    QGroupBox* fraPermDisp() const { return fraPermDisp_; }
    QListWidget* lstPerm() const { return lstPerm_; }
    QLabel* lblPermStatus() const { return lblPermStatus_; }
    QPushButton* cmdFormat() const { return cmdFormat_; }
    QPushButton* cmdClose() const { return cmdClose_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ending() const { return run_ && run_->Ending(); }
    void showPortCaption(const QString& caption);
    QFont comFont_;
    void buildLivePanel();
    void buildPermView();
    void ShowLiveRange();
    void ShowLiveInterval();
    void SetTimer();
    void FetchModeClicked();
    void RequestLiveFetch();

    CommsWindowModel& model_;
    LiveMemory& live_;
    const ProgramRun* run_ = nullptr;
    QPushButton* cmdDisconnect_;
    QPushButton* cmdRun_;
    QPushButton* cmdStop_;
    QPushButton* cmdConnect_;
    QPushButton* cmdTerminal_;
    QPushButton* cmdMorvaLink_;
    QPushButton* cmdCom_;
    QGroupBox* fraPermDisp_;
    QGroupBox* fraMorvaLink_;
    QLabel* lblBaudRate_;
    QLabel* lblProgMemSize_;
    QLineEdit* txtStartAddress_;
    QLineEdit* txtEndAddr_;
    TwoButtonSpinner* spnStartAddress_;
    TwoButtonSpinner* spnByteCount_;
    QLabel* lblLDCount_;
    QRadioButton* optFetchMode_[2];
    QLineEdit* txtMorvaLinkInterval_;
    TwoButtonSpinner* Spin1_;
    QTimer tmrMorvaLink_;
    QGroupBox* fraManual_;
    QPushButton* cmdGet_;
    QPushButton* cmdPut_;
    QPushButton* cmdPermStore_;
    QGroupBox* fraLDLog_;
    QCheckBox* chkMLLog_;
    QPushButton* cmdLDLogClr_;
    QListWidget* lstPerm_;
    QLabel* lblPermStatus_;
    QPushButton* cmdFormat_;
    QPushButton* cmdClose_;
    std::unique_ptr<WidgetPlacement> placement_;
};

// Makes the window with its live memory panel driving live, registers its model under
// "frmComms" for as long as the window lives and loads it.
frmComms* RegisterCommsWindow(CommsWindowModel& model, LiveMemory& live, const ProgramRun* run = nullptr);
// The same, the window made when first shown (WindowOnFirstShow): the model answers under
// "frmComms" and keeps the window's place until then, and is loaded now.
std::unique_ptr<WindowOnFirstShow> RegisterCommsWindowOnFirstShow(CommsWindowModel& model, LiveMemory& live,
                                                                  const ProgramRun* run = nullptr);

} // namespace morva

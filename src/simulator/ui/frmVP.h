#pragma once
// The register window ("Regs"): the Format button, X, Y, Z and T in the display format, the
// subroutine stack S, C, I and R in decimal, ST, TT and J, and the clock frame with the staging
// registers and the eight event boxes. It shows the register model and the clock and repaints
// them at most once a frame; a value typed into a register box is committed with Enter or when
// the box loses the focus. Its tmrRTC moves the simulated clock on.
#include "shell/ui/WindowOnFirstShow.h"
#include "simulator/core/clock/RtcClock.h"
#include "simulator/core/run/RegisterWindowModel.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace morva {

class SimulatorCore;
class WidgetPlacement;

class frmVP : public QWidget, public RegisterView, public RtcClockView {
    Q_OBJECT
public:
    frmVP(SimulatorCore& core, RtcClock& clock, QWidget* parent = nullptr);
    ~frmVP() override;

    // RegisterView
    PlaceableWindow& Placement() override;
    void RegistersChanged() override;
    void FitRows(RegisterRows rows) override;
    // RtcClockView
    void ClockFrameChanged() override;
    void EventBoxesChanged() override;

    // Repaints what changed now (otherwise the next frame does).
    void Flush();
    // The height of the window's inside for the rows.
    int RowsHeight(RegisterRows rows) const;

    QPushButton* cmdFormat() const { return cmdFormat_; }
    QLineEdit* txtRegister(int index) const { return txtRegister_[index]; }
    QLineEdit* txtSP() const { return txtSP_; }
    QLineEdit* txtST() const { return txtST_; }
    QLineEdit* txtTT() const { return txtTT_; }
    QLineEdit* txtJRegister() const { return txtJRegister_; }
    QGroupBox* frmRTC() const { return frmRTC_; }
    QLabel* lblHHMMSS() const { return lblHHMMSS_; }
    QLabel* lblDN() const { return lblDN_; }
    QLabel* lblDayMask() const { return lblDayMask_; }
    QCheckBox* chkEvent(int n) const { return chkEvent_[n]; }
    const QTimer& tmrRTC() const { return tmrRTC_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commit(int index);
    void scheduleFrame();

    SimulatorCore& core_;
    RegisterWindowModel& model_;
    RtcClock& clock_;
    QPushButton* cmdFormat_;
    QLineEdit* txtRegister_[RegisterCount];
    QLineEdit* txtSP_;
    QLineEdit* txtST_;
    QLineEdit* txtTT_;
    QLineEdit* txtJRegister_;
    QGroupBox* frmRTC_;
    QLabel* lblHHMMSS_;
    QLabel* lblDN_;
    QLabel* lblDayMask_;
    QCheckBox* chkEvent_[RtcEventCount];
    std::unique_ptr<WidgetPlacement> placement_;
    QTimer frame_;
    QTimer tmrRTC_;
    bool registersDirty_ = true;
    bool clockDirty_ = true;
    bool boxesDirty_ = true;
};

// Makes the register window for the simulator and its clock and registers it under "frmVP" (its
// requests, which the simulator answers, and its placement for the Window menu and ShowAll).
// The window is hidden and lives until the program quits; the simulator and the clock must
// outlive it.
frmVP* RegisterRegisterWindow(SimulatorCore& core, RtcClock& clock);

// The register window made when first shown (WindowOnFirstShow): the simulator answers its
// requests from now on and its register model keeps its place until the window is made. The
// clock keeps time from now on, ticked here until the window is made and ticks it.
std::unique_ptr<WindowOnFirstShow> RegisterRegisterWindowOnFirstShow(SimulatorCore& core, RtcClock& clock);

} // namespace morva

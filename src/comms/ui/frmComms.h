#pragma once
// The communications window ("Module"): the link buttons Disc, Run, Stop and Connect (Connect
// covers the other three), the SIO, MorvaLink and COM buttons, the speed and program-memory
// labels and the two frames below the button row. It shows CommsWindowModel.
#include "comms/core/CommsWindowModel.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;

namespace morva {

class WidgetPlacement;

class frmComms : public QWidget, public CommsView {
    Q_OBJECT
public:
    explicit frmComms(CommsWindowModel& model, QWidget* parent = nullptr);
    ~frmComms() override;

    PlaceableWindow& Placement() override;
    void Changed() override;

    QPushButton* cmdDisconnect() const { return cmdDisconnect_; }
    QPushButton* cmdRun() const { return cmdRun_; }
    QPushButton* cmdStop() const { return cmdStop_; }
    QPushButton* cmdConnect() const { return cmdConnect_; }
    QPushButton* cmdTerminal() const { return cmdTerminal_; }
    QPushButton* cmdMorvaLink() const { return cmdMorvaLink_; }
    QPushButton* cmdCom() const { return cmdCom_; }
    QLabel* lblBaudRate() const { return lblBaudRate_; }
    QLabel* lblProgMemSize() const { return lblProgMemSize_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommsWindowModel& model_;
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
    std::unique_ptr<WidgetPlacement> placement_;
};

// Makes the window, registers its model under "frmComms" for as long as the window lives (in
// place of the shell's stand-in) and loads it.
frmComms* RegisterCommsWindow(CommsWindowModel& model);

} // namespace morva

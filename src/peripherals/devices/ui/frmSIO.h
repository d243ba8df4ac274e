#pragma once
// The simulated serial port window ("Serial I/O"): the "Transmitted" frame shows the last 20
// characters the program sent, as hex and as characters, with a scroll bar, the counter and the
// freeze switch with its LED; the "Receive" frame has six entry boxes with their "Rx!" buttons,
// the ASCII/hex choice and the receive buffer under a column ruler. It shows the SimSerialPort
// model and repaints at most once a frame.
#include "peripherals/devices/core/SimSerialPort.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace morva {

class WidgetPlacement;

class frmSIO : public QWidget, public SimSerialView {
    Q_OBJECT
public:
    explicit frmSIO(SimSerialPort& model, QWidget* parent = nullptr);
    ~frmSIO() override;

    // SimSerialView
    PlaceableWindow& Placement() override;
    void TransmittedChanged() override;
    void ReceivedChanged() override;

    // Shows the model now (otherwise the next frame does).
    void Flush();

    QLineEdit* txtTxHex() const { return txtTxHex_; }
    QLineEdit* txtTxASCII() const { return txtTxASCII_; }
    QScrollBar* scrTxDisp() const { return scrTxDisp_; }
    QLabel* lblTxCount() const { return lblTxCount_; }
    QLabel* lblFreezeLED() const { return lblFreezeLED_; }
    QPushButton* cmdFreeze() const { return cmdFreeze_; }
    QLineEdit* txtRxDataEntry(int i) const { return txtRxDataEntry_.at(std::size_t(i)); }
    QPushButton* cmdRx(int i) const { return cmdRx_.at(std::size_t(i)); }
    QRadioButton* optHex() const { return optHex_; }
    QRadioButton* optASCII() const { return optASCII_; }
    QLabel* lblRxDataBuffer() const { return lblRxDataBuffer_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rewriteEntries();

    SimSerialPort& model_;
    QLineEdit* txtTxHex_;
    QLineEdit* txtTxASCII_;
    QScrollBar* scrTxDisp_;
    QLabel* lblTxCount_;
    QLabel* lblFreezeLED_;
    QPushButton* cmdFreeze_;
    std::array<QLineEdit*, SimSerialPort::EntryCount> txtRxDataEntry_{};
    std::array<QPushButton*, SimSerialPort::EntryCount> cmdRx_{};
    QRadioButton* optASCII_;
    QRadioButton* optHex_;
    QLabel* lblRxDataBuffer_;
    std::unique_ptr<WidgetPlacement> placement_;
    QTimer frame_;
    QTimer Timer1_;
    QTimer Timer2_;
    bool rewriting_ = false;
};

// Makes the serial port window for the model and registers the model under "frmSIO" (its
// requests, its placement for the Window menu and ShowAll). The window is hidden and lives until
// the program quits; the model must outlive it.
frmSIO* RegisterSimSerialWindow(SimSerialPort& model);

} // namespace morva

#pragma once
// The serial-device status panel ("TSP"): four options in the frame "Status". A fixed window
// that can be minimised and closed; closing destroys it, and the panel model makes a new one the
// next time it is addressed.
#include "peripherals/devices/core/SerialDeviceStatus.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class QRadioButton;

namespace morva {

class WidgetPlacement;

class frmTSP : public QWidget, public TspView {
    Q_OBJECT
public:
    explicit frmTSP(SerialDeviceStatus& model, QWidget* parent = nullptr);
    ~frmTSP() override;

    PlaceableWindow& Placement() override;
    TspWindowState WindowState() const override;
    void StatusChanged(bool focus) override;

    QRadioButton* optStatus(int i) const { return optStatus_[size_t(i)]; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    SerialDeviceStatus& model_;
    std::array<QRadioButton*, 4> optStatus_{};
    std::unique_ptr<WidgetPlacement> placement_;
};

// Makes the panel's window when the panel is first addressed, and keeps the panel registered
// under "frmTSP" until the program quits.
class SerialDeviceStatusWindows : public QObject, public TspWindowMaker {
public:
    explicit SerialDeviceStatusWindows(SerialDeviceStatus& model);
    ~SerialDeviceStatusWindows() override;
    void MakeTspWindow() override;
    frmTSP* Window() const { return window_; }

private:
    SerialDeviceStatus& model_;
    QPointer<frmTSP> window_;
};

SerialDeviceStatusWindows* RegisterSerialDeviceStatus(SerialDeviceStatus& model);

} // namespace morva

#pragma once
// The network status window ("Nexlo"): the poll counter, error count and communication error
// that the user presets, and the idle-poll flag with its Auto/Man choice. A fixed window without
// close, minimise or maximise buttons; the Window menu shows and hides it.
#include "peripherals/devices/core/NetworkStatus.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace morva {

class WidgetPlacement;

class frmNexlo : public QWidget, public NetworkView {
    Q_OBJECT
public:
    explicit frmNexlo(NetworkStatus& model, QWidget* parent = nullptr);
    ~frmNexlo() override;

    PlaceableWindow& Placement() override;
    void StatusChanged() override;

    QLineEdit* txtPollCount() const { return txtPollCount_; }
    QLineEdit* txtErrorCount() const { return txtErrorCount_; }
    QLineEdit* txtComErr() const { return txtComErr_; }
    QRadioButton* optAuto() const { return optAuto_; }
    QRadioButton* optManual() const { return optManual_; }
    QCheckBox* chkIdle() const { return chkIdle_; }

private:
    NetworkStatus& model_;
    QLineEdit* txtPollCount_;
    QLineEdit* txtErrorCount_;
    QLineEdit* txtComErr_;
    QRadioButton* optAuto_;
    QRadioButton* optManual_;
    QCheckBox* chkIdle_;
    std::unique_ptr<WidgetPlacement> placement_;
};

frmNexlo* RegisterNetworkWindow(NetworkStatus& model);

} // namespace morva

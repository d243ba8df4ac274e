#pragma once
// The quadrature counter window ("Quadrature counter"): the count box, the counting mode, the
// rate box and the "Miscount" box. A fixed tool window without a control menu; it shows the
// QuadratureCounter model and repaints at most once a frame.
#include "peripherals/devices/core/QuadratureCounter.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace morva {

class WidgetPlacement;

class frmOBQC : public QWidget, public QuadratureView {
    Q_OBJECT
public:
    explicit frmOBQC(QuadratureCounter& model, QWidget* parent = nullptr);
    ~frmOBQC() override;

    PlaceableWindow& Placement() override;
    void CounterChanged() override;
    // Shows the model now (otherwise the next frame does).
    void Flush();

    QLineEdit* txtOBQCCount() const { return txtOBQCCount_; }
    QLineEdit* txtRate() const { return txtRate_; }
    QRadioButton* optCountMode(int i) const { return optCountMode_[size_t(i)]; }
    QCheckBox* chkMisCount() const { return chkMisCount_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QuadratureCounter& model_;
    QLineEdit* txtOBQCCount_;
    QLineEdit* txtRate_;
    std::array<QRadioButton*, 3> optCountMode_{};
    QCheckBox* chkMisCount_;
    std::unique_ptr<WidgetPlacement> placement_;
    QTimer frame_;
};

// Makes the window and registers the model under "frmOBQC" while the window lives.
frmOBQC* RegisterQuadratureWindow(QuadratureCounter& model);

} // namespace morva

#pragma once
// The floating-point window ("FP processor"): the registers W and Q at the top, below them the
// data memory read as 4-byte float variables, one row per address label and text box, and at
// the bottom edge a dark-blue strip with the two spinners that move the list by one byte ("±1")
// or four ("±4"). W, Q and every row are edited in place: Enter or leaving the box takes the
// text, Esc brings back what it was. It shows the FloatUnit model and repaints at most once a
// frame.
#include "peripherals/devices/core/FloatUnit.h"
#include "shell/ui/TwoButtonSpinner.h"

#include <QList>
#include <QTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;

namespace morva {

class WidgetPlacement;

class frmFPoint : public QWidget, public FloatView {
    Q_OBJECT
public:
    explicit frmFPoint(FloatUnit& model, QWidget* parent = nullptr);
    ~frmFPoint() override;

    // FloatView
    PlaceableWindow& Placement() override;
    void RegistersChanged() override;
    void RowsChanged(int first, int last) override;

    // Shows the model's texts now (otherwise the next frame does).
    void Flush();

    QLineEdit* txtWValue() const { return txtWValue_; }
    QLineEdit* txtQValue() const { return txtQValue_; }
    QLabel* lblValue(int row) const { return lblValue_.value(row); }
    QLineEdit* txtValue(int row) const { return txtValue_.value(row); }
    TwoButtonSpinner* spnByte() const { return spnByte_; }
    TwoButtonSpinner* spnWord() const { return spnWord_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Takes the text of a box: W, Q, or a row.
    void commit(QLineEdit* box);
    void showRow(int row);

    FloatUnit& model_;
    QLineEdit* txtWValue_;
    QLineEdit* txtQValue_;
    QList<QLabel*> lblValue_;
    QList<QLineEdit*> txtValue_;
    QWidget* picCoverUp_;
    TwoButtonSpinner* spnByte_;
    TwoButtonSpinner* spnWord_;
    std::unique_ptr<WidgetPlacement> placement_;
    QTimer frame_;
    int firstDirty_ = -1;
    int lastDirty_ = -1;
    bool registersDirty_ = false;
    QString textAtFocus_;
};

// Makes the floating-point window for the model and registers the model under "frmFPoint". The
// window is hidden and lives until the program quits; the model must outlive it.
frmFPoint* RegisterFPointWindow(FloatUnit& model);

} // namespace morva

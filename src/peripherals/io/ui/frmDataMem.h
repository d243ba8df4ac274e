#pragma once
// The data-memory window ("Data"): one grid row per address, the address and its label on the
// left and the value in the display radix on the right; the Format button cycles the radix, a
// click or Enter opens the edit box on a value, and the pointer over a row shows its name in
// the caption. It shows the DataMemory model and repaints what changed at most once a frame.
#include "peripherals/io/core/DataMemory.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;

namespace morva {

class DataMemoryGrid;
class WidgetPlacement;

class frmDataMem : public QWidget, public DataMemoryView {
    Q_OBJECT
public:
    explicit frmDataMem(DataMemory& model, QWidget* parent = nullptr);
    ~frmDataMem() override;

    // DataMemoryView
    PlaceableWindow& Placement() override;
    void ValuesChanged(int first, int last) override;
    void RowCountChanged() override;
    void LabelsChanged() override;
    int LabelColumnChars() const override;

    // Repaints what changed now (otherwise the next frame does).
    void Flush();

    // The edit box on the value of a row (a click on either column of the row, or Enter).
    void OpenCellEditor(int row);
    int EditedAddress() const { return editedAddress_; }
    // The row under a point of the grid's viewport, as the caption counts it.
    int RowAt(int y) const;
    // The width the window cannot be made narrower than, in pixels.
    int MinimumWindowWidth() const { return minimumWidth_; }

    QTableView* Grid1() const { return Grid1_; }
    QPushButton* cmdMemFormat() const { return cmdMemFormat_; }
    QLineEdit* txtData() const { return txtData_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void formatClicked();
    void commitEdit();
    void layOut();

    DataMemory& model_;
    DataMemoryGrid* grid_;
    QTableView* Grid1_;
    QPushButton* cmdMemFormat_;
    QLineEdit* txtData_;
    std::unique_ptr<WidgetPlacement> placement_;
    QTimer frame_;
    int editedAddress_ = -1;
    bool resizing_ = false;

    // The layout measured at load, in pixels.
    int rowPitch_ = 16; // asked for; the rows drawn may be higher
    int buttonHeight_ = 0;
    int labelColumn0_ = 0;
    int valueColumn0_ = 0;
    int gridWidth0_ = 0;
    int minimumWidth_ = 0;
};

// Makes the data-memory window for the model and registers the model under "frmDataMem" (its
// requests, its placement for the Window menu and ShowAll). The window is hidden and lives
// until the program quits; the model must outlive it.
frmDataMem* RegisterDataMemoryWindow(DataMemory& model);

} // namespace morva

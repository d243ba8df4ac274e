#pragma once
// The non-volatile memory window ("NVEM"): seven lines of the current page as a hex dump with a
// scroll bar, and below them the four registers in decimal under "Pg", "Ptr", "RecLen" and
// "RecNum". The dump lines take no focus and no typing. It shows the NvMemory model and
// repaints at most once a frame.
#include "peripherals/io/core/NvMemory.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace morva {

class WidgetPlacement;

class frmNVEM : public QWidget, public NvMemoryView {
    Q_OBJECT
public:
    explicit frmNVEM(NvMemory& model, QWidget* parent = nullptr);
    ~frmNVEM() override;

    // NvMemoryView
    PlaceableWindow& Placement() override;
    void PageChanged() override;
    void RegistersChanged() override;
    void ViewRangeChanged() override;

    // Shows the model now (otherwise the next frame does).
    void Flush();

    QLineEdit* txtData(int line) const { return txtData_[size_t(line)]; }
    QScrollBar* VScroll1() const { return VScroll1_; }
    QLabel* LblPage() const { return LblPage_; }
    QLabel* lblPtr() const { return lblPtr_; }
    QLabel* lblRecLen() const { return lblRecLen_; }
    QLabel* lblRecNum() const { return lblRecNum_; }

private:
    NvMemory& model_;
    QFrame* Picture1_;
    std::array<QLineEdit*, NvMemory::DumpLineCount> txtData_ = {};
    QScrollBar* VScroll1_;
    QLabel* LblPage_;
    QLabel* lblPtr_;
    QLabel* lblRecLen_;
    QLabel* lblRecNum_;
    std::unique_ptr<WidgetPlacement> placement_;
    QTimer frame_;
};

// Makes the NVEM window for the model and registers the model under "frmNVEM" (its requests,
// among them the page-0 image load of the NVEM0 table builder, and its placement for the Window
// menu and ShowAll). The window is hidden and lives until the program quits; the model must
// outlive it.
frmNVEM* RegisterNvemWindow(NvMemory& model);

} // namespace morva

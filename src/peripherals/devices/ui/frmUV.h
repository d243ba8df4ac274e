#pragma once
// The U and V window ("U and V in Hex"): V as two hex digits top left, U as 59 characters of hex
// digits to its right with the index of the byte under the caret between them, and U as
// characters along the bottom. Both hex boxes are edited in overwrite mode, one selected digit
// at a time; nothing typed, pasted or deleted changes their length. Every key pressed in the
// window also goes to the editor, so the run and step keys work here. It shows the UVRegisters
// model and repaints at most once a frame.
#include "peripherals/devices/core/UVRegisters.h"

#include <QTimer>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace morva {

class WidgetPlacement;

class frmUV : public QWidget, public UVView {
    Q_OBJECT
public:
    explicit frmUV(UVRegisters& model, QWidget* parent = nullptr);
    ~frmUV() override;

    // UVView
    PlaceableWindow& Placement() override;
    void RegistersChanged() override;

    // Shows the model's texts now (otherwise the next frame does).
    void Flush();

    // The selected digit of each box.
    int UCaret() const { return uCaret_; }
    int VCaret() const { return vCaret_; }
    void SetUCaret(int caret);
    void SetVCaret(int caret);

    QLineEdit* txtV() const { return txtV_; }
    QPlainTextEdit* txtUAsHex() const { return txtUAsHex_; }
    QLineEdit* txtUAsText() const { return txtUAsText_; }
    QLabel* Label1() const { return Label1_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool uHexEvent(QEvent* event);
    bool vEvent(QEvent* event);
    void selectUDigit();
    void selectVDigit();

    UVRegisters& model_;
    QLineEdit* txtV_;
    QPlainTextEdit* txtUAsHex_;
    QLineEdit* txtUAsText_;
    QLabel* Label1_;
    std::unique_ptr<WidgetPlacement> placement_;
    QTimer frame_;
    int uCaret_ = 0;
    int vCaret_ = 0;
};

// Makes the U and V window for the model and registers the model under "frmUV" (its requests,
// its placement for the Window menu and ShowAll). The window is hidden and lives until the
// program quits; the model must outlive it.
frmUV* RegisterUVWindow(UVRegisters& model);

} // namespace morva

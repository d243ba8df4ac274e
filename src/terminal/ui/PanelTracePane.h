#pragma once
// The trace pane "fraLogging" under the panel screen: the trace text, green on black, and the
// buttons beside it (clear, divider, freeze, "To disk", clear the file, hide). It shows the
// panel's trace and forwards the buttons to it; it follows the trace at most 20 times a second.
#include "terminal/core/PanelTrace.h"

#include <QGroupBox>
#include <QTimer>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace morva {

class PanelEmulator;

class PanelTracePane : public QGroupBox, public TraceView {
public:
    PanelTracePane(PanelEmulator& panel, QWidget* parent);
    ~PanelTracePane() override;

    // TraceView
    void TraceChanged() override;
    void ShowTracePane(bool shown) override;
    void ShowFrozen(bool frozen) override;

    // "To disk" from the terminal's options.
    void ShowOptions();

    QPlainTextEdit* txtHMITrace() const { return txtHMITrace_; }
    QPushButton* cmdLogFrz() const { return cmdLogFrz_; }
    QCheckBox* chkHMITraceToDisk() const { return chkHMITraceToDisk_; }

private:
    void showText();

    PanelEmulator& panel_;
    QTimer refresh_;
    QPlainTextEdit* txtHMITrace_;
    QPushButton* cmdLogFrz_;
    QCheckBox* chkHMITraceToDisk_;
};

} // namespace morva

#pragma once
// The trace, toast, clock and log-file controls of the terminal window, added to the window's
// tabs: the trace pane under the panel screen, the toast over the window, "Show trace" and
// "Set RTC" on the panel tab, and on the Settings tab's Files frame the "..." of the HMI log
// folder and of the trace file and the trace file's "Clear".
#include "terminal/core/PanelLogFiles.h"

#include <QObject>

class QLineEdit;
class QPushButton;
class QWidget;

namespace morva {

class LogFilePicker;
class PanelEmulator;
class PanelToastFrame;
class PanelTracePane;

class PanelTraceControls : public QObject, public LogFolderView {
public:
    // The window must already hold its tabs: the panel screen "picHMI1" and the Files frame
    // "fraLogFiles" with the boxes "txtHMIlogFolderName" and "txtHMITraceFileName".
    PanelTraceControls(QWidget& window, LogFilePicker& picker, PanelEmulator& panel);
    ~PanelTraceControls() override;

    // The controls from the terminal's options (after they were read).
    void ShowOptions();
    // LogFolderView
    void ShowLogFolder(const QString& folder) override;

    PanelTracePane* fraLogging() const { return pane_; }
    PanelToastFrame* fraToastMsg() const { return toast_; }

private:
    void addToPanelTab(QWidget& window);
    void addFilePickers(QWidget& window);

    LogFilePicker& picker_;
    PanelEmulator& panel_;
    PanelTracePane* pane_ = nullptr;
    PanelToastFrame* toast_ = nullptr;
    QLineEdit* folderBox_ = nullptr;
    QLineEdit* traceFileBox_ = nullptr;
};

} // namespace morva

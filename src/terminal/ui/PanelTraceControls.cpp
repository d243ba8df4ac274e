/*
 * Adds the trace pane, the toast and the log file pickers to a terminal window that is already
 * built, and connects them to the emulator. Existing widgets are found by object name, so this
 * must be constructed after them; where one is missing, the part that needs it is left out. The
 * log files' model reports back through ShowOptions and ShowLogFolder, while the trace file's name
 * is read from the model after a pick.
 */
#include "terminal/ui/PanelTraceControls.h"

#include "shell/core/windows/Twips.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/core/TerminalSession.h"
#include "terminal/ui/NamedButton.h"
#include "terminal/ui/PanelToastFrame.h"
#include "terminal/ui/PanelTracePane.h"

#include <QBoxLayout>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace morva {

PanelTraceControls::PanelTraceControls(QWidget& window, LogFilePicker& picker, PanelEmulator& panel)
    : QObject(&window)
    , picker_(picker)
    , panel_(panel)
{
    setObjectName(QStringLiteral("PanelTraceControls"));
    addToPanelTab(window);
    addFilePickers(window);
    // A child of the window, not of the tab, so it can lie over whichever tab is open.
    toast_ = new PanelToastFrame(panel_.Toast(), &window);
    // Attached last, so that the pane and boxes used by the view calls are in place whenever the
    // model makes one.
    panel_.LogFiles().AttachView(this);
}

PanelTraceControls::~PanelTraceControls()
{
    panel_.LogFiles().AttachView(nullptr);
}

void PanelTraceControls::addToPanelTab(QWidget& window)
{
    auto* screen = window.findChild<QWidget*>(QStringLiteral("picHMI1"));
    // The screen's parent is the tab; without a screen the pane goes straight into the window.
    QWidget* tab = screen ? screen->parentWidget() : &window;
    // The 240 and 8280 below must stay equal to PanelTab's TracePaneLeft and TracePaneTop, from
    // which the screen's room is worked out.
    pane_ = new PanelTracePane(panel_, tab);
    // Under the screen, at its designed place; the tab grows to hold it whole.
    pane_->move(TwipsToPixels(240), TwipsToPixels(8280));
    pane_->adjustSize();
    // Sizing comes first, as the pane's edges are not known before it. The maximum means the tab
    // only ever grows.
    tab->setMinimumHeight(std::max(tab->minimumHeight(), pane_->geometry().bottom() + 8));
    tab->setMinimumWidth(std::max(tab->minimumWidth(), pane_->geometry().right() + 8));

    if (auto* show = window.findChild<QPushButton*>(QStringLiteral("cmdShowTrace")))
        connect(show, &QPushButton::clicked, this, [this] { panel_.ShowTracePane(true); });
    if (auto* rtc = window.findChild<QPushButton*>(QStringLiteral("cmdSetRTC"))) {
        rtc->setToolTip(QStringLiteral(
            "Set the RTC. Host must have an RTC and be running the proper application code to respond."));
        connect(rtc, &QPushButton::clicked, this, [this] { panel_.SendClockReply(); });
    }
}

void PanelTraceControls::addFilePickers(QWidget& window)
{
    auto* frame = window.findChild<QGroupBox*>(QStringLiteral("fraLogFiles"));
    auto* grid = frame ? qobject_cast<QGridLayout*>(frame->layout()) : nullptr;
    folderBox_ = window.findChild<QLineEdit*>(QStringLiteral("txtHMIlogFolderName"));
    traceFileBox_ = window.findChild<QLineEdit*>(QStringLiteral("txtHMITraceFileName"));
    // Without the grid or either box no pickers are added, but a folder box that was found still
    // serves ShowLogFolder.
    if (!grid || !folderBox_ || !traceFileBox_)
        return;
    // The row is looked up, not fixed, so the form's rows may move. A box that is not directly in
    // this grid would give row 0.
    const auto rowOf = [grid](QWidget* w) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
        return row;
    };
    const auto label = [grid](int row, const QString& text) {
        // Rewords the text in the row's first column, and does nothing if that cell is empty or
        // holds no label.
        QLayoutItem* item = grid->itemAtPosition(row, 0);
        if (auto* l = item ? qobject_cast<QLabel*>(item->widget()) : nullptr)
            l->setText(text);
    };
    const int folderRow = rowOf(folderBox_);
    const int traceRow = rowOf(traceFileBox_);
    label(folderRow, QStringLiteral("Select the FOLDER for disk data from PanelTalk LOG commands."));
    label(traceRow, QStringLiteral("Select the file for disk data from PanelTalk TRACE commands."));

    auto* pickFolder = MakeNamedButton(frame, "cmdSelectHMILogFolder", QStringLiteral("..."));
    auto* pickTrace = MakeNamedButton(frame, "cmdSelectHMITraceFile", QStringLiteral("..."));
    auto* clearTrace = MakeNamedButton(frame, "cmdClearHMILogFile_1", QStringLiteral("Clear"), QStringLiteral("Clear the disk file"));
    grid->addWidget(pickFolder, folderRow, 2);
    grid->addWidget(pickTrace, traceRow, 2);
    grid->addWidget(clearTrace, traceRow, 3);

    // The box is not written here; the folder's text reaches it through ShowLogFolder.
    connect(pickFolder, &QPushButton::clicked, this, [this] { panel_.LogFiles().CreateLogDir(true); });
    connect(pickTrace, &QPushButton::clicked, this, [this] {
        panel_.Trace().PickTraceFile(picker_);
        // Read back from the trace, not from the picker, so the box shows the name the model
        // holds, whatever came of the pick.
        traceFileBox_->setText(panel_.Trace().FileName());
    });
    connect(clearTrace, &QPushButton::clicked, this, [this] { panel_.Trace().ClearTraceFile(); });
}

void PanelTraceControls::ShowOptions()
{
    if (pane_)
        pane_->ShowOptions();
}

void PanelTraceControls::ShowLogFolder(const QString& folder)
{
    // The pointer is null if the window had no such box when this was constructed.
    if (folderBox_)
        folderBox_->setText(folder);
}

} // namespace morva

/*
 * Builds the trace pane from a read-only text box and a column of buttons, and ties both to the
 * panel's PanelTrace. Clicks go out as calls on the trace; what changed comes back through the
 * TraceView functions, so the text and the frozen state stay in the trace and the pane just draws
 * them. A change starts a one-shot timer, and the text is fetched when it fires. The pane is the
 * trace's view from the end of its constructor to its destructor, so the panel must outlive it.
 */
#include "terminal/ui/PanelTracePane.h"

#include "terminal/core/PanelEmulator.h"
#include "terminal/ui/NamedButton.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace morva {

namespace {

constexpr int RefreshMs = 50;

} // namespace

PanelTracePane::PanelTracePane(PanelEmulator& panel, QWidget* parent)
    : QGroupBox(QStringLiteral("Trace (Shows data sent from the host using # HMI_Trace)"), parent)
    , panel_(panel)
{
    setObjectName(QStringLiteral("fraLogging"));
    // Opaque: it hides what lies under it on the tab.
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);

    txtHMITrace_ = new QPlainTextEdit(this);
    txtHMITrace_->setObjectName(QStringLiteral("txtHMITrace"));
    txtHMITrace_->setReadOnly(true);
    txtHMITrace_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtHMITrace_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtHMITrace_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    txtHMITrace_->setFont(font);
    txtHMITrace_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: #00ff00; }"));
    txtHMITrace_->setMinimumSize(680, 185);
    layout->addWidget(txtHMITrace_);

    auto* column = new QVBoxLayout;
    auto* cls = MakeNamedButton(this, "cmdLogCLS", QStringLiteral("CLS"), QStringLiteral("Clears the log screen. No effect on disk data."));
    auto* marker = MakeNamedButton(this, "cmdLogMarker", QStringLiteral("-------------"),
                              QStringLiteral("Insert a visble divider line and time stamp"));
    cmdLogFrz_ = MakeNamedButton(this, "cmdLogFrz", QStringLiteral("Freeze"),
                            QStringLiteral("Freeze the display. Data is still recorded (up to 50,000 characters) "));
    chkHMITraceToDisk_ = new QCheckBox(QStringLiteral("To disk"), this);
    chkHMITraceToDisk_->setObjectName(QStringLiteral("chkHMITraceToDisk"));
    chkHMITraceToDisk_->setToolTip(QStringLiteral("Enables writing log data to disk. Set the file name in the Settings tab."));
    auto* clearFile = MakeNamedButton(this, "cmdClearHMILogFile_0", QStringLiteral("Clear"), QStringLiteral("Clear the disk file"));
    auto* hide = MakeNamedButton(this, "cmdHideLog", QStringLiteral("Hide"));
    for (QWidget* w : {static_cast<QWidget*>(cls), static_cast<QWidget*>(marker), static_cast<QWidget*>(cmdLogFrz_),
                       static_cast<QWidget*>(chkHMITraceToDisk_), static_cast<QWidget*>(clearFile)})
        column->addWidget(w);
    column->addStretch();
    column->addWidget(hide);
    layout->addLayout(column);

    refresh_.setSingleShot(true);
    refresh_.setInterval(RefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &PanelTracePane::showText);

    // The lambdas below refer to the panel's trace object itself, not to this local name, so they
    // stay valid after the constructor returns.
    PanelTrace& trace = panel_.Trace();
    connect(cls, &QPushButton::clicked, this, [&trace] { trace.ClearTrace(); });
    connect(marker, &QPushButton::clicked, this, [&trace] { trace.AppendDivider(); });
    connect(cmdLogFrz_, &QPushButton::clicked, this, [&trace] { trace.ToggleFreeze(); });
    connect(chkHMITraceToDisk_, &QCheckBox::toggled, this, [&trace](bool on) { trace.SetToDisk(on); });
    connect(clearFile, &QPushButton::clicked, this, [&trace] { trace.ClearTraceFile(); });
    // Hiding is asked of the panel; the pane's own visibility changes in ShowTracePane.
    connect(hide, &QPushButton::clicked, this, [this] { panel_.ShowTracePane(false); });

    setVisible(false);
    ShowOptions();
    // Attached last: from here on the trace may call the view functions, which use the widgets and
    // the timer set up above.
    trace.AttachView(this);
}

PanelTracePane::~PanelTracePane()
{
    panel_.Trace().AttachView(nullptr);
}

void PanelTracePane::TraceChanged()
{
    // A running timer is left alone. Restarting it at each change would put the update off for as
    // long as lines come less than 50 ms apart. Changes at 0, 10 and 40 ms give one update, at
    // about 50 ms.
    if (!refresh_.isActive())
        refresh_.start();
}

// The trace is taken when the pane paints, not at each line: a line added copies no text.
void PanelTracePane::showText()
{
    txtHMITrace_->setPlainText(panel_.Trace().ShownText());
    txtHMITrace_->moveCursor(QTextCursor::End);
}

void PanelTracePane::ShowTracePane(bool shown)
{
    setVisible(shown);
    if (!shown)
        return;
    // The pane shares its parent with other widgets and must lie on top of those it overlaps.
    raise();
    // Below the screen, the pane may lie under the bottom of the window: the page scrolls to it,
    // so that all of it, its last button too, is in view.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* page = qobject_cast<QScrollArea*>(w)) {
            page->ensureWidgetVisible(this, 0, 0);
            break;
        }
    }
}

void PanelTracePane::ShowFrozen(bool frozen)
{
    // The caption names what the next click does, not the present state.
    cmdLogFrz_->setText(frozen ? QStringLiteral("Update") : QStringLiteral("Freeze"));
}

void PanelTracePane::ShowOptions()
{
    // When this changes the box, toggled fires and hands the trace the value just read from it,
    // which alters nothing.
    chkHMITraceToDisk_->setChecked(panel_.Trace().ToDisk());
}

} // namespace morva

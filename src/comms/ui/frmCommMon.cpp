/*
 * Builds the diagnostics window and turns its buttons into requests. Command1_Click,
 * Command4_Click and Command2_Click read their fields, turn them into text with one character per
 * byte and pass it through Windows().CallForm to the comms or timers window, so they do not touch
 * the port themselves. The Show methods and the two box methods work the other way and write what
 * they are given into the fields. Showing the window starts Timer1, which refreshes the port line,
 * and hiding it stops the timer.
 */
#include "comms/ui/frmCommMon.h"

#include "comms/core/CommsRequests.h"
#include "comms/core/CommsWindowModel.h"
#include "comms/core/MonitorFrames.h"
#include "comms/core/SerialPortControl.h"
#include "peripherals/io/core/TimerRequests.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/ui/ElidedLabel.h"
#include "shell/ui/ScrolledWhenCut.h"
#include "shell/ui/WidgetPlacement.h"
#include "simulator/core/run/SimulatorCodes.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

namespace morva {

namespace {


// The bytes as a request argument: one character per byte.
QString ByteText(const QByteArray& bytes)
{
    // Latin-1 gives each byte the character of the same number, so 0xC8 becomes U+00C8; a UTF-8
    // reading would join or replace bytes from 0x80 up.
    return QString::fromLatin1(bytes);
}

} // namespace

frmCommMon::frmCommMon(QWidget* parent)
    // A tool window: it stays above the main window, as the other tool windows do.
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(CommsMonitorWindowName);
    setWindowTitle(QStringLiteral("Comms Monitor"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // Returns the pointer with its own type, so a control is made, named and stored in one
    // statement.
    auto named = [this](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    lblTx = named(new ElidedLabel(QStringLiteral("Tx:"), this), "lblTx");
    lblRx = named(new ElidedLabel(QStringLiteral("Rx:"), this), "lblRx");
    chkMonLog = named(new QCheckBox(QStringLiteral("optLog"), this), "chkMonLog");
    Command5 = named(new QPushButton(QStringLiteral("ClrLog"), this), "Command5");
    txtRxSim = named(new QPlainTextEdit(this), "txtRxSim");
    txtRxSim->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRxSim->setMaximumBlockCount(MonitorMostLines);
    Command1 = named(new QPushButton(QStringLiteral("Rx"), this), "Command1");
    txtTxMsg = named(new QLineEdit(QStringLiteral("Text4"), this), "txtTxMsg");
    Command4 = named(new QPushButton(QStringLiteral("Tx"), this), "Command4");
    auto* label5 = named(new QLabel(QStringLiteral("eeprom"), this), "Label5");
    lblEeprom = named(new ElidedLabel(QStringLiteral("Label6"), this), "lblEeprom");
    lblComm1 = named(new QLabel(QStringLiteral("lblComm1"), this), "lblComm1");
    Label3 = named(new ElidedLabel(QStringLiteral("Label3"), this), "Label3");
    Label4 = named(new ElidedLabel(QStringLiteral("Label4"), this), "Label4");
    auto* frame2 = named(new QGroupBox(QStringLiteral("IO"), this), "Frame2");
    Text2 = named(new QLineEdit(QStringLiteral("Text2"), frame2), "Text2");
    Text3 = named(new QLineEdit(QStringLiteral("Text3"), frame2), "Text3");
    Command3 = named(new QPushButton(QStringLiteral("Do It!"), frame2), "Command3");
    auto* io = new QGridLayout(frame2);
    io->addWidget(new QLabel(QStringLiteral("Inputs"), frame2), 0, 0);
    io->addWidget(Text2, 0, 1);
    io->addWidget(new QLabel(QStringLiteral("Outputs"), frame2), 1, 0);
    io->addWidget(Text3, 1, 1);
    io->addWidget(Command3, 2, 1);
    auto* frame1 = named(new QGroupBox(QStringLiteral("SetTimers"), this), "Frame1");
    auto* timers = new QGridLayout(frame1);
    // The rows start as 2, 2 and 3 and are named Text1_0 to Text1_2; Command2_Click reads them in
    // this order.
    const char* initial[] = {"2", "2", "3"};
    for (int i = 0; i < 3; ++i) {
        Text1[i] = new QLineEdit(QString::fromLatin1(initial[i]), frame1);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        timers->addWidget(Text1[i], i, 0);
    }
    Command2 = named(new QPushButton(QStringLiteral("Do It!"), frame1), "Command2");
    timers->addWidget(Command2, 3, 0);

    // The controls lie in a view that scrolls: a screen too small for them all (at a large scale)
    // cuts the window, and every control can still be reached.
    auto* grid = new QGridLayout(ScrolledControls(this));
    grid->addWidget(lblTx, 0, 0, 1, 3);
    grid->addWidget(lblRx, 1, 0, 1, 3);
    grid->addWidget(chkMonLog, 2, 0);
    grid->addWidget(Command5, 2, 1);
    grid->addWidget(txtRxSim, 3, 0, 1, 2);
    grid->addWidget(Command1, 3, 2);
    grid->addWidget(txtTxMsg, 4, 0, 1, 2);
    grid->addWidget(Command4, 4, 2);
    grid->addWidget(label5, 5, 0);
    grid->addWidget(lblEeprom, 6, 0, 1, 3);
    grid->addWidget(lblComm1, 7, 0, 1, 3);
    grid->addWidget(Label3, 8, 0, 1, 3);
    grid->addWidget(Label4, 9, 0, 1, 3);
    grid->addWidget(frame2, 10, 0);
    grid->addWidget(frame1, 10, 1, 1, 2);
    // CommsMonitorOnFirstUse reports the same DesignSize before the window is made, so both must
    // go on using it.
    resize(DesignSize);

    connect(Command1, &QPushButton::clicked, this, &frmCommMon::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &frmCommMon::Command4_Click);
    connect(txtTxMsg, &QLineEdit::returnPressed, this, &frmCommMon::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &frmCommMon::Command5_Click);
    connect(Command2, &QPushButton::clicked, this, &frmCommMon::Command2_Click);
    // The IO frame has no effect.
    Timer1.setInterval(1);
    // Setting the interval does not start the timer; showEvent does, and with 1 ms the line
    // follows the port nearly at once.
    connect(&Timer1, &QTimer::timeout, this, &frmCommMon::RefreshPortLine);

    // Made before registering, so that Placement() does not return null once the registry knows
    // the window.
    placement_ = std::make_unique<WidgetPlacement>(this);
    Windows().Register(CommsMonitorWindowName, this);
}

frmCommMon::~frmCommMon()
{
    Windows().Unregister(CommsMonitorWindowName, this);
}

void frmCommMon::ShowTx(const QString& line)
{
    lblTx->setText(line);
}

void frmCommMon::ShowRx(const QString& line)
{
    lblRx->setText(line);
}

void frmCommMon::ShowEeprom(const QString& text)
{
    lblEeprom->setText(text);
}

// Added at the end, the rest of the box untouched (the box drops its oldest lines beyond its
// most), so a flood of lines costs no more than the lines themselves.
void frmCommMon::AppendRxSim(const QString& text)
{
    QTextCursor end(txtRxSim->document());
    end.movePosition(QTextCursor::End);
    // No line end is added here: text without one is continued by the next append, which is why
    // the refusals below bring their own NewLine.
    end.insertText(text);
    // Read after the insertion, as the new lines raise the maximum.
    txtRxSim->verticalScrollBar()->setValue(txtRxSim->verticalScrollBar()->maximum());
}

void frmCommMon::ReplaceRxSim(const QString& text)
{
    txtRxSim->setPlainText(text);
}

void frmCommMon::ShowBlockSent(const QString& hex)
{
    Label3->setText(hex);
}

void frmCommMon::ShowBlockReadBack(const QString& hex)
{
    Label4->setText(hex);
}

bool frmCommMon::LogTicked() const
{
    return chkMonLog->isChecked();
}

void frmCommMon::SetMonitorVisible(bool visible)
{
    setVisible(visible);
}

int frmCommMon::CallForm(int code, CallArgs& args)
{
    (void)code;
    (void)args;
    return 0;
}

PlaceableWindow* frmCommMon::Placement()
{
    // Stays owned by the window: callers must not delete it or keep it beyond the window's life.
    return placement_.get();
}

void frmCommMon::Command1_Click()
{
    QString refusal;
    const std::optional<QByteArray> frame = MonitorRxFrame(txtRxSim->toPlainText(), refusal);
    // The refusal goes into the same box the frame was read from, and no request is sent.
    if (!frame) {
        AppendRxSim(refusal + NewLine);
        return;
    }
    CallArgs args{ByteText(*frame)};
    Windows().CallForm(CommsWindowName, CommsInjectReceivedBytes, args);
}

void frmCommMon::Command4_Click()
{
    CallArgs args{ByteText(HexTextToBytes(txtTxMsg->text()))};
    Windows().CallForm(CommsWindowName, CommsSendRawMessage, args);
}

void frmCommMon::Command5_Click()
{
    // A missing file just makes remove() return false, so clearing twice does no harm.
    QFile::remove(traceFile_);
}

void frmCommMon::Command2_Click()
{
    QString refusal;
    const std::optional<QByteArray> groups =
        MonitorTimerGroups(Text1[0]->text(), Text1[1]->text(), Text1[2]->text(), refusal);
    if (!groups) {
        AppendRxSim(refusal + NewLine);
        return;
    }
    CallArgs args;
    // One argument for each group byte. Where char is signed, a count of 200 is held as -56, and
    // the quint8 cast brings it back to 200 before it becomes a character.
    for (char count : *groups)
        args.append(QString(QChar(quint8(count))));
    Windows().CallForm(TimersWindowName, TimerSetGroups, args);
}

void frmCommMon::RefreshPortLine()
{
    // Without a port the line keeps the text it has.
    if (port_)
        lblComm1->setText(MonitorPortLine(*port_));
}

bool frmCommMon::event(QEvent* event)
{
    // The switch is looked up at each activation, so without it a window shown by another route
    // hides as soon as it becomes active. The event still goes on to QWidget.
    if (event->type() == QEvent::WindowActivate)
        setVisible(run_ && run_->CommandLineHas(HiddenSwitch::CommsMonitor));
    return QWidget::event(event);
}

// The port line is read nowhere else: it is refreshed only while the window shows.
void frmCommMon::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Refreshed before the timer starts, so the line does not show an old state until the first
    // tick.
    RefreshPortLine();
    Timer1.start();
}

void frmCommMon::hideEvent(QHideEvent* event)
{
    Timer1.stop();
    QWidget::hideEvent(event);
}

} // namespace morva

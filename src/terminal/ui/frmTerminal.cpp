/*
 * Builds the terminal window as three scrolling tabs and connects them to the session and the
 * panel. What the user changes goes straight into the session's options; showOptions carries the
 * options back into the controls after a load or a file choice. Received data starts a one-shot
 * timer, and the text is fetched when it fires. The window takes its fixed size once, at its first
 * show or at a save before that, and corrects it when the window manager's real frame is known.
 * Its close button goes through the SIO path instead of closing it.
 */
#include "terminal/ui/frmTerminal.h"

#include "comms/core/CommsWindowModel.h"
#include "comms/ui/frmSetPort.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/MakerSite.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowFrame.h"
#include "shell/ui/WindowHelpers.h"
#include "shell/ui/WindowsOnScreen.h"
#include "terminal/ui/PanelButtonControls.h"
#include "terminal/ui/PanelDataEntryFrame.h"
#include "terminal/ui/PanelScreenWidget.h"
#include "terminal/ui/PanelTab.h"
#include "terminal/ui/PanelTraceControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace morva {

namespace {

// The views follow the model at most this often.
constexpr int RefreshMs = 50;

// The tabs in their order.
constexpr int TerminalTabIndex = 0;

// The button's caption tells what the next click does: "Update" while the display is frozen,
// "Freeze" while it runs.
const QString FreezeCaption = QStringLiteral("Freeze");
const QString UpdateCaption = QStringLiteral("Update");

// The object name matters beyond styling: controls are looked up by it with findChild, so a name
// changed in one place must change in the other.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, bool checkable = false)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setCheckable(checkable);
    return b;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// The style hint lets Qt fall back on another typewriter font where no family "Monospace" exists.
// The size is a real number because the check display asks for 8.25 points.
QFont fixedFont(double points = 10)
{
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(points);
    return font;
}

// A tab's page that scrolls when the window is smaller than the page (a laptop screen); the
// window's natural size is the page's own.
class ScrolledPage : public QScrollArea {
public:
    // The page must have its object name already, as the scroller's name is built from it:
    // "SettingsTab" gives "SettingsTabScroller". The scroll area takes ownership of the page.
    explicit ScrolledPage(QWidget* page)
    {
        setObjectName(page->objectName() + QStringLiteral("Scroller"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setWidget(page);
    }
    // QScrollArea's own hint is capped at a modest size, which would make the tabs scroll on a
    // screen with room to spare. This one takes the largest of the page's hints and minimum. A
    // hint of 700 x 500 and a minimum of 800 x 400 give 800 x 500; if wrapped labels need 540 at
    // width 800, the result is 800 x 540.
    QSize sizeHint() const override
    {
        const QWidget* page = widget();
        QSize size = page->sizeHint().expandedTo(page->minimumSizeHint()).expandedTo(page->minimumSize());
        if (page->hasHeightForWidth())
            size.setHeight(qMax(size.height(), page->heightForWidth(size.width())));
        return size;
    }
};

// The double click of the parameters hint.
class DoubleClickFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // The double click is consumed even when there is no page to open; other events pass on to the
    // label.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            const QString page = MakerSitePage(QStringLiteral("/kb/user-protocol-serial-settings.htm"));
            if (!page.isEmpty())
                ShellOpen(page, parent());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The order of the steps counts. The tabs come first, since the panel's controls and
// PanelTraceControls look for widgets in them. showOptions needs both the widgets and
// traceControls_. The session and the panel's screen get this window as their view once the
// widgets their calls touch exist.
frmTerminal::frmTerminal(TerminalSession& session, PanelEmulator& panel, SioPath& sio, const PortLister& ports,
                         const LinkPortChoice& link, QWidget* parent)
    : QWidget(parent)
    , session_(session)
    , panel_(panel)
    , sio_(sio)
    , ports_(ports)
    , link_(link)
{
    setObjectName(TerminalWindowName);
    setWindowTitle(QStringLiteral("SIO"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    placement_ = std::make_unique<WidgetPlacement>(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SSTab1_ = new QTabWidget(this);
    SSTab1_->setObjectName(QStringLiteral("SSTab1"));
    SSTab1_->addTab(new ScrolledPage(makeTerminalTab()), QStringLiteral("Terminal"));
    SSTab1_->addTab(new ScrolledPage(makePanelTab()), QStringLiteral("PanelTalk (tm)"));
    SSTab1_->addTab(new ScrolledPage(makeSettingsTab()), QStringLiteral("Settings"));
    layout->addWidget(SSTab1_);
    StatusBar1_ = new QStatusBar(this);
    StatusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1_->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(StatusBar1_);
    StatusBar1_->addWidget(statusPanel_);
    portNote_ = new QLabel(StatusBar1_);
    portNote_->setObjectName(QStringLiteral("lblPortNote"));
    portNote_->hide();
    StatusBar1_->addPermanentWidget(portNote_);
    layout->addWidget(StatusBar1_);

    refresh_.setSingleShot(true);
    refresh_.setInterval(RefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &frmTerminal::UpDateRxDisplayDebug);

    // The panel's buttons on its screen, and its data entry over the screen.
    new PanelButtonControls(picHMI1(), panel_.Buttons());
    new PanelDataEntryFrame(panelTab_, panel_.DataEntry());
    // The window is passed twice: as the widget tree that is searched for the controls, and as the
    // picker that asks for a file name.
    traceControls_ = new PanelTraceControls(*this, *this, panel_);

    // The session is loaded before its window is made, and may have read its settings since.
    session_.AttachView(this);
    session_.AttachPicker(this);
    // The settings text is built here from the options, because a text the session sent before
    // this window was its view did not reach the label.
    ShowSettingsText(CommSettingsText(session_.Options().baudIndex, session_.Options().charIndex));
    showOptions();

    // Attached before the panel is loaded, so that a call the load makes on the controls reaches
    // this window.
    panel_.Screen().AttachControls(this);
    panelTab_->LoadPanel();
}

// The models outlive the window, so they drop their pointers to it here, before the child widgets
// go in the base class's destructor.
frmTerminal::~frmTerminal()
{
    panel_.Screen().AttachControls(nullptr);
    session_.AttachView(nullptr);
    session_.AttachPicker(nullptr);
}

// Builds the Rx and Tx frames. The controls have no apply step: each handler writes its option at
// once, and the session finds it there at its next use.
QWidget* frmTerminal::makeTerminalTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TerminalTab"));
    auto* layout = new QHBoxLayout(tab);

    auto* fraRx = new QGroupBox(QStringLiteral("Rx"), tab);
    fraRx->setObjectName(QStringLiteral("fraRx"));
    auto* rx = new QGridLayout(fraRx);
    txtRxData_ = new QPlainTextEdit(fraRx);
    txtRxData_->setObjectName(QStringLiteral("txtRxData"));
    txtRxData_->setReadOnly(true);
    txtRxData_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtRxData_->setFont(fixedFont());
    txtRxData_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: #00ff00; }"));
    // Wide enough for a whole hex line (25 bytes of three characters) beside the scroll bar.
    const int hexLine = QFontMetrics(txtRxData_->font()).horizontalAdvance(QString(3 * HexBytesPerLine + 1, u'0'));
    // Adds to the text width what the box itself takes up: frame and document margin on both
    // sides, the scroll bar and 4 pixels to spare. At 25 bytes a line the text is 3 * 25 + 1 = 76
    // characters, so with characters 8 pixels wide it alone needs 608 pixels.
    txtRxData_->setMinimumSize(hexLine + 2 * txtRxData_->frameWidth() + 2 * int(txtRxData_->document()->documentMargin()) +
                                   txtRxData_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4,
                               360);
    rx->addWidget(txtRxData_, 0, 0, 1, 4);
    optRxASCII_ = makeButton(fraRx, "optRxASCII", QStringLiteral("ASCII"), true);
    optRxHex_ = makeButton(fraRx, "optRxHex", QStringLiteral("HEX"), true);
    // The group is exclusive, so a click on one view releases the other. showOptions lifts that
    // for a moment to set both.
    rxGroup_ = new QButtonGroup(this);
    rxGroup_->addButton(optRxASCII_);
    rxGroup_->addButton(optRxHex_);
    rx->addWidget(optRxASCII_, 1, 0);
    rx->addWidget(optRxHex_, 1, 1);
    cmdRxFreeze_ = makeButton(fraRx, "cmdRxFreeze", FreezeCaption);
    cmdRxClear_ = makeButton(fraRx, "cmdRxClear", QStringLiteral("Clear"));
    rx->addWidget(cmdRxFreeze_, 1, 2);
    rx->addWidget(cmdRxClear_, 1, 3);
    chkLogASCII_ = makeCheck(fraRx, "chkLogASCII", QStringLiteral("Log ASCII"));
    auto* clearAscii = makeButton(fraRx, "cmdClearASCIILogFile_0", QStringLiteral("Clear"));
    chkLogHex_ = makeCheck(fraRx, "chkLogHex", QStringLiteral("Log Hex"));
    auto* clearHex = makeButton(fraRx, "cmdClearHexLogFile_0", QStringLiteral("Clear"));
    rx->addWidget(chkLogASCII_, 2, 0);
    rx->addWidget(clearAscii, 2, 1);
    rx->addWidget(chkLogHex_, 2, 2);
    rx->addWidget(clearHex, 2, 3);
    cmdMarker_ = makeButton(fraRx, "cmdTerminalLogMarkerLine", QStringLiteral("Mark log -----"));
    rx->addWidget(cmdMarker_, 3, 0, 1, 4);
    layout->addWidget(fraRx);

    auto* fraTx = new QGroupBox(QStringLiteral("Tx"), tab);
    fraTx->setObjectName(QStringLiteral("fraTx"));
    auto* tx = new QGridLayout(fraTx);
    for (int n = 0; n < TransmitLineCount; ++n) {
        auto* line = new QLineEdit(fraTx);
        line->setObjectName(QStringLiteral("txtTx_%1").arg(n));
        line->setFont(fixedFont());
        // Narrow enough that the tab fits a 1024 pixel screen beside a whole hex line; the boxes
        // grow with the window.
        line->setMinimumWidth(200);
        auto* send = makeButton(fraTx, "cmdSend", QStringLiteral("Send"));
        send->setObjectName(QStringLiteral("cmdSend_%1").arg(n));
        tx->addWidget(line, n, 0);
        tx->addWidget(send, n, 1);
        txtTx_[n] = line;
        cmdSend_[n] = send;
        // textEdited fires for the user's typing but not for setText, so showOptions can fill the
        // boxes without writing back into the options. The line number is captured by value, as
        // the loop variable is gone when the handler runs.
        connect(line, &QLineEdit::textEdited, this, [this, n](const QString& text) {
            session_.Options().txLines[n] = text;
            UpdateCheckDisp(n);
        });
        // Moving the cursor within a line is enough to bring that line into the check display,
        // without changing its text.
        connect(line, &QLineEdit::cursorPositionChanged, this, [this, n] { UpdateCheckDisp(n); });
        connect(send, &QPushButton::clicked, this, [this, n] { session_.Send(n); });
    }
    chkLogSent_ = makeCheck(fraTx, "chkLogSent", QStringLiteral("Log Sent"));
    // The rows below the transmit lines are counted from TransmitLineCount, so they move down by
    // themselves if the number of lines changes.
    tx->addWidget(chkLogSent_, TransmitLineCount, 0, 1, 2);
    auto* lblInfo = new QLabel(
        QStringLiteral("Key as ASCII, or as hex codes preceded by apostrophe, e.g. Hello'0D'0A. The pane below shows "
                       "the result, in simple hex, of the last selected text box. Experiment with the handling of "
                       "spaces and apostrophes. Anything after a SINGLE semicolon is ignored, so you can comment "
                       "your entries. "),
        fraTx);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    tx->addWidget(lblInfo, TransmitLineCount + 1, 0, 1, 2);
    lblCheckDisp_ = new QLabel(fraTx);
    lblCheckDisp_->setObjectName(QStringLiteral("lblCheckDisp"));
    lblCheckDisp_->setFrameShape(QFrame::Box);
    lblCheckDisp_->setWordWrap(true);
    lblCheckDisp_->setFont(fixedFont(8.25));
    lblCheckDisp_->setMinimumHeight(60);
    lblCheckDisp_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    tx->addWidget(lblCheckDisp_, TransmitLineCount + 2, 0, 1, 2);
    layout->addWidget(fraTx);

    // The option is set before the redraw, which asks the session for the text to show. The redraw
    // is direct, so the new view does not wait for received data.
    connect(optRxASCII_, &QPushButton::clicked, this, [this] {
        session_.Options().rxView = RxView::Ascii;
        UpDateRxDisplayDebug();
    });
    connect(optRxHex_, &QPushButton::clicked, this, [this] {
        session_.Options().rxView = RxView::Hex;
        UpDateRxDisplayDebug();
    });
    // The caption is read back from the session after the toggle and not kept here, so the two
    // cannot drift apart.
    connect(cmdRxFreeze_, &QPushButton::clicked, this, [this] {
        session_.ToggleFreeze();
        cmdRxFreeze_->setText(session_.Frozen() ? UpdateCaption : FreezeCaption);
    });
    connect(cmdRxClear_, &QPushButton::clicked, this, [this] {
        session_.ClearReceived();
        UpDateRxDisplayDebug();
    });
    connect(cmdMarker_, &QPushButton::clicked, this, [this] { session_.MarkLogs(); });
    connect(chkLogASCII_, &QCheckBox::toggled, this, [this](bool on) { session_.Options().logAscii = on; });
    connect(chkLogHex_, &QCheckBox::toggled, this, [this](bool on) { session_.Options().logHex = on; });
    connect(chkLogSent_, &QCheckBox::toggled, this, [this](bool on) { session_.Options().logSent = on; });
    connect(clearAscii, &QPushButton::clicked, this, [this] { session_.ClearAsciiLog(); });
    connect(clearHex, &QPushButton::clicked, this, [this] { session_.ClearHexLog(); });
    return tab;
}

// Sets panelTab_, which picHMI1(), cmdSetRTC(), cmdShowTrace() and the panel functions below use
// unchecked. It must run before them; the constructor does so while adding the tabs.
QWidget* frmTerminal::makePanelTab()
{
    panelTab_ = new PanelTab(panel_);
    return panelTab_;
}

QWidget* frmTerminal::picHMI1() const
{
    return panelTab_->picHMI1();
}

QPushButton* frmTerminal::cmdSetRTC() const
{
    return panelTab_->cmdSetRTC();
}

QPushButton* frmTerminal::cmdShowTrace() const
{
    return panelTab_->cmdShowTrace();
}

// Shows or hides the parts of the window by the bits in groups. The panel tab sorts out its own
// tools; here just the Terminal bit counts, for the terminal tab, the comms parameters and two
// rows of the files frame.
void frmTerminal::ShowPanelTools(unsigned groups)
{
    panelTab_->ShowTools(groups);
    // Without the terminal's controls only the panel's rows of the "Files" frame show.
    const bool terminal = (groups & PanelTools::Terminal) != 0;
    // The tab is hidden, not removed, so the other tabs keep their index.
    SSTab1_->setTabVisible(TerminalTabIndex, terminal);
    findChild<QGroupBox*>(QStringLiteral("fraCommsParameters"))->setVisible(terminal);
    auto* files = findChild<QGroupBox*>(QStringLiteral("fraLogFiles"));
    // The cast relies on makeSettingsTab giving the frame a QGridLayout.
    auto* grid = static_cast<QGridLayout*>(files->layout());
    // The row is found from its box, so moving a row in makeSettingsTab needs no change here. The
    // ASCII box sits in row 2, column 1; the inner loop then visits columns 0 to 3 and switches
    // the label, the box, "..." and "Clear" together. Empty cells are skipped.
    for (QLineEdit* box : {txtASCIILogFileName_, txtHexLogFileName_}) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
        for (int c = 0; c < grid->columnCount(); ++c)
            if (QLayoutItem* item = grid->itemAtPosition(row, c); item && item->widget())
                item->widget()->setVisible(terminal);
    }
}

void frmTerminal::ShowComPortFrame(bool shown)
{
    findChild<QGroupBox*>(QStringLiteral("fraCommPort"))->setVisible(shown);
}

void frmTerminal::ShowWidthText(int width)
{
    panelTab_->txtSetWidth()->setText(QString::number(width));
}

// Builds the port, comms and files frames. PanelTraceControls later looks up "fraLogFiles" and its
// two HMI boxes by name, so these names are part of the contract with it.
QWidget* frmTerminal::makeSettingsTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("SettingsTab"));
    auto* layout = new QVBoxLayout(tab);

    auto* fraCommPort = new QGroupBox(QStringLiteral("COM port"), tab);
    fraCommPort->setObjectName(QStringLiteral("fraCommPort"));
    auto* port = new QGridLayout(fraCommPort);
    cmbComPort_ = new QComboBox(fraCommPort);
    cmbComPort_->setObjectName(QStringLiteral("cmbComPort"));
    cmbComPort_->setMinimumWidth(260);
    chkHideBT_ = makeCheck(fraCommPort, "chkHideBT", QStringLiteral("Hide Bluetooth ports"));
    chkHideBT_->setChecked(true);
    auto* refresh = makeButton(fraCommPort, "cmdRefreshPorts", QStringLiteral("Refresh list"));
    auto* open = makeButton(fraCommPort, "chkComPortOpen", QStringLiteral("Open"), true);
    port->addWidget(cmbComPort_, 0, 0);
    port->addWidget(open, 0, 1);
    port->addWidget(chkHideBT_, 1, 0);
    port->addWidget(refresh, 1, 1);
    port->addWidget(new QLabel(QStringLiteral("Hint: Make sure the Open button is down to know the port is AOK"),
                               fraCommPort),
                    2, 0, 1, 2);
    layout->addWidget(fraCommPort);
    // The port in use is the one the communications window hands over: the list only shows the
    // ports present, and "Open" and a choice in the list only apply the settings again.
    connect(chkHideBT_, &QCheckBox::clicked, this,
            [this] { FillComPortList(cmbComPort_, ports_, link_.ChosenPort(), chkHideBT_->isChecked()); });
    connect(refresh, &QPushButton::clicked, this,
            [this] { FillComPortList(cmbComPort_, ports_, link_.ChosenPort(), chkHideBT_->isChecked()); });
    connect(open, &QPushButton::clicked, this, [this] { session_.ApplyTerminalSettings(); });
    // activated fires when the user picks an entry, not when the list is filled by code, so
    // refreshing the list does not apply the settings.
    connect(cmbComPort_, &QComboBox::activated, this, [this] { session_.ApplyTerminalSettings(); });

    auto* fraComms = new QGroupBox(QStringLiteral("Comms parameters"), tab);
    fraComms->setObjectName(QStringLiteral("fraCommsParameters"));
    auto* comms = new QHBoxLayout(fraComms);
    auto* baudFrame = new QGroupBox(QStringLiteral("Baud"), fraComms);
    auto* baud = new QVBoxLayout(baudFrame);
    // Each button's id is its option index, so idClicked hands SelectBaud an index into the
    // captions, not a baud rate. Baud and character have a group each; in a shared one, choosing a
    // character format would release the baud button.
    auto* baudGroup = new QButtonGroup(this);
    for (int i = 0; i < BaudOptionCount; ++i) {
        optBaud_[i] = makeButton(baudFrame, "optBaud", BaudCaptions().at(i), true);
        optBaud_[i]->setObjectName(QStringLiteral("optBaud_%1").arg(i));
        baudGroup->addButton(optBaud_[i], i);
        baud->addWidget(optBaud_[i]);
    }
    auto* charFrame = new QGroupBox(QStringLiteral("Character"), fraComms);
    auto* chars = new QVBoxLayout(charFrame);
    auto* charGroup = new QButtonGroup(this);
    for (int i = 0; i < CharOptionCount; ++i) {
        optCharacter_[i] = makeButton(charFrame, "optCharacter", CharCaptions().at(i), true);
        optCharacter_[i]->setObjectName(QStringLiteral("optCharacter_%1").arg(i));
        charGroup->addButton(optCharacter_[i], i);
        chars->addWidget(optCharacter_[i]);
    }
    chars->addStretch();
    comms->addWidget(baudFrame);
    comms->addWidget(charFrame);
    auto* label1 = new QLabel(QStringLiteral("The range of selectable comms parameters corresponds to those available "
                                             "in the User Protocol. Double click this comment for details (Internet "
                                             "connection required)."),
                              fraComms);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    label1->setMaximumWidth(220);
    // The window owns the filter and is also the parent() it passes to ShellOpen.
    label1->installEventFilter(new DoubleClickFilter(this));
    comms->addWidget(label1);
    layout->addWidget(fraComms);
    connect(baudGroup, &QButtonGroup::idClicked, this, [this](int i) { session_.SelectBaud(i); });
    connect(charGroup, &QButtonGroup::idClicked, this, [this](int i) { session_.SelectCharacter(i); });

    auto* fraLogFiles = new QGroupBox(QStringLiteral("Files"), tab);
    fraLogFiles->setObjectName(QStringLiteral("fraLogFiles"));
    auto* files = new QGridLayout(fraLogFiles);
    // The box is taken by reference to the member pointer, so the call fills in the member as well
    // as the grid.
    const auto fileRow = [&](int row, const QString& label, const char* name, QLineEdit*& box) {
        files->addWidget(new QLabel(label, fraLogFiles), row, 0);
        box = new QLineEdit(fraLogFiles);
        box->setObjectName(QLatin1String(name));
        box->setMinimumWidth(300);
        files->addWidget(box, row, 1);
    };
    fileRow(0, QStringLiteral("HMI log folder"), "txtHMIlogFolderName", txtHMIlogFolderName_);
    fileRow(1, QStringLiteral("HMI trace file"), "txtHMITraceFileName", txtHMITraceFileName_);
    fileRow(2, QStringLiteral("ASCII log file"), "txtASCIILogFileName", txtASCIILogFileName_);
    fileRow(3, QStringLiteral("Hex log file"), "txtHexLogFileName", txtHexLogFileName_);
    // Columns 2 and 3 are filled here for the ASCII and hex rows. Those cells stay free in rows 0
    // and 1, whose buttons PanelTraceControls adds.
    auto* pickAscii = makeButton(fraLogFiles, "cmdSelectASCIILogFile", QStringLiteral("..."));
    auto* clearAscii = makeButton(fraLogFiles, "cmdClearASCIILogFile_1", QStringLiteral("Clear"));
    auto* pickHex = makeButton(fraLogFiles, "cmdSelectHexLogFile", QStringLiteral("..."));
    auto* clearHex = makeButton(fraLogFiles, "cmdClearHexLogFile_1", QStringLiteral("Clear"));
    files->addWidget(pickAscii, 2, 2);
    files->addWidget(clearAscii, 2, 3);
    files->addWidget(pickHex, 3, 2);
    files->addWidget(clearHex, 3, 3);
    layout->addWidget(fraLogFiles);
    layout->addStretch();

    connect(txtASCIILogFileName_, &QLineEdit::textEdited, this, [this](const QString& t) { session_.Options().asciiLogFile = t; });
    connect(txtHexLogFileName_, &QLineEdit::textEdited, this, [this](const QString& t) { session_.Options().hexLogFile = t; });
    connect(txtHMIlogFolderName_, &QLineEdit::textEdited, this, [this](const QString& t) { session_.Options().hmiLogFolder = t; });
    connect(txtHMITraceFileName_, &QLineEdit::textEdited, this, [this](const QString& t) { session_.Options().hmiTraceFile = t; });
    // The session has this window as its picker, so the file dialog opens through PickLogFile.
    // showOptions then copies the session's file name into the box.
    connect(pickAscii, &QPushButton::clicked, this, [this] {
        session_.PickAsciiLogFile();
        showOptions();
    });
    connect(pickHex, &QPushButton::clicked, this, [this] {
        session_.PickHexLogFile();
        showOptions();
    });
    connect(clearAscii, &QPushButton::clicked, this, [this] { session_.ClearAsciiLog(); });
    connect(clearHex, &QPushButton::clicked, this, [this] { session_.ClearHexLog(); });
    return tab;
}

// The indexes go straight into the button arrays, so the options must hold values from 0 to
// BaudOptionCount - 1 and CharOptionCount - 1. Checking a button releases the former one in its
// group. It does not raise idClicked, so nothing is sent back to the session.
void frmTerminal::SelectSettingOptions()
{
    const TerminalOptions& o = session_.Options();
    optBaud_[o.baudIndex]->setChecked(true);
    optCharacter_[o.charIndex]->setChecked(true);
}

// Copies the session's options into the controls. The check boxes do fire toggled when they
// change, but their handlers write back the value just shown. traceControls_ must exist, which is
// why the constructor calls this after making it.
void frmTerminal::showOptions()
{
    const TerminalOptions& o = session_.Options();
    SelectSettingOptions();
    // An exclusive group refuses to uncheck its checked button. With that lifted, both buttons
    // take their state from the option, whatever was checked before and whichever is set first.
    rxGroup_->setExclusive(false);
    optRxASCII_->setChecked(o.rxView == RxView::Ascii);
    optRxHex_->setChecked(o.rxView == RxView::Hex);
    rxGroup_->setExclusive(true);
    // setText moves the cursor, so the check display may change here too and ends on the last line
    // whose cursor moved.
    for (int n = 0; n < TransmitLineCount; ++n)
        txtTx_[n]->setText(o.txLines[n]);
    chkLogASCII_->setChecked(o.logAscii);
    chkLogHex_->setChecked(o.logHex);
    chkLogSent_->setChecked(o.logSent);
    txtASCIILogFileName_->setText(o.asciiLogFile);
    txtHexLogFileName_->setText(o.hexLogFile);
    txtHMIlogFolderName_->setText(o.hmiLogFolder);
    txtHMITraceFileName_->setText(o.hmiTraceFile);
    traceControls_->ShowOptions();
}

// The window answers no requests: whatever the code, the arguments are left alone and the result
// is 0.
int frmTerminal::CallForm(int, CallArgs&)
{
    return 0;
}

PlaceableWindow* frmTerminal::Placement()
{
    return placement_.get();
}

void frmTerminal::LoadSettings(SettingsReader& section)
{
    // Place, visibility and state; the window keeps its own size (takeOwnSize), whatever size
    // the section holds.
    placement_->KeepOwnSizeWhile([this, &section] { RestoreWindowPosition(*placement_, section); });
    // The options are read before showOptions, which would otherwise put the old values back on
    // screen.
    session_.ReadSettings(section);
    showOptions();
}

void frmTerminal::SaveSettings(SettingsWriter& section)
{
    // Hidden before the position is saved, so the section is written from a window that is not
    // showing.
    hide();
    // Never shown and given no frame: the frame its first show would take, so that the next
    // start puts it there and writes the same.
    if (!sized_ && placement_->SavedFrame().isEmpty()) {
        // Marks the size as taken, so that a later first show does not work it out again.
        sized_ = true;
        takeOwnSize();
    }
    SaveWindowPosition(*placement_, section);
    session_.WriteSettings(section);
}

void frmTerminal::ShowTerminal()
{
    BringToFront(this);
}

void frmTerminal::HideTerminal()
{
    hide();
}

void frmTerminal::ShowSettingsText(const QString& text)
{
    statusPanel_->setText(text);
}

// The message lasts 4 seconds and covers the settings text at the left meanwhile. The port note
// stays in view, as it was added as a permanent widget.
void frmTerminal::ShowStatusNote(const QString& text)
{
    StatusBar1_->showMessage(text, 4000);
}

// An empty text hides the label, which clears the note.
void frmTerminal::ShowPortNote(const QString& text)
{
    portNote_->setText(text);
    portNote_->setVisible(!text.isEmpty());
}

// May be called for each piece of data received. The first call starts the timer and later ones
// leave it running, so a steady stream cannot keep putting the update off.
void frmTerminal::ReceivedChanged()
{
    if (!refresh_.isActive())
        refresh_.start();
}

// Replaces the whole text, so the cost goes with the length of the text and not with how often
// data came. Handlers that change the view or clear it call this directly.
void frmTerminal::UpDateRxDisplayDebug()
{
    txtRxData_->setPlainText(session_.ShownText());
    txtRxData_->moveCursor(QTextCursor::End);
    // Following the end must not scroll every line sideways for a long last line.
    txtRxData_->horizontalScrollBar()->setValue(0);
}

void frmTerminal::UpdateCheckDisp(int line)
{
    lblCheckDisp_->setText(session_.CheckDisplay(line));
}

// The dialog blocks until it is closed and returns an empty string when cancelled. It yields a
// name and does not create the file.
QString frmTerminal::PickLogFile(const QString& name)
{
    return QFileDialog::getSaveFileName(this, QString(), name);
}

// Sizes the window at its first show by the program. Spontaneous show events come from the window
// system, for example after minimising, and must not size it again. Null margins mean the window
// manager has not framed the window yet, so the filter waits on the native window for that.
void frmTerminal::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && !sized_) {
        sized_ = true;
        takeOwnSize();
        frameAwaited_ = FrameMarginsNow(this).isNull();
        if (frameAwaited_ && windowHandle())
            windowHandle()->installEventFilter(this);
    }
    QWidget::showEvent(event);
}

bool frmTerminal::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager shows the window framed: where its own frame does not lie on the work
    // area (the one counted was smaller), the window is cut to it; where it does, nothing changes.
    if (frameAwaited_ && watched == windowHandle() && event->type() == QEvent::Expose && !FrameMarginsNow(this).isNull()) {
        // An expose event that still finds null margins does not get here, so the filter waits for
        // a later one. Once the frame is known the filter comes off, so the check is made once.
        frameAwaited_ = false;
        windowHandle()->removeEventFilter(this);
        // With a page 1000 pixels high and a work area of 900, a frame counted as 30 left 870
        // inside. If the real frame takes 40, 860 fit, the sizes differ and the window is sized
        // again.
        if (FitOnWorkArea(this, sizeHint()) != size())
            takeOwnSize();
    }
    return QWidget::eventFilter(watched, event);
}

// Moves the window to its saved place, fits its natural size to the work area there, and records
// the outer frame. The move has to come first, because the place decides which work area is
// measured.
void frmTerminal::takeOwnSize()
{
    // At the place the settings file gave, as read: pulled onto the work area with its own size,
    // not with the one the section held.
    const QRect saved = placement_->SavedFrame();
    if (saved.isValid()) {
        placement_->SetLeft(PixelsToTwips(saved.left()));
        placement_->SetTop(PixelsToTwips(saved.top()));
    }
    // Its natural size, as much of it as the work area there holds (the tabs scroll), fixed: the
    // user cannot size it. The show event comes before the window manager frames the window: the
    // frame counts as it is expected, as the placement counts it, until the window's own is known.
    const QSize inside = FitOnWorkArea(this, sizeHint());
    setFixedSize(inside);
    const QSize frame = FrameGuess(this);
    // The placement counts the outer frame in twips, so the frame is added to the inner size
    // before the conversion. An inside width of 800 pixels with 2 pixels of frame is recorded as
    // 802 pixels.
    placement_->SetWidth(PixelsToTwips(inside.width() + frame.width()));
    placement_->SetHeight(PixelsToTwips(inside.height() + frame.height()));
    // Last, because it works on the placement, which by now holds the new place and size.
    PlaceOnMonitor(*placement_, placement_->WindowState());
}

// While the program ends the window may close. Otherwise the close is refused and treated as a
// press of the SIO button, so what happens to the window is decided on that path. Without a
// program run set, the program counts as not ending.
void frmTerminal::closeEvent(QCloseEvent* event)
{
    if (run_ && run_->Ending()) {
        event->accept();
        return;
    }
    event->ignore();
    sio_.PressSio();
}

// Passes the press on to the communications window's model, as a click on its terminal button.
void CommsSioButton::PressSio()
{
    comms_.TerminalClicked();
}

// Makes the window at once. The session is loaded first because the window's constructor shows its
// options. The window has no parent, so its deletion is tied to aboutToQuit; the session, the
// panel and the other references must live until it is gone. The caller does not own the pointer
// returned.
frmTerminal* RegisterTerminalWindow(TerminalSession& session, PanelEmulator& panel, SioPath& sio,
                                    const PortLister& ports, const LinkPortChoice& link)
{
    session.Load(link.ChosenPort());
    auto* window = new frmTerminal(session, panel, sio, ports, link);
    RegisterWhileWindowLives(TerminalWindowName, *window, *window);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    return window;
}

} // namespace morva

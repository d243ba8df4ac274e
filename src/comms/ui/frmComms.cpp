/*
 * Draws the comms window and leaves the decisions to two other objects. Clicks on the button row
 * and in the permanent-memory view go to CommsWindowModel, and Changed() copies the model's Face
 * onto the controls. The live panel works on LiveMemory and redraws itself through ShowLiveRange
 * and ShowLiveInterval, which both end in SetTimer. The panel and the permanent-memory view share
 * one place, and the Face says which is shown. The constructor attaches the view to the model
 * last, and the destructor detaches it. The two functions at the end make the window at once or
 * through a factory, and load the model.
 */
#include "comms/ui/frmComms.h"
#include "comms/core/CommsRequests.h"

#include <functional>

#include "comms/core/LiveMemory.h"
#include "shell/ui/TwoButtonSpinner.h"

#include "shell/core/windows/KeyForwarding.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/ScrolledWhenCut.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"
#include "shell/ui/WindowsOnScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>

namespace morva {

namespace {

const QString ComButtonTip = QStringLiteral("Select the serial port used to connect to your controller");

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& tip, const QRect& rect)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setGeometry(rect);
    button->setAutoDefault(false);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    button->setFont(font);
    return button;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& rect)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(rect);
    label->setAlignment(Qt::AlignCenter);
    // The label must paint its own background, or the red that Changed() puts in the palette for
    // the program memory size would not show.
    label->setAutoFillBackground(true);
    return label;
}

QLineEdit* makeTextBox(QWidget* parent, const char* name, const QRect& rect)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(rect);
    return box;
}

TwoButtonSpinner* makeSpinner(QWidget* parent, const char* name, QPoint at)
{
    auto* spinner = new TwoButtonSpinner(parent);
    spinner->setObjectName(QString::fromLatin1(name));
    spinner->move(at);
    return spinner;
}

} // namespace

frmComms::frmComms(CommsWindowModel& model, LiveMemory& live, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(model), live_(live), placement_(std::make_unique<WidgetPlacement>(this))
{
    setObjectName(CommsWindowName);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);

    // Positions in twips. Disc, Run and Stop are 600 wide each, and Connect, made after them and
    // so lying on top, is 3 x 600 = 1800 wide. SIO, ML and COM follow from 1815 and end at 3045 +
    // 840 = 3885.
    constexpr int rowTop = 30, rowHeight = 375;
    cmdDisconnect_ = makeButton(this, "cmdDisconnect", QStringLiteral("Disc"),
                                QStringLiteral("Logically disconnect from the controller"), twipsRect(0, rowTop, 600, rowHeight));
    cmdRun_ = makeButton(this, "cmdRun", QStringLiteral("Run"), QStringLiteral("Run the program in the controller"),
                         twipsRect(600, rowTop, 600, rowHeight));
    cmdStop_ = makeButton(this, "cmdStop", QStringLiteral("Stop"), QStringLiteral("Stop the program in the controller"),
                          twipsRect(1200, rowTop, 600, rowHeight));
    // Connect covers Disc, Run and Stop.
    cmdConnect_ = makeButton(this, "cmdConnect", QStringLiteral("Connect"),
                             QStringLiteral("Stop the running program and logically connect to the controller. "
                                            "SHIFT+Clk to change COM port"),
                             twipsRect(0, rowTop, 1800, rowHeight));
    cmdTerminal_ = makeButton(this, "cmdTerminal", QStringLiteral("SIO"),
                              QStringLiteral("Interact with the controller via built in terminal or PanelTalk"),
                              twipsRect(1815, rowTop, 615, rowHeight));
    cmdMorvaLink_ = makeButton(this, "cmdMorvaLink", QStringLiteral("ML"),
                               QStringLiteral("Enable MorvaLink communications with the controller"),
                               twipsRect(2430, rowTop, 615, rowHeight));
    cmdCom_ = makeButton(this, "cmdCom", QStringLiteral("COM:"), ComButtonTip,
                         twipsRect(3045, rowTop, 840, rowHeight));
    // The full-size font, kept because showPortCaption() makes the button's font smaller and has
    // to start again from this one.
    comFont_ = cmdCom_->font();
    const int width = CommsWindowModel::WidthTwips;
    fraPermDisp_ = new QGroupBox(QStringLiteral("Perm memory"), this);
    fraPermDisp_->setObjectName(QStringLiteral("fraPermDisp"));
    fraPermDisp_->setGeometry(twipsRect(0, rowTop + rowHeight, width, 2900));
    fraMorvaLink_ = new QGroupBox(QStringLiteral("MorvaLink"), this);
    fraMorvaLink_->setObjectName(QStringLiteral("fraMorvaLink"));
    fraMorvaLink_->setGeometry(fraPermDisp_->geometry());
    fraMorvaLink_->hide();
    buildLivePanel();
    buildPermView();
    lblBaudRate_ = makeLabel(this, "lblBaudRate", twipsRect(0, 3360, 2415, 255));
    lblProgMemSize_ = makeLabel(this, "lblProgMemSize", twipsRect(0, 3600, 2415, 255));

    connect(cmdDisconnect_, &QPushButton::clicked, this, [this] { model_.DisconnectClicked(); });
    connect(cmdRun_, &QPushButton::clicked, this, [this] { model_.RunClicked(); });
    connect(cmdStop_, &QPushButton::clicked, this, [this] {
        model_.StopClicked();
        setFocus();
    });
    connect(cmdConnect_, &QPushButton::clicked, this, [this] { model_.ConnectClicked(); });
    connect(cmdTerminal_, &QPushButton::clicked, this, [this] { model_.TerminalClicked(); });
    connect(cmdMorvaLink_, &QPushButton::clicked, this, [this] { model_.MorvaLinkClicked(); });
    connect(cmdCom_, &QPushButton::clicked, this, [this] { model_.ComClicked(); });
    // A plain clicked signal does not tell whether Shift was held when the mouse went down, so
    // eventFilter() looks at the press itself.
    cmdConnect_->installEventFilter(this);
    ForwardShortcutKeys(this, {cmdConnect_, cmdDisconnect_, cmdRun_, cmdStop_});

    setFixedSize(TwipsToPixels(width), TwipsToPixels(CommsWindowModel::CompactClientTwips));
    // At its full height higher than the room a small screen (or a large scale) leaves below the
    // main window's menu bar, the window is cut to it and its controls scroll.
    ScrollWhenCut(this);
    // Last, because Changed() writes to controls made above, from the buttons to the frames; a
    // call before they exist would use unset pointers.
    model_.AttachView(this);
}

frmComms::~frmComms()
{
    // The model lives outside the window, and must not go on holding a pointer to a view that is
    // gone.
    model_.AttachView(nullptr);
}

// The live memory panel: the address window with its up-down buttons and count, Auto or Manual
// fetching with the interval, Get, Put and Perm, and the data log.
void frmComms::buildLivePanel()
{
    // Places in this panel and in the permanent-memory view are in pixels, unlike the twips of the
    // constructor.
    QGroupBox* panel = fraMorvaLink_;
    auto* startCaption = new QLabel(QStringLiteral("Start"), panel);
    startCaption->setGeometry(8, 18, 44, 14);
    auto* endCaption = new QLabel(QStringLiteral("End"), panel);
    endCaption->setGeometry(80, 18, 44, 14);
    txtStartAddress_ = makeTextBox(panel, "txtStartAddress", QRect(8, 34, 44, 22));
    spnStartAddress_ = makeSpinner(panel, "spnStartAddress", QPoint(54, 31));
    txtEndAddr_ = makeTextBox(panel, "txtEndAddr", QRect(80, 34, 44, 22));
    spnByteCount_ = makeSpinner(panel, "spnByteCount", QPoint(126, 31));
    lblLDCount_ = new QLabel(panel);
    lblLDCount_->setObjectName(QStringLiteral("lblLDCount"));
    lblLDCount_->setGeometry(152, 34, 96, 22);

    const QString fetchCaptions[2] = {QStringLiteral("Auto every"), QStringLiteral("Manual")};
    // Index 0 is Auto, at y = 64, and index 1 is Manual, at 64 + 24 = 88; FetchModeClicked() and
    // SetTimer() rely on this order. Having the same parent, the two buttons exclude each other.
    for (int index = 0; index < 2; ++index) {
        optFetchMode_[index] = new QRadioButton(fetchCaptions[index], panel);
        optFetchMode_[index]->setObjectName(QStringLiteral("optFetchMode"));
        optFetchMode_[index]->setGeometry(8, 64 + 24 * index, 96, 20);
        connect(optFetchMode_[index], &QRadioButton::clicked, this, &frmComms::FetchModeClicked);
    }
    // setChecked() does not send clicked, so FetchModeClicked() does not run here; Get, Put and
    // Perm start enabled anyway, which is the state Manual gives them.
    optFetchMode_[1]->setChecked(true);
    txtMorvaLinkInterval_ = makeTextBox(panel, "txtMorvaLinkInterval", QRect(106, 63, 50, 22));
    txtMorvaLinkInterval_->setReadOnly(true); // the up-down sets it; no typing
    txtMorvaLinkInterval_->installEventFilter(this);
    Spin1_ = makeSpinner(panel, "Spin1", QPoint(158, 60));

    fraManual_ = new QGroupBox(panel);
    fraManual_->setObjectName(QStringLiteral("fraManual"));
    fraManual_->setGeometry(6, 112, 130, 50);
    cmdGet_ = makeButton(fraManual_, "cmdGet", QStringLiteral("Get"), QString(), QRect(4, 14, 38, 28));
    cmdPut_ = makeButton(fraManual_, "cmdPut", QStringLiteral("Put"), QString(), QRect(46, 14, 38, 28));
    cmdPermStore_ = makeButton(fraManual_, "cmdPermStore", QStringLiteral("Perm"), QString(), QRect(88, 14, 38, 28));
    // Perm acts on the press with its modifier keys, so it goes through eventFilter() and has no
    // clicked connection.
    cmdPermStore_->installEventFilter(this);

    fraLDLog_ = new QGroupBox(QStringLiteral("Logging"), panel);
    fraLDLog_->setObjectName(QStringLiteral("fraLDLog"));
    fraLDLog_->setGeometry(142, 112, 110, 50);
    chkMLLog_ = new QCheckBox(QStringLiteral("Enable"), fraLDLog_);
    chkMLLog_->setObjectName(QStringLiteral("chkMLLog"));
    chkMLLog_->setGeometry(6, 18, 64, 24);
    chkMLLog_->setToolTip(QStringLiteral("Logged to ") + live_.LogPath());
    cmdLDLogClr_ = makeButton(fraLDLog_, "cmdLDLogClr", QStringLiteral("Clr"), QString(), QRect(70, 14, 34, 28));

    tmrMorvaLink_.setObjectName(QStringLiteral("tmrMorvaLink"));
    connect(&tmrMorvaLink_, &QTimer::timeout, this, &frmComms::RequestLiveFetch);

    // A range box applies its text when it is left or Enter is pressed.
    connect(txtStartAddress_, &QLineEdit::editingFinished, this, [this] {
        // LiveMemory gets the typed text as it is, and ShowLiveRange() then overwrites the box
        // with the number LiveMemory holds, so the box shows the value in force.
        live_.SetLiveStart(txtStartAddress_->text());
        ShowLiveRange();
    });
    connect(txtEndAddr_, &QLineEdit::editingFinished, this, [this] {
        live_.SetLiveEnd(txtEndAddr_->text());
        ShowLiveRange();
    });
    const auto stepped = [this](TwoButtonSpinner* spinner, std::function<void()> up, std::function<void()> down) {
        connect(spinner, &TwoButtonSpinner::upClicked, this, up);
        connect(spinner, &TwoButtonSpinner::downClicked, this, down);
    };
    stepped(
        spnStartAddress_, [this] { live_.StartUp(); ShowLiveRange(); }, [this] { live_.StartDown(); ShowLiveRange(); });
    stepped(
        spnByteCount_, [this] { live_.CountUp(); ShowLiveRange(); }, [this] { live_.CountDown(); ShowLiveRange(); });
    stepped(
        Spin1_, [this] { live_.IntervalUp(); ShowLiveInterval(); }, [this] { live_.IntervalDown(); ShowLiveInterval(); });
    connect(txtMorvaLinkInterval_, &QLineEdit::textChanged, this, &frmComms::ShowLiveInterval);
    connect(cmdGet_, &QPushButton::clicked, this, &frmComms::RequestLiveFetch);
    connect(cmdPut_, &QPushButton::clicked, this, [this] { live_.Put(model_.Shown().livePanelShown); });
    connect(chkMLLog_, &QCheckBox::toggled, this, [this](bool on) { live_.logging = on; });
    connect(cmdLDLogClr_, &QPushButton::clicked, this, [this] { live_.ClearLog(); });

    // The first text is rewritten at once into the interval's own form.
    txtMorvaLinkInterval_->setText(QStringLiteral("1S"));
    ShowLiveRange();
}

// The permanent-memory view: the dump's rows in a fixed-pitch list, the indicator, Format, Close.
void frmComms::buildPermView()
{
    QGroupBox* panel = fraPermDisp_;
    lstPerm_ = new QListWidget(panel);
    lstPerm_->setObjectName(QStringLiteral("lstPerm"));
    lstPerm_->setGeometry(8, 20, 150, 164);
    lstPerm_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstPerm_->setSelectionMode(QAbstractItemView::NoSelection); // a click leaves no row selected
    lblPermStatus_ = new QLabel(panel);
    lblPermStatus_->setObjectName(QStringLiteral("lblPermStatus"));
    lblPermStatus_->setGeometry(164, 20, 88, 44);
    lblPermStatus_->setWordWrap(true);
    cmdFormat_ = makeButton(panel, "cmdFormat", QStringLiteral("Format"), QString(), QRect(164, 120, 88, 28));
    cmdClose_ = makeButton(panel, "cmdClose", QStringLiteral("Close"), QString(), QRect(164, 154, 88, 28));
    connect(cmdFormat_, &QPushButton::clicked, this, [this] { model_.PermFormatClicked(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] { model_.PermCloseClicked(); });
}

void frmComms::ShowLiveRange()
{
    // Both boxes are rewritten whichever one changed, from the values LiveMemory now holds.
    // setText() does not send editingFinished, so this does not call the handlers again.
    txtStartAddress_->setText(QString::number(live_.LiveStart()));
    txtEndAddr_->setText(QString::number(live_.LiveEnd()));
    lblLDCount_->setText(live_.CountText());
    SetTimer();
}

void frmComms::ShowLiveInterval()
{
    const QString text = live_.IntervalText();
    // Setting the text sends textChanged and so calls this method a second time; that call finds
    // the texts equal, and the recursion ends there.
    if (txtMorvaLinkInterval_->text() != text)
        txtMorvaLinkInterval_->setText(text);
    SetTimer();
}

void frmComms::SetTimer()
{
    // The interval goes in before the start. Starting a running timer begins its wait anew, so
    // after a change of range or interval the next fetch comes one full interval later.
    tmrMorvaLink_.setInterval(live_.LiveInterval());
    if (optFetchMode_[0]->isChecked())
        tmrMorvaLink_.start();
    else
        tmrMorvaLink_.stop();
}

void frmComms::FetchModeClicked()
{
    const bool manual = optFetchMode_[1]->isChecked();
    // In Auto the manual frame and its three buttons are greyed; logging lies in another frame and
    // stays usable in both modes.
    for (QWidget* control : {static_cast<QWidget*>(fraManual_), static_cast<QWidget*>(cmdGet_),
                             static_cast<QWidget*>(cmdPut_), static_cast<QWidget*>(cmdPermStore_)})
        control->setEnabled(manual);
    SetTimer();
}

void frmComms::RequestLiveFetch()
{
    // Serves both the timer and Get. The panel's state goes along, since the timer can run on
    // while the permanent-memory view is shown.
    live_.RequestLiveFetch(model_.Shown().livePanelShown);
}

void frmComms::PermanentMemoryChanged()
{
    // Read before clear(), which empties the list and with it the place the user had scrolled to.
    const int firstVisible = lstPerm_->verticalScrollBar()->value();
    lstPerm_->clear();
    lstPerm_->addItems(model_.Shown().permRows);
    lstPerm_->verticalScrollBar()->setValue(firstVisible);
}

PlaceableWindow& frmComms::Placement()
{
    return *placement_;
}

void frmComms::Changed()
{
    const CommsWindowModel::Face& face = model_.Shown();
    // Connect covers the other three, so while it is shown they cannot be clicked, whatever their
    // own flags say.
    cmdConnect_->setVisible(face.connectShown);
    cmdDisconnect_->setVisible(face.discShown);
    cmdRun_->setVisible(face.runShown);
    cmdStop_->setVisible(face.stopShown);
    cmdRun_->setEnabled(face.runEnabled);
    cmdTerminal_->setEnabled(face.portButtonsEnabled);
    cmdMorvaLink_->setEnabled(face.portButtonsEnabled);
    showPortCaption(face.comCaption);
    // The caption and the button name the device; the whole path is in their tool tips.
    const QString port = model_.ChosenPort();
    cmdCom_->setToolTip(ComButtonTip + (port.isEmpty() ? QString() : QStringLiteral("\n") + port));
    lblBaudRate_->setToolTip(port);
    setWindowTitle(face.caption);
    // A port without a short name keeps the speed in view.
    lblBaudRate_->setText(lblBaudRate_->fontMetrics().elidedText(face.baudRate, Qt::ElideLeft,
                                                                 lblBaudRate_->contentsRect().width()));
    lblProgMemSize_->setText(face.progMemSize);
    QPalette palette = lblProgMemSize_->palette();
    // When the flag is off, the window's own colour is put back, or the label would stay red after
    // the first time. The this-> is needed because the local palette hides the method.
    palette.setColor(QPalette::Window, face.progMemRed ? QColor(Qt::red) : this->palette().color(QPalette::Window));
    lblProgMemSize_->setPalette(palette);
    lblPermStatus_->setText(face.permStatus);
    // One flag drives both frames in opposite ways, so just one of them shows in their common
    // place.
    fraMorvaLink_->setVisible(face.livePanelShown);
    fraPermDisp_->setVisible(!face.livePanelShown);
    const int height = face.fullHeight ? CommsWindowModel::FullClientTwips : CommsWindowModel::CompactClientTwips;
    const QSize designed(TwipsToPixels(CommsWindowModel::WidthTwips), TwipsToPixels(height));
    // Compared with the designed size and not the actual one, which can be smaller when the window
    // was cut to the work area; otherwise each Changed() would resize a cut window again.
    if (designed != DesignedSize(this)) {
        // The model gives the window's place its new height before the window takes it: the
        // window takes its new size whole, cut only where the work area cannot hold it.
        SetDesignedSize(this, designed);
        // A hidden window only has its designed size recorded; the resizing is for one on the
        // screen.
        if (isVisible())
            ResizeInside(this, FitOnWorkArea(this, designed));
    }
}

// The port button is narrow: a device name that does not fit after "COM:" is shown alone, and
// in a smaller type when it needs to be, though never below a readable size; a name still too
// long then ends in "…" (the whole path is in the tool tip).
void frmComms::showPortCaption(const QString& caption)
{
    const QString prefix = QStringLiteral("COM:");
    QFont font = comFont_;
    const int room = cmdCom_->contentsRect().width() - cmdCom_->style()->pixelMetric(QStyle::PM_ButtonMargin);
    // More than one character must follow the prefix for it to be dropped: COM:3 has 5 characters,
    // not more than 4 + 1, and stays whole, while COM:ttyS0 has 9 and becomes ttyS0 when too wide.
    QString text = caption;
    if (QFontMetrics(font).horizontalAdvance(text) > room && caption.startsWith(prefix) && caption.size() > prefix.size() + 1)
        text = caption.mid(prefix.size());
    // The next size is tested before it is taken, in steps of half a point: 8.25, 7.75, 7.25 and
    // so on, stopping before the size would fall below PortCaptionLeastPoints.
    while (QFontMetrics(font).horizontalAdvance(text) > room && font.pointSizeF() - 0.5 >= PortCaptionLeastPoints)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    cmdCom_->setFont(font);
    cmdCom_->setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, room));
}

bool frmComms::eventFilter(QObject* watched, QEvent* event)
{
    // Perm stores on the mouse going down with Shift alone, whichever button.
    if (watched == cmdPermStore_ && event->type() == QEvent::MouseButtonPress) {
        const Qt::KeyboardModifiers keys = static_cast<QMouseEvent*>(event)->modifiers();
        // The press is not swallowed: it goes on to the base class, and the button still moves
        // down.
        live_.PermStore(keys & Qt::ShiftModifier, keys & Qt::ControlModifier, keys & Qt::AltModifier);
    }
    // The interval box passes the focus on to "Auto every".
    if (watched == txtMorvaLinkInterval_ && event->type() == QEvent::FocusIn)
        optFetchMode_[0]->setFocus();
    // Shift held while the mouse goes down on Connect: the port chooser instead.
    if (watched == cmdConnect_ && event->type() == QEvent::MouseButtonPress &&
        (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier)) {
        model_.ConnectShiftPressed();
        // Swallowing the press keeps the button from going down, so no clicked follows and
        // ConnectClicked() does not run as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmComms::closeEvent(QCloseEvent* event)
{
    // The program is ending: the question was asked once, by whoever started the end.
    if (ending()) {
        event->accept();
        return;
    }
    // Refused from the start, so each way out below leaves the window open unless the program is
    // really ending.
    event->ignore();
    if (!model_.AskToQuit())
        return;
    // The main window's close ends the program.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Found by its object name among the top-level windows; the first match is closed and the
        // search stops.
        if (top->objectName() == MainWindowName) {
            top->close();
            break;
        }
    }
    // close() has run the main window's own close handling by now. If that was refused, ending()
    // is still false and this window stays open too.
    if (ending())
        event->accept();
}

frmComms* RegisterCommsWindow(CommsWindowModel& model, LiveMemory& live, const ProgramRun* run)
{
    auto* window = new frmComms(model, live);
    window->SetProgramRun(run);
    RegisterWhileWindowLives(CommsWindowName, model, *window);
    // The view is attached and the name registered by now, so changes made by loading can reach
    // the window.
    model.Load();
    return window;
}

// The factory holds references to model and live and the run pointer, so all three must live as
// long as the returned object can still make the window.
std::unique_ptr<WindowOnFirstShow> RegisterCommsWindowOnFirstShow(CommsWindowModel& model, LiveMemory& live,
                                                                  const ProgramRun* run)
{
    // Its own width and its compact height, whatever size its section holds.
    auto window = std::make_unique<WindowOnFirstShow>(
        CommsWindowName, model,
        [&model, &live, run]() -> QObject* {
            auto* made = new frmComms(model, live);
            made->SetProgramRun(run);
            return made;
        },
        WindowOnFirstShow::Size::Own);
    // Loaded here and not in the factory, so the model is loaded once even when no window is ever
    // made.
    model.Load();
    return window;
}

} // namespace morva

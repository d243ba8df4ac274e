#include "comms/ui/frmComms.h"

#include "shell/core/KeyForwarding.h"
#include "shell/core/RequestCodes.h"
#include "shell/core/Twips.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace morva {

namespace {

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
    label->setAutoFillBackground(true);
    return label;
}

} // namespace

frmComms::frmComms(CommsWindowModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(model), placement_(std::make_unique<WidgetPlacement>(this))
{
    setObjectName(QStringLiteral("frmComms"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);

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
    cmdCom_ = makeButton(this, "cmdCom", QStringLiteral("COM:"),
                         QStringLiteral("Select the serial port used to connect to your controller"),
                         twipsRect(3045, rowTop, 840, rowHeight));
    const int width = CommsWindowModel::WidthTwips;
    fraPermDisp_ = new QGroupBox(QStringLiteral("Perm memory"), this);
    fraPermDisp_->setObjectName(QStringLiteral("fraPermDisp"));
    fraPermDisp_->setGeometry(twipsRect(0, rowTop + rowHeight, width, 2900));
    fraMorvaLink_ = new QGroupBox(QStringLiteral("MorvaLink"), this);
    fraMorvaLink_->setObjectName(QStringLiteral("fraMorvaLink"));
    fraMorvaLink_->setGeometry(fraPermDisp_->geometry());
    fraMorvaLink_->hide();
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
    cmdConnect_->installEventFilter(this);
    ForwardShortcutKeys(this, {cmdConnect_, cmdDisconnect_, cmdRun_, cmdStop_});

    setFixedSize(TwipsToPixels(width), TwipsToPixels(CommsWindowModel::CompactHeightTwips));
    model_.AttachView(this);
}

frmComms::~frmComms()
{
    model_.AttachView(nullptr);
}

PlaceableWindow& frmComms::Placement()
{
    return *placement_;
}

void frmComms::Changed()
{
    const CommsWindowModel::Face& face = model_.Shown();
    cmdConnect_->setVisible(face.connectShown);
    cmdDisconnect_->setVisible(face.discShown);
    cmdRun_->setVisible(face.runShown);
    cmdStop_->setVisible(face.stopShown);
    cmdRun_->setEnabled(face.runEnabled);
    cmdTerminal_->setEnabled(face.portButtonsEnabled);
    cmdMorvaLink_->setEnabled(face.portButtonsEnabled);
    cmdCom_->setText(face.comCaption);
    setWindowTitle(face.caption);
    lblBaudRate_->setText(face.baudRate);
    lblProgMemSize_->setText(face.progMemSize);
    QPalette palette = lblProgMemSize_->palette();
    palette.setColor(QPalette::Window, face.progMemRed ? QColor(Qt::red) : this->palette().color(QPalette::Window));
    lblProgMemSize_->setPalette(palette);
    fraMorvaLink_->setVisible(face.livePanelShown);
    fraPermDisp_->setVisible(!face.livePanelShown);
    const int height = face.fullHeight ? CommsWindowModel::FullHeightTwips : CommsWindowModel::CompactHeightTwips;
    setFixedSize(TwipsToPixels(CommsWindowModel::WidthTwips), TwipsToPixels(height));
}

bool frmComms::eventFilter(QObject* watched, QEvent* event)
{
    // Shift held while the mouse goes down on Connect: the port chooser instead.
    if (watched == cmdConnect_ && event->type() == QEvent::MouseButtonPress &&
        (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier)) {
        model_.ConnectShiftPressed();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmComms::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (!model_.AskToQuit())
        return;
    // The main window's close ends the program.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String("frmMDI")) {
            top->close();
            return;
        }
    }
}

frmComms* RegisterCommsWindow(CommsWindowModel& model)
{
    auto* window = new frmComms(model);
    RegisterWhileWindowLives(CommsWindowName, model, *window);
    model.Load();
    return window;
}

} // namespace morva

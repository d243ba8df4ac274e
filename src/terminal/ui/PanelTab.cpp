/*
 * Lays out the panel's tab at fixed places and connects its tools to the emulator and the
 * emulator's screen. The constructor only builds and connects; LoadPanel then attaches the drawing
 * surface, gives the screen its limits and resets the panel. "Set RTC" and "Show trace" are made
 * here but connected by PanelTraceControls, which finds them by object name, so those names must
 * not change on one side alone.
 */
#include "terminal/ui/PanelTab.h"

#include "terminal/core/PanelControlsView.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/ui/PanelScreenWidget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace morva {

namespace {

// A rectangle given in twips, in pixels.
QRect twipsRect(int x, int y, int w, int h)
{
    return QRect(TwipsToPixels(x), TwipsToPixels(y), TwipsToPixels(w), TwipsToPixels(h));
}

// The parent owns the button. The name becomes its object name, by which code outside this class
// can look it up.
QPushButton* makeTool(QWidget* parent, const char* name, const QString& caption, const QRect& place,
                      const QString& tip = QString())
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->setToolTip(tip);
    return b;
}

// The panel's design: the title and screen, the tool column, the trace pane below.
constexpr int ScreenLeft = 360;
constexpr int TitleTop = 360;
constexpr int TitleHeight = 255;
constexpr int ToolLeft = 10560;
constexpr int ToolWidth = 975;
constexpr int ToolHeight = 375;
constexpr int TracePaneWidth = 11295;
constexpr int TracePaneHeight = 3015;
// The screen keeps this much clear of what lies below it.
constexpr int ScreenMargin = 100;

// The screen's title: bold, white on light blue.
constexpr QRgb TitleBackground = qRgb(128, 128, 255);

} // namespace

PanelTab::PanelTab(PanelEmulator& panel, QWidget* parent)
    : QWidget(parent)
    , panel_(panel)
{
    setObjectName(QStringLiteral("PanelTalkTab"));
    // Holds the trace pane with 8 pixels to spare: (240 + 11295) / 15 + 8 = 777 wide and (8280 +
    // 3015) / 15 + 8 = 761 high. The tool column ends at the same 11535 twips as the pane, so it
    // fits as well.
    setMinimumSize(TwipsToPixels(TracePaneLeft + TracePaneWidth) + 8, TwipsToPixels(TracePaneTop + TracePaneHeight) + 8);

    lblHMITitle_ = new QLabel(QStringLiteral("Title"), this);
    lblHMITitle_->setObjectName(QStringLiteral("lblHMITitle"));
    // The width is the screen's own design width; SetTitleWidth changes it later when the screen
    // asks.
    lblHMITitle_->setGeometry(twipsRect(ScreenLeft, TitleTop, 6375, TitleHeight));
    QFont titleFont = QApplication::font();
    titleFont.setPointSizeF(8.25);
    titleFont.setBold(true);
    lblHMITitle_->setFont(titleFont);
    // A label does not paint its Window colour unless this is set, so the blue would not show.
    lblHMITitle_->setAutoFillBackground(true);
    QPalette titlePalette = lblHMITitle_->palette();
    titlePalette.setColor(QPalette::Window, QColor(TitleBackground));
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    lblHMITitle_->setPalette(titlePalette);
    // A QLabel has no clicked signal, so presses on the title are caught in eventFilter.
    lblHMITitle_->installEventFilter(this);

    // The screen keeps the title's pointer for SetTitle and SetTitleWidth, so the label has to
    // exist first.
    picHMI1_ = new PanelScreenWidget(lblHMITitle_, this);
    picHMI1_->move(TwipsToPixels(ScreenLeft), TwipsToPixels(ScreenTop));

    const auto toolAt = [](int y) { return twipsRect(ToolLeft, y, ToolWidth, ToolHeight); };
    cmdHMIConnect_ = makeTool(this, "cmdHMIConnect", QStringLiteral("Connect"), toolAt(480),
                              QStringLiteral("Sends a connect code to the Morva, same as the Android does when "
                                             "BlueTooth connection is established"));
    cmdHMIReset_ = makeTool(this, "cmdHMIReset", QStringLiteral("Reset"), toolAt(960),
                            QStringLiteral("Resets the HMI to its initial state"));
    cmdHMICLS_ = makeTool(this, "cmdHMICLS", QStringLiteral("CLS"), toolAt(1440),
                          QStringLiteral("Clears the HMI screen, fills it with the current background colour"));
    cmdHMIRulers_ = makeTool(this, "cmdHMIRulers", QStringLiteral("Ruler"), toolAt(1920),
                             QStringLiteral("Draw rulers to assist in layout design"));
    cmdSetRTC_ = makeTool(this, "cmdSetRTC", QStringLiteral("Set RTC"), toolAt(2400),
                          QStringLiteral("Set the RTC. Host must have an RTC and be running the proper "
                                         "application code to respond."));

    fraAspectRatio_ = new QGroupBox(QStringLiteral("A/R"), this);
    fraAspectRatio_->setObjectName(QStringLiteral("fraAspectRatio"));
    fraAspectRatio_->setGeometry(twipsRect(ToolLeft, 2880, ToolWidth, 1695));
    auto* aspectLayout = new QVBoxLayout(fraAspectRatio_);
    aspectLayout->setContentsMargins(4, 2, 4, 4);
    aspectLayout->setSpacing(2);
    // The group is exclusive by default: checking one ratio releases the others, although they are
    // plain push buttons.
    aspectGroup_ = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("4:3"), QStringLiteral("3:2"), QStringLiteral("5:3"),
                                QStringLiteral("16:9")};
    // The button's index is also its id in the group and the number passed to ChooseAspectRatio,
    // so the captions must keep their order and there must be one for each array element.
    for (int i = 0; i < int(optAspectRatio_.size()); ++i) {
        auto* option = new QPushButton(captions[i], fraAspectRatio_);
        option->setObjectName(QStringLiteral("optAspectRatio_%1").arg(i));
        option->setCheckable(true);
        aspectGroup_->addButton(option, i);
        aspectLayout->addWidget(option);
        optAspectRatio_[i] = option;
    }
    // Matches the 3:2 rows that LoadPanel loads. Checking from code does not emit idClicked, so
    // the model hears nothing of it.
    optAspectRatio_[1]->setChecked(true);

    // The same 40 columns that LoadPanel sets; the two have to be changed together.
    txtSetWidth_ = new QLineEdit(QStringLiteral("40"), this);
    txtSetWidth_->setObjectName(QStringLiteral("txtSetWidth"));
    txtSetWidth_->setGeometry(twipsRect(ToolLeft, 4680, 375, ToolHeight));
    cmdHMISetWidth_ = makeTool(this, "cmdHMISetWidth", QStringLiteral("Width"), twipsRect(10920, 4680, 615, ToolHeight));
    // Starts at the column's left edge and ends flush with the other tools: 10560 + 975 - 10440 =
    // 1095 twips, or 73 pixels.
    cmdShowTrace_ = makeTool(this, "cmdShowTrace", QStringLiteral("Show trace"),
                             twipsRect(ToolColumnLeft, ShowTraceTop, ToolLeft + ToolWidth - ToolColumnLeft, ToolHeight));

    // The lambdas that capture this by reference refer to the emulator's screen itself, not to the
    // local name, so they work after the constructor returns for as long as that screen lives.
    PanelScreen& screen = panel_.Screen();
    connect(cmdHMIConnect_, &QPushButton::clicked, this, [this] { panel_.SendConnectReply(); });
    connect(cmdHMIReset_, &QPushButton::clicked, this, [this] { panel_.DoHMIReset(); });
    connect(cmdHMICLS_, &QPushButton::clicked, this, [&screen] { screen.DoHMIClear(); });
    connect(cmdHMIRulers_, &QPushButton::clicked, this, [&screen] { screen.DoHMIRulers(); });
    connect(aspectGroup_, &QButtonGroup::idClicked, this, [this](int i) { panel_.ChooseAspectRatio(i); });
    // The text is read at the click and passed on unchecked; ApplyWidthBox has to cope with
    // whatever was typed.
    connect(cmdHMISetWidth_, &QPushButton::clicked, this, [this, &screen] { screen.ApplyWidthBox(txtSetWidth_->text()); });
}

PanelTab::~PanelTab()
{
    // The picture widget is a child, deleted after this body by the base class, so the screen must
    // let go of it here. The emulator therefore has to outlive the tab.
    panel_.Screen().AttachSurface(nullptr);
}

void PanelTab::LoadPanel()
{
    PanelScreen& screen = panel_.Screen();
    screen.AttachSurface(picHMI1_);
    screen.SetDefaultColours(PanelScreenWidget::DesignForeColour, PanelScreenWidget::DesignBackColour);
    // First the room without the trace pane, then the room above it: 10920 - 600 - 100 = 10220 and
    // 8280 - 600 - 100 = 7580 twips.
    screen.SetRoomHeights(RoomBottom - ScreenTop - ScreenMargin, TracePaneTop - ScreenTop - ScreenMargin);
    // 10440 - 360 - 100 = 9980 twips, up to the tool column less the margin.
    screen.SetRoomWidth(ToolColumnLeft - ScreenLeft - ScreenMargin);
    screen.LoadRowTable(PanelAspect::Ratio3x2);
    screen.SetPanelWidth(40);
    panel_.DoHMIReset();
}

void PanelTab::ShowTools(unsigned groups)
{
    // A group is shown if its bit is set, so 0 hides all the tools. The width box and its button
    // share one bit.
    const auto shown = [groups](unsigned group) { return (groups & group) != 0; };
    cmdHMIConnect_->setVisible(shown(PanelTools::Connect));
    cmdHMIReset_->setVisible(shown(PanelTools::Reset));
    cmdHMICLS_->setVisible(shown(PanelTools::Clear));
    cmdHMIRulers_->setVisible(shown(PanelTools::Rulers));
    fraAspectRatio_->setVisible(shown(PanelTools::AspectRatio));
    txtSetWidth_->setVisible(shown(PanelTools::Width));
    cmdHMISetWidth_->setVisible(shown(PanelTools::Width));
    cmdShowTrace_->setVisible(shown(PanelTools::ShowTrace));
}

bool PanelTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblHMITitle_ && event->type() == QEvent::MouseButtonPress) {
        // Masking leaves out other flags, such as the keypad's. The comparison then wants Shift
        // alone: Shift with Ctrl does nothing.
        const auto modifiers = static_cast<QMouseEvent*>(event)->modifiers() &
                               (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (modifiers == Qt::ShiftModifier)
            panel_.Screen().ShowDeveloperControls();
    }
    // The press is not consumed, so the title still gets it.
    return QWidget::eventFilter(watched, event);
}

} // namespace morva

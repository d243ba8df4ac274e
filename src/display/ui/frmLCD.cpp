#include "display/ui/frmLCD.h"
#include "display/core/LcdRequests.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"
#include "shell/ui/WindowsOnScreen.h"
#include "simulator/core/run/SimulatorCodes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace morva {

namespace {

constexpr int FrameMs = 16;
constexpr int BlinkMs = 400;

const QColor Lit(0xE0, 0xE0, 0xE0);      // text, lit dots, the underline and the blink highlight
const QColor CellBlue(0x00, 0x00, 0xFF); // cell background and dark dots
const QColor Grey(0x80, 0x80, 0x80);
const QColor DarkGrey(0x40, 0x40, 0x40);

QFont displayFont(int pointSize)
{
    QFont font(QStringLiteral("Courier New"), pointSize);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

const QStringList& ModeLabels()
{
    static const QStringList labels = {QStringLiteral("CM"), QStringLiteral("CC"), QStringLiteral("PM")};
    return labels;
}

void drawLabel(QPainter& painter, const QRect& rect, const QString& text, const QColor& fore, const QColor& back)
{
    painter.fillRect(rect, back);
    painter.setPen(fore);
    painter.drawText(rect, Qt::AlignCenter, text);
}

} // namespace

frmLCD::frmLCD(LcdModel& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , model_(model)
{
    setObjectName(DisplayWindowName);
    // The cell pitch: 1.21 times the width of "M", the height of "M^j", in the display font.
    displayFont_ = displayFont(24);
    const QFontMetrics metrics(displayFont_);
    cellWidth_ = qRound(1.21 * metrics.horizontalAdvance(u'M'));
    cellHeight_ = metrics.boundingRect(QStringLiteral("M^j")).height();
    cellHeight_ = qMax(cellHeight_, metrics.height());
    // The mode labels' column holds each label whole, with a little room either side.
    const QFontMetrics labels(font());
    for (const QString& label : ModeLabels())
        left0_ = qMax(left0_, labels.horizontalAdvance(label) + 6);
    setMouseTracking(false);

    frame_.setSingleShot(true);
    frame_.setInterval(FrameMs);
    connect(&frame_, &QTimer::timeout, this, &frmLCD::Flush);
    blink_.setInterval(BlinkMs);
    connect(&blink_, &QTimer::timeout, this, [this] { model_.UpdateCursorDisplay(CursorEvent::Tick); });
    blink_.start();

    placement_ = std::make_unique<WidgetPlacement>(this);
    ForwardShortcutKeys(this);
    model_.AttachView(this);
    model_.Load();
    Flush();
    CentreForm(this);
}

frmLCD::~frmLCD()
{
    model_.AttachView(nullptr);
}

PlaceableWindow& frmLCD::Placement()
{
    return *placement_;
}

void frmLCD::DisplayChanged()
{
    if (!frame_.isActive())
        frame_.start();
}

void frmLCD::Flush()
{
    frame_.stop();
    setWindowTitle(model_.Caption());
    fitWindow();
    update();
}

QSize frmLCD::FrameSize() const
{
    // The display with its margins; the editor adds the pixel grid and half a cell height.
    int width = displayWidth(model_.Columns());
    if (model_.EditorShown())
        width += 3 * cellHeight_;
    return QSize(width, Top0 + model_.Rows() * cellHeight_ + Top0);
}

void frmLCD::fitWindow()
{
    // In its normal state the window is exactly the frame; a maximised window keeps its size.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    const QSize size = FrameSize();
    if (size == this->size() && size == minimumSize() && size == maximumSize())
        return;
    const bool grows = size.width() > width() || size.height() > height();
    setFixedSize(size);
    // The map and the editor widen the window: it stays on the screen.
    if (grows && isVisible())
        KeepOnScreen(this);
}

QRect frmLCD::CellRect(int index) const
{
    const int columns = model_.Columns();
    return QRect(left0_ + (index % columns) * cellWidth_, Top0 + (index / columns) * cellHeight_, cellWidth_,
                 cellHeight_);
}

QRect frmLCD::PixelBoxRect(int box) const
{
    const int side = cellHeight_ / 2;
    return QRect(displayWidth(20) + (box % 5) * side, Top0 + (box / 5) * side, side, side);
}

QRect frmLCD::ModeLabelRect(int n) const
{
    return QRect(0, n * StripHeight, left0_, StripHeight);
}

QRect frmLCD::DefaultRect() const
{
    return QRect(displayWidth(20), 0, cellHeight_ * 5 / 2, StripHeight);
}

QRect frmLCD::AllOnRect() const
{
    return QRect(displayWidth(20), Top0 + 4 * cellHeight_, cellHeight_ * 5 / 4, StripHeight);
}

QRect frmLCD::AllOffRect() const
{
    return AllOnRect().translated(cellHeight_ * 5 / 4, 0);
}

QRect frmLCD::CommentRect() const
{
    return QRect(left0_, Top0 + model_.Rows() * cellHeight_, model_.Columns() * cellWidth_, StripHeight);
}

int frmLCD::cellAt(const QPoint& point) const
{
    for (int i = 0; i <= model_.LastCellIndex(); ++i) {
        if (CellRect(i).contains(point))
            return i;
    }
    return -1;
}

void frmLCD::copyToClipboard(const std::optional<QString>& text)
{
    if (!text)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(*text);
}

void frmLCD::ClickAt(const QPoint& point)
{
    if (ModeLabelRect(0).contains(point)) {
        model_.ClickCharacterMap();
    } else if (ModeLabelRect(1).contains(point)) {
        model_.ClickCustomCharacters();
    } else if (ModeLabelRect(2).contains(point)) {
        model_.ClickPixelMode();
    } else if (model_.CommentShown() && CommentRect().contains(point)) {
        copyToClipboard(model_.ClickComment());
    } else if (model_.EditorShown()) {
        if (DefaultRect().contains(point))
            model_.ClickDefaultAll();
        else if (AllOnRect().contains(point))
            model_.ClickAllOn();
        else if (AllOffRect().contains(point))
            model_.ClickAllOff();
        for (int box = 0; box < LcdModel::PixelBoxes; ++box) {
            if (PixelBoxRect(box).contains(point))
                model_.ClickPixel(box);
        }
        if (const int cell = cellAt(point); cell >= 0)
            copyToClipboard(model_.ClickCell(cell));
    } else if (const int cell = cellAt(point); cell >= 0) {
        copyToClipboard(model_.ClickCell(cell));
    }
    Flush();
}

void frmLCD::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ClickAt(event->position().toPoint());
}

bool frmLCD::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString tip;
        if (ModeLabelRect(0).contains(help->pos()))
            tip = QStringLiteral("Character Map");
        else if (ModeLabelRect(1).contains(help->pos()))
            tip = QStringLiteral("Custom Characters");
        else if (ModeLabelRect(2).contains(help->pos()))
            tip = QStringLiteral("Pixel Mode");
        else if (const int cell = cellAt(help->pos()); cell >= 0)
            tip = model_.Cell(cell).tooltip;
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

void frmLCD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    QFont small = font();
    painter.setFont(small);

    // The column numbers and the mode labels.
    for (int c = 0; c < model_.Columns(); ++c) {
        const QRect cell = CellRect(c);
        drawLabel(painter, QRect(cell.left(), 0, cell.width(), StripHeight), QString::number(c), Grey, DarkGrey);
    }
    const QStringList& modes = ModeLabels();
    const bool lit[3] = {model_.MapViewActive(), model_.EditorShown(), model_.PixelMode()};
    for (int n = 0; n < 3; ++n)
        drawLabel(painter, ModeLabelRect(n), modes[n], lit[n] ? Qt::white : Grey, Qt::black);

    // The cells: the text element, and the dot element over it where it is shown.
    for (int i = 0; i <= model_.LastCellIndex(); ++i) {
        const LcdCell& cell = model_.Cell(i);
        const QRect r = CellRect(i);
        painter.fillRect(r, cell.highlighted ? Lit : CellBlue);
        if (!cell.dotsShown) {
            if (!cell.caption.isEmpty()) {
                QFont glyphFont = displayFont(cell.pointSize);
                painter.setFont(glyphFont);
                painter.setPen(Lit);
                painter.drawText(r, Qt::AlignCenter, cell.caption);
            }
            continue;
        }
        painter.fillRect(r, CellBlue);
        for (int row = 0; row < 8; ++row) {
            for (int c = 0; c < 5; ++c) {
                const bool on = cell.dots[size_t(row)] & (1 << (4 - c));
                painter.fillRect(r.left() + 1 + 4 * c, r.top() + 2 + 4 * row, 3, 3, on ? Lit : CellBlue);
            }
        }
        if (cell.border) {
            painter.setPen(Qt::black);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }

    if (model_.UnderlineShown()) {
        const QRect r = CellRect(model_.UnderlineCell());
        painter.fillRect(r.left(), r.bottom() + 1 - UnderlineHeight, r.width(), UnderlineHeight, Lit);
    }

    painter.setFont(small);
    if (model_.CommentShown())
        drawLabel(painter, CommentRect(), model_.CommentCaption(), Grey, DarkGrey);
    if (model_.EditorShown()) {
        for (int box = 0; box < LcdModel::PixelBoxes; ++box) {
            const QRect r = PixelBoxRect(box);
            painter.fillRect(r, model_.Pixels()[size_t(box)] ? Lit : CellBlue);
            painter.setPen(Qt::black);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
        drawLabel(painter, DefaultRect(), QStringLiteral("Default All"), Grey, DarkGrey);
        drawLabel(painter, AllOnRect(), QStringLiteral("All On"), Grey, DarkGrey);
        drawLabel(painter, AllOffRect(), QStringLiteral("All Off"), Grey, DarkGrey);
    }
}

frmLCD* RegisterDisplayWindow(LcdModel& model)
{
    return MakeRegisteredWindow<frmLCD>(DisplayWindowName, model);
}

} // namespace morva

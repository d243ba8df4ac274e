/*
 * Paints an LcdModel in a tool window and turns left clicks into calls on the model. The model
 * answers a change with DisplayChanged, which only starts a short timer; Flush then sets title and
 * size and asks for a repaint, so a burst of changes costs one frame. Painting, hit testing and
 * tooltips share the same rectangle methods, so what is drawn and what can be clicked stay in
 * step. A second timer sends the model its blink ticks. The window attaches itself to the model on
 * construction and detaches on destruction.
 */
#include "display/ui/frmLCD.h"
#include "display/core/LcdRequests.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/ScrolledWhenCut.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"
#include "simulator/core/run/SimulatorCodes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace morva {

namespace {

// FrameMs is the time in which changes are gathered into one repaint. BlinkMs is one blink phase,
// so a full blink lasts 800 ms.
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

// The order is shared: index n here is also the n of ModeLabelRect, of the tests in ClickAt and
// tipAt and of the lit flags in paint.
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

// The painted frame: the window's one control, which a window cut to the work area scrolls.
class frmLCD::Surface : public QWidget {
public:
    explicit Surface(frmLCD* window)
        : QWidget(window)
        , window_(window)
    {
        setObjectName(QStringLiteral("picDisplay"));
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        window_->paint(painter, rect());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            window_->ClickAt(event->position().toPoint());
    }
    bool event(QEvent* event) override
    {
        // Everything but a tooltip request must go on to QWidget, which dispatches the paint and
        // mouse events from there.
        if (event->type() != QEvent::ToolTip)
            return QWidget::event(event);
        auto* help = static_cast<QHelpEvent*>(event);
        if (const QString tip = window_->tipAt(help->pos()); tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }

private:
    frmLCD* window_;
};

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
    surface_ = new Surface(this);

    frame_.setSingleShot(true);
    frame_.setInterval(FrameMs);
    connect(&frame_, &QTimer::timeout, this, &frmLCD::Flush);
    blink_.setInterval(BlinkMs);
    // The timer runs all the time; in states other than blinking a tick leaves the cursor as it is
    // but still schedules a frame.
    connect(&blink_, &QTimer::timeout, this, [this] { model_.UpdateCursorDisplay(CursorEvent::Tick); });
    blink_.start();

    // Larger than the work area (at a large scale, or widened by the map or the editor), the window
    // is cut to it and the frame scrolls.
    ScrollWhenCut(this);
    // placement_ has to exist before AttachView, since from then on the model reaches it through
    // Placement().
    placement_ = std::make_unique<WidgetPlacement>(this);
    ForwardShortcutKeys(this);
    model_.AttachView(this);
    model_.Load();
    // Flushing now, without waiting for the timer, gives the window its real size before it is
    // centred.
    Flush();
    CentreForm(this);
}

frmLCD::~frmLCD()
{
    // The model is only referenced and may go on being used, so it must not keep a pointer to this
    // window.
    model_.AttachView(nullptr);
}

PlaceableWindow& frmLCD::Placement()
{
    return *placement_;
}

void frmLCD::DisplayChanged()
{
    // A running timer is not restarted; otherwise a steady stream of changes could put off the
    // repaint again and again.
    if (!frame_.isActive())
        frame_.start();
}

void frmLCD::Flush()
{
    // A direct call also covers the changes already waiting, so their pending frame is dropped.
    frame_.stop();
    setWindowTitle(model_.Caption());
    fitWindow();
    surface_->update();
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
    // In its normal state the window is exactly the frame, or cut to the work area; a maximised
    // window keeps its size.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    const QSize size = FrameSize();
    if (size == surface_->size() && size == DesignedSize(this))
        return;
    // Compared before setFixedSize, which would make the old and new sizes equal.
    const bool grows = size.width() > surface_->width() || size.height() > surface_->height();
    surface_->setFixedSize(size);
    SetDesignedSize(this, size);
    // The map and the editor widen the window: it stays on the screen, cut to it where it is larger.
    if (grows && isVisible())
        CutToWorkArea(this);
}

// Cells are numbered row by row: with 16 columns, index 19 is column 3 of row 1.
QRect frmLCD::CellRect(int index) const
{
    const int columns = model_.Columns();
    return QRect(left0_ + (index % columns) * cellWidth_, Top0 + (index / columns) * cellHeight_, cellWidth_,
                 cellHeight_);
}

// The grid starts right of 20 columns because the editor always shows the 4 x 20 layout. Box 7 is
// column 2, row 1. At a cell height of 36 a box side is 18, so eight box rows are as high as the
// four text rows, 144.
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
    // Placed just under the pixel grid, which is at most four cell heights high. This label and
    // All Off each take half of the width given to Default All.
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
    // No text leaves the clipboard's present content alone.
    if (!text)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(*text);
}

void frmLCD::ClickAt(const QPoint& point)
{
    // The mode labels are tested first and work in every view. The comment comes before the
    // editor's controls, and a click on the plain display falls through to the cells, where the
    // model answers with nothing to copy.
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
        // The boxes do not overlap, so a point toggles at most one of them although the loop runs
        // on.
        for (int box = 0; box < LcdModel::PixelBoxes; ++box) {
            if (PixelBoxRect(box).contains(point))
                model_.ClickPixel(box);
        }
        if (const int cell = cellAt(point); cell >= 0)
            copyToClipboard(model_.ClickCell(cell));
    } else if (const int cell = cellAt(point); cell >= 0) {
        copyToClipboard(model_.ClickCell(cell));
    }
    // The result of a click is shown without waiting for the frame timer.
    Flush();
}

QString frmLCD::tipAt(const QPoint& point) const
{
    if (ModeLabelRect(0).contains(point))
        return QStringLiteral("Character Map");
    if (ModeLabelRect(1).contains(point))
        return QStringLiteral("Custom Characters");
    if (ModeLabelRect(2).contains(point))
        return QStringLiteral("Pixel Mode");
    if (const int cell = cellAt(point); cell >= 0)
        return model_.Cell(cell).tooltip;
    return QString();
}

void frmLCD::paint(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, Qt::black);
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
        // The caption is drawn in the same colour as the highlight, so a highlighted text cell
        // shows as a solid block.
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
        // The dot element covers the cell's background, so the blink highlight is not seen on
        // cells drawn as dots.
        painter.fillRect(r, CellBlue);
        for (int row = 0; row < 8; ++row) {
            for (int c = 0; c < 5; ++c) {
                // Bit 4 is the leftmost dot: a row value of 17 (binary 10001) lights columns 0 and
                // 4. Dots are 3 pixels wide at a pitch of 4, so column 4 covers pixels 17 to 19
                // from the cell's left edge.
                const bool on = cell.dots[size_t(row)] & (1 << (4 - c));
                painter.fillRect(r.left() + 1 + 4 * c, r.top() + 2 + 4 * row, 3, 3, on ? Lit : CellBlue);
            }
        }
        if (cell.border) {
            painter.setPen(Qt::black);
            // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and
            // height, hence the reduction by 1.
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }

    if (model_.UnderlineShown()) {
        // Painted after the cells so that it lies over them. QRect::bottom() is the last row
        // inside the cell, so 1 is added to get its lower edge.
        const QRect r = CellRect(model_.UnderlineCell());
        painter.fillRect(r.left(), r.bottom() + 1 - UnderlineHeight, r.width(), UnderlineHeight, Lit);
    }

    // The cell loop may have left a glyph font set, so the label font is put back.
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

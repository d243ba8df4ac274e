/*
 * Paints the digital inputs and outputs as one panel and passes mouse actions on it to the
 * DigitalIO model. The panel holds no picture of its own: each paint reads the model, and the
 * window turns the model's twip layout into pixel rectangles that painting and hit testing share.
 * A press, release or move becomes a model call through HitAt, and presses and releases are
 * followed by Flush. Changes announced by the model wait for a one-shot timer that ends in the
 * same Flush. Fitting the window to the panel is a separate path, run from resizeEvent or by the
 * model, with a flag against re-entry.
 */
#include "peripherals/io/ui/frmIOsim.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace morva {

namespace {

constexpr int FrameMs = 16;

const QColor FormGrey(0xC0, 0xC0, 0xC0);
const QColor CaptionBlue(0, 0, 0xFF);

const QString LedToolTip = QStringLiteral("The LEDs represent outputs, which may be driving relays, valves, motors etc");
const QString SwitchToolTip =
    QStringLiteral("The switches represent inputs to the controller from on/off sensors, limit switches, etc.");

// The model's layout is in twips and widgets work in pixels, so layout measures pass through here
// before they reach Qt.
int px(int twips)
{
    return TwipsToPixels(twips);
}

QColor labelColour(LabelColour colour)
{
    switch (colour) {
    case LabelColour::Blue:
        return QColor(0, 0, 0xFF);
    case LabelColour::Red:
        return QColor(0xFF, 0, 0);
    case LabelColour::Black:
        break;
    }
    return QColor(0, 0, 0);
}

MouseKeys mouseKeys(Qt::KeyboardModifiers modifiers)
{
    // Qt can set the keypad flag beside the real modifiers, so it is removed before comparing.
    // Shift alone gives ShiftOnly; Ctrl, or Shift with Ctrl, gives Other.
    modifiers &= ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier)
        return MouseKeys::None;
    return modifiers == Qt::ShiftModifier ? MouseKeys::ShiftOnly : MouseKeys::Other;
}

} // namespace

// The panel (picIOContainer): painted from the model, its mouse handed to the model.
class IoPanel : public QWidget {
public:
    // The window is kept as well as the model because the rectangles, hit test and tooltips belong
    // to it.
    IoPanel(DigitalIO& model, frmIOsim& window) : QWidget(&window), model_(model), window_(window)
    {
        setObjectName(QStringLiteral("picIOContainer"));
        // Hover texts and the refusal cursor need moves that come without a button held.
        setMouseTracking(true);
        // Tells Qt not to erase the background first. This holds only as long as paintEvent fills
        // the whole rectangle; a gap would show old pixels.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paintCaptions(QPainter& painter, IoPanelRow row);
    void paintLed(QPainter& painter, int i);
    void paintSwitch(QPainter& painter, int i);
    void paintPointLabel(QPainter& painter, int i);

    DigitalIO& model_;
    frmIOsim& window_;
    IoPanelHit pressed_; // the part a button went down on receives its release
};

void IoPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FormGrey);
    painter.setRenderHint(QPainter::Antialiasing);
    const IoPanelLayout& panel = model_.PanelLayout();
    paintCaptions(painter, IoPanelRow::Outputs);
    paintCaptions(painter, IoPanelRow::Inputs);
    // Outputs, inputs and columns have separate counts, so a column can have a switch and no LED,
    // or the reverse.
    for (int i = 0; i < panel.ShownOutputCount(); ++i)
        paintLed(painter, i);
    for (int i = 0; i < panel.ShownInputCount(); ++i)
        paintSwitch(painter, i);
    for (int i = 0; i < panel.ShownColumnCount(); ++i)
        paintPointLabel(painter, i);
}

void IoPanel::paintCaptions(QPainter& painter, IoPanelRow row)
{
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const auto& labels = model_.PanelLayout().Captions(row);
    for (int k = 0; k < IoPanelLayout::CaptionLabelCount; ++k) {
        if (!labels[size_t(k)].visible)
            continue;
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
        // height, so the box is made smaller by that much to stay within its place.
        const QRect box = window_.CaptionRect(row, k).adjusted(0, 0, -1, -1);
        painter.setPen(Qt::black);
        painter.setBrush(FormGrey);
        painter.drawRect(box);
        painter.setPen(CaptionBlue);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, labels[size_t(k)].caption);
    }
}

void IoPanel::paintLed(QPainter& painter, int i)
{
    // The inset keeps neighbouring lamps apart: a place 32 pixels wide holds a lamp of 24.
    const QRectF lamp = QRectF(window_.LedRect(i)).adjusted(4, 4, -4, -4);
    const bool on = model_.Picture(i).ledOn;
    // The bright spot sits up and to the left of the middle. For a lamp 24 pixels wide and high it
    // is 4 pixels off each way with a radius of 12, and beyond that radius the edge colour carries
    // on.
    QRadialGradient glow(lamp.center() - QPointF(lamp.width() / 6, lamp.height() / 6), lamp.width() / 2);
    glow.setColorAt(0, on ? QColor(255, 200, 200) : QColor(150, 60, 60));
    glow.setColorAt(1, on ? QColor(255, 0, 0) : QColor(80, 0, 0));
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    painter.setBrush(glow);
    painter.drawEllipse(lamp);
}

void IoPanel::paintSwitch(QPainter& painter, int i)
{
    // The lever fills one half of this body, less a 2-pixel margin at the end. In a body 40 high
    // it spans 2 to 20 when on and 20 to 38 when off.
    const QRectF body = QRectF(window_.SwitchRect(i)).adjusted(5, 3, -5, -3);
    const bool on = model_.Picture(i).switchOn;
    painter.setPen(QPen(QColor(30, 30, 30), 1));
    painter.setBrush(QColor(70, 70, 70));
    painter.drawRoundedRect(body, 3, 3);
    // The lever: up and green when on, down and pale when off.
    const QRectF lever(body.left() + 2, on ? body.top() + 2 : body.center().y(), body.width() - 4,
                       body.height() / 2 - 2);
    painter.setBrush(on ? QColor(0, 200, 0) : QColor(225, 225, 225));
    painter.drawRoundedRect(lever, 2, 2);
}

void IoPanel::paintPointLabel(QPainter& painter, int i)
{
    const PointPicture& picture = model_.Picture(i);
    // HitAt tests the same flag, so a hidden number cannot be clicked either.
    if (!picture.labelShown)
        return;
    const QRect box = window_.PointLabelRect(i);
    painter.fillRect(box, labelColour(picture.labelColour));
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, QString::number(i));
}

void IoPanel::mousePressEvent(QMouseEvent* event)
{
    // Remembers the part for the release. Only LEDs and switches act on a press, and just the
    // switch is told whether it was the right button.
    pressed_ = window_.HitAt(event->position().toPoint());
    const MouseKeys keys = mouseKeys(event->modifiers());
    if (pressed_.part == IoPanelPart::Led)
        model_.LedMouseDown(pressed_.index, keys);
    else if (pressed_.part == IoPanelPart::Switch)
        model_.SwitchMouseDown(pressed_.index, event->button() == Qt::RightButton, keys);
    // Shows the result of the click without waiting for the frame timer.
    window_.Flush();
}

void IoPanel::mouseReleaseEvent(QMouseEvent* event)
{
    // The release goes to the part that was pressed, even if the pointer has since moved off it.
    // Clearing the record first means that another release with no press before it finds None and
    // reaches no part.
    const IoPanelHit hit = pressed_;
    pressed_ = IoPanelHit();
    const MouseKeys keys = mouseKeys(event->modifiers());
    if (hit.part == IoPanelPart::Led)
        model_.LedMouseUp(hit.index, keys);
    else if (hit.part == IoPanelPart::Switch)
        model_.SwitchMouseUp(hit.index, event->button() == Qt::RightButton, keys);
    window_.Flush();
}

void IoPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends press, release, double-click, release for two quick clicks, with no second press.
    // The default case makes up for it, so that fast clicking on a switch counts each time and the
    // last release has a part to go to.
    const IoPanelHit hit = window_.HitAt(event->position().toPoint());
    switch (hit.part) {
    case IoPanelPart::PointLabel:
        model_.PointLabelDoubleClick(hit.index);
        window_.Flush();
        break;
    case IoPanelPart::OutputCaption:
        model_.CaptionDoubleClick(IoPanelRow::Outputs, hit.index);
        break;
    case IoPanelPart::InputCaption:
        model_.CaptionDoubleClick(IoPanelRow::Inputs, hit.index);
        break;
    default:
        // A second press on a switch or an LED is a press like the first.
        mousePressEvent(event);
        break;
    }
}

void IoPanel::mouseMoveEvent(QMouseEvent* event)
{
    const IoPanelHit hit = window_.HitAt(event->position().toPoint());
    // The part is tested first because the index is a point number only for LEDs, switches and
    // point labels; on bare panel it is -1.
    const bool refused = hit.part == IoPanelPart::Switch && !model_.IoState().Clickable[size_t(hit.index)];
    setCursor(refused ? Qt::ForbiddenCursor : Qt::ArrowCursor);
    // Runs on each move, so a tip the model supplies is stored before Qt asks for the tooltip.
    window_.hover(hit);
}

bool IoPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = window_.ToolTipOf(window_.HitAt(help->pos()));
        // An empty tip hides one still showing from the part the pointer was on before.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        // Handled here, so QWidget does not go on to show a tooltip of its own.
        return true;
    }
    // The model is told, and the event still goes on to QWidget.
    if (event->type() == QEvent::Leave)
        model_.HoverEnded();
    return QWidget::event(event);
}

// Creates the panel and scroll bar before attaching to the model, as the view's methods use both.
// The sizes come last, from the model's layout.
frmIOsim::frmIOsim(DigitalIO& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , model_(model)
{
    setObjectName(IOWindowName);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, FormGrey);
    setPalette(grey);
    setAutoFillBackground(true);

    panel_ = new IoPanel(model_, *this);
    HScroll1_ = new QScrollBar(Qt::Horizontal, this);
    HScroll1_->setObjectName(QStringLiteral("HScroll1"));
    HScroll1_->setMinimum(0);
    // An empty range until FitWindowToPanel finds columns that do not fit.
    HScroll1_->setMaximum(0);
    connect(HScroll1_, &QScrollBar::valueChanged, this, &frmIOsim::scrolled);

    frame_.setSingleShot(true);
    frame_.setInterval(FrameMs);
    connect(&frame_, &QTimer::timeout, this, &frmIOsim::Flush);

    // Every key goes to the editor, so its run and step keys work from here.
    ForwardShortcutKeys(this, {panel_, HScroll1_});

    placement_ = std::make_unique<WidgetPlacement>(this);
    model_.AttachView(this);

    // At load: at the top-left corner of the screen, as wide as the panel.
    const int panelHeight = px(IoPanelLayout::PanelHeight);
    panel_->setGeometry(0, 0, px(model_.PanelLayout().PanelWidth()), panelHeight);
    HScroll1_->setGeometry(0, panelHeight, width(), HScroll1_->sizeHint().height());
    resize(panel_->width(), panelHeight);
    // The available area leaves out taskbars and the like. Without a primary screen the window
    // stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());
}

frmIOsim::~frmIOsim()
{
    // The model lives on after the window and must not call a view that is gone.
    model_.AttachView(nullptr);
}

QWidget* frmIOsim::picIOContainer() const
{
    return panel_;
}

PlaceableWindow& frmIOsim::Placement()
{
    return *placement_;
}

void frmIOsim::PanelChanged()
{
    // A timer already running covers this change too; restarting it would delay the repaint while
    // changes keep coming.
    if (!frame_.isActive())
        frame_.start();
}

void frmIOsim::CaptionChanged()
{
    setWindowTitle(model_.Caption());
}

void frmIOsim::Flush()
{
    frame_.stop();
    // The panel's width is read again because it may have changed with the layout. The window
    // itself is not refitted here.
    const QSize size(px(model_.PanelLayout().PanelWidth()), px(IoPanelLayout::PanelHeight));
    if (panel_->size() != size)
        panel_->resize(size);
    // Only asks for a paint: Qt joins several such requests into one paint event.
    panel_->update();
}

void frmIOsim::FullScreenPanel()
{
    // On a visible window this leads through resizeEvent to FitWindowToPanel. A panel narrower
    // than the screen pulls the window in to its own size; a wider one leaves it at screen width
    // with the scroll bar below.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->size());
}

void frmIOsim::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitWindowToPanel();
}

void frmIOsim::FitWindowToPanel()
{
    // The resize calls below can re-enter through resizeEvent, which the flag stops. While
    // settings are being loaded the window's size is left alone.
    if (inResize_ || model_.LoadingSettings())
        return;
    inResize_ = true;
    const IoPanelLayout& layout = model_.PanelLayout();
    const int panelWidth = px(layout.PanelWidth());
    const int panelHeight = px(IoPanelLayout::PanelHeight);
    panel_->resize(panelWidth, panelHeight);
    const int scrollHeight = HScroll1_->sizeHint().height();
    HScroll1_->setGeometry(0, panelHeight, width(), scrollHeight);
    if (width() >= panelWidth) {
        // The whole panel fits: the window takes its size, the scroll bar falls outside.
        resize(panelWidth, panelHeight);
        HScroll1_->setMaximum(0);
        panel_->move(0, 0);
    } else {
        // The height grows by the scroll bar, which stands just under the panel.
        resize(width(), panelHeight + scrollHeight);
        // The inner and outer limits of 1 keep both divisions from a zero divisor. For a 640-pixel
        // panel of 16 columns this is 40. A 300-pixel window shows 7.5 of them, so the maximum is
        // 16 - 7.5 + 0.5 = 9, enough steps to bring the last column fully into view.
        const int columnWidth = std::max(1, panelWidth / std::max(layout.ColumnCount(), 1));
        // The columns that do not fit.
        HScroll1_->setMaximum(RoundToLong(layout.ColumnCount() - double(width()) / columnWidth + 0.5).value_or(0));
        // The bar sends no signal if its value stays the same, yet the panel's width may have
        // changed, so the position is worked out again.
        scrolled(HScroll1_->value());
    }
    inResize_ = false;
}

void frmIOsim::scrolled(int value)
{
    const int columns = std::max(model_.PanelLayout().ColumnCount(), 1);
    // Multiplying before dividing keeps the error from growing with each column: 5 steps on a
    // 650-pixel panel of 16 columns move it 203 pixels, where 5 times a truncated 40 would give
    // 200.
    panel_->move(-value * panel_->width() / columns, 0);
}

QRect frmIOsim::columnRect(int i, int top, int height) const
{
    // A part is as wide as the column pitch, so clicks count across the full column and not just
    // on the drawn shape.
    return QRect(px(model_.PanelLayout().ColumnLeft(i)), px(top), px(IoPanelLayout::ColumnPitch), px(height));
}

QRect frmIOsim::LedRect(int i) const
{
    // The top comes from the point's picture in the model, so a lamp the model moves is drawn and
    // hit in its new place.
    return columnRect(i, model_.Picture(i).ledTop, IoPanelLayout::LedHeight);
}

QRect frmIOsim::PointLabelRect(int i) const
{
    return columnRect(i, IoPanelLayout::LabelTop, IoPanelLayout::LabelHeight);
}

QRect frmIOsim::SwitchRect(int i) const
{
    return columnRect(i, model_.Picture(i).switchTop, IoPanelLayout::SwitchHeight);
}

QRect frmIOsim::CaptionRect(IoPanelRow row, int label) const
{
    const CaptionLabel& caption = model_.PanelLayout().Captions(row)[size_t(label)];
    // The two caption rows differ in height on the panel only; left edge and width come from the
    // label itself.
    const int top = row == IoPanelRow::Outputs ? IoPanelLayout::OutputCaptionTop : IoPanelLayout::InputCaptionTop;
    return QRect(px(caption.left), px(top), px(caption.width), px(IoPanelLayout::CaptionHeight));
}

IoPanelHit frmIOsim::HitAt(const QPoint& point) const
{
    const IoPanelLayout& layout = model_.PanelLayout();
    // Captions are tried before the columns, so they win where rectangles overlap.
    for (IoPanelRow row : {IoPanelRow::Outputs, IoPanelRow::Inputs}) {
        const auto& labels = layout.Captions(row);
        for (int k = 0; k < IoPanelLayout::CaptionLabelCount; ++k) {
            if (labels[size_t(k)].visible && CaptionRect(row, k).contains(point))
                return {row == IoPanelRow::Outputs ? IoPanelPart::OutputCaption : IoPanelPart::InputCaption, k};
        }
    }
    for (int i = 0; i < layout.ShownColumnCount(); ++i) {
        // Within a column the order is LED, number, switch, and the first match wins. With 16
        // columns, 8 outputs and 16 inputs shown, column 10 is tested for its number and switch
        // but not for an LED.
        if (i < layout.ShownOutputCount() && LedRect(i).contains(point))
            return {IoPanelPart::Led, i};
        if (model_.Picture(i).labelShown && PointLabelRect(i).contains(point))
            return {IoPanelPart::PointLabel, i};
        if (i < layout.ShownInputCount() && SwitchRect(i).contains(point))
            return {IoPanelPart::Switch, i};
    }
    // The default hit: part None, index -1.
    return {};
}

QString frmIOsim::ToolTipOf(const IoPanelHit& hit) const
{
    if (hit.part == IoPanelPart::Led)
        return ledTips_[size_t(hit.index)].value_or(LedToolTip);
    if (hit.part == IoPanelPart::Switch)
        return switchTips_[size_t(hit.index)].value_or(SwitchToolTip);
    // Captions, point numbers and bare panel have no tip; the panel's event method reads the empty
    // text as nothing to show.
    return QString();
}

void frmIOsim::hover(const IoPanelHit& hit)
{
    switch (hit.part) {
    case IoPanelPart::Led:
        // When the model returns no text, the tip set earlier stays as it was.
        if (const std::optional<QString> tip = model_.HoverLed(hit.index))
            ledTips_[size_t(hit.index)] = *tip;
        break;
    case IoPanelPart::Switch:
        if (const std::optional<QString> tip = model_.HoverSwitch(hit.index))
            switchTips_[size_t(hit.index)] = *tip;
        break;
    case IoPanelPart::PointLabel:
        model_.HoverPointLabel();
        break;
    case IoPanelPart::OutputCaption:
    case IoPanelPart::InputCaption:
        model_.HoverCaptionLabel();
        break;
    // Bare panel tells the model nothing; HoverEnded comes when the pointer leaves the panel
    // altogether.
    case IoPanelPart::None:
        break;
    }
}

frmIOsim* RegisterDigitalIOWindow(DigitalIO& model)
{
    return MakeRegisteredWindow<frmIOsim>(IOWindowName, model);
}

} // namespace morva

/*
 * Shows the channels of an analog model as a row of columns and passes the user's actions back to
 * it. Model notices only mark a channel or the layout as dirty; Flush does the drawing, from a
 * short timer while the window is visible and directly when it is shown. Flush makes the columns
 * the first time, then lays them out, then fills in the marked channels, and that order matters
 * because the later steps use the columns. In the other direction, spinner signals, edited text
 * and filtered box events become model calls. The resizing_ flag keeps the window's own resizes
 * from setting off another scroll bar fit.
 */
#include "peripherals/devices/ui/frmAnalog.h"
#include "peripherals/devices/core/AnalogRequests.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
#include <cmath>
#include <utility>

namespace morva {

namespace {

// Milliseconds that changes are gathered before they are drawn together.
constexpr int FrameMs = 16;
// The dynamic property that carries a widget's column index, so that one event filter can serve
// all columns.
constexpr const char* ChannelProperty = "channel";
const QColor InputColour(0x00, 0xFF, 0x00);
const QColor OutputColour(0x00, 0xAF, 0x00);
const QColor Grey(0xC0, 0xC0, 0xC0);

QColor colourOf(BoxColour colour)
{
    return colour == BoxColour::Input ? InputColour : OutputColour;
}

QLineEdit* valueBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignCenter);
    box->setMaxLength(6);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, InputColour);
    p.setColor(QPalette::Disabled, QPalette::Base, Qt::black);
    box->setPalette(p);
    return box;
}

void setTextColour(QLineEdit* box, BoxColour colour)
{
    QPalette p = box->palette();
    // Only the active and inactive groups change, so a disabled box keeps the text colour that
    // valueBox gave it.
    p.setColor(QPalette::Active, QPalette::Text, colourOf(colour));
    p.setColor(QPalette::Inactive, QPalette::Text, colourOf(colour));
    box->setPalette(p);
}

} // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const bool up : {true, false}) {
        auto* button = new QToolButton(this);
        button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        button->setFixedSize(14, 10);
        // Clicking an arrow leaves the keyboard focus in the value box, so a step does not set off
        // the box's FocusOut handling.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, up ? &UpDown::UpClick : &UpDown::DownClick);
        layout->addWidget(button);
    }
    setFixedSize(14, 20);
}

// Makes only the fixed controls; the channel columns wait for the first Flush. The view is
// attached last, when the placement, the message and the timer already exist for any call the
// model makes back.
frmAnalog::frmAnalog(AnalogChannels& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), model_(model)
{
    setObjectName(AnalogWindowName);
    setWindowTitle(QStringLiteral("Analog"));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, Grey);
    setPalette(grey);
    setAutoFillBackground(true);

    picAnaContainer_ = new QWidget(this);
    picAnaContainer_->setObjectName(QStringLiteral("picAnaContainer"));
    picAnaContainer_->setAutoFillBackground(true);
    picAnaContainer_->setPalette(grey);
    const auto rowLabel = [this](const QString& name, const QString& text, int top) {
        auto* label = new QLabel(text, picAnaContainer_);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(0, top, 50, 16);
    };
    rowLabel(QStringLiteral("Channel"), QStringLiteral("Channel"), 4);
    rowLabel(QStringLiteral("Inputs"), QStringLiteral(" Inputs"), 22);
    rowLabel(QStringLiteral("Outputs"), QStringLiteral("Outputs"), 44);
    AIUpDown_ = new UpDown(picAnaContainer_);
    AIUpDown_->setObjectName(QStringLiteral("AIUpDown"));
    AIUpDown_->move(50, 20);
    AOUpDown_ = new UpDown(picAnaContainer_);
    AOUpDown_->setObjectName(QStringLiteral("AOUpDown"));
    AOUpDown_->move(50, 42);
    connect(AIUpDown_, &UpDown::UpClick, this, [this] { model_.AddInputChannel(); });
    connect(AIUpDown_, &UpDown::DownClick, this, [this] { model_.RemoveInputChannel(); });
    connect(AOUpDown_, &UpDown::UpClick, this, [this] { model_.AddOutputChannel(); });
    connect(AOUpDown_, &UpDown::DownClick, this, [this] { model_.RemoveOutputChannel(); });

    HScroll1_ = new QScrollBar(Qt::Horizontal, this);
    HScroll1_->setObjectName(QStringLiteral("HScroll1"));
    HScroll1_->setPageStep(8);
    HScroll1_->hide();
    connect(HScroll1_, &QScrollBar::valueChanged, this, [this](int value) {
        // The scroll value counts channels and is turned into a share of the container's width.
        // With 8 channels in 507 pixels, value 2 moves the container to -126. The least count of 1
        // avoids a division by zero.
        const int count = std::max(1, model_.ChannelCount());
        picAnaContainer_->move(-int(double(value) / count * picAnaContainer_->width()), 0);
    });

    txtMessage_ = new QLabel(AnalogChannels::NoAnalogMessage(), this);
    txtMessage_->setObjectName(QStringLiteral("txtMessage"));
    QFont bold = txtMessage_->font();
    bold.setPointSize(12);
    bold.setBold(true);
    txtMessage_->setFont(bold);
    txtMessage_->setStyleSheet(QStringLiteral("QLabel { color: red; background: black; }"));
    txtMessage_->setAlignment(Qt::AlignCenter);
    txtMessage_->hide();

    frame_.setSingleShot(true);
    frame_.setInterval(FrameMs);
    connect(&frame_, &QTimer::timeout, this, &frmAnalog::Flush);
    placement_ = std::make_unique<WidgetPlacement>(this);
    model_.AttachView(this);
}

frmAnalog::~frmAnalog()
{
    // Detaches first, so the model does not go on calling a window that is being destroyed.
    model_.AttachView(nullptr);
}

PlaceableWindow& frmAnalog::Placement()
{
    return *placement_;
}

// A hidden window only notes what changed: it shows it when it is shown.
void frmAnalog::ChannelChanged(int channel)
{
    // The set merges repeated changes of one channel into one redraw. A running timer is not
    // restarted, so a steady stream of changes cannot keep putting the drawing off.
    dirty_.insert(channel);
    if (isVisible() && !frame_.isActive())
        frame_.start();
}

void frmAnalog::LayoutChanged()
{
    layoutDirty_ = true;
    if (isVisible() && !frame_.isActive())
        frame_.start();
}

void frmAnalog::FitWindow()
{
    // Needs no sizing of its own: layOut gives the window its size, so asking for a new layout is
    // enough.
    LayoutChanged();
}

// Makes a column for each slot at once, whatever the current channel count; layOut then hides the
// ones not in use. The column index is also the channel number passed to the model, wherever the
// column is later placed.
void frmAnalog::makeColumns()
{
    columns_.resize(AnalogChannels::SlotCount);
    QList<QWidget*> boxes;
    for (int i = 0; i < AnalogChannels::SlotCount; ++i) {
        Column& c = columns_[size_t(i)];
        c.fraCh = new QGroupBox(picAnaContainer_);
        c.fraCh->setObjectName(QStringLiteral("fraCh"));
        c.fraCh->setGeometry(FirstColumnLeft + i * ColumnWidth, 0, ColumnWidth, ColumnHeight);
        c.AItxtValue = valueBox(c.fraCh, QStringLiteral("AItxtValue"));
        c.AItxtValue->setGeometry(3, 18, 34, 20);
        c.AIspn1 = new UpDown(c.fraCh);
        c.AIspn1->setObjectName(QStringLiteral("AIspn1"));
        c.AIspn1->move(38, 18);
        c.AOtxtValue = valueBox(c.fraCh, QStringLiteral("AOtxtValue"));
        c.AOtxtValue->setGeometry(3, 40, 34, 20);
        c.AOspn1 = new UpDown(c.fraCh);
        c.AOspn1->setObjectName(QStringLiteral("AOspn1"));
        c.AOspn1->move(38, 40);

        // textEdited is sent only for the user's edits, so the setText calls in showChannel do not
        // come back to the model as input.
        connect(c.AItxtValue, &QLineEdit::textEdited, this, [this, i](const QString& t) { model_.InputTextChanged(i, t); });
        connect(c.AOtxtValue, &QLineEdit::textEdited, this, [this, i](const QString& t) { model_.OutputTextChanged(i, t); });
        connect(c.AIspn1, &UpDown::UpClick, this, [this, i] { model_.StepInput(i, true); });
        connect(c.AIspn1, &UpDown::DownClick, this, [this, i] { model_.StepInput(i, false); });
        connect(c.AOspn1, &UpDown::UpClick, this, [this, i] { model_.StepOutput(i, true); });
        connect(c.AOspn1, &UpDown::DownClick, this, [this, i] { model_.StepOutput(i, false); });
        for (QWidget* watched : {static_cast<QWidget*>(c.fraCh), static_cast<QWidget*>(c.AItxtValue),
                                 static_cast<QWidget*>(c.AOtxtValue)}) {
            // The property must be set along with the filter, because eventFilter finds the column
            // by it.
            watched->setProperty(ChannelProperty, i);
            watched->installEventFilter(this);
        }
        boxes << c.AItxtValue << c.AOtxtValue;
    }
    ForwardShortcutKeys(this, boxes);
    // The new controls are still empty, so every slot is marked to be filled by the Flush that
    // called this.
    for (int i = 0; i < AnalogChannels::SlotCount; ++i)
        dirty_.insert(i);
    layoutDirty_ = true;
}

void frmAnalog::setVisible(bool visible)
{
    // Only the step from hidden to visible needs this; an already visible window is kept up to
    // date by the timer.
    if (visible && !isVisible())
        Flush();
    QWidget::setVisible(visible);
}

void frmAnalog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Picks up anything marked since the Flush in setVisible; with nothing marked it draws
    // nothing.
    Flush();
}

void frmAnalog::Flush()
{
    // A direct call does the work of the pending timer, which is therefore stopped.
    frame_.stop();
    if (columns_.empty())
        makeColumns();
    if (layoutDirty_) {
        // Cleared before the work, so that a layout change reported during layOut stays marked for
        // the next pass.
        layoutDirty_ = false;
        layOut();
        for (int i = 0; i < AnalogChannels::SlotCount; ++i)
            dirty_.insert(i);
    }
    // Takes the whole set and leaves dirty_ empty, so channels marked while these are being shown
    // go into the next pass and do not disturb the loop.
    const QSet<int> channels = std::exchange(dirty_, {});
    for (const int i : channels)
        showChannel(i);
}

void frmAnalog::showChannel(int channel)
{
    // dirty_ accepts whatever number the model reports, so numbers without a column are dropped
    // here.
    if (channel < 0 || channel >= int(columns_.size()))
        return;
    const Column& c = columns_[size_t(channel)];
    const AnalogChannel& values = model_.Channel(channel);
    const AnalogColumn& column = model_.Column(channel);
    c.AItxtValue->setText(QString::number(values.InputShown));
    c.AOtxtValue->setText(QString::number(values.OutputShown));
    c.AItxtValue->setEnabled(column.inputEnabled);
    // A box can be enabled yet read-only: it then still takes focus and clicks, but not typing.
    c.AItxtValue->setReadOnly(!column.inputEditable);
    c.AIspn1->setEnabled(column.inputSpinEnabled);
    c.AOtxtValue->setEnabled(column.outputEnabled);
    c.AOspn1->setEnabled(column.outputEnabled);
    setTextColour(c.AItxtValue, column.inputColour);
    setTextColour(c.AOtxtValue, column.outputColour);
}

// Places the columns, sizes the container to them and the window to the container or the message,
// then starts again from the left end. It reads the model only, so it can be repeated at any time.
void frmAnalog::layOut()
{
    const bool container = model_.ContainerShown();
    picAnaContainer_->setVisible(container);
    txtMessage_->setVisible(model_.MessageShown());
    AIUpDown_->setEnabled(model_.SetSpinnersEnabled());
    AOUpDown_->setEnabled(model_.SetSpinnersEnabled());
    const int count = model_.ChannelCount();
    for (int i = 0; i < int(columns_.size()); ++i) {
        const AnalogColumn& column = model_.Column(i);
        Column& c = columns_[size_t(i)];
        c.fraCh->setTitle(column.caption);
        c.fraCh->setVisible(i < count && column.shown);
        // Columns sit by their place, not their channel number, so hidden ones need leave no gap:
        // place 1 is at 67 + 55 = 122 whichever channel has it.
        if (i < count)
            c.fraCh->move(FirstColumnLeft + column.place * ColumnWidth, 0);
    }
    // Three shown columns give 67 + 3 * 55 = 232 pixels.
    picAnaContainer_->resize(FirstColumnLeft + model_.ShownColumns() * ColumnWidth, ColumnHeight);
    txtMessage_->setGeometry(0, 0, 200, ColumnHeight);
    // The window fits its columns.
    resizing_ = true;
    if (container)
        resize(picAnaContainer_->width(), ColumnHeight);
    else
        resize(txtMessage_->width(), ColumnHeight);
    resizing_ = false;
    HScroll1_->setValue(0);
    // Moved explicitly as well, because setValue sends no signal when the bar already stands at 0.
    picAnaContainer_->move(0, 0);
    fitScrollBar();
}

void frmAnalog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // During the window's own resizes the code that started them finishes the fitting itself.
    if (!resizing_)
        fitScrollBar();
}

// Shows the scroll bar only when the container is wider than the window, sets its range, and makes
// the window taller if the bar would not fit below the columns.
void frmAnalog::fitScrollBar()
{
    const int count = model_.ChannelCount();
    // A container hidden by the layout counts as fitting. isVisibleTo keeps one that is merely
    // waiting for the window to be shown from being taken for hidden. One pixel of excess is
    // allowed.
    const bool fits = !picAnaContainer_->isVisible() && !picAnaContainer_->isVisibleTo(this)
        ? true
        : picAnaContainer_->width() <= width() + 1;
    if (fits || count == 0) {
        HScroll1_->hide();
        picAnaContainer_->move(0, 0);
        return;
    }
    HScroll1_->setGeometry(0, ColumnHeight, width(), HScroll1_->sizeHint().height());
    HScroll1_->show();
    // Average width per channel, at least 1 so that it can be divided by.
    const double w = std::max(1.0, std::round(double(picAnaContainer_->width()) / count));
    // The channels that do not fit, rounded. For 8 channels in 507 pixels and a window of 232, w
    // is 63 and 8 - 3.68 + 0.5 = 4.82 gives 5; at 5 the container moves 316 left and its right end
    // is in view.
    HScroll1_->setMaximum(std::max(0, int(std::round(count - width() / w + 0.5))));
    if (height() < ColumnHeight + HScroll1_->height()) {
        resizing_ = true;
        resize(width(), ColumnHeight + HScroll1_->height());
        resizing_ = false;
    }
}

// Handles one event of a value box; input tells which of the column's two boxes it is. True means
// the event is used up and the box must not see it.
bool frmAnalog::boxEvent(int channel, bool input, QEvent* event)
{
    const Column& c = columns_[size_t(channel)];
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        UpDown* spinner = input ? c.AIspn1 : c.AOspn1;
        if (key->text() == QLatin1String("-") || key->text() == QLatin1String("+")) {
            // With the spinner enabled the sign is a step and never reaches the text; otherwise it
            // goes to the box as a normal character.
            if (spinner->isEnabled()) {
                const bool up = key->text() == QLatin1String("+");
                input ? model_.StepInput(channel, up) : model_.StepOutput(channel, up);
                return true;
            }
            return false;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            input ? model_.ReadInputEntry(channel) : model_.ReadOutputEntry(channel);
            // Shows the outcome at once instead of waiting for the timer.
            Flush();
            return true;
        }
        return false;
    }
    case QEvent::FocusOut:
        input ? model_.ReadInputEntry(channel) : model_.ReadOutputEntry(channel);
        // Answers false so that the line edit still does its own focus handling; the mouse press
        // below does the same.
        return false;
    case QEvent::MouseButtonPress:
        input ? model_.ClickInput(channel) : model_.ClickOutput(channel);
        return false;
    default:
        return false;
    }
}

bool frmAnalog::eventFilter(QObject* watched, QEvent* event)
{
    const QVariant property = watched->property(ChannelProperty);
    if (!property.isValid())
        return QWidget::eventFilter(watched, event);
    const int i = property.toInt();
    const Column& c = columns_[size_t(i)];
    if (watched == c.fraCh) {
        // A double-click on the column's frame removes its channel; one that a value box receives
        // goes to boxEvent instead.
        if (event->type() == QEvent::MouseButtonDblClick) {
            model_.RemoveChannel(i);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // The base filter is asked only when boxEvent has not used up the event.
    return boxEvent(i, watched == c.AItxtValue, event) || QWidget::eventFilter(watched, event);
}

frmAnalog* RegisterAnalogWindow(AnalogChannels& model)
{
    auto* window = MakeRegisteredWindow<frmAnalog>(AnalogWindowName, model);
    // Loaded once the window exists, as its constructor is what attaches the view to the model.
    model.Load();
    return window;
}

} // namespace morva

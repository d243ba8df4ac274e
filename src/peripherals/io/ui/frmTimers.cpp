/*
 * Connects a fixed set of timer panels to the TimerBank model in both directions. Typing, buttons
 * and check boxes go straight to the model; changes in the model come back through TimersChanged,
 * which only starts a short frame timer, and Flush then copies the model's state into the
 * controls. LayoutChanged handles a new set of timers: it shows or hides panels, resets the scroll
 * bar and asks for a repaint. The event filter brackets an edit, telling the model when a box
 * gains the focus and committing the text when the box loses it while ticking is off.
 */
#include "peripherals/io/ui/frmTimers.h"
#include "peripherals/io/core/TimerRequests.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"
#include "simulator/core/run/SimulatorCodes.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace morva {

namespace {

constexpr int FrameMs = 16;
constexpr int MostPanelsShown = 8;
const QColor RunningColour(0x00, 0xFF, 0x00);
const QColor StoppedColour(0x80, 0x80, 0x80);

// A line edit draws its text with the Text role and its background with Base, so both are set; the
// rest of the widget's palette is kept.
void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::Base, Qt::black);
    widget->setPalette(palette);
}

} // namespace

frmTimers::frmTimers(TimerBank& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , model_(model)
{
    setObjectName(TimersWindowName);
    setWindowTitle(QStringLiteral("TIMERS"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::black);
    background.setColor(QPalette::WindowText, Qt::white);
    setPalette(background);

    QFont digits = font();
    digits.setPointSize(14);
    digits.setBold(true);
    QList<QWidget*> controls;
    for (int i = 0; i < TimerBank::PanelCount; ++i) {
        Panel& p = panels_[size_t(i)];
        p.Frame1 = new QGroupBox(QStringLiteral("Timer ") + QString::number(i), this);
        p.Frame1->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        p.txtTime = new QLineEdit(p.Frame1);
        p.txtTime->setObjectName(QStringLiteral("txtTime_%1").arg(i));
        p.txtTime->setFont(digits);
        p.txtTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        p.txtTime->setFixedWidth(90);
        p.cmdZero = new QPushButton(QStringLiteral("Zero"), p.Frame1);
        p.cmdZero->setObjectName(QStringLiteral("cmdZero_%1").arg(i));
        p.chkStep = new QCheckBox(QStringLiteral("per"), p.Frame1);
        p.chkStep->setObjectName(QStringLiteral("chkStep_%1").arg(i));
        p.txtStep = new QLineEdit(p.Frame1);
        p.txtStep->setObjectName(QStringLiteral("txtStep_%1").arg(i));
        p.txtStep->setFixedWidth(50);
        p.txtStep->setEnabled(i == 0); // one step for all timers, edited in the first panel
        p.Label2 = new QLabel(QStringLiteral("step"), p.Frame1);
        p.Label2->setObjectName(QStringLiteral("Label2_%1").arg(i));

        p.cmdZero->setFixedWidth(52);
        p.txtTime->move(6, 18);
        p.cmdZero->move(102, 20);
        p.chkStep->move(162, 24);
        p.txtStep->move(214, 22);
        p.Label2->move(270, 26);
        p.Frame1->resize(306, 58);

        // The filter sees the focus changes of both boxes, which QLineEdit's own signals do not
        // fully report: nothing is emitted when the focus arrives.
        p.txtTime->installEventFilter(this);
        p.txtStep->installEventFilter(this);
        // textEdited fires for the user's typing but not for setText, so the texts written by
        // Flush do not come back to the model as edits.
        connect(p.txtTime, &QLineEdit::textEdited, this, [this, i](const QString& text) { model_.EditValueText(i, text); });
        connect(p.txtTime, &QLineEdit::returnPressed, this, [this, i] { model_.CommitValue(i); });
        connect(p.txtStep, &QLineEdit::textEdited, this, [this](const QString& text) { model_.EditStepText(text); });
        connect(p.txtStep, &QLineEdit::returnPressed, this, [this] { model_.CommitStep(); });
        connect(p.cmdZero, &QPushButton::clicked, this, [this, i] { model_.Zero(i); });
        connect(p.chkStep, &QCheckBox::toggled, this, [this, i](bool on) { model_.SetTicked(i, on); });
        controls << p.txtTime << p.cmdZero << p.chkStep << p.txtStep;
    }
    panelHeight_ = panels_[0].Frame1->height();
    panelWidth_ = panels_[0].Frame1->width();

    VScroll1_ = new QScrollBar(Qt::Vertical, this);
    VScroll1_->setObjectName(QStringLiteral("VScroll1"));
    VScroll1_->setPageStep(1);
    // The scroll bar only changes a number; the panels follow because each new value lays them out
    // again.
    connect(VScroll1_, &QScrollBar::valueChanged, this, [this] { placePanels(); });
    controls << VScroll1_;
    ForwardShortcutKeys(this, controls);

    setFixedWidth(panelWidth_ + VScroll1_->sizeHint().width());
    // With panels 58 pixels high the window starts at 4 * 58 = 232 pixels, and the next line stops
    // it from growing past 8 * 58 = 464.
    resize(width(), panelHeight_ * 4);
    setMaximumHeight(panelHeight_ * MostPanelsShown);
    CentreForm(this);

    frame_.setSingleShot(true);
    frame_.setInterval(FrameMs);
    connect(&frame_, &QTimer::timeout, this, &frmTimers::Flush);

    // Placement() dereferences this pointer, so it must exist before the model learns of the view.
    placement_ = std::make_unique<WidgetPlacement>(this);
    model_.AttachView(this);
    Flush();
}

frmTimers::~frmTimers()
{
    // The model outlives the window, so it must drop its pointer to the view here.
    model_.AttachView(nullptr);
}

PlaceableWindow& frmTimers::Placement()
{
    return *placement_;
}

void frmTimers::TimersChanged()
{
    // A frame already pending is left to run. Restarting it on each change would let a steady
    // stream of changes put off the repaint for as long as it lasts.
    if (!frame_.isActive())
        frame_.start();
}

void frmTimers::LayoutChanged()
{
    const int count = model_.TimerCount();
    setWindowTitle(model_.Caption());
    for (int i = 0; i < TimerBank::PanelCount; ++i) {
        panels_[size_t(i)].Frame1->setTitle(model_.PanelCaption(i));
        panels_[size_t(i)].Frame1->setVisible(model_.PanelShown(i));
    }
    VScroll1_->setVisible(model_.ScrollBarShown());
    // The value is the index of the panel at the top, so ten timers give the range 0 to 9 and the
    // last can be scrolled to the top. With no timers the maximum is held at 0 instead of -1.
    VScroll1_->setRange(0, std::max(0, count - 1));
    VScroll1_->setValue(0);
    // Made, the window shows its timers, up to eight; from then on it keeps the height it is given
    // (the settings file's, the user's), scrolling what it cannot show.
    if (count > 0 && !laidOut_)
        resize(width(), std::min(count, MostPanelsShown) * panelHeight_);
    laidOut_ = laidOut_ || count > 0;
    // Setting the scroll value to 0 emits nothing when it was 0 already, so the panels are placed
    // explicitly.
    placePanels();
    TimersChanged();
}

// Panels are moved by whole heights: with a scroll value of 2, panel 0 goes to -116, out of sight
// above the window, panel 2 to 0 and panel 3 to 58. The scroll bar is stretched to the current
// window height at the same time.
void frmTimers::placePanels()
{
    const int scroll = VScroll1_->value();
    for (int i = 0; i < TimerBank::PanelCount; ++i)
        panels_[size_t(i)].Frame1->move(0, (i - scroll) * panelHeight_);
    VScroll1_->setGeometry(panelWidth_, 0, VScroll1_->sizeHint().width(), height());
}

void frmTimers::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanels();
}

void frmTimers::Flush()
{
    // A direct call also serves the frame that was pending, so that one is cancelled.
    frame_.stop();
    for (int i = 0; i < TimerBank::PanelCount; ++i) {
        Panel& p = panels_[size_t(i)];
        // A box being typed into keeps what the user typed until it is taken.
        const bool editing = p.txtTime->hasFocus() && !model_.TickingEnabled();
        // Equal text is not set again, since setText moves the cursor to the end and clears the
        // selection.
        if (!editing && p.txtTime->text() != model_.ValueText(i))
            p.txtTime->setText(model_.ValueText(i));
        setTextColour(p.txtTime, model_.Stopped(i) ? StoppedColour : RunningColour);
        if (!p.txtStep->hasFocus() || model_.TickingEnabled())
            p.txtStep->setText(model_.StepText());
        if (p.chkStep->isChecked() != model_.Ticked(i)) {
            // setChecked emits toggled, which would send the model's own state back to it through
            // SetTicked; the blocker prevents that.
            const QSignalBlocker quiet(p.chkStep);
            p.chkStep->setChecked(model_.Ticked(i));
        }
    }
}

// Gives the index of the panel that owns the box, looking among the step boxes or the value boxes
// as asked, or -1 when it is neither; the event filter relies on -1 to ignore other objects.
int frmTimers::panelOf(QObject* box, bool stepBox) const
{
    for (int i = 0; i < TimerBank::PanelCount; ++i) {
        const Panel& p = panels_[size_t(i)];
        if (box == (stepBox ? static_cast<QObject*>(p.txtStep) : static_cast<QObject*>(p.txtTime)))
            return i;
    }
    return -1;
}

bool frmTimers::eventFilter(QObject* watched, QEvent* event)
{
    const int valueBox = panelOf(watched, false);
    const bool stepBox = panelOf(watched, true) >= 0;
    if (valueBox < 0 && !stepBox)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        model_.BeginEdit();
    } else if (event->type() == QEvent::FocusOut && !model_.TickingEnabled()) {
        // Leaving a box takes what was typed in it.
        if (stepBox)
            model_.CommitStep();
        else
            model_.CommitValue(valueBox);
        // The box now shows the text the model holds after the commit, without waiting for a
        // frame.
        Flush();
    }
    // The event is passed on even after it was used, because the line edit needs its focus events
    // for the cursor and selection.
    return QWidget::eventFilter(watched, event);
}

frmTimers* RegisterTimersWindow(TimerBank& model)
{
    return MakeRegisteredWindow<frmTimers>(TimersWindowName, model);
}

} // namespace morva

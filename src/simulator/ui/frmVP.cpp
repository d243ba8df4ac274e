/*
 * Builds the register window from controls at fixed pixel positions and keeps them in step with
 * the register model and the clock. Change notices only set a dirty flag and start a short timer;
 * Flush then fetches the texts once for each part that is dirty. Typed values go the other way,
 * from eventFilter through commit into the model, and the event boxes write straight to the clock.
 * The functions at the end make the window at once or on its first show; in the second case a
 * separate timer ticks the clock until the window's own timer takes over.
 */
#include "simulator/ui/frmVP.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/ui/ScrolledWhenCut.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "simulator/core/run/SimulatorCore.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace morva {

namespace {

// Limits repainting to about 60 times a second, however fast instructions run.
constexpr int FrameMs = 16;

// The layout, in pixels: one row per register box under the Format button, the clock frame
// under the last row.
constexpr int WindowWidth = 132;
constexpr int ButtonHeight = 24;
// Two pixels more than BoxHeight, which is the gap between neighbouring boxes.
constexpr int RowPitch = 22;
constexpr int BoxHeight = 20;
constexpr int LabelWidth = 20;
constexpr int BoxLeft = 24;
constexpr int BoxWidth = WindowWidth - BoxLeft - 4;
constexpr int ShortBoxWidth = 40;
constexpr int EventPitch = 14;
constexpr int RtcHeight = 96;

enum Row { RowX, RowY, RowZ, RowT, RowS, RowC, RowIR, RowST, RowTT, RowJ, RowClock };

// Row 0 starts at 24 + 4 = 28 and RowClock, which is 10, at 28 + 220 = 248.
constexpr int rowTop(int row)
{
    return ButtonHeight + 4 + row * RowPitch;
}

// Made at the first call rather than as a global, because a QFont needs the application object to
// exist.
const QFont& boxFont()
{
    static const QFont font(QStringLiteral("Courier New"), 9);
    return font;
}

} // namespace

frmVP::frmVP(SimulatorCore& core, RtcClock& clock, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , core_(core)
    , model_(core.Registers())
    , clock_(clock)
{
    setObjectName(RegisterWindowName);
    setWindowTitle(QStringLiteral("Regs"));

    cmdFormat_ = new QPushButton(QStringLiteral("Format"), this);
    cmdFormat_->setObjectName(QStringLiteral("cmdFormat"));
    cmdFormat_->setAutoDefault(false);
    cmdFormat_->setGeometry(0, 0, WindowWidth, ButtonHeight);

    const auto addLabel = [this](const QString& caption, int x, int y, int width = LabelWidth) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(x, y, width, BoxHeight);
        return label;
    };
    const auto addBox = [this](const QString& name, int x, int y, int width, bool editable) {
        auto* box = new QLineEdit(this);
        box->setObjectName(name);
        box->setFont(boxFont());
        box->setReadOnly(!editable);
        box->setGeometry(x, y, width, BoxHeight);
        return box;
    };

    // X, Y, Z and T, then S and C, one row each; I with R on one row, R under X's right edge.
    const char* const captions[] = {"X", "Y", "Z", "T"};
    // The register number also indexes captions and the rows, so RegX to RegT must stay 0 to 3 in
    // this order.
    for (int r = RegX; r <= RegT; ++r) {
        addLabel(QLatin1String(captions[r]), 4, rowTop(RowX + r))->setObjectName(QStringLiteral("lblRegister%1").arg(r));
        txtRegister_[r] = addBox(QStringLiteral("txtRegister%1").arg(r), BoxLeft, rowTop(RowX + r), BoxWidth, true);
    }
    addLabel(QStringLiteral("S"), 4, rowTop(RowS));
    txtSP_ = addBox(QStringLiteral("txtSP"), BoxLeft, rowTop(RowS), BoxWidth, false);
    addLabel(QStringLiteral("C"), 4, rowTop(RowC));
    txtRegister_[RegC] = addBox(QStringLiteral("txtRegister4"), BoxLeft, rowTop(RowC), ShortBoxWidth, true);
    addLabel(QStringLiteral("I"), 4, rowTop(RowIR));
    txtRegister_[RegI] = addBox(QStringLiteral("txtRegister5"), BoxLeft, rowTop(RowIR), ShortBoxWidth, true);
    // 24 + 104 - 40 = 88, so R ends at 128 like the wide boxes above it.
    const int rLeft = BoxLeft + BoxWidth - ShortBoxWidth;
    addLabel(QStringLiteral("R"), rLeft - LabelWidth + 4, rowTop(RowIR));
    txtRegister_[RegR] = addBox(QStringLiteral("txtRegister6"), rLeft, rowTop(RowIR), ShortBoxWidth, true);
    addLabel(QStringLiteral("ST"), 4, rowTop(RowST));
    txtST_ = addBox(QStringLiteral("txtST"), BoxLeft, rowTop(RowST), BoxWidth, false);
    addLabel(QStringLiteral("TT"), 4, rowTop(RowTT));
    txtTT_ = addBox(QStringLiteral("txtTT"), BoxLeft, rowTop(RowTT), BoxWidth, false);
    addLabel(QStringLiteral("J"), 4, rowTop(RowJ));
    txtJRegister_ = addBox(QStringLiteral("txtJRegister"), BoxLeft, rowTop(RowJ), BoxWidth, false);

    // The clock frame: the staging registers, the day number, the day mask and the event boxes
    // with their numbers under them.
    frmRTC_ = new QGroupBox(QStringLiteral("RTC"), this);
    frmRTC_->setObjectName(QStringLiteral("frmRTC"));
    frmRTC_->setGeometry(4, rowTop(RowClock), WindowWidth - 8, RtcHeight);
    const auto addClockLabel = [this](const QString& name, int x, int y, int width) {
        auto* label = new QLabel(frmRTC_);
        label->setObjectName(name);
        label->setFont(boxFont());
        label->setGeometry(x, y, width, 16);
        return label;
    };
    lblHHMMSS_ = addClockLabel(QStringLiteral("lblHHMMSS"), 6, 18, 76);
    lblDN_ = addClockLabel(QStringLiteral("lblDN"), 88, 18, 24);
    lblDayMask_ = addClockLabel(QStringLiteral("lblDayMask"), 6, 36, 76);
    for (int n = 0; n < RtcEventCount; ++n) {
        auto* box = new QCheckBox(frmRTC_);
        box->setObjectName(QStringLiteral("chkEvent%1").arg(n));
        box->setGeometry(6 + n * EventPitch, 56, EventPitch, 16);
        // Runs for the user's ticks only; Flush blocks the signal while it copies the clock's
        // state into the boxes.
        connect(box, &QCheckBox::toggled, this, [this, n](bool ticked) { clock_.SetEventBox(n, ticked); });
        chkEvent_[n] = box;
        auto* number = new QLabel(QString::number(n), frmRTC_);
        number->setObjectName(QStringLiteral("lblEvent%1").arg(n));
        number->setGeometry(6 + n * EventPitch, 74, EventPitch, 14);
        number->setAlignment(Qt::AlignHCenter);
    }

    connect(cmdFormat_, &QPushButton::clicked, this, [this] {
        model_.ToggleDisplayFormat();
        Flush();
    });

    frame_.setSingleShot(true);
    frame_.setInterval(FrameMs);
    connect(&frame_, &QTimer::timeout, this, &frmVP::Flush);

    // The clock keeps time from the window's load to the program's end, shown or not.
    tmrRTC_.setObjectName(QStringLiteral("tmrRTC"));
    tmrRTC_.setInterval(RtcClock::TimerIntervalMs);
    connect(&tmrRTC_, &QTimer::timeout, this, [this] { clock_.ClockTimerTick(); });
    tmrRTC_.start();

    // Keys go to the editor from every control; Enter in a register box commits it instead (the
    // filter installed last sees a key first).
    QList<QWidget*> sources{cmdFormat_, txtSP_};
    for (QLineEdit* box : txtRegister_)
        sources.append(box);
    ForwardShortcutKeys(this, sources);
    for (QLineEdit* box : txtRegister_)
        box->installEventFilter(this);

    setFixedWidth(WindowWidth);
    // Higher than the room a small screen leaves below the main window's menu bar, the window is
    // cut to it and its rows scroll.
    ScrollWhenCut(this);
    // Placement() dereferences this pointer, so it is set before the window is handed to the model
    // as its view. The dirty flags start out true, so the Flush below fills every part.
    placement_ = std::make_unique<WidgetPlacement>(this);
    model_.AttachView(this);
    clock_.AttachView(this);
    Flush();
    CentreForm(this);
}

// The model and the clock outlive the window and would otherwise keep pointers to a destroyed
// view.
frmVP::~frmVP()
{
    model_.AttachView(nullptr);
    clock_.AttachView(nullptr);
}

PlaceableWindow& frmVP::Placement()
{
    return *placement_;
}

// A running timer is left alone. Restarting it at each change would put the repaint off for as
// long as changes come less than 16 ms apart.
void frmVP::scheduleFrame()
{
    if (!frame_.isActive())
        frame_.start();
}

void frmVP::RegistersChanged()
{
    // Called after every instruction: the texts are read from the model once a frame.
    registersDirty_ = true;
    scheduleFrame();
}

void frmVP::ClockFrameChanged()
{
    clockDirty_ = true;
    scheduleFrame();
}

void frmVP::EventBoxesChanged()
{
    boxesDirty_ = true;
    scheduleFrame();
}

// Stack stops where the C row begins, at 138. UpToC gives 138 + 22 = 160, UpToIndex 160 + 22 =
// 182, and all rows with the clock frame 248 + 96 + 4 = 348.
int frmVP::RowsHeight(RegisterRows rows) const
{
    switch (rows) {
    case RegisterRows::Stack:
        return rowTop(RowC);
    case RegisterRows::UpToC:
        return rowTop(RowC) + BoxHeight + 2;
    case RegisterRows::UpToIndex:
        return rowTop(RowIR) + BoxHeight + 2;
    case RegisterRows::All:
        break;
    }
    return rowTop(RowClock) + RtcHeight + 4;
}

// Only the height follows the rows; the designed width is passed back unchanged.
void frmVP::FitRows(RegisterRows rows)
{
    SetDesignedSize(this, QSize(DesignedSize(this).width(), RowsHeight(rows)));
}

void frmVP::Flush()
{
    // A direct call does the work of the pending frame, so that one is dropped.
    frame_.stop();
    if (registersDirty_) {
        // Cleared before the model is read, so that a change reported meanwhile marks the window
        // dirty again instead of getting lost.
        registersDirty_ = false;
        const RegisterTexts texts = model_.Texts();
        for (int r = 0; r < RegisterCount; ++r) {
            QLineEdit* box = txtRegister_[r];
            // A value being typed stays until it is committed.
            if (box->hasFocus() && box->isModified())
                continue;
            // setText moves the cursor to the end and drops the selection, so a box whose text is
            // already right is not touched.
            if (box->text() != texts.registers[r])
                box->setText(texts.registers[r]);
        }
        txtSP_->setText(texts.stack);
        txtST_->setText(texts.st);
        txtTT_->setText(texts.tt);
        txtJRegister_->setText(texts.j);
    }
    if (clockDirty_) {
        clockDirty_ = false;
        const RtcFrameTexts texts = clock_.FrameTexts();
        lblHHMMSS_->setText(texts.time);
        lblDN_->setText(texts.dayNumber);
        lblDayMask_->setText(texts.dayMask);
    }
    if (boxesDirty_) {
        boxesDirty_ = false;
        for (int n = 0; n < RtcEventCount; ++n) {
            // Without the blocker setChecked would emit toggled and write the clock's own value
            // back to it through SetEventBox.
            const QSignalBlocker quiet(chkEvent_[n]);
            chkEvent_[n]->setChecked(clock_.EventBox(n));
        }
    }
}

void frmVP::commit(int index)
{
    QLineEdit* box = txtRegister_[index];
    // Only what the user typed is taken: passing through a box leaves its register alone (its
    // text in the T/F or binary format would not read back as the same value).
    if (!box->isModified())
        return;
    // Cleared first for two reasons: Flush skips a modified box that has the focus, as it still
    // has after Enter, and a message that takes the focus away causes a second commit, which must
    // find nothing left to do.
    box->setModified(false);
    const QString refusal = model_.CommitRegisterEdit(index, box->text());
    Flush();
    if (!refusal.isEmpty())
        ErrorBox(refusal);
}

// Commits on Enter and on loss of focus. Only Enter is swallowed; other events go on to the base
// class, so the box still handles its own focus change. Losing the focus to a popup, such as the
// box's context menu, does not count as leaving it, and a half-typed value stays uncommitted.
bool frmVP::eventFilter(QObject* watched, QEvent* event)
{
    for (int r = 0; r < RegisterCount; ++r) {
        if (watched != txtRegister_[r])
            continue;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commit(r);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut
                   && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            commit(r);
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The simulator answers the window's requests; the window gives its placement.
class RegisterWindowRegistration : public QObject, public CallFormTarget, public HasPlacement {
public:
    // Being a child of the window, the registration is deleted along with it, and its destructor
    // then takes the name out of the registry.
    RegisterWindowRegistration(SimulatorCore& core, frmVP& window) : QObject(&window), core_(core), window_(window)
    {
        Windows().Register(RegisterWindowName, this);
    }
    ~RegisterWindowRegistration() override { Windows().Unregister(RegisterWindowName, this); }

    int CallForm(int code, CallArgs& args) override { return core_.CallForm(code, args); }
    PlaceableWindow* Placement() override { return &window_.Placement(); }

private:
    SimulatorCore& core_;
    frmVP& window_;
};

// Stands in for the window until it is first shown. The base class gets two functions, one for the
// placement kept by the register model and one that makes the window.
class RegisterWindowOnFirstShow : public WindowOnFirstShow {
public:
    RegisterWindowOnFirstShow(SimulatorCore& core, RtcClock& clock)
        : WindowOnFirstShow(
              RegisterWindowName, core, [&core] { return &core.Registers().Placement(); },
              [&core, &clock]() -> QObject* { return new frmVP(core, clock); }, Size::Own)
    {
        ticks_.setInterval(RtcClock::TimerIntervalMs);
        // The frmVP constructor starts its own clock timer, so the first tick that finds the
        // window made stops this one without ticking; otherwise simulated time would be moved on
        // by two timers.
        QObject::connect(&ticks_, &QTimer::timeout, &ticks_, [this, &clock] {
            if (MadeWindow())
                ticks_.stop();
            else
                clock.ClockTimerTick();
        });
        ticks_.start();
    }

private:
    QTimer ticks_;
};

} // namespace

std::unique_ptr<WindowOnFirstShow> RegisterRegisterWindowOnFirstShow(SimulatorCore& core, RtcClock& clock)
{
    return std::make_unique<RegisterWindowOnFirstShow>(core, clock);
}

frmVP* RegisterRegisterWindow(SimulatorCore& core, RtcClock& clock)
{
    auto* window = new frmVP(core, clock);
    new RegisterWindowRegistration(core, *window);
    // The window has no parent that would delete it, so the end of the program does.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    return window;
}

} // namespace morva

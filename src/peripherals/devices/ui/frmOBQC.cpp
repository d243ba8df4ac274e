/*
 * Keeps the quadrature counter's controls and its QuadratureCounter model in step. User input goes
 * straight to the model, while changes in the model come in through CounterChanged, which only
 * starts a short one-shot timer; Flush then copies the whole state into the controls. Typing in a
 * text box calls Flush at once, so the box shows what the model made of the text. The event filter
 * reports focus to the model and holds back keys in the count box.
 */
#include "peripherals/devices/ui/frmOBQC.h"
#include "peripherals/devices/core/QuadratureCounter.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace morva {

namespace {
// 1000 / 16 gives about 62 repaints a second at most.
constexpr int FrameMs = 16;
} // namespace

frmOBQC::frmOBQC(QuadratureCounter& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , model_(model)
{
    setObjectName(QuadratureWindowName);
    setWindowTitle(QStringLiteral("Quadrature counter"));

    txtOBQCCount_ = new QLineEdit(this);
    txtOBQCCount_->setObjectName(QStringLiteral("txtOBQCCount"));
    txtOBQCCount_->setAlignment(Qt::AlignRight);
    QFont countFont(QStringLiteral("Courier New"));
    countFont.setStyleHint(QFont::TypeWriter);
    countFont.setPointSizeF(13.5);
    countFont.setBold(true);
    txtOBQCCount_->setFont(countFont);
    txtOBQCCount_->setStyleSheet(QStringLiteral("QLineEdit { color: #00ff00; background: black; }"));

    const char* modes[] = {"Stop", "Count up", "Count down"};
    // The index is both the mode number given to SetMode and the button Flush checks for Mode(),
    // so the order of the captions must match the model: 0 stops, 1 counts up, 2 counts down.
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QLatin1String(modes[i]), this);
        option->setObjectName(QStringLiteral("optCountMode"));
        connect(option, &QRadioButton::clicked, this, [this, i] { model_.SetMode(i); });
        optCountMode_[size_t(i)] = option;
    }
    txtRate_ = new QLineEdit(this);
    txtRate_->setObjectName(QStringLiteral("txtRate"));
    auto* rateLabel = new QLabel(QStringLiteral("Count rate (Hz)"), this);
    chkMisCount_ = new QCheckBox(QStringLiteral("Miscount"), this);
    chkMisCount_->setObjectName(QStringLiteral("chkMisCount"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(txtOBQCCount_, 0, 0, 1, 2);
    for (int i = 0; i < 3; ++i)
        grid->addWidget(optCountMode_[size_t(i)], 1 + i, 0);
    grid->addWidget(rateLabel, 1, 1);
    grid->addWidget(txtRate_, 2, 1);
    grid->addWidget(chkMisCount_, 3, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // setText does not send textEdited, so the Flush in this handler cannot call it again.
    connect(txtOBQCCount_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.SetCountText(text);
        Flush();
    });
    connect(txtRate_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.SetRateText(text);
        Flush();
    });
    // Unlike clicked, toggled also fires when Flush sets the box; the comparison keeps the model's
    // own value from being sent back to it.
    connect(chkMisCount_, &QCheckBox::toggled, this, [this](bool ticked) {
        if (ticked != model_.Miscount())
            model_.SetMiscount(ticked);
    });
    txtOBQCCount_->installEventFilter(this);
    txtRate_->installEventFilter(this);

    frame_.setSingleShot(true);
    frame_.setInterval(FrameMs);
    connect(&frame_, &QTimer::timeout, this, &frmOBQC::Flush);
    placement_ = std::make_unique<WidgetPlacement>(this);
    model_.AttachView(this);
    Flush();
}

frmOBQC::~frmOBQC()
{
    model_.AttachView(nullptr);
}

PlaceableWindow& frmOBQC::Placement()
{
    return *placement_;
}

// A running timer is not restarted. Otherwise a fast count, changing more often than every 16 ms,
// would put off the repaint for as long as it runs.
void frmOBQC::CounterChanged()
{
    if (!frame_.isActive())
        frame_.start();
}

void frmOBQC::Flush()
{
    // A direct call does the work of the waiting frame, so that one is cancelled.
    frame_.stop();
    // setText moves the cursor to the end, so an unchanged text is left alone and the user can go
    // on typing in the middle.
    if (txtOBQCCount_->text() != model_.CountText())
        txtOBQCCount_->setText(model_.CountText());
    if (txtRate_->text() != model_.RateText())
        txtRate_->setText(model_.RateText());
    // Mode() must be 0 to 2, as the index is not checked.
    optCountMode_[size_t(model_.Mode())]->setChecked(true);
    chkMisCount_->setChecked(model_.Miscount());
}

bool frmOBQC::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtOBQCCount_)
            model_.CountFocused();
        else if (watched == txtRate_)
            model_.RateFocused();
    } else if (event->type() == QEvent::KeyPress && watched == txtOBQCCount_) {
        // While counting, typed characters are discarded.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys have no text and pass, but Backspace carries a control character and is
        // discarded too.
        if (!model_.TakesTypedCount() && !key->text().isEmpty())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

frmOBQC* RegisterQuadratureWindow(QuadratureCounter& model)
{
    return MakeRegisteredWindow<frmOBQC>(QuadratureWindowName, model);
}

} // namespace morva

/*
 * Ties the fields of the "Nexlo" window to a NetworkStatus model in both directions. What the user
 * types or clicks goes to the model at once, through signals that fire only for user input;
 * StatusChanged copies the model's state back into the controls, so refilling them does not call
 * the model again. The constructor attaches the window as the model's view as its last step and
 * the destructor detaches it, so the model has to outlive the window.
 */
#include "peripherals/devices/ui/frmNexlo.h"
#include "peripherals/devices/core/NetworkStatus.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace morva {

namespace {

const QString PresetTip =
    QStringLiteral("Preset a number on this box. Click button to make it availbel for a single readout.");

// The group box's title serves as the label of the box inside it. The frame belongs to parent and
// the box to the frame, so the returned pointer is never deleted by hand.
QLineEdit* presetBox(QWidget* parent, QGridLayout* grid, int row, const QString& frameName, const QString& name)
{
    auto* frame = new QGroupBox(frameName, parent);
    auto* box = new QLineEdit(frame);
    box->setObjectName(name);
    box->setToolTip(PresetTip);
    (new QVBoxLayout(frame))->addWidget(box);
    grid->addWidget(frame, row, 0);
    return box;
}

} // namespace

// CustomizeWindowHint drops the default title bar hints, so only the title that is asked for
// remains.
frmNexlo::frmNexlo(NetworkStatus& model, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , model_(model)
{
    setObjectName(NetworkWindowName);
    setWindowTitle(QStringLiteral("Nexlo"));
    auto* grid = new QGridLayout(this);
    txtPollCount_ = presetBox(this, grid, 0, QStringLiteral("NexloGetPollCntr"), QStringLiteral("txtPollCount"));
    txtErrorCount_ = presetBox(this, grid, 1, QStringLiteral("NexloGetErrCount"), QStringLiteral("txtErrorCount"));
    txtComErr_ = presetBox(this, grid, 2, QStringLiteral("NexloGetComErr"), QStringLiteral("txtComErr"));

    auto* idle = new QGroupBox(QStringLiteral("Idle"), this);
    auto* idleLayout = new QVBoxLayout(idle);
    // Both radio buttons have the same parent, which makes them exclusive: checking one clears the
    // other.
    optAuto_ = new QRadioButton(QStringLiteral("Auto"), idle);
    optAuto_->setObjectName(QStringLiteral("optAuto"));
    optManual_ = new QRadioButton(QStringLiteral("Man"), idle);
    optManual_->setObjectName(QStringLiteral("optManual"));
    chkIdle_ = new QCheckBox(QStringLiteral("NexloIdlePoll"), idle);
    chkIdle_->setObjectName(QStringLiteral("chkIdle"));
    idleLayout->addWidget(optAuto_);
    idleLayout->addWidget(optManual_);
    idleLayout->addWidget(chkIdle_);
    // Row 0, column 1, three rows high: the frame stands beside all three preset frames.
    grid->addWidget(idle, 0, 1, 3, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(txtPollCount_, &QLineEdit::textEdited, this, [this](const QString& t) { model_.SetPollCountText(t); });
    connect(txtErrorCount_, &QLineEdit::textEdited, this, [this](const QString& t) { model_.SetErrorCountText(t); });
    connect(txtComErr_, &QLineEdit::textEdited, this, [this](const QString& t) { model_.SetComErrText(t); });
    // The clicked signal is not sent by setChecked, so StatusChanged can set these buttons without
    // calling the model.
    connect(optAuto_, &QRadioButton::clicked, this, [this] { model_.SetAutomatic(true); });
    connect(optManual_, &QRadioButton::clicked, this, [this] { model_.SetAutomatic(false); });
    connect(chkIdle_, &QCheckBox::clicked, this, [this](bool ticked) { model_.SetIdleTicked(ticked); });

    // Made before AttachView, because Placement() dereferences it and the model can ask for it
    // from then on.
    placement_ = std::make_unique<WidgetPlacement>(this);
    model_.AttachView(this);
}

frmNexlo::~frmNexlo()
{
    // Runs while the controls and placement_ still exist, so the model drops its view before they
    // go.
    model_.AttachView(nullptr);
}

PlaceableWindow& frmNexlo::Placement()
{
    return *placement_;
}

void frmNexlo::StatusChanged()
{
    txtPollCount_->setText(model_.PollCountText());
    txtErrorCount_->setText(model_.ErrorCountText());
    txtComErr_->setText(model_.ComErrText());
    (model_.Automatic() ? optAuto_ : optManual_)->setChecked(true);
    chkIdle_->setChecked(model_.IdleTicked());
    chkIdle_->setEnabled(model_.IdleBoxEnabled());
}

frmNexlo* RegisterNetworkWindow(NetworkStatus& model)
{
    return MakeRegisteredWindow<frmNexlo>(NetworkWindowName, model);
}

} // namespace morva

/*
 * Shows a serial device's status as four radio buttons and creates that window on demand. A click
 * passes the button's index to the shared SerialDeviceStatus model, and StatusChanged reads the
 * status back from the model to check the matching button. The window attaches itself to the model
 * at the end of its constructor and detaches in its destructor, so the model must outlive both the
 * window and its maker. The maker tracks the window through a QPointer, which turns null when
 * closing deletes it.
 */
#include "peripherals/devices/ui/frmTSP.h"
#include "peripherals/devices/core/SerialDeviceStatus.h"
#include "shell/ui/RegisteredModel.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace morva {

frmTSP::frmTSP(SerialDeviceStatus& model, QWidget* parent)
    // A tool window: it stays above the main window, as the other simulator windows do.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , model_(model)
{
    setObjectName(TspWindowName);
    setWindowTitle(QStringLiteral("TSP"));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("frmTSP { background: #c0c0c0; }"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(grey);

    auto* frame = new QGroupBox(QStringLiteral("Status"), this);
    auto* row = new QHBoxLayout(frame);
    const char* names[] = {"Idle", "Busy", "Data", "Err"};
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(QLatin1String(names[i]), frame);
        option->setObjectName(QStringLiteral("optStatus"));
        // The loop index doubles as the status value: a click on "Data" calls Select(2), so the
        // order of the names must match the model's numbering.
        connect(option, &QRadioButton::clicked, this, [this, i] { model_.Select(i); });
        row->addWidget(option);
        optStatus_[size_t(i)] = option;
    }
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frame);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The fixed size from now on, not only once shown: a window made hidden at load would
    // otherwise be saved with the default size of a widget never laid out.
    layout->activate();
    ForwardShortcutKeys(this, {optStatus_.begin(), optStatus_.end()});

    placement_ = std::make_unique<WidgetPlacement>(this);
    setWindowState(Qt::WindowNoState);
    // Attached last, because StatusChanged needs the buttons and Placement needs placement_.
    model_.AttachView(this);
}

frmTSP::~frmTSP()
{
    model_.AttachView(nullptr);
}

PlaceableWindow& frmTSP::Placement()
{
    return *placement_;
}

TspWindowState frmTSP::WindowState() const
{
    return {isVisible(), isMinimized()};
}

void frmTSP::StatusChanged(bool focus)
{
    // The status is used as an index without a check, so it must lie between 0 and 3.
    QRadioButton* option = optStatus_[size_t(model_.Status())];
    option->setChecked(true);
    // A hidden or minimised window still updates its button but does not take the focus.
    if (focus && isVisible() && !isMinimized())
        option->setFocus();
}

void frmTSP::closeEvent(QCloseEvent* event)
{
    setWindowState(Qt::WindowNoState);
    QWidget::closeEvent(event);
}

SerialDeviceStatusWindows::SerialDeviceStatusWindows(SerialDeviceStatus& model) : model_(model)
{
    model_.SetWindowMaker(this);
}

SerialDeviceStatusWindows::~SerialDeviceStatusWindows()
{
    model_.SetWindowMaker(nullptr);
    // Deleting is a no-op when the window was already closed, since the QPointer is then null.
    delete window_.data();
}

void SerialDeviceStatusWindows::MakeTspWindow()
{
    if (!window_)
        window_ = new frmTSP(model_);
}

SerialDeviceStatusWindows* RegisterSerialDeviceStatus(SerialDeviceStatus& model)
{
    auto* windows = new SerialDeviceStatusWindows(model);
    RegisterWhileWindowLives(TspWindowName, model, *windows);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, windows, &QObject::deleteLater);
    return windows;
}

} // namespace morva

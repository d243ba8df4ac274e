#include "translator/ui/frmCompiler.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/WidgetPlacement.h"
#include "shell/ui/WindowHelpers.h"
#include "translator/core/TranslatorRequests.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace morva {

namespace {

// The shortest time between two repaints of the progress bar.
constexpr int ProgressFrameMs = 16;

} // namespace

frmCompiler::frmCompiler(TranslatorService& service, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      service_(service)
{
    setObjectName(TranslatorWindowName);
    setWindowTitle(QStringLiteral("Translating"));
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setFixedSize(300, 24);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Gauge1);
    // The box fits its progress bar exactly.
    setFixedSize(Gauge1->size());
    progressFrame_.setSingleShot(true);
    connect(&progressFrame_, &QTimer::timeout, this, &frmCompiler::showProgress);
    placement_ = std::make_unique<WidgetPlacement>(this);
    service_.AttachView(this);
}

frmCompiler::~frmCompiler()
{
    service_.AttachView(nullptr);
    // A minimised window is set back to normal before it goes.
    if (isMinimized())
        showNormal();
}

PlaceableWindow& frmCompiler::Placement()
{
    return *placement_;
}

// While a translation runs the box is application-modal: it lets events through (a board's
// answers, its own repaint and close), but no other window takes input, so no command can start
// meanwhile. A window that the translation waits for (the thermistor fit window) makes itself
// modal over the box while it waits.
void frmCompiler::ShowBox(bool modal)
{
    if (modal && !isVisible())
        setWindowModality(Qt::ApplicationModal);
    centre();
    show();
    // The first value of the box's run shows at once.
    progressShown_.invalidate();
}

void frmCompiler::HideBox()
{
    hide();
    setWindowModality(Qt::NonModal);
}

void frmCompiler::ShowCaption(const QString& caption)
{
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

void frmCompiler::ShowProgress(int value)
{
    progressValue_ = qBound(0, value, 100);
    // A hidden bar does not paint; 0 and 100 show at once.
    const bool ends = progressValue_ == 0 || progressValue_ == 100;
    if (ends || !isVisible() || !progressShown_.isValid() || progressShown_.elapsed() >= ProgressFrameMs)
        showProgress();
    else if (!progressFrame_.isActive())
        progressFrame_.start(int(ProgressFrameMs - progressShown_.elapsed()));
}

// The box always shows in the middle of the screen: a place given before the window had a frame
// (the kept place it was made with) must not move it there once the frame is known.
void frmCompiler::centre()
{
    CentreForm(this);
    placement_->SetLeft(double(pos().x()) * TwipsPerPixel);
    placement_->SetTop(double(pos().y()) * TwipsPerPixel);
}

void frmCompiler::showProgress()
{
    progressFrame_.stop();
    progressShown_.start();
    Gauge1->setValue(progressValue_);
}

void frmCompiler::closeEvent(QCloseEvent* event)
{
    if (service_.CloseRequested())
        event->accept();
    else
        event->ignore();
}

void frmCompiler::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (progressFrame_.isActive())
        showProgress();
}

void frmCompiler::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    centre();
}

void frmCompiler::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    centre();
}

} // namespace morva

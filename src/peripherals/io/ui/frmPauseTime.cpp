/*
 * Keeps at most one countdown window through a guarded pointer: ShowPause makes it on demand, the
 * window deletes itself once closed, and the pointer then reads null. The other PauseWindow calls
 * test that pointer first, so without a window they do nothing or answer false. Hiding, unlike
 * closing, keeps the window for the next ShowPause.
 */
#include "peripherals/io/ui/frmPauseTime.h"
#include "shell/ui/WindowHelpers.h"

#include <QEvent>
#include <QLabel>

namespace morva {

namespace {

// The integer division drops the fraction: 1332 / 15 gives a width of 88 pixels and 372 / 15 a
// height of 24.
constexpr int TwipsPerPixel = 15;
constexpr int LabelWidthTwips = 1332;
constexpr int LabelHeightTwips = 372;

} // namespace

frmPauseTime::frmPauseTime(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmPauseTime"));
    setWindowTitle(QStringLiteral("Pause"));
    // Closing destroys the object, so whoever holds it needs a QPointer; a raw pointer would
    // dangle after an unload.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    Label1_ = new QLabel(QStringLiteral("32000"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setAlignment(Qt::AlignCenter);
    QPalette cyan = Label1_->palette();
    cyan.setColor(QPalette::WindowText, QColor(0x00, 0xFF, 0xFF));
    Label1_->setPalette(cyan);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    Label1_->setFont(font);
    Label1_->setGeometry(0, 0, LabelWidthTwips / TwipsPerPixel, LabelHeightTwips / TwipsPerPixel);
    // The label fills the window and receives the mouse events itself, so the window sees a
    // double-click only through this filter.
    Label1_->installEventFilter(this);

    // As wide as the count; centred on the screen.
    setFixedSize(Label1_->size());
    CentreForm(this);
    ForwardShortcutKeys(this);
}

bool frmPauseTime::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label1_ && event->type() == QEvent::MouseButtonDblClick) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

PauseWindow::~PauseWindow()
{
    // The window is made without a parent, so it has to be deleted here; after an unload the
    // pointer is null and the delete does nothing.
    delete window_.data();
}

void PauseWindow::ShowPause()
{
    if (!window_)
        window_ = new frmPauseTime;
    window_->show();
}

bool PauseWindow::PauseVisible() const
{
    return window_ && window_->isVisible();
}

void PauseWindow::ShowCount(const QString& count)
{
    if (window_)
        window_->Label1()->setText(count);
}

void PauseWindow::HidePause()
{
    if (window_)
        window_->hide();
}

} // namespace morva

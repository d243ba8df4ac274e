/*
 * Shows the toast's message over the window and feeds the toast its clock and clicks. The toast
 * sets the text, shows or hides the frame and starts the timer through the view calls; each timer
 * tick goes to its Tick and a click to its Dismiss. How long a message stays is decided there, not
 * here.
 */
#include "terminal/ui/PanelToastFrame.h"

#include "shell/core/windows/Twips.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace morva {

namespace {

// At 2640, 2040 twips from the window's corner, 4095 x 2535 twips.
const QRect ToastPlace(TwipsToPixels(2640), TwipsToPixels(2040), TwipsToPixels(4095), TwipsToPixels(2535));

} // namespace

PanelToastFrame::PanelToastFrame(PanelToast& toast, QWidget* window)
    : QFrame(window)
    , toast_(toast)
{
    setObjectName(QStringLiteral("fraToastMsg"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(128, 128, 255));
    setPalette(palette);
    // In pixels: 273 by 169, at 176, 136.
    setGeometry(ToastPlace);

    auto* layout = new QVBoxLayout(this);
    lblToastMsg_ = new QLabel(this);
    lblToastMsg_->setObjectName(QStringLiteral("lblToastMsg"));
    lblToastMsg_->setAlignment(Qt::AlignCenter);
    lblToastMsg_->setWordWrap(true);
    // Keeps markup in a message from being interpreted; it appears as written.
    lblToastMsg_->setTextFormat(Qt::PlainText);
    QFont font = QApplication::font();
    font.setPointSizeF(9.75);
    lblToastMsg_->setFont(font);
    lblDismissToastMsg_ = new QLabel(QStringLiteral("Click to dismiss"), this);
    lblDismissToastMsg_->setObjectName(QStringLiteral("lblDismissToastMsg"));
    lblDismissToastMsg_->setAlignment(Qt::AlignCenter);
    // The stretch of 1 gives the message the spare height and leaves the hint at the bottom.
    layout->addWidget(lblToastMsg_, 1);
    layout->addWidget(lblDismissToastMsg_);
    // Presses land on the labels that fill the frame, so both are filtered.
    lblToastMsg_->installEventFilter(this);
    lblDismissToastMsg_->installEventFilter(this);

    tmrToastMsg_.setObjectName(QStringLiteral("tmrToastMsg"));
    tmrToastMsg_.setInterval(ToastTickMs);
    connect(&tmrToastMsg_, &QTimer::timeout, this, [this] { toast_.Tick(); });

    hide();
    toast_.AttachView(this);
}

PanelToastFrame::~PanelToastFrame()
{
    // The toast outlives its view and must not keep a pointer to it.
    toast_.AttachView(nullptr);
}

void PanelToastFrame::ShowToastText(const QString& text)
{
    QString shown = text;
    // Each line end becomes the single character at which the label breaks lines.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lblToastMsg_->setText(shown);
}

void PanelToastFrame::ShowToastFrame(bool shown)
{
    setVisible(shown);
    if (shown)
        raise();
}

void PanelToastFrame::StartToastTimer()
{
    // Starting a running QTimer begins its interval anew, which would delay the next tick.
    if (!tmrToastMsg_.isActive())
        tmrToastMsg_.start();
}

bool PanelToastFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Any mouse button counts, on release. The watched object needs no test, as only the two
    // labels are filtered.
    if (event->type() == QEvent::MouseButtonRelease) {
        toast_.Dismiss();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace morva

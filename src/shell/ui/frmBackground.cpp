/*
 * Draws the backdrop, sized to the primary screen, with a picture, a slogan, a clock and a help
 * mark, and turns it on and off. Two one-second timers drive it: one writes the clock, the other
 * counts down to the next slogan. The event filter takes the clicks on the clock and the help
 * mark; other clicks reach the window's own mouse handlers. ToggleBackground holds the open window
 * in a guarded pointer, because closing the window deletes it while a click only hides it.
 */
#include "shell/ui/frmBackground.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/GreetingTexts.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/GreetingPictures.h"
#include "shell/ui/WindowsOnScreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

namespace morva {

namespace {

const QColor grey(128, 128, 128);

void makeGreyLabel(QLabel* label, const QString& name)
{
    label->setObjectName(name);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, grey);
    label->setPalette(pal);
    label->setAttribute(Qt::WA_TranslucentBackground);
}

// The window ToggleBackground last opened. The QPointer turns null by itself when the window is
// deleted.
QPointer<frmBackground>& openBackground()
{
    static QPointer<frmBackground> window;
    return window;
}

} // namespace

// The picture is made before the labels, so they lie above it: sibling widgets stack in the order
// they are made.
frmBackground::frmBackground(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , picture1_(new QLabel(this))
    , label1_(new QLabel(this))
    , lblTime_(new QLabel(this))
    , lblQry_(new QLabel(QStringLiteral("?"), this))
    , lblHelp_(new QLabel(QStringLiteral("Turn background off by clicking it. Turn back on with Window>Antistatic Mat"), this))
    , timer1_(new QTimer(this))
    , timer2_(new QTimer(this))
{
    setObjectName(QStringLiteral("frmBackground"));
    // close() deletes the window; hide() keeps it loaded with its timers running.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(8.25);
    setFont(f);
    // Without tracking, moves arrive only while a button is held, and the help text would stay
    // when the pointer goes from the question mark to the bare backdrop.
    setMouseTracking(true);

    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setPixmap(BackdropPicture());
    picture1_->resize(picture1_->pixmap().size());
    picture1_->move(0, 0);

    makeGreyLabel(label1_, QStringLiteral("Label1"));
    QFont big = font();
    big.setPointSize(24);
    label1_->setFont(big);
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    makeGreyLabel(lblTime_, QStringLiteral("lblTime"));
    lblTime_->setAlignment(Qt::AlignCenter);
    lblTime_->installEventFilter(this);

    makeGreyLabel(lblQry_, QStringLiteral("lblQry"));
    lblQry_->setMouseTracking(true);
    lblQry_->installEventFilter(this);

    makeGreyLabel(lblHelp_, QStringLiteral("lblHelp"));
    lblHelp_->setVisible(false);

    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, &frmBackground::ShowTime);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(1000);
    connect(timer2_, &QTimer::timeout, this, &frmBackground::CountSlogan);

    // Loading: the whole screen, the labels in their corners, a first slogan.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    // Placed here directly, because a window not yet shown gets its resize event only as it shows.
    placeLabels();
    drawSlogan();
    timer1_->start();
    timer2_->start();
}

void frmBackground::placeLabels()
{
    const int margin = TwipsToPixels(120);
    label1_->setGeometry(TwipsToPixels(4320), TwipsToPixels(360), qMax(1, width() - TwipsToPixels(4320) - margin),
                         label1_->fontMetrics().height() * 3);

    const QFontMetrics fm = fontMetrics();
    // Wide enough for a sample date with two characters to spare, and two lines high.
    const QSize clock(fm.horizontalAdvance(QStringLiteral("Wed 28 Sep__")) + margin, fm.height() * 2 + 4);
    lblTime_->setGeometry(width() - clock.width() - margin, height() - clock.height() - margin, clock.width(),
                          clock.height());

    lblQry_->adjustSize();
    lblQry_->move(margin, height() - lblQry_->height() - margin);

    lblHelp_->adjustSize();
    // Reckoned from lblQry_, which must have its place by now.
    lblHelp_->move(0, lblQry_->y() - 2 * lblQry_->height());
}

void frmBackground::resizeEvent(QResizeEvent* event)
{
    placeLabels();
    QWidget::resizeEvent(event);
}

void frmBackground::drawSlogan()
{
    // generateDouble gives a number from 0 up to, but not including, 1.
    label1_->setText(SloganFor(QRandomGenerator::global()->generateDouble()));
}

void frmBackground::ShowTime()
{
    lblTime_->setText(QString(BackdropClockText(Now())).replace(NewLine, QStringLiteral("\n")));
}

void frmBackground::CountSlogan()
{
    // The count starts at 0, so the first tick makes it -1, draws a slogan and sets 300. The 300th
    // tick after that brings it back to 0 and draws the next.
    --countdown_;
    if (countdown_ <= 0) {
        drawSlogan();
        countdown_ = 300;
    }
}

bool frmBackground::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblQry_) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            lblHelp_->setVisible(true);
            // A move stops here: passed on, it would reach the backdrop's mouseMoveEvent, which
            // hides the help text again. Enter still goes to the label.
            return event->type() == QEvent::MouseMove;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            lblHelp_->setVisible(false);
            lower();
            return true;
        }
        // The question mark acts on the release, so its press is kept from mousePressEvent.
        if (event->type() == QEvent::MouseButtonPress)
            return true;
    }
    if (watched == lblTime_
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        if (event->type() == QEvent::MouseButtonPress)
            lower();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmBackground::mouseMoveEvent(QMouseEvent* event)
{
    lblHelp_->setVisible(false);
    QWidget::mouseMoveEvent(event);
}

void frmBackground::mousePressEvent(QMouseEvent* event)
{
    // The window manager raises a window that is clicked: a click anywhere on the backdrop (its
    // picture and slogan pass their clicks on to it) sends it back behind the other windows.
    lower();
    QWidget::mousePressEvent(event);
}

// childAt passes over hidden children, so the place of the hidden help text counts as bare
// backdrop.
void frmBackground::mouseReleaseEvent(QMouseEvent* event)
{
    // A click on the backdrop itself (not on its picture or texts) puts it away.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) {
        hide();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

frmBackground* ToggleBackground()
{
    QPointer<frmBackground>& window = openBackground();
    // A backdrop hidden by a click fails this test but is still loaded, so the same window is
    // shown again below.
    if (window && window->isVisible()) {
        // close() only schedules the deletion, so the guarded pointer would still lead to the old
        // window if it were not cleared by hand.
        frmBackground* closing = window;
        window = nullptr; // closed windows are unloaded: the next toggle loads a fresh one
        closing->close();
        return nullptr;
    }
    if (!window)
        window = new frmBackground;
    ShowBehindOthers(window);
    return window;
}

} // namespace morva

/*
 * Shows the title window, sized to its picture, both at start-up and as the About box. The
 * constructor does all the set-up and starts the closing timer, so the five seconds run from
 * construction. The timer, the OK button and a double-click on the picture all end in close(),
 * which ends the exec() the two functions at the end wait in.
 */
#include "shell/ui/frmHello.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/GreetingPictures.h"
#include "shell/ui/WindowHelpers.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace morva {

frmHello::frmHello(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
    , picture1_(new QLabel(this))
    , label1_(new QLabel(this))
    , cmdClose_(new QPushButton(QStringLiteral("OK"), this))
    , timer1_(new QTimer(this))
{
    setObjectName(QStringLiteral("frmHello"));
    // The functions below make the window on the stack, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 224, 192));
    setPalette(pal);
    setAutoFillBackground(true);

    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setPixmap(TitlePicture());
    picture1_->resize(picture1_->pixmap().size());
    picture1_->move(0, 0);
    // The label would not act on a double-click itself; the filter sees it first.
    picture1_->installEventFilter(this);

    label1_->setObjectName(QStringLiteral("Label1"));
    QFont bold = label1_->font();
    bold.setBold(true);
    bold.setPointSize(12);
    label1_->setFont(bold);
    QPalette blue = label1_->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label1_->setPalette(blue);
    label1_->setAttribute(Qt::WA_TranslucentBackground);
    label1_->move(TwipsToPixels(2160), 0);

    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setVisible(false);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::close);

    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(5000);
    connect(timer1_, &QTimer::timeout, this, &QDialog::close);

    // Loading: the version, the window as wide as the picture, the button at its right edge.
    label1_->setText(State().shell.VersionText);
    label1_->adjustSize();
    // The button is placed from width() and height(), so the size must be fixed before that.
    setFixedSize(picture1_->width(), picture1_->height());
    // The button at the bottom right, whole: its caption fits, and it keeps clear of the edges.
    const QSize hint = cmdClose_->sizeHint();
    // The larger of the designed size and the caption's need wins: if 1215 twips come to 81 pixels
    // and the hint is 90, the button is 90 wide.
    cmdClose_->resize(qMax(TwipsToPixels(1215), hint.width()), qMax(TwipsToPixels(375), hint.height()));
    const int margin = TwipsToPixels(120);
    cmdClose_->move(width() - cmdClose_->width() - margin, height() - cmdClose_->height() - margin);
    CentreForm(this);
    timer1_->start();
}

// The constructor has already sized and placed the button, so showing it is enough.
void frmHello::ShowCloseButton()
{
    cmdClose_->setVisible(true);
    cmdClose_->raise();
}

bool frmHello::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture1_ && event->type() == QEvent::MouseButtonDblClick) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowTitleScreen(QWidget* parent)
{
    frmHello hello(parent);
    hello.exec();
}

void ShowAbout(QWidget* parent)
{
    frmHello hello(parent);
    hello.ShowCloseButton();
    CentreForm(&hello);
    hello.exec();
}

} // namespace morva

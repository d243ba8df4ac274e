#include "shell/ui/GreetingPictures.h"
#include "shell/ui/BoardPicture.h"

#include <QFont>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>

namespace morva {

QRect TitleTagline()
{
    return QRect(24, 252, 440, 20);
}

QPixmap TitlePicture()
{
    // Below the tagline a strip of the ground is left for the About box's button.
    QPixmap picture(480, 340);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(255, 240, 215));
    sky.setColorAt(1, QColor(255, 200, 150));
    p.fillRect(picture.rect(), sky);

    DrawBoard(p, QRectF(250, 110, 200, 140));

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(64);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(20, 40, 140));
    p.drawText(QRectF(24, 60, 260, 90), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Morva"));
    name.setPixelSize(40);
    p.setFont(name);
    p.setPen(QColor(200, 70, 20));
    p.drawText(QRectF(28, 140, 200, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("32"));

    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(14);
    p.setFont(line);
    p.setPen(QColor(60, 60, 60));
    p.drawText(TitleTagline(), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Program, simulate and download to Morva controller boards"));
    return picture;
}

QPixmap BackdropPicture()
{
    QPixmap picture(260, 170);
    picture.fill(QColor(192, 192, 192));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    DrawBoard(p, QRectF(10, 10, 240, 150));
    return picture;
}

QIcon ProgramIcon()
{
    // The sizes a window manager shows (title bars, task bars, the window list, Alt+Tab); a
    // larger one is drawn from these, and every window's icon carries all of them to the X server.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(BoardIconImage(size)));
    return icon;
}

} // namespace morva

#include "shell/ui/GreetingPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace morva {

namespace {

// A controller board: a green card with a chip, a row of terminals and a display window.
void drawBoard(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(20, 70, 30), 2));
    p.setBrush(QColor(40, 130, 60));
    p.drawRoundedRect(r, 6, 6);

    const qreal unit = r.width() / 20.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(QRectF(r.left() + 2 * unit, r.top() + 2 * unit, 6 * unit, 5 * unit));
    p.setPen(QPen(QColor(190, 190, 190), 1));
    for (int i = 0; i < 5; ++i) {
        const qreal y = r.top() + 2.6 * unit + i * unit;
        p.drawLine(QPointF(r.left() + 1.4 * unit, y), QPointF(r.left() + 2 * unit, y));
        p.drawLine(QPointF(r.left() + 8 * unit, y), QPointF(r.left() + 8.6 * unit, y));
    }

    p.setPen(QPen(QColor(10, 40, 10), 1));
    p.setBrush(QColor(150, 200, 120));
    p.drawRect(QRectF(r.left() + 10 * unit, r.top() + 2 * unit, 8 * unit, 3 * unit));

    p.setBrush(QColor(200, 160, 40));
    p.setPen(QPen(QColor(90, 70, 10), 1));
    const int terminals = 12;
    const qreal step = (r.width() - 2 * unit) / terminals;
    for (int i = 0; i < terminals; ++i)
        p.drawEllipse(QPointF(r.left() + unit + step * (i + 0.5), r.bottom() - 1.2 * unit), unit * 0.45, unit * 0.45);
}

} // namespace

QPixmap TitlePicture()
{
    QPixmap picture(480, 300);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(255, 240, 215));
    sky.setColorAt(1, QColor(255, 200, 150));
    p.fillRect(picture.rect(), sky);

    drawBoard(p, QRectF(250, 110, 200, 140));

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
    p.drawText(QRectF(24, 252, 440, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Program, simulate and download to Morva controller boards"));
    return picture;
}

QPixmap BackdropPicture()
{
    QPixmap picture(260, 170);
    picture.fill(QColor(192, 192, 192));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawBoard(p, QRectF(10, 10, 240, 150));
    return picture;
}

} // namespace morva

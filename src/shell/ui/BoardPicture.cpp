/*
 * Paints a stylised board from plain QPainter shapes and renders that same painting into a square
 * icon image. The chip, window and terminals are placed and sized in twentieths of the rectangle's
 * width, while pen widths and corner radius are fixed numbers. The icon scales the painter instead
 * of the rectangle, so there those fixed numbers shrink too.
 */
#include "shell/ui/BoardPicture.h"

#include <QPainter>

namespace morva {

void DrawBoard(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(20, 70, 30), 2));
    p.setBrush(QColor(40, 130, 60));
    p.drawRoundedRect(r, 6, 6);

    // Heights use this width-based unit as well: at a width of 200 it is 10 and the chip is 60 by
    // 50.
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

QImage BoardIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the ground must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The board as the title picture draws it (200 x 140, its outline inside), scaled to the
    // icon's width less a small margin: its lines thin out with it on the small sizes.
    const QRectF board(1, 1, 198, 138);
    // At size 32 the margin is 1 and the scale 0.15: the board's 140 become 21 pixels, starting
    // 5.5 from the top.
    const qreal margin = size / 32.0;
    const qreal scale = (size - 2 * margin) / 200.0;
    p.translate(margin, (size - 140 * scale) / 2);
    p.scale(scale, scale);
    DrawBoard(p, board);
    return image;
}

} // namespace morva

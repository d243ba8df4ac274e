#include "shell/ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace morva {

namespace {

const QString Ellipsis = QStringLiteral("\u2026");

} // namespace

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins frame = contentsMargins();
    const int inner = 2 * margin();
    return QSize(fontMetrics().horizontalAdvance(Ellipsis) + frame.left() + frame.right() + inner,
                 fontMetrics().height() + frame.top() + frame.bottom() + inner);
}

QSize ElidedLabel::sizeHint() const
{
    return minimumSizeHint();
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Every character is at least a pixel wide: more of them than the room has pixels cannot fit,
    // and the rest of a long text need not be measured.
    const QString fitted =
        fontMetrics().elidedText(text().left(qMax(0, room.width()) + 1), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), fitted,
                          foregroundRole());
}

} // namespace morva

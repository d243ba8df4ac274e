#pragma once
// The stylised controller board of the title picture and the backdrop, which is also the
// program's icon. Drawn with QtGui alone, so that the build's icon maker draws the same board.
#include <QImage>

class QPainter;
class QRectF;

namespace morva {

// A green card with a chip, a display window and a row of terminals, filling `card`.
void DrawBoard(QPainter& painter, const QRectF& card);
// The program's icon at size x size pixels: the board across the middle on a transparent ground.
QImage BoardIconImage(int size);

} // namespace morva

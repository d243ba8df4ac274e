#include "shell/core/windows/DefaultPlace.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/Monitors.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowPlacement.h"

namespace morva {

QPoint DefaultCorner(const DefaultPlace& place, const QRect& work, const QSize& outer)
{
    const int x = place.across == DefaultPlace::LeftOrTop ? work.left() + place.x
                                                          : work.left() + work.width() - place.x - outer.width();
    const int y = place.down == DefaultPlace::LeftOrTop ? work.top() + place.y
                                                        : work.top() + work.height() - place.y - outer.height();
    // Kept on the work area, right and bottom edges first: a window larger than the work area
    // keeps its top-left corner on it.
    return QPoint(qMax(work.left(), qMin(x, work.left() + work.width() - outer.width())),
                  qMax(work.top(), qMin(y, work.top() + work.height() - outer.height())));
}

QRect DefaultWorkArea()
{
    // The primary monitor: the one under the desktop's first pixel, as for a window placed at 0, 0.
    const MonitorRecord m = MonitorList().MonitorForPoint(0, 0);
    return QRect(m.WorkLeft, m.WorkTop, m.WorkRight - m.WorkLeft, m.WorkBottom - m.WorkTop);
}

void PutAtDefaultPlace(PlaceableWindow& window, const DefaultPlace& place)
{
    const QRect work = DefaultWorkArea();
    if (place.widthShare > 0)
        window.SetWidth(double(qRound(work.width() * place.widthShare)) * TwipsPerPixel);
    if (place.heightShare > 0)
        window.SetHeight(double(qRound(work.height() * place.heightShare)) * TwipsPerPixel);
    const QSize outer(RoundToLong(window.Width() / TwipsPerPixel).value_or(0),
                      RoundToLong(window.Height() / TwipsPerPixel).value_or(0));
    const QPoint corner = DefaultCorner(place, work, outer);
    window.SetTop(double(corner.y()) * TwipsPerPixel);
    window.SetLeft(double(corner.x()) * TwipsPerPixel);
    PlaceOnMonitor(window, window.WindowState());
}

} // namespace morva

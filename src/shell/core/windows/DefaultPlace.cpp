#include "shell/core/windows/DefaultPlace.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/Monitors.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowPlacement.h"

namespace morva {

QRect DefaultMainFrame(const DefaultPlace& place, const QRect& work)
{
    const QSize size(qRound(work.width() * place.widthShare), qRound(work.height() * place.heightShare));
    return MainFrameHolding(QRect(work.topLeft(), size), work, place.textAreaToHold, place.aroundTextArea);
}

QRect DefaultWorkArea()
{
    // The primary monitor: the one under the desktop's first pixel, as for a window placed at 0, 0.
    return MonitorList().MonitorForPoint(0, 0).WorkArea();
}

void PutAtDefaultPlace(PlaceableWindow& window, const DefaultPlace& place)
{
    QRect frame;
    if (place.room) {
        const QSize outer(RoundToLong(window.Width() / TwipsPerPixel).value_or(0),
                          RoundToLong(window.Height() / TwipsPerPixel).value_or(0));
        frame = place.room->TakePlace({.name = place.name, .outer = outer, .least = window.LeastOuterSize().boundedTo(outer), .seldomUsed = place.seldomUsed});
    } else {
        frame = DefaultMainFrame(place, DefaultWorkArea());
    }
    window.SetWidth(double(frame.width()) * TwipsPerPixel);
    window.SetHeight(double(frame.height()) * TwipsPerPixel);
    window.SetTop(double(frame.top()) * TwipsPerPixel);
    window.SetLeft(double(frame.left()) * TwipsPerPixel);
    // The room puts a window's foot off the screen only to keep its top below the main window's
    // menu bar: the top stays.
    PlaceOnMonitor(window, window.WindowState(), place.room && frame.bottom() > DefaultWorkArea().bottom());
}

} // namespace morva

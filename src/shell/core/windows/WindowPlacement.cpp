#include "shell/core/windows/WindowPlacement.h"
#include "shell/core/services/Services.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/windows/DefaultPlace.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/Monitors.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowRegistry.h"

#include <QSet>

#include <optional>

namespace morva {

void PlaceableWindow::SetDefaultPlace(const DefaultPlace& place)
{
    PutAtDefaultPlace(*this, place);
}

void PlaceableWindow::KeepOwnSizeWhile(const std::function<void()>& restore)
{
    const double width = Width();
    const double height = Height();
    restore();
    SetWidth(width);
    SetHeight(height);
}

PlaceableWindow* FindPlacement(const WindowRegistry& windows, const QString& name)
{
    auto* placed = dynamic_cast<HasPlacement*>(windows.Find(name));
    return placed ? placed->Placement() : nullptr;
}

QString SingleText(double value)
{
    // Never in exponent form: "2.147484E+09" would read back as a different number.
    return PlainNumberText(double(float(value)), 7);
}

void SaveWindowPosition(const PlaceableWindow& window, SettingsWriter& section)
{
    const QRect read = window.FrameReadBack();
    const auto twips = [&read](double now, int pixels) { return read.isValid() ? double(pixels) * TwipsPerPixel : now; };
    section.Add(QStringLiteral("TOP"), SingleText(twips(window.Top(), read.top())));
    section.Add(QStringLiteral("LEFT"), SingleText(twips(window.Left(), read.left())));
    section.Add(QStringLiteral("HEIGHT"), SingleText(twips(window.Height(), read.height())));
    section.Add(QStringLiteral("WIDTH"), SingleText(twips(window.Width(), read.width())));
    section.Add(QStringLiteral("VISIBLE"), window.Visible() ? QStringLiteral("True") : QStringLiteral("False"));
    section.Add(QStringLiteral("WINDOWSTATE"), window.WindowState());
}

void PlaceOnMonitor(PlaceableWindow& window, int state, bool keepsTop)
{
    MonitorList monitors;
    const int x = RoundToLong(window.Left() / TwipsPerPixel).value_or(0);
    const int y = RoundToLong(window.Top() / TwipsPerPixel).value_or(0);
    const MonitorRecord m = monitors.MonitorForPoint(x, y);

    window.SetWindowState(WindowNormal);
    // A window that cannot be cut to the work area's height keeps its own.
    const double leastHeight = double(window.LeastOuterSize().height()) * TwipsPerPixel;
    const bool cannotBeCutDown = window.LeastOuterSize().height() > m.WorkBottom - m.WorkTop;

    const double workTop = double(m.WorkTop) * TwipsPerPixel;
    const double workBottom = double(m.WorkBottom) * TwipsPerPixel;
    const double workLeft = double(m.WorkLeft) * TwipsPerPixel;
    const double workRight = double(m.WorkRight) * TwipsPerPixel;

    // A window larger than the work area is made as large as the work area, so that all of it
    // shows. A window that keeps a size of its own takes it back afterwards.
    if (workBottom > workTop && window.Height() > workBottom - workTop)
        window.SetHeight(workBottom - workTop);
    if (workRight > workLeft && window.Width() > workRight - workLeft)
        window.SetWidth(workRight - workLeft);

    // Bottom before top and right before left: a window that is still larger than the work area
    // ends with its top-left corner on the work area's top-left corner.
    const double top = TopOnWorkArea(window.Top(), cannotBeCutDown ? leastHeight : window.Height(), workTop, workBottom, keepsTop);
    if (top != window.Top())
        window.SetTop(top);

    double left = window.Left();
    const double width = window.Width();
    if (left + width > workRight)
        left = workRight - width;
    if (left < workLeft)
        left = workLeft;
    if (left != window.Left())
        window.SetLeft(left);

    window.SetWindowState(state == WindowMinimised ? WindowNormal : state);
}

double TopOnWorkArea(double top, double height, double workTop, double workBottom, bool keepsTop)
{
    if ((keepsTop || height > workBottom - workTop) && top > workTop && top < workBottom)
        return top;
    double pulled = top;
    if (pulled + height > workBottom)
        pulled = workBottom - height;
    if (pulled < workTop)
        pulled = workTop;
    return pulled;
}

QRect FrameOnWorkArea(const QRect& frame, const QSize& least, const QRect& work, bool keepsTop)
{
    if (!work.isValid())
        return frame;
    QRect r(frame.topLeft(), frame.size().boundedTo(work.size()).expandedTo(least.boundedTo(frame.size())));
    if (r.right() > work.right())
        r.moveRight(work.right());
    if (r.left() < work.left())
        r.moveLeft(work.left());
    r.moveTop(qRound(TopOnWorkArea(r.top(), r.height(), work.top(), work.bottom() + 1, keepsTop)));
    return r;
}

namespace {

bool isPlacementKey(const QString& key)
{
    static const QSet<QString> keys = {QStringLiteral("TOP"),     QStringLiteral("LEFT"),    QStringLiteral("HEIGHT"),
                                       QStringLiteral("WIDTH"),   QStringLiteral("VISIBLE"), QStringLiteral("WINDOWSTATE")};
    return keys.contains(key);
}

} // namespace

void RestoreWindowPosition(PlaceableWindow& window, SettingsReader& section)
{
    // The window is pulled into a work area once its lines are applied, whichever of them the
    // section holds and in whatever order: a section without its "WINDOWSTATE=" line (or with
    // it after a line of the window's own) must not put a window off the screen, nor write
    // that place back.
    bool placed = false;
    std::optional<int> state;
    std::optional<qint32> top, left, width, height;
    std::optional<QRect> frameRead;
    const auto px = [](qint32 twips) { return RoundToLong(double(twips) / TwipsPerPixel).value_or(0); };
    // The placement lines are the first six. A line that is not "KEY=value", or a placement key
    // met a second time, is told and skipped; every other line is applied as read. So that a
    // line skipped among them loses no other, a placement line it pushed past the sixth is still
    // taken, and the window's own reader starts at the first line left to it.
    QSet<QString> applied;
    int firstLeft = 0;
    int index = 1;
    for (;; ++index) {
        const QString line = section.Line(index);
        if (line.isEmpty())
            break;
        const QString key = IniKey(line);
        const bool placementKey = isPlacementKey(key);
        if (index > 6 && !(placementKey && !applied.contains(key)))
            break;
        if (key == QLatin1String("BAD")) {
            section.PassOver(index);
            MsgBox(QStringLiteral("The INI file contains an invalid line:") + NewLine + IniLineForBox(line) + NewLine
                       + QStringLiteral("Abandoning ini file"),
                   BoxCritical, QStringLiteral("Dubious INI file"));
            continue;
        }
        if (!placementKey) {
            // Left for the window's own reader.
            if (firstLeft == 0)
                firstLeft = index;
            continue;
        }
        if (applied.contains(key)) {
            // The first one stands; this one is reported once the whole file is read.
            section.PassOver(index);
            section.SetInvalidItem(line);
            continue;
        }
        applied.insert(key);
        const qint32 number = IniNumber(line);
        if (key == QLatin1String("TOP")) {
            window.SetTop(number);
            top = number;
        } else if (key == QLatin1String("LEFT")) {
            window.SetLeft(number);
            left = number;
        } else if (key == QLatin1String("WIDTH")) {
            window.SetWidth(number);
            width = number;
        } else if (key == QLatin1String("HEIGHT")) {
            window.SetHeight(number);
            height = number;
        } else if (key == QLatin1String("VISIBLE")) {
            window.SetVisible(line.contains(QStringLiteral("=True")));
        } else {
            state = number;
        }
        if (key != QLatin1String("VISIBLE"))
            placed = true;
        section.MarkDone(index);
        // The frame read, noted as soon as it is whole: a window that the "VISIBLE=True" line
        // after it makes is pulled onto the work area with it.
        if (!frameRead && top && left && width && height) {
            frameRead = QRect(px(*left), px(*top), px(*width), px(*height));
            window.NoteSavedFrame(*frameRead);
        }
    }
    if (firstLeft != 0)
        index = firstLeft;
    section.SetIndex(index);
    // A window not made yet is pulled onto the work area as it is made: until then its place
    // keeps the lines as read, so that a run that never shows it writes them back.
    if (placed && !window.AwaitsWindow())
        PlaceOnMonitor(window, state.value_or(window.WindowState()));
    // Noted again once the window is pulled: a window never shown writes back the frame read.
    if (frameRead)
        window.NoteSavedFrame(*frameRead);
}

} // namespace morva

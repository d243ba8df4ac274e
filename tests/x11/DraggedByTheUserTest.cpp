// A window given its place before its frame was known (a window restored from the settings),
// dragged by the user partly off the screen: by its title bar past the left edge, or with the
// window manager's move key its title bar above the work area. What the window manager answered to the place came long before:
// the window stays where the user lets it go, whether the drag comes the moment the window shows
// or seconds later, and so do the drags after it (to the middle of the screen, and off it again).
#include "WindowManagerDisplay.h"
#include "shell/core/windows/Twips.h"
#include "shell/ui/WidgetPlacement.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace morva::test {
namespace {

struct Drag {
    const char* name;
    bool aboveTheTop; // the title bar let go above the work area; otherwise the frame past the left edge
    int afterMs;      // how long after the window showed the first drag comes
};

void PrintTo(const Drag& drag, std::ostream* out)
{
    *out << drag.name;
}

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class DraggedByTheUser : public ::testing::TestWithParam<Drag> {
protected:
    // Drags the window so that its frame's corner goes by the given offset, in steps, the program
    // hearing of each; the frame at mouse-up. By its title bar; with the window manager's move key
    // held, by the middle of the window, so that the title bar can go above the screen's top edge
    // that the pointer cannot pass, and past the window manager's resistance at the edge.
    ManagedWindow drag(const ManagedWindow& from, QPoint by, bool withMoveKey = false) const
    {
        const QPoint hold = withMoveKey ? from.inside.center()
                                        : QPoint(from.frame.center().x(), (from.frame.top() + from.inside.top()) / 2);
        const QPoint to = hold + by;
        const auto xdotool = [this](const QStringList& arguments) { display.Run(QStringLiteral("xdotool"), arguments); };
        const auto at = [](QPoint p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
        xdotool(QStringList{QStringLiteral("mousemove"), QStringLiteral("--sync")} + at(hold));
        if (withMoveKey)
            xdotool({QStringLiteral("keydown"), QStringLiteral("alt")});
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        // Not waited for: with the window manager moving the window (the pointer grabbed), the
        // pointer is not always seen to arrive. The frame is looked at once it stands still.
        const int steps = 6;
        for (int i = 1; i <= steps; ++i) {
            xdotool(QStringList{QStringLiteral("mousemove")} + at(hold + (to - hold) * i / steps));
            WaitUntil([] { return false; }, 30);
        }
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        if (withMoveKey)
            xdotool({QStringLiteral("keyup"), QStringLiteral("alt")});
        return display.Settled(QCoreApplication::applicationPid(), QStringLiteral("^Dragged$"));
    }

    // The window, a while after the user let it go, is where it was let go, and the placement
    // holds that frame (within a pixel of the program's at a scale).
    void staysWhereLetGo(const ManagedWindow& letGo, const WidgetPlacement& placement, double scale) const
    {
        WaitUntil([] { return false; }, 1500);
        const ManagedWindow later = display.Look(letGo.id);
        EXPECT_EQ(text(later.frame), text(letGo.frame)) << "put back after the user let it go";
        const auto px = [](double twips) { return int(std::lround(twips / TwipsPerPixel)); };
        const QPoint held(px(placement.Left()), px(placement.Top()));
        const QPoint seen(int(std::lround(later.frame.left() / scale)), int(std::lround(later.frame.top() / scale)));
        EXPECT_LE((held - seen).manhattanLength(), scale == 1 ? 0 : 2)
            << "the placement holds " << held.x() << "," << held.y() << " where the window shows " << seen.x() << "," << seen.y();
    }

    const WindowManagerDisplay display{qEnvironmentVariable("MORVA_TEST_DISPLAY"),
                                       qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER").toLongLong(),
                                       WindowManagerNamed(qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER_NAME"))};
};

TEST_P(DraggedByTheUser, ItStaysWhereTheUserLetsItGo)
{
    ASSERT_TRUE(display.Failure().isEmpty()) << display.Failure().toStdString();
    QWidget window(nullptr, Qt::Tool);
    window.setWindowTitle(QStringLiteral("Dragged"));
    WidgetPlacement placement(&window);
    placement.SetLeft(400 * TwipsPerPixel);
    placement.SetTop(150 * TwipsPerPixel);
    placement.SetWidth(320 * TwipsPerPixel);
    placement.SetHeight(240 * TwipsPerPixel);
    window.show();
    const QString id = QString::number(window.winId());
    const double scale = window.devicePixelRatio();
    ManagedWindow shown;
    const bool placed = WaitUntil([&] {
        shown = display.Look(id);
        return shown && shown.frame != shown.inside && std::abs(shown.frame.left() / scale - 400) <= 1
            && std::abs(shown.frame.top() / scale - 150) <= 1;
    });
    ASSERT_TRUE(placed) << "the window is not framed at its place: " << text(shown.frame);
    WaitUntil([] { return false; }, GetParam().afterMs);
    shown = display.Look(id);

    const QRect work = display.WorkArea();
    // The title bar 40 pixels above the work area (past the window managers' resistance at the
    // edge), or the frame 115 pixels past its left edge.
    const bool above = GetParam().aboveTheTop;
    const auto offTheScreen = [&](const ManagedWindow& from) {
        return above ? QPoint(0, work.top() - int(40 * scale) - from.frame.top()) : QPoint(-int(115 * scale) - from.frame.left(), 0);
    };
    const auto isOff = [&](const ManagedWindow& w) {
        return GetParam().aboveTheTop ? w.frame.top() < work.top() : w.frame.left() < work.left();
    };
    // Off the screen, to the middle of it, and off it again: each drag stands.
    const ManagedWindow first = drag(shown, offTheScreen(shown), above);
    ASSERT_TRUE(first && isOff(first)) << "the drag did not take the window off the work area: " << text(first.frame);
    staysWhereLetGo(first, placement, scale);
    const ManagedWindow now = display.Look(id);
    const ManagedWindow middle = drag(now, work.center() - now.frame.center());
    ASSERT_TRUE(middle) << "the window is not on the screen";
    staysWhereLetGo(middle, placement, scale);
    const ManagedWindow again = drag(middle, offTheScreen(middle), above);
    ASSERT_TRUE(again && isOff(again)) << "the drag did not take the window off the work area: " << text(again.frame);
    staysWhereLetGo(again, placement, scale);
}

const auto drags = ::testing::Values(Drag{"PastTheLeftEdgeAtOnce", false, 0}, Drag{"PastTheLeftEdgeSecondsLater", false, 2000},
                                     Drag{"AboveTheTopAtOnce", true, 0}, Drag{"AboveTheTopSecondsLater", true, 2000});
const auto dragName = [](const ::testing::TestParamInfo<Drag>& info) { return std::string(info.param.name); };
// The prefix names the window manager and the scale the tests run under (OnDisplayTestMain).
INSTANTIATE_TEST_SUITE_P(OpenboxScale1, DraggedByTheUser, drags, dragName);
INSTANTIATE_TEST_SUITE_P(OpenboxScale1_5, DraggedByTheUser, drags, dragName);
INSTANTIATE_TEST_SUITE_P(FluxboxScale1, DraggedByTheUser, drags, dragName);
INSTANTIATE_TEST_SUITE_P(FluxboxScale1_5, DraggedByTheUser, drags, dragName);

} // namespace
} // namespace morva::test

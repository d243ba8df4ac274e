// A window put back from the settings at a scale of 1.5, where a pixel of the program's is one and
// a half of the screen's: the window manager puts the frame on a pixel of the screen's, a pixel
// of the program's away at the most. A window shown within a pixel of the place read writes back
// the place read, so that a start with no change writes the file it read; moved further, it
// writes where it is.
#include "WindowManagerDisplay.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/ui/ScreenMonitors.h"
#include "shell/ui/WidgetPlacement.h"
#include "support/SettingsSections.h"
#include "support/Waits.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace morva::test {
namespace {

// What the window manager does to the window once it shows, in pixels of the screen's.
struct Nudge {
    const char* name;
    QPoint moved;
    QSize sized;
    bool readWritten; // the place read is written back; otherwise the one the window shows
};

class PlaceReadAtAScale : public ::testing::TestWithParam<Nudge> {};

TEST_P(PlaceReadAtAScale, AWindowShownWithinAPixelOfItWritesItBack)
{
    const WindowManagerDisplay display(qEnvironmentVariable("MORVA_TEST_DISPLAY"),
                                       qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER").toLongLong(),
                                       WindowManagerNamed(qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER_NAME")));
    ASSERT_TRUE(display.Failure().isEmpty()) << display.Failure().toStdString();
    const Nudge nudge = GetParam();

    QWidget window(nullptr, Qt::Tool);
    window.setWindowTitle(QStringLiteral("Place read"));
    window.winId();
    WidgetPlacement placement(&window);
    // 301 of the program's pixels is 451.5 of the screen's: a pixel of the screen's further
    // is 302 of the program's.
    const QStringList read{QStringLiteral("TOP=3015"),    QStringLiteral("LEFT=4515"),   QStringLiteral("HEIGHT=2415"),
                           QStringLiteral("WIDTH=4815"),  QStringLiteral("VISIBLE=True"), QStringLiteral("WINDOWSTATE=0")};
    SettingsReader section = SectionReader(read);
    RestoreWindowPosition(placement, section);
    const QString id = QString::number(window.winId());
    const double scale = window.devicePixelRatio();
    ASSERT_NE(scale, std::floor(scale)) << "run at a scale that is not whole";

    ManagedWindow shown;
    ASSERT_TRUE(WaitUntil([&] {
        shown = display.Look(id);
        return shown && shown.frame != shown.inside && window.windowHandle()->isExposed()
            && std::abs(shown.frame.left() / scale - 301) <= 1 && std::abs(shown.frame.top() / scale - 201) <= 1;
    })) << "the window is not framed at its place";
    // Stood still: the window manager has done with it.
    ManagedWindow placed = shown;
    HoldsFor([&] {
        const ManagedWindow again = display.Look(id);
        const bool still = again.frame == placed.frame && again.inside == placed.inside;
        placed = again;
        return still;
    }, 400);

    // The window manager's move or size, asked of it as a client would: the move counted again
    // when the window manager takes the place asked for as the frame's.
    const QRect wanted(placed.inside.topLeft() + nudge.moved, placed.inside.size() + nudge.sized);
    QPoint asked = wanted.topLeft();
    ManagedWindow now;
    for (int attempt = 0; attempt < 3; ++attempt) {
        display.Run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), id, QString::number(asked.x()),
                                                QString::number(asked.y())});
        display.Run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), id, QString::number(wanted.width()),
                                                QString::number(wanted.height())});
        WaitUntil([&] {
            now = display.Look(id);
            return now && now.inside != placed.inside;
        }, 2000);
        if (!now || now.inside == wanted)
            break;
        asked += wanted.topLeft() - now.inside.topLeft();
    }
    ASSERT_TRUE(now && now.inside == wanted) << "the window manager did not put the window where asked: "
                                             << now.inside.x() << "," << now.inside.y() << " " << now.inside.width() << "x"
                                             << now.inside.height() << " for " << wanted.x() << "," << wanted.y() << " "
                                             << wanted.width() << "x" << wanted.height();
    // Heard by the window.
    const QSize sizeBefore = window.size();
    EXPECT_TRUE(WaitUntil([&] {
        const QRect inside = window.geometry();
        return std::abs(inside.left() * scale - wanted.left()) < 1 && std::abs(inside.top() * scale - wanted.top()) < 1
            && (nudge.sized.isNull() || window.size() != sizeBefore);
    }, 3000)) << "the window holds " << window.width() << "x" << window.height();

    SettingsWriter written;
    SaveWindowPosition(placement, written);
    if (nudge.readWritten) {
        EXPECT_EQ(written.Written().join(u' ').toStdString(), read.join(u' ').toStdString());
    } else {
        EXPECT_NE(written.Written().mid(0, 2).join(u' ').toStdString(), read.mid(0, 2).join(u' ').toStdString())
            << "moved two pixels, the window writes where it is";
    }
}

const auto nudges = ::testing::Values(Nudge{"MovedAPixelRight", QPoint(1, 0), QSize(0, 0), true},
                                      Nudge{"MovedAPixelDown", QPoint(0, 1), QSize(0, 0), true},
                                      Nudge{"MadeTwoPixelsWider", QPoint(), QSize(2, 0), true},
                                      Nudge{"MovedThreePixelsDown", QPoint(0, 3), QSize(0, 0), false});
const auto nudgeName = [](const ::testing::TestParamInfo<Nudge>& info) { return std::string(info.param.name); };
// The prefix names the window manager and the scale the tests run under (OnDisplayTestMain).
INSTANTIATE_TEST_SUITE_P(OpenboxScale1_5, PlaceReadAtAScale, nudges, nudgeName);

// A window read past the work area's right edge and foot (written on a larger screen) is pulled
// against them: its frame, counted in the program's pixels and put on the screen's, lies wholly
// on the work area.
class PulledAgainstTheEdgeAtAScale : public ::testing::TestWithParam<QSize> {};

// Shows a window of the fixed size from the section's lines; the lines it writes once its frame
// has stood still, and the frame. Put against the foot: once shown, the window manager moves it
// down until its frame's foot lies on the work area's (as jwm snaps a window to an edge).
std::pair<QStringList, ManagedWindow> shownFrom(const WindowManagerDisplay& display, const QSize& size,
                                                const QStringList& lines, bool putAgainstTheFoot = false)
{
    QWidget window(nullptr, Qt::Tool);
    window.setWindowTitle(QStringLiteral("Pulled"));
    window.setFixedSize(size);
    window.winId();
    WidgetPlacement placement(&window);
    SettingsReader section = SectionReader(lines);
    RestoreWindowPosition(placement, section);
    const QString id = QString::number(window.winId());
    ManagedWindow shown;
    if (!WaitUntil([&] {
            shown = display.Look(id);
            return shown && shown.frame != shown.inside && window.windowHandle()->isExposed();
        }))
        return {};
    HoldsFor([&] {
        const ManagedWindow now = display.Look(id);
        const bool still = now.frame == shown.frame;
        shown = now;
        return still;
    }, 600);
    if (putAgainstTheFoot) {
        // Asked as a client would; asked again by what it missed, when the window manager takes
        // the place asked for as the frame's.
        const QPoint wanted = shown.inside.topLeft() + QPoint(0, display.WorkArea().bottom() - shown.frame.bottom());
        const int topBefore = window.y();
        QPoint asked = wanted;
        for (int attempt = 0; attempt < 3 && shown.inside.topLeft() != wanted; ++attempt) {
            display.Run(QStringLiteral("xdotool"),
                        {QStringLiteral("windowmove"), id, QString::number(asked.x()), QString::number(asked.y())});
            const QRect before = shown.inside;
            WaitUntil([&] {
                shown = display.Look(id);
                return shown && shown.inside != before;
            }, 2000);
            asked += wanted - shown.inside.topLeft();
        }
        if (shown.inside.topLeft() != wanted || !WaitUntil([&] { return window.y() != topBefore; }, 3000))
            return {};
    }
    SettingsWriter written;
    SaveWindowPosition(placement, written);
    return {written.Written(), shown};
}

// Shows a window of the fixed size at a place written before, then read past the work area's
// right edge and foot: its frame must end on the work area, against them.
void expectPulledOntoTheWorkArea(const WindowManagerDisplay& display, const QSize& size)
{
    // Its frame as written at a start before.
    const auto [lines, first] = shownFrom(display, size,
                                          {QStringLiteral("TOP=3000"), QStringLiteral("LEFT=3000"), QStringLiteral("VISIBLE=True"),
                                           QStringLiteral("WINDOWSTATE=0")});
    ASSERT_TRUE(first) << "the window is not framed";
    ASSERT_EQ(lines.size(), 6);
    // Moved past the screen's right edge and foot.
    QStringList past = lines;
    past[0] = QStringLiteral("TOP=15000");
    past[1] = QStringLiteral("LEFT=30000");
    const auto [written, shown] = shownFrom(display, size, past);
    ASSERT_TRUE(shown) << "the window is not framed";
    const QRect work = display.WorkArea();
    EXPECT_TRUE(work.contains(shown.frame)) << "the frame " << shown.frame.x() << "," << shown.frame.y() << " "
                                            << shown.frame.width() << "x" << shown.frame.height() << " is past the work area "
                                            << work.width() << "x" << work.height();
    // Against the edges it was pulled to: two pixels of the program's away at the most (the
    // screen's pixels it cannot lie on wholly, and the one left for the frame's rounding).
    const int near = int(std::ceil(2 * qApp->devicePixelRatio()));
    EXPECT_GE(shown.frame.right() + near, work.right());
    EXPECT_GE(shown.frame.bottom() + near, work.bottom());
}

TEST_P(PulledAgainstTheEdgeAtAScale, ItsFrameEndsOnTheWorkArea)
{
    const WindowManagerDisplay display(qEnvironmentVariable("MORVA_TEST_DISPLAY"),
                                       qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER").toLongLong(),
                                       WindowManagerNamed(qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER_NAME")));
    ASSERT_TRUE(display.Failure().isEmpty()) << display.Failure().toStdString();
    // The program's monitors: the display's screen.
    InstallScreenMonitors();
    expectPulledOntoTheWorkArea(display, GetParam());
}

// A panel keeping the screen's foot off the work area, 41 of the screen's pixels (more than the
// window managers' own bars).
class Panel {
public:
    explicit Panel(const WindowManagerDisplay& display)
        : display_(display)
    {
        window_.setWindowTitle(QStringLiteral("Panel"));
        window_.resize(200, 20);
        window_.show();
        if (!WaitUntil([&] { return window_.windowHandle()->isExposed(); }))
            return;
        display.Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window_.winId()), QStringLiteral("-f"),
                                              QStringLiteral("_NET_WM_STRUT"), QStringLiteral("32c"), QStringLiteral("-set"),
                                              QStringLiteral("_NET_WM_STRUT"), QStringLiteral("0,0,0,41")});
    }
    // The work area ends above the panel, as the window manager and the window system tell it.
    bool KeepsTheFoot() const
    {
        const double ratio = qApp->devicePixelRatio();
        const int foot = qRound(qApp->primaryScreen()->geometry().height() * ratio) - 41;
        return WaitUntil([&] {
            return display_.WorkArea().bottom() + 1 == foot
                && std::abs(qApp->primaryScreen()->availableGeometry().bottom() + 1 - foot / ratio) < 1;
        });
    }

private:
    const WindowManagerDisplay& display_;
    QWidget window_{nullptr, Qt::Tool};
};

// The same on a work area whose foot falls inside a pixel of the program's: a panel keeps an odd
// number of the screen's pixels at the foot, and at a scale of 2 the window system tells the work
// area half a pixel of the program's taller than it is.
// The display with the panel on it, the program's monitors its screen.
class PulledAgainstAFootInsideAPixel : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.Failure().isEmpty()) << display.Failure().toStdString();
        InstallScreenMonitors();
        ASSERT_TRUE(panel.KeepsTheFoot()) << "the panel keeps no foot off the work area";
    }

    const WindowManagerDisplay display{qEnvironmentVariable("MORVA_TEST_DISPLAY"),
                                       qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER").toLongLong(),
                                       WindowManagerNamed(qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER_NAME"))};
    const Panel panel{display};
};

TEST_P(PulledAgainstAFootInsideAPixel, ItsFrameEndsOnTheWorkArea)
{
    expectPulledOntoTheWorkArea(display, GetParam());
}

// A window the window manager put with its frame's foot on the work area's writes the place it
// read at the next start, where it is pulled onto the room left for the frame's rounding: a start
// with no change writes the file it read.
TEST_P(PulledAgainstAFootInsideAPixel, PutAgainstItByTheWindowManagerItWritesThePlaceItReadAgain)
{
    const auto [lines, first] = shownFrom(display, GetParam(),
                                          {QStringLiteral("TOP=3000"), QStringLiteral("LEFT=3000"), QStringLiteral("VISIBLE=True"),
                                           QStringLiteral("WINDOWSTATE=0")},
                                          true);
    ASSERT_TRUE(first) << "the window manager did not put the window against the foot";
    const auto [again, shown] = shownFrom(display, GetParam(), lines);
    ASSERT_TRUE(shown) << "the window is not framed";
    EXPECT_EQ(again.join(u' ').toStdString(), lines.join(u' ').toStdString());
    EXPECT_TRUE(display.WorkArea().contains(shown.frame))
        << "the frame " << shown.frame.x() << "," << shown.frame.y() << " " << shown.frame.width() << "x" << shown.frame.height()
        << " is past the work area";
}

// The work area the program's monitors tell at a scale that is not whole lies on the screen's
// pixels within the one the window manager tells: an edge that falls inside a pixel of the
// program's is taken inwards, so that a frame put against it lies on the work area. It gives up
// two pixels of the program's at the most at an edge.
class MonitorWorkAreaAtAScale : public ::testing::TestWithParam<int> {};

TEST_P(MonitorWorkAreaAtAScale, LiesOnTheWorkAreaTheWindowManagerTells)
{
    const WindowManagerDisplay display(qEnvironmentVariable("MORVA_TEST_DISPLAY"),
                                       qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER").toLongLong(),
                                       WindowManagerNamed(qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER_NAME")));
    ASSERT_TRUE(display.Failure().isEmpty()) << display.Failure().toStdString();
    const ScreenMonitors monitors;
    QRect screen;
    QRect work;
    ASSERT_TRUE(monitors.MonitorInfo(monitors.PrimaryMonitor(), &screen, &work));
    const double ratio = monitors.PixelRatio(monitors.PrimaryMonitor());
    ASSERT_EQ(ratio, 1.5);
    const QRect told = display.WorkArea();
    ASSERT_TRUE(told.isValid());
    const auto onScreen = [ratio](int edge) { return edge * ratio; };
    const double left = onScreen(work.left());
    const double top = onScreen(work.top());
    const double right = onScreen(work.left() + work.width());
    const double foot = onScreen(work.top() + work.height());
    const std::string seen = QStringLiteral("%1,%2 to %3,%4 of the screen's where the window manager tells %5,%6 to %7,%8")
                                 .arg(left).arg(top).arg(right).arg(foot)
                                 .arg(told.left()).arg(told.top()).arg(told.left() + told.width()).arg(told.top() + told.height())
                                 .toStdString();
    EXPECT_TRUE(left >= told.left() && top >= told.top() && right <= told.left() + told.width() && foot <= told.top() + told.height())
        << seen;
    const double most = 2 * ratio;
    EXPECT_TRUE(left - told.left() <= most && top - told.top() <= most && told.left() + told.width() - right <= most
                && told.top() + told.height() - foot <= most)
        << seen;
}

// Under openbox the work area is the screen, 1366 x 768: its right edge falls inside a pixel of the
// program's; icewm's task bar keeps the foot off it.
INSTANTIATE_TEST_SUITE_P(OpenboxScale1_5, MonitorWorkAreaAtAScale, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(IcewmScale1_5, MonitorWorkAreaAtAScale, ::testing::Values(0));

// Fixed sizes, in the program's pixels, whose frames fall between the screen's pixels at 1.5.
const auto pulledSizes = ::testing::Values(QSize(533, 121), QSize(298, 82), QSize(401, 157));
const auto pulledName = [](const ::testing::TestParamInfo<QSize>& info) {
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
};
// On a screen whose pixels are whole in the program's at 1.5 (1920 x 1080: 1280 x 720), and on
// one whose are not (1366 x 768).
INSTANTIATE_TEST_SUITE_P(IcewmScale1_5Screen1920x1080, PulledAgainstTheEdgeAtAScale, pulledSizes, pulledName);
INSTANTIATE_TEST_SUITE_P(IcewmScale1_5, PulledAgainstTheEdgeAtAScale, pulledSizes, pulledName);
INSTANTIATE_TEST_SUITE_P(FluxboxScale1_5, PulledAgainstTheEdgeAtAScale, pulledSizes, pulledName);
// Under jwm, whose frame's foot is an even number of the screen's pixels: the frame counted in the
// program's pixels ends where the drawn one does.
INSTANTIATE_TEST_SUITE_P(JwmScale2, PulledAgainstAFootInsideAPixel, pulledSizes, pulledName);
INSTANTIATE_TEST_SUITE_P(JwmScale1_5, PulledAgainstAFootInsideAPixel, pulledSizes, pulledName);

} // namespace
} // namespace morva::test

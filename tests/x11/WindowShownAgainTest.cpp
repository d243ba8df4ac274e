// A window maximised, then hidden and shown again before the window manager has heard of the
// hide: the window manager lets the window go only then, and takes off the state the window had,
// also the one written for the new map. The window manager is stopped between the hide and the
// show, so that it hears of both only after the show, as it does under load or at a quick second
// press of a window's menu key. The window manager may have maximised the window already, told
// or not yet heard by a program busy meanwhile. The tests run under openbox and fluxbox (a frame of another
// shape, and its own key to maximise), and under fluxbox at a scale as well.
#include "WindowManagerDisplay.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/ui/WidgetPlacement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>

namespace morva::test {
namespace {

// The window as the window manager shows it once it stands still in the state asked for.
ManagedWindow settledAs(const WindowManagerDisplay& display, const QString& id, bool maximised)
{
    ManagedWindow last;
    int same = 0;
    WaitUntil([&] {
        // Standing still: three looks alike, some 40 ms apart.
        if (last)
            QThread::msleep(40);
        const ManagedWindow now = display.Look(id);
        if (now && now.maximised == maximised && last && now.frame == last.frame && now.maximised == last.maximised)
            ++same;
        else
            same = 0;
        last = now;
        return same >= 3;
    });
    return same >= 3 ? last : ManagedWindow();
}

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

QRect framePlaced(const WidgetPlacement& placement)
{
    const auto px = [](double twips) { return int(std::lround(twips / TwipsPerPixel)); };
    return QRect(px(placement.Left()), px(placement.Top()), px(placement.Width()), px(placement.Height()));
}

// The frame the placement keeps is the one the window manager shows, in the program's pixels:
// at a scale above 1 a frame's border of one device pixel is half a pixel of the program's, so
// within a pixel; at scale 1, exactly.
::testing::AssertionResult placedAt(const WidgetPlacement& placement, const QRect& device, double scale)
{
    const QRect placed = framePlaced(placement);
    const auto px = [scale](int v) { return int(std::lround(v / scale)); };
    const QRect seen(QPoint(px(device.left()), px(device.top())),
                     QSize(px(device.right() + 1) - px(device.left()), px(device.bottom() + 1) - px(device.top())));
    const int slack = scale == 1 ? 0 : 1;
    if (std::abs(placed.left() - seen.left()) <= slack && std::abs(placed.top() - seen.top()) <= slack
        && std::abs(placed.width() - seen.width()) <= slack && std::abs(placed.height() - seen.height()) <= slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "placed at " << text(placed) << " where the window manager shows " << text(seen);
}

// Whether the window manager had maximised the window before it was hidden, whether the window
// had heard of it by then, and how many times it was hidden and shown again.
struct ShownAgain {
    const char* name;
    bool toldMaximised;
    int times;
    bool heard = true;
    // The program is held up once it has asked for the state again on the new map, till the
    // window manager has answered: it reads the answer only after (the window manager may have
    // set the state more than once by then, and the window system hears the last).
    bool slowAfterAsking = false;
};

// Holds the program up for a while once the window is asked maximised by the program after the
// show, at the next pass of the test's wait (the request has gone to the X server by then).
class SlowAfterAsking : public QObject {
public:
    bool armed = false;
    bool asked = false;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (armed && event->type() == QEvent::WindowStateChange && !event->spontaneous()
            && (static_cast<QWidget*>(parent())->windowState() & Qt::WindowMaximized))
            asked = true;
        return false;
    }

    void holdUpOnce()
    {
        if (std::exchange(asked, false) && std::exchange(armed, false))
            QThread::msleep(1500);
    }
};

void PrintTo(const ShownAgain& shown, std::ostream* out)
{
    *out << shown.name;
}

class WindowShownAgainBeforeTheHideIsHeard : public ::testing::TestWithParam<ShownAgain> {};

TEST_P(WindowShownAgainBeforeTheHideIsHeard, ComesBackMaximisedAndUnMaximisesToItsPlace)
{
    const WindowManagerDisplay display(qEnvironmentVariable("MORVA_TEST_DISPLAY"),
                                       qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER").toLongLong(),
                                       WindowManagerNamed(qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER_NAME")));
    ASSERT_TRUE(display.Failure().isEmpty()) << display.Failure().toStdString();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Shown again"));
    WidgetPlacement placement(&window);
    placement.SetLeft(300 * TwipsPerPixel);
    placement.SetTop(200 * TwipsPerPixel);
    placement.SetWidth(320 * TwipsPerPixel);
    placement.SetHeight(240 * TwipsPerPixel);
    window.show();
    const QString id = QString::number(window.winId());
    const ManagedWindow normal = settledAs(display, id, false);
    ASSERT_TRUE(normal) << "the window is not on the screen";
    ASSERT_NE(normal.frame, normal.inside) << "the window is not framed";
    const double scale = window.devicePixelRatio();
    EXPECT_TRUE(placedAt(placement, normal.frame, scale));

    placement.SetWindowState(WindowMaximised);
    if (GetParam().toldMaximised && GetParam().heard)
        ASSERT_TRUE(settledAs(display, id, true)) << "the window is not maximised";
    // Maximised by the window manager while the program was busy: what it told waits unread.
    if (GetParam().toldMaximised && !GetParam().heard) {
        QElapsedTimer busy;
        busy.start();
        ManagedWindow last;
        for (ManagedWindow now; !(now.maximised && now.frame == last.frame) && busy.elapsed() < EventWaitMs; QThread::msleep(40)) {
            last = now;
            now = display.Look(id);
        }
        ASSERT_LT(busy.elapsed(), EventWaitMs) << "the window is not maximised";
    }

    SlowAfterAsking slow;
    slow.setParent(&window);
    window.installEventFilter(&slow);
    slow.armed = GetParam().slowAfterAsking;

    ASSERT_TRUE(display.PauseManager());
    for (int i = 0; i < GetParam().times; ++i) {
        window.hide();
        window.show();
    }
    // The server has taken the hide and the show once it has a title set after them.
    window.setWindowTitle(QStringLiteral("Shown again, and titled"));
    const bool taken = WaitUntil([&] {
        return display.Run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("WM_NAME")})
            .contains(QLatin1String("titled"));
    });
    display.ResumeManager();
    ASSERT_TRUE(taken);

    if (GetParam().slowAfterAsking)
        WaitUntil([&] {
            slow.holdUpOnce();
            return !slow.armed;
        });
    const ManagedWindow back = settledAs(display, id, true);
    EXPECT_TRUE(back) << "the window does not come back maximised";
    // The program hears of the state after the window manager has set it.
    EXPECT_TRUE(WaitUntil([&] { return placement.WindowState() == WindowMaximised; })) << "the placement holds the window normal";
    EXPECT_TRUE(placedAt(placement, normal.frame, scale)) << "the normal place changed";

    // Un-maximised by the user: where it was.
    if (back) {
        display.ToggleMaximised(back);
        const ManagedWindow restored = settledAs(display, id, false);
        ASSERT_TRUE(restored) << "the window is not restored";
        EXPECT_EQ(text(restored.frame), text(normal.frame)) << "restored elsewhere";
        EXPECT_TRUE(WaitUntil([&] { return placement.WindowState() == WindowNormal; }))
            << "the placement holds the window maximised (Qt holds its state " << int(window.windowState()) << ")";
        EXPECT_TRUE(placedAt(placement, normal.frame, scale));
    }
}

const auto shownAgainCases = ::testing::Values(ShownAgain{"RightAfterItWasAskedFor", false, 1},
                                               ShownAgain{"WhenTheWindowManagerHadToldIt", true, 1},
                                               ShownAgain{"TwiceWhenTheWindowManagerHadToldIt", true, 2},
                                               ShownAgain{"WhenTheWindowManagerHadMaximisedItUnheard", true, 1, false},
                                               ShownAgain{"AndTheProgramReadTheAnswerLate", true, 1, false, true});
const auto shownAgainName = [](const ::testing::TestParamInfo<ShownAgain>& info) { return std::string(info.param.name); };
// The prefix names the window manager and the scale the tests run under (OnDisplayTestMain).
INSTANTIATE_TEST_SUITE_P(OpenboxScale1, WindowShownAgainBeforeTheHideIsHeard, shownAgainCases, shownAgainName);
INSTANTIATE_TEST_SUITE_P(FluxboxScale1, WindowShownAgainBeforeTheHideIsHeard, shownAgainCases, shownAgainName);
INSTANTIATE_TEST_SUITE_P(FluxboxScale1_5, WindowShownAgainBeforeTheHideIsHeard, shownAgainCases, shownAgainName);

} // namespace
} // namespace morva::test

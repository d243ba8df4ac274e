// A window maximised, then hidden and shown again before the window manager has heard of the
// hide: the window manager lets the window go only then, and takes off the state the window had,
// also the one written for the new map. The window manager is stopped between the hide and the
// show, so that it hears of both only after the show, as it does under load or at a quick second
// press of a window's menu key.
#include "WindowManagerDisplay.h"
#include "shell/core/windows/Twips.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/ui/WidgetPlacement.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace morva::test {
namespace {

// Waits until the condition holds, the program's events handled meanwhile (the window hears of
// the window manager through them); false when it does not hold within the time.
template <class Condition>
bool until(Condition condition, int timeoutMs = EventWaitMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (condition())
            return true;
        QThread::msleep(10);
    }
    return false;
}

// The window as the window manager shows it once it stands still in the state asked for.
ManagedWindow settledAs(const WindowManagerDisplay& display, const QString& id, bool maximised)
{
    ManagedWindow last;
    int same = 0;
    until([&] {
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

QRect framePlaced(const WidgetPlacement& placement)
{
    const auto px = [](double twips) { return int(std::lround(twips / TwipsPerPixel)); };
    return QRect(px(placement.Left()), px(placement.Top()), px(placement.Width()), px(placement.Height()));
}

// Whether the window manager had reported the window maximised before it was hidden, and how
// many times it was hidden and shown again.
struct ShownAgain {
    const char* name;
    bool toldMaximised;
    int times;
};

void PrintTo(const ShownAgain& shown, std::ostream* out)
{
    *out << shown.name;
}

class WindowShownAgainBeforeTheHideIsHeard : public ::testing::TestWithParam<ShownAgain> {};

TEST_P(WindowShownAgainBeforeTheHideIsHeard, ComesBackMaximisedAndUnMaximisesToItsPlace)
{
    const WindowManagerDisplay display(qEnvironmentVariable("MORVA_TEST_DISPLAY"),
                                       qEnvironmentVariable("MORVA_TEST_WINDOW_MANAGER").toLongLong());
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
    EXPECT_EQ(framePlaced(placement), normal.frame);

    placement.SetWindowState(WindowMaximised);
    if (GetParam().toldMaximised)
        ASSERT_TRUE(settledAs(display, id, true)) << "the window is not maximised";

    ASSERT_TRUE(display.PauseManager());
    for (int i = 0; i < GetParam().times; ++i) {
        window.hide();
        window.show();
    }
    // The server has taken the hide and the show once it has a title set after them.
    window.setWindowTitle(QStringLiteral("Shown again, and titled"));
    const bool taken = until([&] {
        return display.Run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("WM_NAME")})
            .contains(QLatin1String("titled"));
    });
    display.ResumeManager();
    ASSERT_TRUE(taken);

    const ManagedWindow back = settledAs(display, id, true);
    EXPECT_TRUE(back) << "the window does not come back maximised";
    EXPECT_EQ(placement.WindowState(), WindowMaximised);
    EXPECT_EQ(framePlaced(placement), normal.frame) << "the normal place changed";

    // Un-maximised by the user: where it was.
    if (back) {
        display.DoubleClickTitle(back);
        const ManagedWindow restored = settledAs(display, id, false);
        ASSERT_TRUE(restored) << "the window is not restored";
        EXPECT_EQ(restored.frame, normal.frame);
        EXPECT_EQ(placement.WindowState(), WindowNormal);
        EXPECT_EQ(framePlaced(placement), normal.frame);
    }
}

INSTANTIATE_TEST_SUITE_P(Maximised, WindowShownAgainBeforeTheHideIsHeard,
                         ::testing::Values(ShownAgain{"RightAfterItWasAskedFor", false, 1},
                                           ShownAgain{"WhenTheWindowManagerHadToldIt", true, 1},
                                           ShownAgain{"TwiceWhenTheWindowManagerHadToldIt", true, 2}),
                         [](const ::testing::TestParamInfo<ShownAgain>& info) { return std::string(info.param.name); });

} // namespace
} // namespace morva::test

// Window placement on two real screens of the offscreen platform. The screen layout can only be
// given when the application starts, so the test runs this test program again with a layout of
// two screens side by side and only the child test selected.
#include "support/SettingsSections.h"
#include "shell/core/windows/Monitors.h"
#include "shell/core/windows/WindowPlacement.h"
#include "shell/ui/ScreenMonitors.h"
#include "shell/ui/WidgetPlacement.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <gtest/gtest.h>

using namespace morva;

namespace {
const char* const ChildVariable = "MORVA_TWO_SCREENS_CHILD";
}

TEST(TwoScreens, AWindowSavedOnTheRightScreenComesBackThere)
{
    const test::ChildRun run = test::RunOnScreens(
        R"({"screens":[)"
        R"({"name":"left","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1},)"
        R"({"name":"right","x":1920,"y":0,"width":1280,"height":1024,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})",
        ChildVariable, "TwoScreensChild.*", 1);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

TEST(TwoScreensChild, PlacementOnTheScreensOfTheWindowSystem)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "runs only inside TwoScreens";

    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    const ScreenMonitors screens;
    ScopedMonitorPlatform scope(&screens);

    MonitorList list;
    ASSERT_EQ(list.Monitors().size(), 2);
    EXPECT_EQ(list.Monitors().at(0).Left, 0);
    EXPECT_EQ(list.Monitors().at(1).Left, 1920);
    EXPECT_EQ(list.Monitors().at(1).WorkBottom, 1024);

    QMainWindow window;
    WidgetPlacement placement(&window);
    window.move(2500, 100);
    window.resize(400, 300);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.screen()->name(), "right");
    SettingsWriter written;
    SaveWindowPosition(placement, written);
    const QStringList saved = written.Written();

    // Moved to the left screen meanwhile; the saved lines bring it back.
    window.move(100, 100);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.screen()->name(), "left");
    SettingsReader section = test::SectionReader(saved);
    RestoreWindowPosition(placement, section);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.pos(), QPoint(2500, 100));
    EXPECT_EQ(window.screen()->name(), "right");

    // Saved partly beyond the right screen's bottom-right corner: pulled in on that screen.
    const QStringList off = {"TOP=" + QString::number(900 * 15), "LEFT=" + QString::number(3000 * 15), "HEIGHT=4500",
                             "WIDTH=6000", "VISIBLE=True", "WINDOWSTATE=0"};
    section = test::SectionReader(off);
    RestoreWindowPosition(placement, section);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.pos(), QPoint(3200 - 400, 1024 - 300));
    EXPECT_EQ(window.screen()->name(), "right");
}

// The work area as the window system tells it at a scale, in the program's pixels rounded to the
// nearest, and the part of it whose every pixel lies on the screen: a window put against its edge
// lies wholly on the screen. (At 1.5 a screen 1366 pixels wide is told as 911 of the program's.)
TEST(ScreenWorkArea, AtAScaleThatIsNotWholeItKeepsThePixelsWhollyOnTheScreen)
{
    struct Case {
        QRect told;
        double ratio;
        QRect whole;
    };
    const Case cases[] = {
        {QRect(0, 0, 911, 512), 1.5, QRect(0, 0, 910, 512)},    // 1366 x 768
        {QRect(0, 0, 533, 400), 1.5, QRect(0, 0, 532, 400)},    // 800 x 600
        {QRect(0, 0, 1280, 720), 1.5, QRect(0, 0, 1280, 720)},  // 1920 x 1080: whole already
        {QRect(0, 17, 911, 495), 1.5, QRect(0, 18, 910, 494)},  // a bar of 25 pixels above
        {QRect(0, 0, 683, 384), 2, QRect(0, 0, 683, 384)},      // a whole scale: as told
        {QRect(911, 0, 911, 512), 1.5, QRect(912, 0, 910, 512)}, // a second screen on the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1,%2 %3x%4 at %5").arg(c.told.x()).arg(c.told.y()).arg(c.told.width()).arg(c.told.height()).arg(c.ratio).toStdString());
        const QRect whole = WholePixelsOf(c.told, c.ratio);
        EXPECT_EQ(whole, c.whole);
        // Every pixel of it is on the screen's: its far edges fall within the screen's pixels.
        EXPECT_LE((whole.x() + whole.width()) * c.ratio, std::floor((c.told.x() + c.told.width()) * c.ratio));
    }
}

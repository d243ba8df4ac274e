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

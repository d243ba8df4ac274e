// The placement of real windows: a maximised window keeps its normal rectangle in the settings.
#include "shell/core/SettingsLines.h"
#include "shell/core/WindowPlacement.h"
#include "shell/ui/WidgetPlacement.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <gtest/gtest.h>

using namespace morva;

TEST(WidgetPlacement, AMaximisedWindowSavesItsNormalRectangle)
{
    QMainWindow window;
    window.move(100, 80);
    window.resize(400, 300);
    window.show();
    window.showMaximized();
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isMaximized());

    WidgetPlacement placement(&window);
    ClearSettingsLines();
    SaveWindowPosition(placement);
    EXPECT_EQ(SettingsLines().list(),
              (QStringList{"TOP=1200", "LEFT=1500", "HEIGHT=4500", "WIDTH=6000", "VISIBLE=True", "WINDOWSTATE=2"}));

    // Restored into a fresh window: the normal rectangle first, then maximised.
    QMainWindow again;
    WidgetPlacement placed(&again);
    RestoreWindowPosition(placed);
    QCoreApplication::processEvents();
    EXPECT_TRUE(again.isVisible());
    EXPECT_TRUE(again.isMaximized());
    again.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.pos(), QPoint(100, 80));
    EXPECT_EQ(again.size(), QSize(400, 300));
}

TEST(WidgetPlacement, AHiddenMaximisedWindowSavesWhatItWasGiven)
{
    const QStringList lines{"TOP=1200", "LEFT=1500", "HEIGHT=4500", "WIDTH=6000", "VISIBLE=False", "WINDOWSTATE=2"};
    QWidget window;
    WidgetPlacement placement(&window);
    ClearSettingsLines();
    for (int i = 0; i < lines.size(); ++i)
        SettingsLines()[i + 1] = lines.at(i);
    RestoreWindowPosition(placement);
    ASSERT_TRUE(window.isMaximized());
    ClearSettingsLines();
    SaveWindowPosition(placement);
    EXPECT_EQ(SettingsLines().list(), lines);
}

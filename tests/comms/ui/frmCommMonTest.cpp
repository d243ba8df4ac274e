// The comms monitor's buttons as a user presses them.
#include "comms/core/MonitorFrames.h"
#include "comms/ui/frmCommMon.h"
#include "peripherals/io/core/TimerRequests.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/ui/WindowsOnScreen.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "support/StandInWindow.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace morva {
namespace {

// The monitor stays above the main window as the other tool windows do: with the main window
// maximised, a click in the editor once hid it.
TEST(frmCommMonTest, StaysAboveTheMainWindow)
{
    QMainWindow mainWindow;
    KeepToolWindowsAbove(&mainWindow);
    mainWindow.show();
    frmCommMon monitor;
    monitor.show();
    ASSERT_NE(monitor.windowHandle(), nullptr);
    EXPECT_EQ(monitor.windowHandle()->transientParent(), mainWindow.windowHandle());
}

// The SetTimers "Do It!" button asks the timers window for the groups in its boxes, as one
// character each, every time it is pressed (pressing it used to read freed memory).
TEST(frmCommMonTest, SetTimersSendsTheGroupsOnEveryPress)
{
    RegisteredStandIn timers(TimersWindowName);
    frmCommMon monitor;
    EXPECT_EQ(monitor.Command2->text(), "Do It!");
    QTest::mouseClick(monitor.Command2, Qt::LeftButton);
    QTest::mouseClick(monitor.Command2, Qt::LeftButton);
    monitor.Text1[0]->setText(" 1 2");
    monitor.Text1[1]->setText("7x");
    monitor.Text1[2]->setText("");
    QTest::mouseClick(monitor.Command2, Qt::LeftButton);

    const QList<RecordedCall>& calls = timers.Calls();
    ASSERT_EQ(calls.size(), 3);
    const QString expected[] = {QString(QChar(2)) + QChar(2) + QChar(3), QString(QChar(2)) + QChar(2) + QChar(3),
                                QString(QChar(12)) + QChar(7) + QChar(0)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].code, TimerSetGroups);
        EXPECT_EQ(calls[i].args.at(1) + calls[i].args.at(2) + calls[i].args.at(3), expected[i]) << "press " << i;
    }
}

} // namespace
} // namespace morva

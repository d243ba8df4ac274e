// The comms monitor's buttons as a user presses them.
#include "comms/core/MonitorFrames.h"
#include "comms/ui/frmCommMon.h"
#include "peripherals/io/core/TimerRequests.h"
#include "shell/core/text/HexText.h"
#include "shell/core/windows/WindowRegistry.h"
#include "shell/ui/WindowsOnScreen.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "support/StandInWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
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

// A board that floods the link with bad frames adds a line a frame: each goes at the end of what
// the box holds, which keeps only the newest lines and leaves the user's place in it alone.
TEST(frmCommMonTest, LinesGoAtTheEndAndOnlyTheNewestAreKept)
{
    frmCommMon monitor;
    QPlainTextEdit& box = *monitor.txtRxSim;
    box.setPlainText("01 02 03");
    QTextCursor typing = box.textCursor();
    typing.setPosition(3);
    box.setTextCursor(typing);
    monitor.AppendRxSim("CS\r\n");
    EXPECT_EQ(box.toPlainText(), "01 02 03CS\n");
    EXPECT_EQ(box.textCursor().position(), 3) << "the user's place in the box";

    for (int i = 0; i < MonitorMostLines + 500; ++i)
        monitor.AppendRxSim(QString::number(i) + "\r\n");
    EXPECT_EQ(box.blockCount(), MonitorMostLines);
    EXPECT_EQ(box.document()->firstBlock().text(), "501");
    EXPECT_TRUE(box.toPlainText().endsWith(QString::number(MonitorMostLines + 499) + "\n"));
}

// The link's lines show whole frames in hexadecimal, as long as a board makes them: the labels
// stay as wide as the window, which keeps its size, and the text stays whole behind them.
TEST(frmCommMonTest, ALongFrameLeavesTheWindowItsWidth)
{
    frmCommMon monitor;
    monitor.show();
    const QSize before = monitor.size();
    for (int bytes : {400, 1 << 20}) {
        const QString line = "Rx: " + HexToAsciiString(QByteArray(bytes, '\x5A'));
        monitor.ShowRx(line);
        monitor.ShowEeprom("Perm: " + HexToAsciiString(QByteArray(bytes, '\x01')));
        QApplication::processEvents();
        EXPECT_EQ(monitor.size(), before) << bytes;
        EXPECT_LE(monitor.lblRx->geometry().right(), monitor.rect().right()) << bytes;
        EXPECT_LE(monitor.lblEeprom->geometry().right(), monitor.rect().right()) << bytes;
        EXPECT_EQ(monitor.lblRx->text(), line);
    }
}

} // namespace
} // namespace morva

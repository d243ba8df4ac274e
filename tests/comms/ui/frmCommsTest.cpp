// The Module window: a click on Connect reaches a simulated board on a pseudo-terminal, the board
// is identified, and the broadcasts and the board's set-up reach the other windows in order.
#include "SimulatedBoard.h"
#include "comms/core/BoardIdentityDecoder.h"
#include "comms/core/CommsLink.h"
#include "comms/core/LinkStandIns.h"
#include "comms/ui/frmComms.h"
#include "shell/core/AppState.h"
#include "shell/core/WindowRegistry.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTest>

namespace morva {
namespace {

using test::Doubles;
using test::SimulatedBoard;

class NoPoints : public BoardPointsSink {
public:
    void OutputsFromBoard(const QByteArray&) override {}
    void InputsFromBoard(const QByteArray&) override {}
};

class frmCommsTest : public ::testing::Test {
protected:
    SimulatedBoard board;
    NoPoints points;
    StandInBoardAnalog analog;
    StandInCommsPanels panels;
    CommsWindowModel model{panels};
    BoardIdentityDecoder decoder{model};
    StandInCommsMonitor monitor;
    StandInTerminalPort terminal;
    CommsLink link{LinkParts{&points, &analog, &decoder, &model, &monitor, &terminal}};
    frmComms* window = nullptr;

    void SetUp() override
    {
        State().comms.ComPortNumber = board.DevicePath();
        board.identity[3] = char(128);  // data memory
        board.identity[16] = 0;         // dialect 3
        board.identity[17] = 3;
        model.AttachLink(link);
        window = RegisterCommsWindow(model);
        window->show();
    }
    void TearDown() override { delete window; }

    void Settle(int ms = 40)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
    }

    bool TickUntilStopped()
    {
        for (int tick = 0; tick < 40 && link.LinkState() != LinkStopped; ++tick) {
            link.Tick();
            Settle();
        }
        return link.LinkState() == LinkStopped;
    }

    QStringList Broadcasts(const QString& windowName) const
    {
        QStringList states;
        for (const RecordedCall& call : Windows().UnansweredCalls()) {
            if (call.window == windowName && call.code == 3)
                states.append(call.args.at(1));
        }
        return states;
    }
};

TEST_F(frmCommsTest, ConnectClickReachesConnectedAndTheBoardSetsUpTheProgram)
{
    EXPECT_EQ(window->windowTitle(), "Module: Disc");
    EXPECT_TRUE(window->cmdConnect()->isVisible());
    EXPECT_FALSE(window->cmdRun()->isVisible());

    QTest::mouseClick(window->cmdConnect(), Qt::LeftButton);
    EXPECT_EQ(window->windowTitle(), "Module: Connecting");
    EXPECT_FALSE(window->cmdRun()->isEnabled());
    ASSERT_TRUE(TickUntilStopped());
    EXPECT_EQ(window->windowTitle(), "Module V3.10 Stop");
    EXPECT_TRUE(window->cmdRun()->isVisible());
    EXPECT_TRUE(window->cmdRun()->isEnabled());
    EXPECT_FALSE(window->cmdConnect()->isVisible());
    EXPECT_EQ(window->lblProgMemSize()->text(), "Prog mem:65487 bytes");

    // The main window heard connecting, then connected, each once.
    EXPECT_EQ(Broadcasts("frmMDI"), QStringList({" 3", " 2"}));
    // The board's set-up and its dialect reached their windows; the board is named.
    QStringList order;
    for (const RecordedCall& call : Windows().UnansweredCalls()) {
        if (call.window == "frmIOsim" && call.code == 8)
            order.append("io");
        if (call.window == "frmMDI" && call.args.at(1) == " 2")
            order.append("connected");
        if (call.window == "frmDialects" && call.code == 4)
            order.append("dialect " + call.args.at(1));
    }
    EXPECT_EQ(order, QStringList({"io", "connected", "dialect  3"}));
    EXPECT_EQ(State().comms.BoardName, "Kex733");
    // Dialect 3 asks for the permanent memory.
    bool permanentAsked = false;
    for (const QByteArray& command : board.heard)
        permanentAsked |= command == QByteArray(1, char(0xC0));
    EXPECT_TRUE(permanentAsked);

    // Disc drops the link; the window shows Connect again.
    QTest::mouseClick(window->cmdDisconnect(), Qt::LeftButton);
    EXPECT_EQ(window->windowTitle(), "Module: Disc");
    EXPECT_EQ(Broadcasts("frmMDI").last(), " 0");
}

TEST_F(frmCommsTest, ConnectWithoutAPortOnlySaysSo)
{
    State().comms.ComPortNumber.clear();
    QTest::mouseClick(window->cmdConnect(), Qt::LeftButton);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, NoPortText);
    EXPECT_EQ(link.LinkState(), LinkDisconnected);
    EXPECT_EQ(link.Record().PortMode, PortInitial);
}

TEST_F(frmCommsTest, ShiftOnConnectAndComOpenThePortChooser)
{
    QTest::mousePress(window->cmdConnect(), Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseClick(window->cmdCom(), Qt::LeftButton);
    EXPECT_EQ(panels.portChoosers, 2);
    EXPECT_EQ(link.LinkState(), LinkDisconnected);
}

TEST_F(frmCommsTest, CloseAsksAndNoKeepsTheWindow)
{
    Doubles().messages.answers = {vbNo};
    window->close();
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].title, "QUIT?");
    EXPECT_TRUE(window->isVisible());
}

} // namespace
} // namespace morva

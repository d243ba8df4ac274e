// The comms monitor during a download against the simulated board on a pseudo-terminal: its
// Label3 and Label4 show the block compared and the bytes the board returned for it, whether the
// window was made before the download or only afterwards.
#include "PtyLine.h"
#include "SimulatedBoard.h"
#include "comms/core/CommsLink.h"
#include "comms/core/ProgramDownload.h"
#include "comms/ui/CommsMonitorOnFirstUse.h"
#include "comms/ui/frmCommMon.h"
#include "instructions/core/ProgramRules.h"
#include "shell/core/text/HexText.h"
#include "support/LinkStandIns.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace morva {
namespace {

using test::BoardIdentityRecord;
using test::SimulatedBoard;

class DownloadOnMonitor : public ::testing::Test {
protected:
    SimulatedBoard board;
    test::NoBoardPoints points;
    StandInBoardAnalog analog;
    MinimalIdentityDecoder identity;
    StandInLinkWindow window;
    CommsMonitorOnFirstUse monitor;
    StandInTerminalPort terminal;
    test::RecordingProgressBox box;
    std::unique_ptr<CommsLink> link;

    void SetUp() override
    {
        link = test::LinkOnBoardLine(board, LinkParts{&points, &analog, &identity, &window, &monitor, &terminal}, box);
        ASSERT_TRUE(link->Port().IsOpen());
    }

    void Connect()
    {
        link->fsmComms("C");
        ASSERT_TRUE(test::SettleLine(board, *link)) << "the line did not settle";
        ASSERT_NE(test::TicksUntil(board, *link, [this] { return link->LinkState() == LinkStopped; }, 40), -1);
    }

    void Download(const QByteArray& image)
    {
        link->DownloadProgram(image, 0);
        ASSERT_TRUE(test::SettleLine(board, *link)) << "the line did not settle";
        ASSERT_NE(test::TicksUntil(board, *link, [this] { return !link->Download().Running(); }, 400), -1);
        ASSERT_EQ(link->Status().DownloadStatus, 1);
    }

    // The 8 bytes at an address as the board holds them, after the address.
    QByteArray BoardBytes(int address) const
    {
        return QByteArray(1, char(address >> 8)) + char(address & 0xFF) + board.memory.mid(address, 8);
    }
};

QByteArray Image(int codeBytes)
{
    QByteArray image(48, '\0');
    for (int i = 0; i < codeBytes; ++i)
        image.append(char((i * 29 + 5) & 0xFF));
    return image;
}

TEST_F(DownloadOnMonitor, EightByteBlocksShowTheLastBlockAndItsReadBack)
{
    Connect();
    // Made and shown before the download: the labels follow it.
    monitor.SetMonitorVisible(true);
    frmCommMon* shown = monitor.MadeWindow();
    ASSERT_NE(shown, nullptr);
    const QByteArray image = Image(21); // the last block: 5 bytes at 0040
    Download(image);
    const QByteArray lastBlock = QByteArray("\x00\x40", 2) + StampImageLength(image).mid(64);
    EXPECT_EQ(shown->Label3->text(), HexToAsciiString(lastBlock));
    EXPECT_EQ(shown->Label4->text(), HexToAsciiString(BoardBytes(64)));
    EXPECT_TRUE(shown->Label4->text().startsWith(shown->Label3->text()));
}

TEST_F(DownloadOnMonitor, AMonitorMadeAfterTheDownloadShowsWhatItLastCompared)
{
    board.identity = BoardIdentityRecord(1);
    Connect();
    ASSERT_TRUE(link->CrcDownloadMode());
    ASSERT_EQ(monitor.MadeWindow(), nullptr);
    const QByteArray image = Image(300); // three CRC blocks
    Download(image);
    // The image's last piece (4 bytes at 0158) against what the board returned for it.
    frmCommMon* made = monitor.Window();
    EXPECT_EQ(made->Label3->text(), HexToAsciiString(QByteArray("\x01\x58", 2) + StampImageLength(image).mid(344)));
    EXPECT_EQ(made->Label4->text(), HexToAsciiString(BoardBytes(344)));
}

} // namespace
} // namespace morva

// One board after another on the same link, end to end: the program's identification decodes each
// board's status answer from a simulated board on a pseudo-terminal, and what one board's record
// said does not decide how the next board's download is sent or checked.
#include "PtyLine.h"
#include "RecordingBoardSetup.h"
#include "SimulatedBoard.h"
#include "comms/core/BoardIdentityDecoder.h"
#include "comms/core/CommsLink.h"
#include "comms/core/CommsWindowModel.h"
#include "comms/core/ProgramDownload.h"
#include "instructions/core/CurrentBoard.h"
#include "instructions/core/ProgramRules.h"
#include "support/Doubles.h"
#include "support/LinkStandIns.h"
#include "support/SessionInstructions.h"

#include <gtest/gtest.h>

namespace morva {
namespace {

using test::Doubles;
using test::SimulatedBoard;

// A board's record of 19 bytes: no verify-skip byte, 9600 baud only.
const QByteArray ShortRecord = QByteArray::fromHex("03 03 64 C8 06 13 16 04 04 4C 13 00 00 00 00 00 00 01 00");

// The same board with bytes 19 to 22: its speed capability, its verify-skip code, analog
// configuration 0 and no page 0.
QByteArray LongRecord(int highSpeed, int verifySkipCode)
{
    QByteArray record = ShortRecord;
    record[18] = char(highSpeed);
    return record + char(verifySkipCode) + QByteArray(2, '\0');
}

QByteArray ProgramImage(int codeBytes)
{
    QByteArray image(48, '\0');
    for (int i = 0; i < codeBytes; ++i)
        image.append(char((i * 29 + 7) & 0xFF));
    return image;
}

class BoardChangeOnPty : public ::testing::Test {
protected:
    SimulatedBoard board;
    test::NoBoardPoints points;
    StandInBoardAnalog analog;
    StandInCommsPanels panels;
    CommsWindowModel window{panels};
    test::RequestLog log;
    test::RecordingBoardSetup setup{log};
    CurrentBoard target{test::SessionInstructions()};
    BoardIdentityDecoder decoder{window, setup, target};
    StandInCommsMonitor monitor;
    StandInTerminalPort terminal;
    test::RecordingProgressBox box;
    std::unique_ptr<CommsLink> link;

    void SetUp() override
    {
        link = test::LinkOnBoardLine(board, LinkParts{&points, &analog, &decoder, &window, &monitor, &terminal}, box);
        window.AttachLink(*link);
        ASSERT_TRUE(link->Port().IsOpen());
    }

    // Another board on the line, with its own record and fresh memory, connected and identified.
    void ConnectBoard(const QByteArray& record)
    {
        link->fsmComms("D");
        test::SettleLine(board, *link);
        board.identity = record;
        board.memory.fill(char(0xFF));
        link->fsmComms("C");
        test::SettleLine(board, *link);
        ASSERT_NE(test::TicksUntil(board, *link, [this] { return link->LinkState() == LinkStopped; }, 40), -1);
    }

    // Ticks until the download has ended.
    void Download(const QByteArray& image)
    {
        ASSERT_TRUE(link->DownloadProgram(image, 1));
        test::SettleLine(board, *link);
        ASSERT_NE(test::TicksUntil(board, *link, [this] { return !link->Download().Running(); }, 2000), -1);
    }

    int BlocksHeard(bool crc) const
    {
        int n = 0;
        for (const QByteArray& command : board.heard)
            n += (crc ? command.startsWith("CRC") : command.startsWith(char(ClassProgramBlock))) ? 1 : 0;
        return n;
    }
};

// Board A's record excludes the last-code-address field from the read-back comparison; board B's
// is too short to say anything about it, and board B reads back address 002E wrong every time.
// B's download fails with the failure box: A's exclusion does not hide the wrong byte.
TEST_F(BoardChangeOnPty, AnExclusionOfTheBoardBeforeDoesNotHideAWrongReadBack)
{
    board.wrongReadBackAt = 0x2E;
    ConnectBoard(LongRecord(0, 254));
    Download(ProgramImage(40));
    EXPECT_EQ(link->Status().DownloadStatus, 1) << "board A says the field may read back otherwise";
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].title, "It Worked!");

    ConnectBoard(ShortRecord);
    EXPECT_EQ(link->Record().VerifySkipCode, 0);
    EXPECT_TRUE(link->Record().VerifyExclusions.isEmpty());
    Doubles().messages.boxes.clear();
    Download(ProgramImage(40));
    EXPECT_EQ(link->Status().DownloadStatus, 2);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << "no success box";
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_TRUE(Doubles().errorBox.shown[0].text.startsWith(
        "Sorry, your program did not successfully download to the Morva module."));
}

// With 38400 baud not allowed, a board that can take CRC blocks is sent them at 9600 baud; the
// next board, which cannot, is sent 8-byte blocks and holds the image.
TEST_F(BoardChangeOnPty, TheBlockModeOfTheBoardBeforeIsNotKept)
{
    link->SetAllow38K(false);
    ConnectBoard(LongRecord(1, 0));
    EXPECT_TRUE(link->CrcDownloadMode());
    Download(ProgramImage(200));
    EXPECT_EQ(link->Status().DownloadStatus, 1);
    EXPECT_GT(BlocksHeard(true), 0);

    ConnectBoard(LongRecord(0, 0));
    EXPECT_FALSE(link->CrcDownloadMode());
    const int crcBlocks = BlocksHeard(true);
    const QByteArray image = ProgramImage(200);
    Download(image);
    EXPECT_EQ(link->Status().DownloadStatus, 1);
    EXPECT_EQ(BlocksHeard(true), crcBlocks);
    EXPECT_GT(BlocksHeard(false), 0);
    EXPECT_EQ(board.memory.left(image.size()), StampImageLength(image));
}

} // namespace
} // namespace morva

// One board after another on the same link, end to end: the program's identification decodes each
// board's status answer from a simulated board on a pseudo-terminal, and what one board's record
// said does not decide how the next board's download is sent or checked.
#include "PtyLine.h"
#include "RecordingBoardSetup.h"
#include "SimulatedBoard.h"
#include "comms/core/BoardIdentityDecoder.h"
#include "comms/core/CommsLink.h"
#include "comms/core/CommsWindowModel.h"
#include "comms/core/PortChoice.h"
#include "comms/core/ProgramDownload.h"
#include "instructions/core/CurrentBoard.h"
#include "instructions/core/ProgramRules.h"
#include "support/Doubles.h"
#include "support/LinkStandIns.h"
#include "support/SessionInstructions.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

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

// A record with the firmware version given.
QByteArray WithFirmware(QByteArray record, int major, int minor)
{
    record[0] = char(major);
    record[1] = char(minor);
    return record;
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

    int ItWorkedBoxes() const
    {
        int n = 0;
        for (const auto& box : Doubles().messages.boxes)
            n += box.title == "It Worked!" ? 1 : 0;
        return n;
    }

    // Board A (verify-skip code 254: it keeps a value of its own in bytes 46 and 47), connected
    // and downloaded; the board that comes next, B, has a 19-byte record, which says nothing of
    // those bytes, and stores byte 46 wrong.
    void DownloadToBoardA(const QByteArray& image)
    {
        board.keptLastAddressField = QByteArray("\x12\x34", 2);
        ConnectBoard(WithFirmware(LongRecord(0, 254), 3, 4));
        EXPECT_EQ(window.Shown().caption, "Module V3.4 Stop");
        Download(image);
        EXPECT_EQ(link->Status().DownloadStatus, 1);
        EXPECT_EQ(ItWorkedBoxes(), 1);
        next.identity = WithFirmware(ShortRecord, 2, 1);
        next.stuckAddress = 0x2E;
    }

    // B on the line in A's place: until B has been identified nothing of A counts (no version in
    // the caption, no download sent); identified, B is checked by its own record.
    void ExpectBoardBCheckedByItsOwnRecord(const QByteArray& image)
    {
        EXPECT_EQ(window.Shown().caption, "Module: Connecting");
        EXPECT_EQ(window.Shown().baudRate, QFileInfo(next.DevicePath()).dir().dirName() + u'/' +
                                               QFileInfo(next.DevicePath()).fileName() + " 9600 baud");
        EXPECT_EQ(link->Status().FirmwareMajor, 0);
        EXPECT_FALSE(link->DownloadProgram(image, 1)) << "no download before B is identified";
        EXPECT_EQ(link->Status().DownloadStatus, 2);
        test::SettleLine(next, *link);
        ASSERT_FALSE(next.heard.isEmpty());
        EXPECT_TRUE(next.heard.first().startsWith(char(ClassStatus))) << "a status poll first";
        for (const QByteArray& command : next.heard)
            EXPECT_TRUE(command.startsWith(char(ClassStatus)) || command.startsWith(char(ClassControl))) << "nothing but the connection";
        ASSERT_NE(test::TicksUntil(next, *link, [this] { return link->LinkState() == LinkStopped; }, 40), -1);
        EXPECT_EQ(window.Shown().caption, "Module V2.1 Stop");
        EXPECT_TRUE(link->Record().VerifyExclusions.isEmpty());

        ASSERT_TRUE(link->DownloadProgram(image, 1));
        test::SettleLine(next, *link);
        ASSERT_NE(test::TicksUntil(next, *link, [this] { return !link->Download().Running(); }, 2000), -1);
        EXPECT_EQ(link->Status().DownloadStatus, 2);
        EXPECT_EQ(ItWorkedBoxes(), 1) << "no success over byte 46 stored wrong";
        ASSERT_FALSE(Doubles().errorBox.shown.isEmpty());
        EXPECT_TRUE(Doubles().errorBox.shown.last().text.startsWith(
            "Sorry, your program did not successfully download to the Morva module."));
    }

    SimulatedBoard next; // the board that takes the first one's place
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

// File > Configure > Comm Port names board B's port while board A is connected.
TEST_F(BoardChangeOnPty, AnotherBoardAtTheChosenPortIsIdentifiedBeforeAnythingElse)
{
    const QByteArray image = ProgramImage(40);
    DownloadToBoardA(image);
    ApplyPortChoice(*link, window, next.DevicePath(), true);
    EXPECT_EQ(link->Port().PortName(), next.DevicePath());
    ExpectBoardBCheckedByItsOwnRecord(image);
}

// Board A is unplugged and board B plugged in on the same path: the line fails, the port opens
// again on B.
TEST_F(BoardChangeOnPty, ABoardInTheLastOnesPlaceAfterALineFailureIsIdentifiedBeforeAnythingElse)
{
    // The path the link opens leads to a board's device, as a name under /dev/serial does.
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/boardpath-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ttyBOARD"));
    ASSERT_TRUE(QFile::link(board.DevicePath(), path));
    ApplyPortChoice(*link, window, path, true);
    ASSERT_TRUE(link->Port().IsOpen());
    const QByteArray image = ProgramImage(40);
    DownloadToBoardA(image);

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(next.DevicePath(), path));
    board.Vanish();
    const QDeadlineTimer deadline(5000);
    while (!monitor.txtRxSim.contains(QStringLiteral("R10")) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(monitor.txtRxSim.contains(QStringLiteral("R10"))) << "the line failed";
    ASSERT_TRUE(link->Port().IsOpen()) << "opened again, on B";
    ExpectBoardBCheckedByItsOwnRecord(image);
}

// Boards changed on the same connection, over and over: each board is followed by another with
// a record of its own (verify-skip code 254, whose board keeps its own bytes 46 and 47; a 19-byte
// record; code 0; some able to go to 38400 baud), which may store byte 46 or 47 wrong, have a
// byte that keeps the complement of what is written, or see faults on the line. The change comes
// through the port dialog (to another path, the first board still plugged in) or through a line
// failure with the next board on the same path; a download is asked for at once or a few ticks
// later, and again once the board has been identified. A download reported as done has left the
// image in the board that is there, apart from what that board's own record excludes.
TEST_F(BoardChangeOnPty, BoardsChangedOnTheConnectionNeverPassAsSuccess)
{
    link->Timer1().setInterval(200); // waits of 5 s are 25 ticks
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/boardpaths-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString paths[2] = {dir.filePath(QStringLiteral("ttyBOARD0")), dir.filePath(QStringLiteral("ttyBOARD1"))};
    int onPath = 0;
    auto here = std::make_unique<SimulatedBoard>();
    here->identity = LongRecord(0, 0);
    ASSERT_TRUE(QFile::link(here->DevicePath(), paths[onPath]));
    ApplyPortChoice(*link, window, paths[onPath], true);
    link->fsmComms("C");
    test::SettleLine(*here, *link);
    ASSERT_NE(test::TicksUntil(*here, *link, [this] { return link->LinkState() == LinkStopped; }, 40), -1);

    enum Record { Skip254, Short, Plain, Fast, Records };
    const char* const recordNames[Records] = {"254", "19 bytes", "code 0", "38400"};
    int falseSuccesses = 0, done = 0, failed = 0, notStarted = 0, doneEarly = 0;
    int changes[2] = {0, 0};
    int lineFailures = 0, dropped = 0;
    int runs = 0;
    for (int run = 0; run < 300; ++run, ++runs) {
        QRandomGenerator pick(quint32(run) * 2654435761u + 17);
        const Record kind = Record(run % Records);
        auto next = std::make_unique<SimulatedBoard>();
        QByteArray record = kind == Short ? ShortRecord : LongRecord(kind == Fast ? 1 : 0, kind == Skip254 ? 254 : 0);
        next->identity = WithFirmware(record, 1 + run % 5, run % 10);
        next->memory.fill(char(pick.bounded(256)));
        if (kind == Skip254)
            next->keptLastAddressField = QByteArray("\x55\xAA", 2);
        const int fault = int(pick.bounded(4));
        next->stuckAddress = fault == 0 ? 0x2E : fault == 1 ? 0x2F : fault == 2 ? 48 + int(pick.bounded(40)) : -1;
        next->SeedFaults(quint32(run));
        next->faultChance = run % 3 == 0 ? 0.1 : 0;
        const QList<int> ownExclusions = VerifyExclusionsFor(kind == Skip254 ? 254 : 0);

        // Half the time the board on the line has just been connected afresh (Disc, Connect) and
        // sent a program, as the first board of a session is.
        if ((run / 8) % 2 == 0 || link->LinkState() == LinkDisconnected) {
            link->fsmComms("D");
            test::SettleLine(*here, *link);
            link->fsmComms("C");
            test::SettleLine(*here, *link);
            ASSERT_NE(test::TicksUntil(*here, *link, [this] { return link->LinkState() == LinkStopped; }, 60), -1)
                << "run " << run;
            link->DownloadProgram(ProgramImage(16), 0);
            test::SettleLine(*here, *link);
            ASSERT_NE(test::TicksUntil(*here, *link, [this] { return !link->Download().Running(); }, 2000), -1);
        }
        const bool byDialog = (run / 4) % 2 == 0;
        ++changes[byDialog ? 0 : 1];
        if (byDialog) {
            onPath = 1 - onPath;
            QFile::remove(paths[onPath]);
            ASSERT_TRUE(QFile::link(next->DevicePath(), paths[onPath]));
            ApplyPortChoice(*link, window, paths[onPath], true);
        } else {
            ASSERT_TRUE(QFile::remove(paths[onPath]));
            ASSERT_TRUE(QFile::link(next->DevicePath(), paths[onPath]));
            const qsizetype before = monitor.txtRxSim.count(QStringLiteral("R10"));
            here->Vanish();
            const QDeadlineTimer deadline(5000);
            while (monitor.txtRxSim.count(QStringLiteral("R10")) == before && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            EXPECT_GT(monitor.txtRxSim.count(QStringLiteral("R10")), before) << "run " << run;
            lineFailures += monitor.txtRxSim.count(QStringLiteral("R10")) > before ? 1 : 0;
        }
        here = std::move(next);
        EXPECT_NE(link->LinkState(), LinkDisconnected) << "run " << run;

        const QByteArray image = ProgramImage(8 + int(pick.bounded(120)));
        const QByteArray expected = StampImageLength(image);
        const auto holds = [&] {
            for (int at = 0; at < expected.size(); ++at) {
                if (here->memory[at] != expected[at] && !ownExclusions.contains(at))
                    return false;
            }
            return true;
        };
        const auto download = [&](bool early) {
            if (!link->DownloadProgram(image, 0)) {
                ++notStarted;
                return;
            }
            test::SettleLine(*here, *link);
            ASSERT_NE(test::TicksUntil(*here, *link, [this] { return !link->Download().Running(); }, 2000), -1)
                << "run " << run;
            if (link->Status().DownloadStatus == 1) {
                ++done;
                doneEarly += early ? 1 : 0;
                if (!holds()) {
                    ++falseSuccesses;
                    ADD_FAILURE() << "run " << run << " (" << recordNames[kind] << ", "
                                  << (byDialog ? "port dialog" : "line failure") << ") reported success";
                }
            } else {
                ++failed;
            }
        };
        // At once, or up to 13 ticks later (a poll goes each 10 ticks).
        const int wait = int(pick.bounded(14));
        if (wait > 0)
            test::TicksUntil(*here, *link, [] { return false; }, wait);
        download(true);
        if (test::TicksUntil(*here, *link, [this] { return link->LinkState() == LinkStopped; }, 60) == -1) {
            ADD_FAILURE() << "run " << run << ": the board is not identified";
            ++dropped;
            link->fsmComms("C");
            test::SettleLine(*here, *link);
            ASSERT_NE(test::TicksUntil(*here, *link, [this] { return link->LinkState() == LinkStopped; }, 60), -1);
        }
        download(false);
    }
    std::printf("%d boards changed (%d by the port dialog, %d by a line failure): %d downloads done (%d of them "
                "asked for within 13 ticks of the change), %d failed, %d not started; %d false successes; %d boards "
                "never identified\n",
                runs, changes[0], changes[1], done, doneEarly, failed, notStarted, falseSuccesses, dropped);
    EXPECT_EQ(falseSuccesses, 0);
    EXPECT_EQ(lineFailures, changes[1]);
    EXPECT_GT(done, 0);
}

} // namespace
} // namespace morva

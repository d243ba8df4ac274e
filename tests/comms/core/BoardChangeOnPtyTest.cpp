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
#include "support/Waits.h"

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
        ASSERT_TRUE(test::SettleLine(board, *link)) << "the line did not settle";
        board.identity = record;
        board.memory.fill(char(0xFF));
        link->fsmComms("C");
        ASSERT_TRUE(test::SettleLine(board, *link)) << "the line did not settle";
        ASSERT_NE(test::TicksUntil(board, *link, [this] { return link->LinkState() == LinkStopped; }, 40), -1);
    }

    // Ticks until the download has ended.
    void Download(const QByteArray& image)
    {
        ASSERT_TRUE(link->DownloadProgram(image, 1));
        ASSERT_TRUE(test::SettleLine(board, *link)) << "the line did not settle";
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
        // B answers its first poll late enough to be seen unidentified meanwhile.
        next.delayMs = 300;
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
        next.delayMs = 0;
        ASSERT_TRUE(test::SettleLine(next, *link)) << "the line did not settle";
        ASSERT_FALSE(next.heard.isEmpty());
        EXPECT_TRUE(next.heard.first().startsWith(char(ClassStatus))) << "a status poll first";
        for (const QByteArray& command : next.heard)
            EXPECT_TRUE(command.startsWith(char(ClassStatus)) || command.startsWith(char(ClassControl))) << "nothing but the connection";
        ASSERT_NE(test::TicksUntil(next, *link, [this] { return link->LinkState() == LinkStopped; }, 40), -1);
        EXPECT_EQ(window.Shown().caption, "Module V2.1 Stop");
        EXPECT_TRUE(link->Record().VerifyExclusions.isEmpty());

        ASSERT_TRUE(link->DownloadProgram(image, 1));
        ASSERT_TRUE(test::SettleLine(next, *link)) << "the line did not settle";
        ASSERT_NE(test::TicksUntil(next, *link, [this] { return !link->Download().Running(); }, 2000), -1);
        EXPECT_EQ(link->Status().DownloadStatus, 2);
        EXPECT_EQ(ItWorkedBoxes(), 1) << "no success over byte 46 stored wrong";
        ASSERT_FALSE(Doubles().errorBox.shown.isEmpty());
        EXPECT_TRUE(Doubles().errorBox.shown.last().text.startsWith(
            "Sorry, your program did not successfully download to the Morva module."));
    }

    SimulatedBoard next; // the board that takes the first one's place

    // Board A of DownloadToBoardA, connected afresh on the board's line.
    void ConnectBoardA()
    {
        board.stuckAddress = -1;
        board.keptLastAddressField = QByteArray("\x12\x34", 2);
        ConnectBoard(BoardA());
        EXPECT_EQ(window.Shown().caption, "Module V3.4 Stop");
    }
    static QByteArray BoardA() { return WithFirmware(LongRecord(0, 254), 3, 4); }

    // What answers on the line from now on, with no error the link can see (a cable that keeps
    // the line up): after the ticks of silence given, the board of the record given. Another
    // board (another) is fresh: out of load mode, its own memory, byte 46 stored wrong.
    void OnTheLine(const QByteArray& record, bool another, int silenceTicks = 0)
    {
        board.silent = true;
        if (silenceTicks > 0)
            ASSERT_TRUE(test::Ticks(board, *link, silenceTicks)) << "the line did not settle";
        board.identity = record;
        if (another) {
            board.loadMode = false;
            board.memory.fill(char(0xFF));
            board.keptLastAddressField.clear();
            board.stuckAddress = 0x2E;
        }
        board.silent = false;
    }

    // Board A's record, its program having stopped on a run-time error: the error's bytes and a
    // return stack.
    static QByteArray BoardAAfterARunTimeError()
    {
        QByteArray record = BoardA();
        record[12] = 0x00;
        record[13] = 0x30;
        record[14] = 7;
        record[15] = 0x44;
        return record + QByteArray::fromHex("01 0030");
    }

    // Board A's record after a run-time error changed as from a flapping board: its analog byte
    // flipped at each flap, the error code given and its address.
    static QByteArray Flapped(int flap, int errorCode, int address = 0x0030)
    {
        QByteArray record = BoardAAfterARunTimeError();
        record[20] = char(flap % 2);
        record[14] = char(errorCode);
        record[12] = char(address >> 8);
        record[13] = char(address & 0xFF);
        return record;
    }

    // The board on the line answers with the record given: the ticks until it is identified by
    // it, or -1.
    int IdentifiedAs(const QByteArray& record)
    {
        board.identity = record;
        return test::TicksUntil(board, *link, [&] {
            return link->LinkState() == LinkStopped && link->Record().IdentifiedRecord == record;
        }, 40);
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
    ASSERT_TRUE(test::WaitUntil([this] { return monitor.txtRxSim.contains(QStringLiteral("R10")); })) << "the line failed";
    ASSERT_TRUE(link->Port().IsOpen()) << "opened again, on B";
    ExpectBoardBCheckedByItsOwnRecord(image);
}

// Board A is unplugged and board B plugged in on the same line with no error the link sees: B's
// status answers carry another record, and B is identified before anything else is sent, then
// checked by its own record. Board A itself, whose record now shows a run-time error or which
// answers without its record, is the same board: not identified again, and downloaded.
TEST_F(BoardChangeOnPty, ABoardSwappedOnTheLineIsIdentifiedAgain)
{
    const QByteArray image = ProgramImage(40);
    const QByteArray boardB = WithFirmware(ShortRecord, 2, 1);
    struct Case {
        const char* what;
        QByteArray record;
        bool another;
        int silenceTicks;
    };
    const Case cases[] = {
        {"board B at once", boardB, true, 0},
        {"board B after 4 s of silence", boardB, true, 40},
        {"board A after a run-time error", BoardAAfterARunTimeError(), false, 0},
        {"board A answering without its record", QByteArray(), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectBoardA();
        const int worked = ItWorkedBoxes();
        OnTheLine(c.record, c.another, c.silenceTicks);
        const qsizetype heardBefore = board.heard.size();
        // A connection begun afresh passes the event loop once while it polls: seen there, as
        // the board's first answer may identify it within the same tick.
        bool leftStopped = false;
        Doubles().pump.onPump = [&] { leftStopped = leftStopped || link->LinkState() != LinkStopped; };
        const int ticks = test::TicksUntil(board, *link, [&] {
            leftStopped = leftStopped || link->LinkState() != LinkStopped;
            return c.another && window.Shown().caption == "Module V2.1 Stop";
        }, 40);
        Doubles().pump.onPump = nullptr;
        if (c.another) {
            ASSERT_NE(ticks, -1) << "board B identified";
            EXPECT_TRUE(leftStopped) << "connected afresh";
            for (const QByteArray& command : board.heard.mid(heardBefore))
                EXPECT_TRUE(command.startsWith(char(ClassStatus)) || command.startsWith(char(ClassControl)))
                    << "nothing but the connection";
            EXPECT_TRUE(link->Record().VerifyExclusions.isEmpty());
        } else {
            EXPECT_FALSE(leftStopped) << "the same board is not identified again";
            EXPECT_EQ(window.Shown().caption, "Module V3.4 Stop");
        }
        Download(image);
        EXPECT_EQ(link->Status().DownloadStatus, c.another ? 2 : 1);
        EXPECT_EQ(ItWorkedBoxes(), worked + (c.another ? 0 : 1)) << "B's byte 46 is stored wrong";
    }
}

// Board B takes A's place just before a download is asked for: the answer to the poll that was
// out when the download started is B's. The download fails with a box that says the board
// changed, and B is identified before anything else is sent. Board A's own answer, with a new
// run-time error in its record, lets the download go on.
TEST_F(BoardChangeOnPty, ADownloadDuringWhichAnotherBoardAnswersFailsAndSaysSo)
{
    const QByteArray image = ProgramImage(40);
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "board B" : "board A after a run-time error");
        ConnectBoardA();
        const int worked = ItWorkedBoxes();
        const qsizetype errorBoxes = Doubles().errorBox.shown.size();
        OnTheLine(another ? WithFirmware(ShortRecord, 2, 1) : BoardAAfterARunTimeError(), another);
        // Ticks until a poll goes out; the download is asked for before its answer is read.
        for (int i = 0; i < 30 && link->Record().Phase != LinkPhase::ReplyWait; ++i) {
            link->Tick();
            if (link->Record().Phase != LinkPhase::ReplyWait)
                ASSERT_TRUE(test::SettleLine(board, *link)) << "the line did not settle";
        }
        ASSERT_EQ(link->Record().Phase, LinkPhase::ReplyWait);
        const qsizetype heardBefore = board.heard.size();
        Download(image);
        if (another) {
            EXPECT_EQ(link->Status().DownloadStatus, 2);
            EXPECT_EQ(ItWorkedBoxes(), worked);
            ASSERT_EQ(Doubles().errorBox.shown.size(), errorBoxes + 1);
            EXPECT_EQ(Doubles().errorBox.shown.last().text, BoardChangedText);
            ASSERT_NE(test::TicksUntil(board, *link, [this] { return window.Shown().caption == "Module V2.1 Stop"; }, 40), -1);
            for (const QByteArray& command : board.heard.mid(heardBefore))
                EXPECT_FALSE(command.startsWith(char(ClassProgramBlock)) || command.startsWith(char(ClassReadBack)))
                    << "no block sent to board B";
        } else {
            EXPECT_EQ(link->Status().DownloadStatus, 1);
            EXPECT_EQ(ItWorkedBoxes(), worked + 1);
        }
    }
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
    ASSERT_TRUE(test::SettleLine(*here, *link)) << "the line did not settle";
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
            ASSERT_TRUE(test::SettleLine(*here, *link)) << "the line did not settle";
            link->fsmComms("C");
            ASSERT_TRUE(test::SettleLine(*here, *link)) << "the line did not settle";
            ASSERT_NE(test::TicksUntil(*here, *link, [this] { return link->LinkState() == LinkStopped; }, 60), -1)
                << "run " << run;
            link->DownloadProgram(ProgramImage(16), 0);
            ASSERT_TRUE(test::SettleLine(*here, *link)) << "the line did not settle";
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
            EXPECT_TRUE(test::WaitUntil([&] { return monitor.txtRxSim.count(QStringLiteral("R10")) > before; }))
                << "run " << run << ": no line tells of the lost line";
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
            ASSERT_TRUE(test::SettleLine(*here, *link)) << "the line did not settle";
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
            ASSERT_TRUE(test::Ticks(*here, *link, wait)) << "the line did not settle";
        download(true);
        if (test::TicksUntil(*here, *link, [this] { return link->LinkState() == LinkStopped; }, 60) == -1) {
            ADD_FAILURE() << "run " << run << ": the board is not identified";
            ++dropped;
            link->fsmComms("C");
            ASSERT_TRUE(test::SettleLine(*here, *link)) << "the line did not settle";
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

// Boards swapped on the same line, over and over, with no error the link sees: after no silence
// or 4 s of it, another board answers in the last one's place (a record of its own: verify-skip
// code 254, 19 bytes, code 0, or able to go to 38400 baud; fresh from power-up at 9600 baud, out
// of load mode, its own memory), which may store byte 46 or 47 wrong, have a byte that keeps the
// complement of what is written, or see faults on the line. The swap comes while the link polls,
// a download being asked for at once or a few ticks later, or in the middle of a download. A
// download reported as done has left the image in the board that is there, apart from what that
// board's own record excludes; one on a clean line to a board that stores right is done; every
// download ends. A download asked before the board has heard any poll (swapped after the last
// poll's answer) is told only by what the download itself hears: those are counted apart.
TEST_F(BoardChangeOnPty, BoardsSwappedOnTheLineNeverPassAsSuccess)
{
    link->Timer1().setInterval(200); // waits of 5 s are 25 ticks
    board.identity = LongRecord(0, 0);
    link->fsmComms("C");
    ASSERT_TRUE(test::SettleLine(board, *link)) << "the line did not settle";
    ASSERT_NE(test::TicksUntil(board, *link, [this] { return link->LinkState() == LinkStopped; }, 40), -1);

    enum Record { Skip254, Short, Plain, Fast, Records };
    const char* const recordNames[Records] = {"254", "19 bytes", "code 0", "38400"};
    int falseSuccesses = 0, failedOverRightMemory = 0, done = 0, failed = 0, notStarted = 0, reconnects = 0;
    int duringDownload = 0, changedBoxes = 0, unheard = 0, unheardWrong = 0;
    QList<int> ownExclusions;
    const int runs = 64;
    for (int run = 0; run < runs; ++run) {
        QRandomGenerator pick(quint32(run) * 2246822519u + 29);
        const Record kind = Record(run % Records);
        const int silenceTicks = (run / 4) % 2 == 0 ? 0 : 4000 / link->Timer1().interval();
        const bool midDownload = (run / 8) % 2 == 1;
        QByteArray record = kind == Short ? ShortRecord : LongRecord(kind == Fast ? 1 : 0, kind == Skip254 ? 254 : 0);
        record = WithFirmware(record, 1 + run % 5, run % 10);
        const int fault = int(pick.bounded(4));
        const bool faulty = run % 3 == 0;
        const bool storesRight = fault == 3 && !faulty;

        const QByteArray image = ProgramImage(8 + int(pick.bounded(120)));
        const QByteArray expected = StampImageLength(image);
        const auto holds = [&] {
            for (int at = 0; at < expected.size(); ++at) {
                if (board.memory[at] != expected[at] && !ownExclusions.contains(at))
                    return false;
            }
            return true;
        };
        // The board of this run takes the last one's place.
        qsizetype heardAtSwap = 0;
        const auto swap = [&] {
            board.silent = true;
            if (silenceTicks > 0)
                ASSERT_TRUE(test::Ticks(board, *link, silenceTicks)) << "the line did not settle";
            board.DropKeptAnswer();
            board.identity = record;
            board.speed = 9600;
            board.loadMode = false;
            board.running = false;
            board.restarted = false;
            board.memory.fill(char(pick.bounded(256)));
            board.keptLastAddressField = kind == Skip254 ? QByteArray("\x55\xAA", 2) : QByteArray();
            board.stuckAddress = fault == 0 ? 0x2E : fault == 1 ? 0x2F : fault == 2 ? 48 + int(pick.bounded(40)) : -1;
            board.SeedFaults(quint32(run));
            board.faultChance = faulty ? 0.1 : 0;
            ownExclusions = VerifyExclusionsFor(kind == Skip254 ? 254 : 0);
            board.silent = false;
            heardAtSwap = board.heard.size();
        };
        // Whether the board on the line has heard a status poll since it came: its answer, before
        // the download or in it, tells the link. A board swapped after the last poll's answer and
        // downloaded before the next poll says nothing to the link but what the download asks.
        const auto polledSinceSwap = [&] {
            for (const QByteArray& command : board.heard.mid(heardAtSwap)) {
                if (command.startsWith(char(ClassStatus)))
                    return true;
            }
            return false;
        };
        const auto download = [&](const char* when) {
            const bool told = polledSinceSwap();
            unheard += told ? 0 : 1;
            const qsizetype boxesBefore = Doubles().errorBox.shown.size();
            if (!link->DownloadProgram(image, 0)) {
                ++notStarted;
                return;
            }
            ASSERT_TRUE(test::SettleLine(board, *link)) << "the line did not settle";
            ASSERT_NE(test::TicksUntil(board, *link, [this] { return !link->Download().Running(); }, 2000), -1)
                << "run " << run << " " << when;
            if (link->Status().DownloadStatus == 1) {
                ++done;
                // A download ends on a status poll: a board that came unheard answers it, so even
                // a download asked before the link heard of the swap never passes over it.
                unheardWrong += !holds() && !told ? 1 : 0;
                if (!holds()) {
                    ++falseSuccesses;
                    ADD_FAILURE() << "run " << run << " (" << recordNames[kind] << ", silence " << silenceTicks
                                  << ", " << when << ") reported success";
                }
            } else {
                ++failed;
                // Asked before the link heard of the swap, the download was made for the board
                // before: it fails and says the board changed, whatever this board's memory holds.
                bool toldChanged = false;
                for (qsizetype i = boxesBefore; i < Doubles().errorBox.shown.size(); ++i)
                    toldChanged = toldChanged || Doubles().errorBox.shown[i].text == BoardChangedText;
                if (storesRight && holds() && !(toldChanged && !told)) {
                    ++failedOverRightMemory;
                    ADD_FAILURE() << "run " << run << " (" << recordNames[kind] << ", " << when
                                  << ") failed over right memory";
                }
            }
        };
        // This run's board is told by its firmware version: every run's differs from the last's.
        const auto isThisBoard = [&] {
            return link->LinkState() == LinkStopped && link->Status().FirmwareMajor == 1 + run % 5 &&
                   link->Status().FirmwareMinor == run % 10;
        };
        const auto identified = [&] {
            if (test::TicksUntil(board, *link, isThisBoard, 120) != -1)
                return true;
            // A board met at another speed than the link's is not heard: the link drops, and the
            // user connects again. A link that stays up identifies the board on its own.
            EXPECT_EQ(link->LinkState(), LinkDisconnected) << "run " << run << ": the board is not identified";
            ++reconnects;
            link->fsmComms("D");
            link->fsmComms("C");
            return test::TicksUntil(board, *link, isThisBoard, 120) != -1;
        };

        // The last board has been identified again since its download, and is polled.
        test::TicksUntil(board, *link, [this] { return link->LinkState() == LinkStopped && link->Record().Identified; }, 40);
        if (midDownload && link->DownloadProgram(image, 0)) {
            ASSERT_TRUE(test::SettleLine(board, *link)) << "the line did not settle";
            test::TicksUntil(board, *link, [this] { return !link->Download().Running(); }, int(pick.bounded(8)));
            if (link->Download().Running()) {
                ++duringDownload;
                const qsizetype boxes = Doubles().errorBox.shown.size();
                swap();
                ASSERT_NE(test::TicksUntil(board, *link, [this] { return !link->Download().Running(); }, 2000), -1)
                    << "run " << run;
                if (link->Status().DownloadStatus == 1) {
                    ++falseSuccesses;
                    ADD_FAILURE() << "run " << run << ": success over a board swapped in the middle";
                }
                for (qsizetype i = boxes; i < Doubles().errorBox.shown.size(); ++i)
                    changedBoxes += Doubles().errorBox.shown[i].text == BoardChangedText ? 1 : 0;
            } else {
                swap();
            }
        } else {
            swap();
            // At once, or up to 13 ticks later (a poll goes each 10 ticks).
            const int wait = int(pick.bounded(14));
            if (wait > 0)
                ASSERT_TRUE(test::Ticks(board, *link, wait)) << "the line did not settle";
            download("asked after the swap");
        }
        ASSERT_TRUE(identified()) << "run " << run << ": the board is not identified";
        download("once identified");
    }
    std::printf("%d boards swapped on the line (%d in the middle of a download, %d boxes saying so): %d downloads "
                "done, %d failed, %d not started; %d false successes, %d failures over right memory; %d "
                "connected again by hand; %d downloads asked before the board had heard a poll, %d of them done "
                "over memory its own record does not pass\n",
                runs, duringDownload, changedBoxes, done, failed, notStarted, falseSuccesses, failedOverRightMemory,
                reconnects, unheard, unheardWrong);
    EXPECT_EQ(falseSuccesses, 0);
    EXPECT_EQ(failedOverRightMemory, 0);
    EXPECT_GT(done, 0);
}


// A board whose program stopped on a run-time error, and whose record changes at every poll (a
// loose cable, a failing board): each change is identified afresh, and each of its errors is told
// once while the link stays up, also when the record goes back and forth between two. Another error, the link down and up again, or the board run and
// stopped on the error again, is told again.
TEST_F(BoardChangeOnPty, ARunTimeErrorOfAFlappingBoardIsToldOnceWhileTheLinkIsUp)
{
    const auto reports = [] {
        int n = 0;
        for (const auto& box : Doubles().errorBox.shown)
            n += box.text.startsWith("The module encountered an error condition") ? 1 : 0;
        return n;
    };
    ConnectBoard(Flapped(0, 7));
    ASSERT_EQ(reports(), 1);
    EXPECT_EQ(link->Record().ErrorCode, 7);
    for (int flap = 1; flap <= 10; ++flap)
        ASSERT_NE(IdentifiedAs(Flapped(flap, 7)), -1) << "flap " << flap;
    EXPECT_EQ(reports(), 1) << "the same error of the same board, told once";

    ASSERT_NE(IdentifiedAs(Flapped(11, 9)), -1);
    EXPECT_EQ(reports(), 2) << "another error is told";
    EXPECT_EQ(link->Record().ErrorCode, 9);
    ASSERT_NE(IdentifiedAs(Flapped(12, 9)), -1);
    EXPECT_EQ(reports(), 2);
    // A record that goes back and forth between the two errors: each was told already.
    for (int flap = 13; flap <= 20; ++flap)
        ASSERT_NE(IdentifiedAs(Flapped(flap, flap % 2 ? 7 : 9)), -1) << "flap " << flap;
    EXPECT_EQ(reports(), 2) << "two errors in turn, each told once";

    ConnectBoard(Flapped(12, 9));
    EXPECT_EQ(reports(), 3) << "the link went down and up";

    // Started, the board clears its error; the same error met again is told again.
    link->fsmComms("R");
    ASSERT_NE(test::TicksUntil(board, *link, [&] { return link->LinkState() == LinkRunning; }, 20), -1);
    link->fsmComms("S");
    ASSERT_NE(test::TicksUntil(board, *link, [&] { return link->LinkState() == LinkStopped; }, 40), -1);
    EXPECT_EQ(reports(), 4) << "the board ran and stopped on the error again";
}

// The same flapping board with its error address cycling over 1,000 values (its record reads
// another address at each change), and a dialect this program does not know: of the error two
// reports are told, the second with the count, and no more while the link stays up; the dialect
// is told once. What the link keeps of them stays small. A new error is still told after the
// count, and once the link is made again the error is told again.
TEST_F(BoardChangeOnPty, AnErrorAtAddressAfterAddressGivesTwoBoxesAndKeepsLittle)
{
    const auto boxes = [](const char* start) {
        QStringList texts;
        for (const auto& box : Doubles().errorBox.shown) {
            if (box.text.startsWith(start))
                texts.append(box.text);
        }
        return texts;
    };
    const auto reports = [&] { return boxes("The module encountered an error condition"); };
    const auto dialectBoxes = [&] { return boxes("This version of Morva/PC does not recognise the dialect").size(); };
    // The flapped record with the dialect given, 300 unless said.
    const auto flapped = [](int flap, int errorCode, int address, int dialect = 300) {
        QByteArray record = Flapped(flap, errorCode, address);
        record[16] = char(dialect >> 8);
        record[17] = char(dialect & 0xFF);
        return record;
    };
    setup.knownDialect = [](int dialect) { return dialect < 300; };
    ConnectBoard(flapped(0, 7, 0x1000));
    ASSERT_EQ(reports().size(), 1);
    ASSERT_EQ(dialectBoxes(), 1);
    qsizetype mostKept = 0;
    for (int flap = 1; flap <= 1000; ++flap) {
        ASSERT_NE(IdentifiedAs(flapped(flap, 7, 0x1000 + flap)), -1) << "flap " << flap;
        mostKept = std::max(mostKept, link->Record().RuntimeErrorsTold.size());
    }
    ASSERT_EQ(reports().size(), 2) << "1,000 addresses of one error: two boxes";
    EXPECT_TRUE(reports()[1].contains("'1001")) << reports()[1].toStdString();
    EXPECT_TRUE(reports()[1].contains("This error has now been reported 2 times while the link is up, at 1000, 1001. "
                                      "Further reports of it are not shown"))
        << reports()[1].toStdString();
    EXPECT_LE(mostKept, 2) << "what is kept of the reports told";
    EXPECT_EQ(dialectBoxes(), 1) << "the same unknown dialect at each identification";

    // Another error after the count: told.
    ASSERT_NE(IdentifiedAs(flapped(1001, 9, 0x1000)), -1);
    EXPECT_EQ(reports().size(), 3) << "a new error is told";
    ASSERT_NE(IdentifiedAs(flapped(1002, 7, 0x1000)), -1);
    EXPECT_EQ(reports().size(), 3) << "the first error, told already";

    // Another unknown dialect: told, with the count; a third is not.
    ASSERT_NE(IdentifiedAs(flapped(1003, 7, 0x1000, 301)), -1);
    ASSERT_EQ(dialectBoxes(), 2);
    EXPECT_TRUE(boxes("This version").last().endsWith(
        "(The module has now reported 2 dialects that this version does not recognise while the link is up: 300, "
        "301. Further ones are not shown until the link is made again.)"))
        << boxes("This version").last().toStdString();
    ASSERT_NE(IdentifiedAs(flapped(1004, 7, 0x1000, 302)), -1);
    EXPECT_EQ(dialectBoxes(), 2);
    EXPECT_EQ(link->Record().UnknownDialectsTold.size(), 2);

    // The link down and up: told again, the dialect too.
    ConnectBoard(flapped(1005, 7, 0x1003));
    EXPECT_EQ(reports().size(), 4);
    EXPECT_EQ(dialectBoxes(), 3);
}

} // namespace
} // namespace morva

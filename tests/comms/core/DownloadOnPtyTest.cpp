// Program download end to end: the real serial port on a pseudo-terminal, a simulated board in
// load mode on the other side, ticks given by the test.
#include "PtyLine.h"
#include "SimulatedBoard.h"
#include "comms/core/CommsLink.h"
#include "comms/core/CommsRequests.h"
#include "comms/core/ProgramDownload.h"
#include "instructions/core/ProgramRules.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/windows/RequestCodes.h"
#include "support/Doubles.h"
#include "support/LinkStandIns.h"
#include "support/StandInWindow.h"
#include "support/Waits.h"

#include <QHash>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace morva {
namespace {

using test::BoardIdentityRecord;
using test::Doubles;
using test::NoBoardPoints;
using test::RecordingProgressBox;
using test::SimulatedBoard;

// An image as the translator leaves it: 46 zero bytes, the last-code-address field still 0, then
// the code.
QByteArray ProgramImage(int codeBytes, int seed = 0)
{
    QByteArray image(48, '\0');
    for (int i = 0; i < codeBytes; ++i)
        image.append(char((i * 37 + 11 + seed * 53) & 0xFF));
    return image;
}

QString FailureText(int phase)
{
    return QStringLiteral("Sorry, your program did not successfully download to the Morva module.\r\n\r\n"
                          "Please check all connections, and that the module has power, before trying again.\r\n\r\n"
                          "Hint: If you can control the module's outputs from the computer screen, then the "
                          "connection is OK.\r\n\r\n") +
           QString::number(phase);
}

class DownloadOnPty : public ::testing::Test {
public: // the table rows act on the fixture
    SimulatedBoard board;
    NoBoardPoints points;
    StandInBoardAnalog analog;
    MinimalIdentityDecoder identity;
    StandInLinkWindow window;
    StandInCommsMonitor monitor;
    StandInTerminalPort terminal;
    RecordingProgressBox box;
    std::unique_ptr<CommsLink> link;

    void SetUp() override
    {
        link = test::LinkOnBoardLine(board, LinkParts{&points, &analog, &identity, &window, &monitor, &terminal}, box);
        ASSERT_TRUE(link->Port().IsOpen());
    }

    void Settle() { ASSERT_TRUE(test::SettleLine(board, *link)) << "the line did not settle"; }
    int TicksUntil(const std::function<bool()>& done, int mostTicks)
    {
        return test::TicksUntil(board, *link, done, mostTicks);
    }

    void Connect()
    {
        link->fsmComms("C");
        Settle();
        ASSERT_NE(TicksUntil([this] { return link->LinkState() == LinkStopped; }, 40), -1);
    }

    // Request 5, then ticks until the download has ended; the ticks it took, -1 when it did not end.
    int Download(const QByteArray& image, int showResult = 0, int mostTicks = 1000)
    {
        link->DownloadProgram(image, showResult);
        Settle();
        if (!link->Download().Running())
            return 0;
        return TicksUntil([this] { return !link->Download().Running(); }, mostTicks);
    }

    int Heard(const std::function<bool(const QByteArray&)>& which) const
    {
        int n = 0;
        for (const QByteArray& command : board.heard)
            n += which(command) ? 1 : 0;
        return n;
    }
    static bool IsBlock(const QByteArray& c) { return c.startsWith(char(ClassProgramBlock)); }
    static bool IsLoadMode(const QByteArray& c) { return c == QByteArray("\x80\x01", 2); }
    static bool IsPoll(const QByteArray& c) { return c.startsWith(char(ClassStatus)); }

    bool BoardHolds(const QByteArray& bytes) const { return board.memory.left(bytes.size()) == bytes; }

    // Asks for the image while the board keeps back its answer for the piece at `piece`, and cuts
    // the download once it has: by the box closed (run % 4 < 2), else by Disc and Connect. False
    // when the download ended before the answer was kept.
    bool CutWhileAnswerKept(const QByteArray& image, int piece, int run, bool crc)
    {
        board.keptAnswerAddress = piece;
        link->DownloadProgram(image, 0);
        Settle();
        TicksUntil([&] { return board.AnswerKept() || !link->Download().Running(); }, 200);
        if (!board.AnswerKept())
            return false;
        if (run % 4 < 2) {
            box.Close();
        } else {
            link->fsmComms("D");
            Connect();
            link->SetCrcDownloadMode(crc);
        }
        return true;
    }

    void ExpectBackToPolling()
    {
        EXPECT_EQ(link->LinkState(), LinkStopped);
        // Polling: waiting to poll, or for the answer to the poll that began the connection again.
        EXPECT_TRUE(link->Record().Phase == LinkPhase::PollWait || link->Record().Phase == LinkPhase::ReplyWait);
        EXPECT_FALSE(box.visible);
        const int polls = Heard(IsPoll);
        EXPECT_NE(TicksUntil([&] { return Heard(IsPoll) > polls; }, 12), -1) << "status polls resume";
    }
};

TEST_F(DownloadOnPty, EightByteBlocksLeaveTheStampedImageInTheBoard)
{
    Connect();
    const QByteArray image = ProgramImage(21); // the last block carries 5 bytes
    link->DownloadProgram(image, 0);
    Settle();
    EXPECT_EQ(board.heard.last(), QByteArray("\x80\x01", 2));
    EXPECT_TRUE(box.visible);
    EXPECT_EQ(box.captions, QStringList{"Sending to Module"});
    EXPECT_EQ(link->Status().DownloadStatus, 0);
    // The first block goes four ticks after the load-mode command; the rest follow the replies.
    EXPECT_EQ(TicksUntil([this] { return Heard(IsBlock) > 0; }, 10), 4);
    ASSERT_FALSE(link->Download().Running());

    EXPECT_TRUE(BoardHolds(StampImageLength(image)));
    EXPECT_EQ(quint8(board.memory[47]), image.size() - 1);
    EXPECT_EQ(Heard(IsBlock), 9);
    QByteArray lastBlock;
    for (const QByteArray& command : board.heard)
        lastBlock = IsBlock(command) ? command : lastBlock;
    EXPECT_EQ(lastBlock, char(ClassProgramBlock) + QByteArray("\x00\x40", 2) + image.mid(64));
    EXPECT_EQ(link->Status().DownloadStatus, 1);
    EXPECT_EQ(box.progress.last(), 100);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << "no success box unless asked";
    EXPECT_FALSE(monitor.Label3.isEmpty());
    ExpectBackToPolling();

    // Asked for: the success box.
    ASSERT_NE(Download(ProgramImage(16, 1), 1), -1);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].title, "It Worked!");
    EXPECT_EQ(Doubles().messages.boxes[0].style, BoxInformation);
    EXPECT_EQ(Doubles().messages.boxes[0].text,
              "The download is complete.\r\n\r\nYou can now hit RUN in the Module window to try your program.\r\n");
    EXPECT_TRUE(BoardHolds(StampImageLength(ProgramImage(16, 1))));
}

// A board that talks all through a download, several messages a tick (control acknowledgements,
// live memory replies, as a board kept busy by its program sends): none of the download's waits
// counts what it says. The load-mode wait, the blocks' waits and the closing poll each end as for
// a quiet board, and no status poll goes out while the download runs. One that talks but answers
// nothing of the download fails within the silence's bound, with the box that says so.
TEST_F(DownloadOnPty, ABoardTalkingThroughADownloadHoldsNoWaitOpen)
{
    struct Row {
        const char* what;
        bool crc;
        QByteArray chatter;
        bool answers = true; // it answers the download's blocks and read-backs
    } rows[] = {
        {"8-byte blocks, control acknowledgements 80 11", false, QByteArray("\x80\x11", 2)},
        {"8-byte blocks, control acknowledgements 80 1F", false, QByteArray("\x80\x1F", 2)},
        {"8-byte blocks, live memory replies E0 03", false, QByteArray("\xE0\x03\x00\x01\x02", 5)},
        {"CRC blocks, control acknowledgements 80 11", true, QByteArray("\x80\x11", 2)},
        {"CRC blocks, live memory replies E0 03", true, QByteArray("\xE0\x03\x00\x01\x02", 5)},
        {"8-byte blocks, 80 11, no block answered", false, QByteArray("\x80\x11", 2), false},
        {"CRC blocks, E0 03, no block answered", true, QByteArray("\xE0\x03\x00\x01\x02", 5), false},
    };
    const auto isRegularPoll = [](const QByteArray& c) { return c == QByteArray("\x60\x00", 2); };
    board.identity = BoardIdentityRecord(1);
    Connect();
    int seed = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        link->SetCrcDownloadMode(row.crc);
        board.memory.fill(char(0x55));
        Doubles().errorBox.shown.clear();
        const QByteArray image = ProgramImage(30, ++seed); // about ten lines
        const int quiet = Download(image);
        ASSERT_NE(quiet, -1);
        ASSERT_EQ(link->Status().DownloadStatus, 1);
        ExpectBackToPolling();

        board.memory.fill(char(0x55));
        const QByteArray expected = StampImageLength(ProgramImage(30, ++seed));
        link->DownloadProgram(ProgramImage(30, seed), 0);
        Settle();
        ASSERT_TRUE(link->Download().Running());
        board.silent = !row.answers;
        const int pollsBefore = Heard(isRegularPoll);
        int pollsWhileRunning = pollsBefore;
        const int ticks = TicksUntil(
            [&] {
                if (!link->Download().Running())
                    return true;
                pollsWhileRunning = Heard(isRegularPoll);
                for (int i = 0; i < 3; ++i)
                    board.Send(row.chatter);
                return false;
            },
            300);
        board.silent = false;
        ASSERT_NE(ticks, -1) << "still under way after 30 s";
        EXPECT_EQ(pollsWhileRunning, pollsBefore) << "status polls went during the download";
        if (row.answers) {
            EXPECT_LE(ticks, quiet + 1) << "a quiet board's took " << quiet;
            EXPECT_EQ(link->Status().DownloadStatus, 1);
            EXPECT_TRUE(BoardHolds(expected));
            EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
        } else {
            EXPECT_LE(ticks, ProgramDownload::LoadModeTicks + (ProgramDownload::SilenceMs + ProgramDownload::LateReplyMs) / CommsLink::TickMs + 2);
            EXPECT_EQ(link->Status().DownloadStatus, 2);
            ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
            EXPECT_TRUE(Doubles().errorBox.shown[0].text.startsWith(
                "Sorry, your program did not successfully download to the Morva module."));
        }
        link->fsmComms("D");
        Connect();
    }
}

TEST_F(DownloadOnPty, PassingFaultsAreResentAndTheDownloadSucceeds)
{
    struct Row {
        const char* what;
        std::function<void(SimulatedBoard&)> knob;
    } rows[] = {
        {"a corrupt read-back", [](SimulatedBoard& b) { b.corruptReadBacks = 1; }},
        {"a block stored wrong", [](SimulatedBoard& b) { b.corruptStores = 1; }},
        {"a lost acknowledgement", [](SimulatedBoard& b) { b.withholdBlockAcks = 1; }},
        {"a garbled reply", [](SimulatedBoard& b) { b.corruptReplies = 1; }},
    };
    Connect();
    int seed = 0;
    for (const Row& row : rows) {
        const QByteArray image = ProgramImage(40, ++seed);
        link->DownloadProgram(image, 0);
        Settle();
        row.knob(board);
        const int blocks = Heard(IsBlock);
        EXPECT_NE(TicksUntil([this] { return !link->Download().Running(); }, 100), -1) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 1) << row.what;
        EXPECT_TRUE(BoardHolds(StampImageLength(image))) << row.what;
        EXPECT_EQ(Heard(IsBlock) - blocks, 11 + 1) << row.what << ": one block resent";
    }
}

TEST_F(DownloadOnPty, PermanentFaultsFailWithThePhase)
{
    struct Row {
        const char* what;
        std::function<void(SimulatedBoard&)> knob;
        int phase;
        int blocksSent; // after the blocks before it
    } rows[] = {
        {"a stuck memory byte: the block 11 times", [](SimulatedBoard& b) { b.stuckAddress = 50; }, 6, 6 + 11},
        // A board that says nothing for 5 s (2 s, a resend, then 3 s), nor to a read-back then, has
        // reset or gone.
        {"a silent board: the block twice", [](SimulatedBoard& b) { b.silent = true; }, 6, 2},
    };
    Connect();
    for (const Row& row : rows) {
        row.knob(board);
        Doubles().errorBox.shown.clear();
        const int blocks = Heard(IsBlock);
        EXPECT_NE(Download(ProgramImage(40)), -1) << row.what;
        ASSERT_EQ(Doubles().errorBox.shown.size(), 1) << row.what;
        EXPECT_EQ(Doubles().errorBox.shown[0].text, FailureText(row.phase)) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 2) << row.what;
        EXPECT_EQ(Heard(IsBlock) - blocks, row.blocksSent) << row.what;
        ExpectBackToPolling();
        board.withholdBlockAcks = 0;
        board.silent = false;
        board.stuckAddress = -1;
    }
}

// Blocks above address 255 are compared at every position too: a stuck byte there fails the
// download instead of passing on an earlier block's comparison.
TEST_F(DownloadOnPty, StuckByteAboveTheFirstPageFails)
{
    Connect();
    board.stuckAddress = 300;
    EXPECT_NE(Download(ProgramImage(300)), -1);
    EXPECT_EQ(link->Status().DownloadStatus, 2);
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
}

TEST_F(DownloadOnPty, TheLastCodeAddressFieldMayReadBackOtherwise)
{
    struct Row {
        const char* what;
        QByteArray kept;
        int skipCode;
        int status;
    } rows[] = {
        {"30 00 in the block at 0028", QByteArray("\x30\x00", 2), 0, 1},
        {"other bytes, not excluded", QByteArray("\x12\x34", 2), 0, 2},
        {"other bytes, excluded by skip code 253", QByteArray("\x12\x34", 2), 253, 1},
        {"other bytes, excluded by skip code 254", QByteArray("\x12\x34", 2), 254, 1},
    };
    Connect();
    for (const Row& row : rows) {
        board.keptLastAddressField = row.kept;
        link->Download().Record().VerifyExclusions = VerifyExclusionsFor(row.skipCode);
        EXPECT_NE(Download(ProgramImage(24)), -1) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, row.status) << row.what;
    }
}

TEST_F(DownloadOnPty, CrcBlocksAt38400ArePaddedAndEachPieceIsReadBack)
{
    board.identity = BoardIdentityRecord(1);
    Connect();
    ASSERT_EQ(board.LineSpeed(), 38400);
    ASSERT_TRUE(link->CrcDownloadMode());
    board.memory.replace(0, 512, QByteArray(512, char(0x55)));
    const QByteArray image = ProgramImage(170); // two blocks, the second padded
    EXPECT_NE(Download(image), -1);
    EXPECT_EQ(link->Status().DownloadStatus, 1);
    EXPECT_TRUE(BoardHolds(StampImageLength(image) + QByteArray(256 - image.size(), char(0xFF))));
    EXPECT_EQ(box.progress, (QList<int>{59, 100}));
    // Each block is followed by the read-back requests of its pieces that hold image bytes: 16,
    // then 12 for the 90 bytes of the second block.
    QList<QByteArray> heard, expected;
    for (const QByteArray& command : board.heard) {
        if (command.startsWith("CRC") || command.startsWith(char(ClassReadBack)))
            heard.append(command.startsWith("CRC") ? command.mid(5, 2) : command);
    }
    for (int block = 0; block < 2; ++block) {
        expected.append(QByteArray(1, '\0') + char(block * 128));
        for (int piece = 0; piece < (block == 0 ? 16 : 12); ++piece)
            expected.append(QByteArray("\xA0\x00", 2) + char(block * 128 + piece * 8));
    }
    EXPECT_EQ(heard, expected);
    ExpectBackToPolling();
}

namespace {

// The board addresses of the CRC blocks and read-back requests heard, in order: each piece's last
// read-back request must come after the last write of its block.
QString PiecesNotReadBackAfterTheirLastWrite(const QList<QByteArray>& heard, qsizetype from, int imageBytes)
{
    QHash<int, qsizetype> lastWrite, lastRead;
    for (qsizetype i = from; i < heard.size(); ++i) {
        const QByteArray& c = heard[i];
        if (c.startsWith("CRC"))
            lastWrite[quint8(c[5]) * 256 + quint8(c[6])] = i;
        else if (c.startsWith(char(ClassReadBack)) && c.size() >= 3)
            lastRead[quint8(c[1]) * 256 + quint8(c[2])] = i;
    }
    QString missing;
    for (int piece = 0; piece < imageBytes; piece += 8) {
        const int block = piece - piece % 128;
        if (!lastWrite.contains(block) || lastRead.value(piece, -1) < lastWrite[block])
            missing += QString::number(piece) + u' ';
    }
    return missing;
}

} // namespace

// An acknowledgement carries no address and proves nothing; every piece of the image is read back
// after its block's last write. A piece that reads back wrong has its block written again; one
// whose answer is lost is asked for again.
TEST_F(DownloadOnPty, CrcBlocksAreReadBackAndThoseNotRightResent)
{
    struct Row {
        const char* what;
        std::function<void(SimulatedBoard&)> knob;
        int blocksHeard; // five blocks, and the resends
    } rows[] = {
        {"nothing wrong", [](SimulatedBoard&) {}, 5},
        {"a block lost", [](SimulatedBoard& b) { b.lostBlocks = {2}; }, 6},
        {"the last block lost", [](SimulatedBoard& b) { b.lostBlocks = {4}; }, 6},
        {"an acknowledgement doubled, then the next block lost",
         [](SimulatedBoard& b) {
             b.doubledAcks = {1};
             b.lostBlocks = {2};
         },
         6},
        {"the first acknowledgement doubled", [](SimulatedBoard& b) { b.doubledAcks = {0}; }, 5},
        {"an acknowledgement withheld", [](SimulatedBoard& b) { b.withholdBlockAcks = 1; }, 5},
        {"an acknowledgement garbled", [](SimulatedBoard& b) { b.corruptReplies = 1; }, 5},
        {"a read-back garbled: asked for again", [](SimulatedBoard& b) { b.corruptReadBacks = 1; }, 5},
        {"a block stored wrong", [](SimulatedBoard& b) { b.corruptStores = 1; }, 6},
    };
    board.identity = BoardIdentityRecord(1);
    board.delayMs = 3; // the board replies a little late
    Connect();
    ASSERT_TRUE(link->CrcDownloadMode());
    int seed = 0;
    for (const Row& row : rows) {
        board.blocksHeard = 0;
        board.doubledAcks.clear();
        board.lostBlocks.clear();
        Doubles().errorBox.shown.clear();
        const QByteArray image = ProgramImage(5 * 128 - 48 - 10, ++seed); // five blocks
        // What a previous program left: the same bytes at the start of each block.
        board.memory.replace(0, 640, StampImageLength(image) + QByteArray(10, char(0xFF)));
        for (int block = 0; block < 5; ++block)
            board.memory[block * 128 + 100] = char(~quint8(board.memory[block * 128 + 100]));
        row.knob(board);
        const qsizetype heardBefore = board.heard.size();
        EXPECT_NE(Download(image, 1), -1) << row.what;
        EXPECT_EQ(board.blocksHeard, row.blocksHeard) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 1) << row.what;
        EXPECT_TRUE(BoardHolds(StampImageLength(image))) << row.what;
        EXPECT_TRUE(Doubles().errorBox.shown.isEmpty()) << row.what;
        EXPECT_EQ(PiecesNotReadBackAfterTheirLastWrite(board.heard, heardBefore, int(image.size())), "") << row.what;
        ExpectBackToPolling();
    }
}

// The two ways a download used to report success over wrong memory. The board holds a previous
// version of the program, alike in every block's first 8 bytes (the user changed one constant).
class FalseSuccess : public DownloadOnPty {
public:
    QByteArray image = ProgramImage(5 * 128 - 48, 7);

    void SetUp() override
    {
        DownloadOnPty::SetUp();
        board.identity = BoardIdentityRecord(1);
        Connect();
        ASSERT_TRUE(link->CrcDownloadMode());
        board.memory.replace(0, image.size(), StampImageLength(image));
        for (int block = 0; block < 5; ++block)
            board.memory[block * 128 + 60] = char(~quint8(board.memory[block * 128 + 60]));
    }

    void ExpectTheImageWritten()
    {
        EXPECT_NE(Download(image, 1), -1);
        EXPECT_TRUE(BoardHolds(StampImageLength(image))) << "memory differs from the image";
        EXPECT_EQ(link->Status().DownloadStatus, 1);
        EXPECT_EQ(board.blocksHeard, 6) << "one block written again";
    }
};

// A block lost on the line, and a late duplicate of the previous block's acknowledgement in its
// place: its first 8 bytes read back as written.
TEST_F(FalseSuccess, AStaleAcknowledgementAndALostBlock)
{
    board.lostBlocks = {2};
    board.lateDuplicateAcks = {1};
    ExpectTheImageWritten();
}

// A block acknowledged and stored with a wrong byte beyond its first 8 (a worn page).
TEST_F(FalseSuccess, ABlockStoredWrongAtByte40)
{
    board.corruptStores = 1;
    board.corruptStoreAt = 40;
    ExpectTheImageWritten();
}

// Answers carry no sequence number: a late answer, or a late copy of one, looks like the answer to
// the request asked after it. A block written again must still be read back right after its last
// write, whatever comes late.
TEST_F(DownloadOnPty, ALateAnswerNeverConfirmsABlockWrittenAgain)
{
    struct Row {
        const char* what;
        bool crc;
        int codeBytes;
        std::function<void(SimulatedBoard&)> knob;
    } rows[] = {
        // Block 0280 is stored with byte 27 wrong, reads back wrong twice and is written again,
        // with byte 10 wrong; a copy of piece 0288's first (right) answer comes just before its
        // answer after the rewrite.
        {"CRC blocks: a copy of a right answer after a rewrite stored wrong", true, 800,
         [](SimulatedBoard& b) {
             b.wrongStoresAt[0x280] = {27, 10};
             b.duplicateRightAnswers = true;
         }},
        // Block 0068's first (right) answer comes after its wait; the block is asked for again,
        // and that answer is garbled on its way; the block goes again and is stored with byte 0
        // wrong, and the late answer comes after the resend's acknowledgement.
        {"8-byte blocks: a right answer later than its wait, the resends stored wrong", false, 120,
         [](SimulatedBoard& b) {
             b.lateFirstAnswers[0x68] = 1300;
             b.lateFirstOvertaken = true;
             b.wrongReadsAt[0x68] = {-1, 5};
             b.wrongStoresAt[0x68] = {-1, 0, 0};
         }},
        {"8-byte blocks: a copy of a right answer after a resend stored wrong", false, 120,
         [](SimulatedBoard& b) {
             b.lateFirstAnswers[0x90] = 1300;
             b.lateFirstOvertaken = true;
             b.wrongReadsAt[0x90] = {-1, 5};
             b.wrongStoresAt[0x90] = {-1, 0, 0};
             b.duplicateRightAnswers = true;
         }},
    };
    board.identity = BoardIdentityRecord(1);
    board.virtualClock = true;
    Connect();
    int seed = 0;
    for (const Row& row : rows) {
        link->SetCrcDownloadMode(row.crc);
        board.wrongStoresAt.clear();
        board.wrongReadsAt.clear();
        board.lateFirstAnswers.clear();
        board.lateFirstOvertaken = false;
        board.duplicateRightAnswers = false;
        board.memory.fill(char(0x55));
        Doubles().errorBox.shown.clear();
        row.knob(board);
        const QByteArray image = ProgramImage(row.codeBytes, ++seed);
        EXPECT_NE(Download(image), -1) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 1) << row.what;
        EXPECT_TRUE(BoardHolds(StampImageLength(image))) << row.what << ": memory differs from the image";
        EXPECT_TRUE(Doubles().errorBox.shown.isEmpty()) << row.what;
    }
}

// Four faults that together used to end in success over a wrong byte: the first answer to a
// piece's read-back held 1.2 to 2.4 s with a copy right behind it, its block written again and
// stored wrong at that piece, and the answers to the read-backs of that write lost, or later than
// any quiet spell. The two old right answers come while read-backs of the new write are on their
// way, and look like their answers. In 8-byte blocks the block at 0080 is asked for again after
// its wait, that answer is garbled on its way, and the block goes again;
// in CRC blocks the block at 0100 is stored wrong at 0128, reads back wrong there twice and goes
// again, stored wrong at 0108 (the piece whose answer is held). The write after is right.
TEST_F(DownloadOnPty, AnswersFromBeforeARewriteNeverConfirmIt)
{
    board.identity = BoardIdentityRecord(1);
    board.virtualClock = true;
    Connect();
    int seed = 0;
    for (const bool crc : {false, true}) {
        for (const int heldMs : {1200, 1500, 1800, 2100, 2400}) {
            for (const int rewriteAnswersMs : {-1, 4000}) {
                const std::string what = std::string(crc ? "CRC" : "8-byte") + " blocks, held " +
                                         std::to_string(heldMs) + " ms, the rewrite's answers " +
                                         (rewriteAnswersMs < 0 ? "lost" : "4 s late");
                link->SetCrcDownloadMode(crc);
                const int piece = crc ? 0x108 : 0x80;
                board.memory.fill(char(0x55));
                board.wrongStoresAt.clear();
                board.wrongStoresAt[crc ? 0x100 : 0x80] = crc ? QList<int>{40, 8} : QList<int>{-1, 0};
                board.wrongReadsAt.clear();
                if (!crc)
                    board.wrongReadsAt[0x80] = {-1, 5};
                board.lateFirstAnswers.clear();
                board.lateFirstAnswers[piece] = heldMs;
                board.lateFirstOvertaken = true;
                board.lateFirstCopies = 2;
                board.secondWriteAnswersLate.clear();
                board.secondWriteAnswersLate[piece] = rewriteAnswersMs;
                Doubles().errorBox.shown.clear();
                const QByteArray image = ProgramImage(crc ? 5 * 128 - 48 : 200, ++seed);
                const int ticks = Download(image, 0, 1000);
                EXPECT_NE(ticks, -1) << what;
                EXPECT_LE(ticks, 600) << what << ": within a minute";
                if (link->Status().DownloadStatus == 1)
                    EXPECT_TRUE(BoardHolds(StampImageLength(image))) << what << ": success over wrong memory";
                else
                    EXPECT_EQ(Doubles().errorBox.shown.size(), 1) << what;
                std::printf("%s: status %d after %d ticks\n", what.c_str(), link->Status().DownloadStatus, ticks);
            }
        }
    }
}

// A board that never answers one read-back, or that resets in the middle (its memory kept, erased,
// or the page written last erased), ends the download in a failure box within seconds: the asks of
// a piece are bounded, and 5 s with nothing heard while something is on its way is a board gone.
TEST_F(DownloadOnPty, EveryDownloadEndsWithinSeconds)
{
    struct Row {
        const char* what;
        bool crc;
        std::function<void(SimulatedBoard&)> knob;
        int mostTicks; // after the reset when there is one
    } rows[] = {
        {"CRC blocks: a piece never answered", true, [](SimulatedBoard& b) { b.unansweredAddress = 0x88; }, 150},
        {"8-byte blocks: a piece never answered", false, [](SimulatedBoard& b) { b.unansweredAddress = 0x20; }, 150},
        {"CRC blocks: reset, memory kept", true, [](SimulatedBoard& b) { b.resetAtBlock = 2; }, 100},
        {"CRC blocks: reset, memory erased", true,
         [](SimulatedBoard& b) {
             b.resetAtBlock = 2;
             b.resetErases = 1;
         },
         100},
        {"CRC blocks: reset, the page written last erased", true,
         [](SimulatedBoard& b) {
             b.resetAtBlock = 3;
             b.resetErases = 2;
         },
         100},
        {"8-byte blocks: reset", false, [](SimulatedBoard& b) { b.resetAtBlock = 5; }, 100},
        // Out of load mode, the board refuses the blocks but still answers read-backs. Its memory
        // holds the start of the image from the rows before.
        {"8-byte blocks: reset, read-backs answered, memory kept", false,
         [](SimulatedBoard& b) {
             b.resetAtBlock = 5;
             b.readsBackAfterReset = true;
         },
         100},
        {"8-byte blocks: reset, read-backs answered, memory erased", false,
         [](SimulatedBoard& b) {
             b.resetAtBlock = 40;
             b.resetErases = 1;
             b.readsBackAfterReset = true;
         },
         100},
        {"8-byte blocks: reset, read-backs answered, the page written last erased", false,
         [](SimulatedBoard& b) {
             b.resetAtBlock = 40;
             b.resetErases = 2;
             b.readsBackAfterReset = true;
         },
         100},
        {"8-byte blocks: reset right after the last block's acknowledgement, memory erased", false,
         [](SimulatedBoard& b) {
             b.resetAtBlock = (5 * 128 - 48) / 8 - 1;
             b.resetAfterStoring = true;
             b.resetErases = 1;
             b.readsBackAfterReset = true;
         },
         100},
    };
    board.identity = BoardIdentityRecord(1);
    Connect();
    for (const Row& row : rows) {
        link->SetCrcDownloadMode(row.crc);
        board.unansweredAddress = -1;
        board.resetAtBlock = -1;
        board.resetErases = 0;
        board.readsBackAfterReset = false;
        board.resetAfterStoring = false;
        board.blocksHeard = 0;
        row.knob(board);
        Doubles().errorBox.shown.clear();
        link->DownloadProgram(ProgramImage(5 * 128 - 48, 3), 0);
        Settle();
        int ticks = 0, resetAt = 0;
        TicksUntil(
            [&] {
                ++ticks;
                resetAt = board.restarted && resetAt == 0 ? ticks : resetAt;
                return !link->Download().Running();
            },
            1000);
        EXPECT_FALSE(link->Download().Running()) << row.what;
        EXPECT_LE(ticks - resetAt, row.mostTicks) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 2) << row.what;
        EXPECT_EQ(Doubles().errorBox.shown.size(), 1) << row.what;
        link->fsmComms("D");
        Connect();
    }
}

// A board that answers every request twice: each second answer comes when nothing awaits it. The
// download ends within a minute, and in success only over right memory. Also when only the answers
// while the blocks go come twice.
TEST_F(DownloadOnPty, ABoardThatAnswersTwiceEndsWithinAMinute)
{
    struct Row {
        const char* what;
        bool crc;
        bool onceAtTheEnd;
    } rows[] = {
        {"8-byte blocks", false, false},
        {"CRC blocks", true, false},
        {"8-byte blocks, answered once after the last block", false, true},
    };
    board.identity = BoardIdentityRecord(1);
    Connect();
    for (const Row& row : rows) {
        link->SetCrcDownloadMode(row.crc);
        board.memory.fill(char(0x55));
        board.doubledReplies = true;
        Doubles().errorBox.shown.clear();
        const QByteArray image = ProgramImage(row.crc ? 5 * 128 - 48 : 400, row.crc);
        link->DownloadProgram(image, 0);
        Settle();
        const int ticks = TicksUntil(
            [&] {
                if (row.onceAtTheEnd && link->Download().Record().Closing)
                    board.doubledReplies = false;
                return !link->Download().Running();
            },
            2000);
        board.doubledReplies = false;
        EXPECT_NE(ticks, -1) << row.what;
        EXPECT_LE(ticks, 600) << row.what << ": within a minute";
        if (link->Status().DownloadStatus == 1)
            EXPECT_TRUE(BoardHolds(StampImageLength(image))) << row.what;
        else
            EXPECT_EQ(Doubles().errorBox.shown.size(), 1) << row.what;
        std::printf("answered twice, %s: status %d after %d ticks\n", row.what, link->Status().DownloadStatus,
                    ticks);
        Settle();
        ExpectBackToPolling();
    }
}

// A late answer is waited for, not asked for again, and keeps the full pace (up to four blocks on
// their way), whether every answer is late or one.
TEST_F(DownloadOnPty, LateAnswersAreWaitedForAtFullPace)
{
    struct Row {
        const char* what;
        std::function<void(SimulatedBoard&)> knob;
    } rows[] = {
        {"every answer 0.6 to 1.0 s late",
         [](SimulatedBoard& b) {
             b.lateFromMs = 600;
             b.lateToMs = 1000;
         }},
        {"one answer 0.7 s late at block 5", [](SimulatedBoard& b) { b.lateFirstAnswers[5 * 128 + 8] = 700; }},
    };
    board.identity = BoardIdentityRecord(1);
    board.virtualClock = true;
    Connect();
    int seed = 0;
    for (const Row& row : rows) {
        row.knob(board);
        const QByteArray image = ProgramImage(2000, ++seed); // 16 blocks
        const qsizetype heardBefore = board.heard.size();
        const int ticks = Download(image, 0, 1000);
        EXPECT_EQ(link->Status().DownloadStatus, 1) << row.what;
        EXPECT_TRUE(BoardHolds(StampImageLength(image))) << row.what;
        EXPECT_FALSE(link->Download().Record().OneAtATime) << row.what;
        // The image's first 48 bytes read as in the download before, whose answer a copy could
        // stand for: those pieces are read twice by rule.
        const auto readsAsBefore = [&](const QByteArray& ask) {
            return seed > 1 && quint8(ask[1]) * 256 + quint8(ask[2]) < 48;
        };
        QHash<QByteArray, int> asks;
        for (qsizetype i = heardBefore; i < board.heard.size(); ++i) {
            if (board.heard[i].startsWith(char(ClassReadBack)) && !readsAsBefore(board.heard[i]) &&
                ++asks[board.heard[i]] == 2)
                ADD_FAILURE() << row.what << ": asked for twice: " << board.heard[i].toHex().constData();
        }
        // Four blocks at a time: about a second a round of four.
        EXPECT_LT(ticks, 4 + 16 / ProgramDownload::CrcBlocksOnTheWay * 20) << row.what;
        board.lateFromMs = board.lateToMs = 0;
        board.lateFirstAnswers.clear();
    }
}

// A lost answer (the next one came) says that the board may lose what follows a block closely:
// one block at a time, until a run of prompt answers brings back the full pace.
TEST_F(DownloadOnPty, ALostAnswerSlowsTheDownloadUntilARunOfPromptAnswers)
{
    board.identity = BoardIdentityRecord(1);
    Connect();
    board.lostAnswers = {3};
    const QByteArray image = ProgramImage(2000);
    EXPECT_NE(Download(image), -1);
    EXPECT_EQ(link->Status().DownloadStatus, 1);
    EXPECT_TRUE(BoardHolds(StampImageLength(image)));
    EXPECT_EQ(board.blocksHeard, 16) << "no block written again";
    EXPECT_FALSE(link->Download().Record().OneAtATime);
}

// A lost read-back answer in 8-byte blocks costs the wait for it and one more request, no more: the
// block is not written again, so no answer from before a write can come and none need be waited
// for. The figures, in the link's seconds, for a 448-byte image.
TEST_F(DownloadOnPty, ALostAnswerCostsItsWaitAndOneMoreRequest)
{
    struct Row {
        const char* what;
        QList<int> lost; // among the read-backs heard
    } rows[] = {
        {"clean", {}},
        {"one answer lost", {20}},
        {"three answers lost", {10, 25, 40}},
    };
    Connect();
    int cleanTicks = 0;
    int seed = 0;
    for (const Row& row : rows) {
        // The downloads before are long over: no answer of theirs may still come.
        ASSERT_TRUE(test::Ticks(board, *link, 2 * ProgramDownload::SilenceMs / CommsLink::TickMs)) << "the line did not settle";
        board.readBacksHeard = 0;
        board.lostAnswers = row.lost;
        board.blocksHeard = 0;
        board.memory.fill(char(0x55), 1024);
        const QByteArray image = ProgramImage(448 - 48, ++seed);
        const int ticks = Download(image, 0, 600);
        ASSERT_NE(ticks, -1) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 1) << row.what;
        EXPECT_TRUE(BoardHolds(StampImageLength(image))) << row.what;
        EXPECT_EQ(board.blocksHeard, 448 / 8) << row.what << ": no block written again";
        if (row.lost.isEmpty())
            cleanTicks = ticks;
        const int lateReplyTicks = ProgramDownload::LateReplyMs / CommsLink::TickMs;
        EXPECT_LE(ticks, cleanTicks + int(row.lost.size()) * (lateReplyTicks + 2)) << row.what;
        std::printf("448 bytes in 8-byte blocks, %s: %.1f s\n", row.what, ticks * CommsLink::TickMs / 1000.0);
    }
    board.lostAnswers.clear();
}

// An 8-byte download of a right image over a board that answers a read-back twice now and then:
// each second answer is counted, and however many there are in a long image, the download is told
// right.
TEST_F(DownloadOnPty, ARightImageWithAnswersDoubledNowAndThenIsToldRight)
{
    struct Row {
        const char* what;
        int imageBytes;
        int doubled; // of the first read-backs, spread over the image
    } rows[] = {
        {"8 KB, 23 of 1,024 answered twice", 8192, 23},
        {"2 KB, 26 of 256 answered twice", 2048, 26},
    };
    Connect();
    ASSERT_FALSE(link->CrcDownloadMode());
    int seed = 0;
    for (const Row& row : rows) {
        const int blocks = row.imageBytes / 8;
        board.readBacksHeard = 0;
        board.doubledAnswers.clear();
        for (int i = 0; i < row.doubled; ++i)
            board.doubledAnswers.append(i * blocks / row.doubled + 3);
        board.memory.fill(char(0x55));
        Doubles().errorBox.shown.clear();
        const QByteArray image = ProgramImage(row.imageBytes - 48, ++seed);
        ASSERT_NE(Download(image, 0, 3000), -1) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 1) << row.what;
        EXPECT_TRUE(Doubles().errorBox.shown.isEmpty()) << row.what;
        EXPECT_TRUE(BoardHolds(StampImageLength(image))) << row.what;
        EXPECT_GE(link->Download().Record().UnaskedAnswers, row.doubled) << row.what << ": each second answer counted";
    }
    board.doubledAnswers.clear();
}

// A download cut while the board keeps back its answer to a read-back (the progress box closed,
// or Disc and Connect), and the same program sent again at once: the board stores a byte of that
// piece wrong this time, and the kept answer, which reads right, comes just before its own answer
// to the new request. The kept answer must not confirm the piece: the download ends over right
// memory (the block written again) or in the failure box, never in success over the wrong byte.
// A board that stores the piece right this time is told right all the same.
TEST_F(DownloadOnPty, AKeptAnswerFromACutDownloadNeverConfirmsTheNext)
{
    struct Row {
        const char* what;
        bool crc;
        int imageBytes;
        int piece;       // whose answer is kept: the image's last
        int block;       // its block, stored wrong at
        int byte;        // this place of the block's data; -1: stored right
        bool disc;       // cut by Disc and Connect, or by closing the box
        int waitS = 0;   // from the cut to the next download
    } rows[] = {
        {"CRC board at 38400, 2,058 bytes, the box closed", true, 2058, 0x808, 0x800, 8 + 1, false},
        {"CRC board at 38400, 2,058 bytes, Disc and Connect", true, 2058, 0x808, 0x800, 8 + 1, true},
        {"8-byte board at 9600, 358 bytes, the box closed", false, 358, 0x160, 0x160, 3, false},
        {"8-byte board at 9600, 358 bytes, Disc and Connect", false, 358, 0x160, 0x160, 3, true},
        {"CRC board at 38400, stored right this time", true, 2058, 0x808, 0x800, -1, false},
        {"8-byte board at 9600, stored right this time", false, 358, 0x160, 0x160, -1, true},
        // However long the answer was kept, the board's own answer behind it is heard.
        {"CRC board at 38400, the box closed, sent again 7 s later", true, 2058, 0x808, 0x800, 8 + 1, false, 7},
        {"8-byte board at 9600, Disc and Connect, sent again 7 s later", false, 358, 0x160, 0x160, 3, true, 7},
        {"CRC board at 38400, Disc and Connect, sent again 30 s later", true, 2058, 0x808, 0x800, 8, true, 30},
        {"8-byte board at 9600, the box closed, sent again 30 s later", false, 358, 0x160, 0x160, 5, false, 30},
        {"8-byte board at 9600, stored right, sent again 11 s later", false, 358, 0x160, 0x160, -1, false, 11},
    };
    int seed = 0;
    for (const Row& row : rows) {
        link->fsmComms("D");
        board.identity = BoardIdentityRecord(row.crc ? 1 : 0);
        board.speed = 9600; // as at power-up
        Connect();
        ASSERT_EQ(link->CrcDownloadMode(), row.crc) << row.what;
        ASSERT_EQ(board.LineSpeed(), row.crc ? 38400 : 9600) << row.what;
        board.memory.fill(char(0x55));
        board.wrongStoresAt.clear();
        Doubles().errorBox.shown.clear();
        Doubles().messages.boxes.clear();
        const QByteArray image = ProgramImage(row.imageBytes - 48, ++seed);

        board.keptAnswerAddress = row.piece;
        ASSERT_TRUE(link->DownloadProgram(image, 1)) << row.what;
        Settle();
        ASSERT_NE(TicksUntil([this] { return board.AnswerKept(); }, 100), -1) << row.what;
        if (row.disc) {
            link->fsmComms("D");
            Connect();
        } else {
            box.Close();
        }
        ASSERT_FALSE(link->Download().Running()) << row.what;
        ASSERT_TRUE(test::Ticks(board, *link, row.waitS * 1000 / CommsLink::TickMs)) << "the line did not settle";

        board.wrongStoresAt[row.block] = {row.byte};
        const int blocksBefore = board.blocksHeard;
        const int ticks = Download(image, 1, 1000);
        ASSERT_NE(ticks, -1) << row.what;
        EXPECT_EQ(board.keptAnswerAddress, -1) << row.what << ": the kept answer came";
        if (link->Status().DownloadStatus == 1) {
            EXPECT_TRUE(BoardHolds(StampImageLength(image))) << row.what << ": success over a wrong byte";
        } else {
            EXPECT_EQ(Doubles().errorBox.shown.size(), 1) << row.what;
        }
        EXPECT_EQ(link->Status().DownloadStatus, 1) << row.what;
        const int blocks = (row.imageBytes + (row.crc ? 127 : 7)) / (row.crc ? 128 : 8);
        EXPECT_EQ(board.blocksHeard - blocksBefore, blocks + (row.byte >= 0 ? 1 : 0))
            << row.what << ": the block stored wrong written again, and no other";
        std::printf("%s: status %d after %.1f s\n", row.what, link->Status().DownloadStatus,
                    ticks * CommsLink::TickMs / 1000.0);
        ExpectBackToPolling();
    }
}

// A download that ends in success, and a second copy of its answer to a piece's read-back that
// comes in the next download of the same program, right before the board's own answer for that
// piece, which it stored wrong this time, or in its place, the board's own answer lost, while such
// a copy can still come (a few seconds after the request): the copy must not stand in for that
// answer. The piece is read again, found wrong and written again.
TEST_F(DownloadOnPty, ASecondCopyOfAnAnsweredReadBackNeverConfirmsTheNextDownload)
{
    struct Row {
        const char* what;
        bool crc;
        int imageBytes;
        int piece;
        int block;
        int byte; // stored wrong at this place of the block's data in the second download
        int waitMs;
        bool inPlace = false; // the copy comes in place of the board's own answer
    } rows[] = {
        {"8-byte board, 0.5 s between", false, 358, 0x160, 0x160, 2, 500},
        {"CRC board, 0.5 s between", true, 2058, 0x808, 0x800, 8 + 1, 500},
        {"8-byte board, 30 s between", false, 358, 0x160, 0x160, 5, 30000},
        {"CRC board, 30 s between", true, 2058, 0x808, 0x800, 8, 30000},
        {"8-byte board, in place, the first piece", false, 358, 0x00, 0x00, 3, 0, true},
        {"8-byte board, in place, a middle piece", false, 358, 0xA0, 0xA0, 6, 0, true},
        {"8-byte board, in place, the last piece", false, 358, 0x160, 0x160, 2, 0, true},
        {"CRC board, in place, the first piece", true, 2058, 0x00, 0x00, 1, 0, true},
        {"CRC board, in place, a middle piece", true, 2058, 0x438, 0x400, 0x38 + 4, 0, true},
        {"CRC board, in place, the last piece", true, 2058, 0x808, 0x800, 8 + 1, 0, true},
        {"CRC board, in place, 3 s between", true, 2058, 0x438, 0x400, 0x38 + 4, 3000, true},
    };
    int seed = 0;
    for (const Row& row : rows) {
        link->fsmComms("D");
        board.identity = BoardIdentityRecord(row.crc ? 1 : 0);
        board.speed = 9600;
        Connect();
        ASSERT_EQ(link->CrcDownloadMode(), row.crc) << row.what;
        board.memory.fill(char(0x55));
        board.wrongStoresAt.clear();
        board.DropKeptAnswer();
        const QByteArray image = ProgramImage(row.imageBytes - 48, ++seed);
        board.keptAnswerAddress = row.piece;
        board.keptAnswerSaid = true;
        ASSERT_NE(Download(image), -1) << row.what;
        ASSERT_EQ(link->Status().DownloadStatus, 1) << row.what;
        ASSERT_TRUE(board.AnswerKept()) << row.what;
        ASSERT_TRUE(test::Ticks(board, *link, row.waitMs / CommsLink::TickMs)) << "the line did not settle";

        board.keptAnswerInPlace = row.inPlace;
        board.wrongStoresAt[row.block] = {row.byte};
        ASSERT_NE(Download(image), -1) << row.what;
        EXPECT_FALSE(board.AnswerKept()) << row.what << ": the copy came";
        EXPECT_EQ(link->Status().DownloadStatus, 1) << row.what;
        EXPECT_TRUE(BoardHolds(StampImageLength(image))) << row.what << ": the piece written again";
    }
}

// A download asks for the read-backs its own program needs, however many went before it in the
// link's life. Downloaded an edit's time after the one before (longer than an answer of that one
// can be late), the twelfth new program asks as many as the first; the first program again a
// minute later, and again at once after Disc and Connect, as many as its first download. Only while
// a copy of the answers of the download before may still come is a piece that reads as in that one
// asked for twice: the shared first 48 bytes of a new program, every piece of the same program.
TEST_F(DownloadOnPty, EachDownloadAsksTheReadBacksOfItsOwnProgramAtTheTwelfthAsAtTheFirst)
{
    struct Row {
        const char* what;
        bool crc;
        int imageBytes;
    } rows[] = {
        {"CRC board at 38400, 4 KB", true, 4096},
        {"8-byte board at 9600, 358 bytes", false, 358},
    };
    const auto isReadBack = [](const QByteArray& c) { return c.startsWith(char(ClassReadBack)); };
    const int editTicks = 2 * ProgramDownload::SilenceMs / CommsLink::TickMs + 10;
    const int minuteTicks = 60000 / CommsLink::TickMs;
    const int sharedPieces = 48 / ProgramDownload::BlockBytes;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        link->fsmComms("D");
        board.identity = BoardIdentityRecord(row.crc ? 1 : 0);
        board.speed = 9600;
        Connect();
        ASSERT_EQ(link->CrcDownloadMode(), row.crc);
        const auto readBacks = [&](const QByteArray& image) {
            const int before = Heard(isReadBack);
            EXPECT_NE(Download(image), -1);
            EXPECT_EQ(link->Status().DownloadStatus, 1);
            EXPECT_TRUE(BoardHolds(StampImageLength(image)));
            return Heard(isReadBack) - before;
        };
        const auto pause = [&](int ticks) { ASSERT_TRUE(test::Ticks(board, *link, ticks)) << "the line did not settle"; };
        const QByteArray first = ProgramImage(row.imageBytes - 48, 1);
        const int firstCost = readBacks(first);
        EXPECT_EQ(firstCost, (row.imageBytes + 7) / 8) << "one read-back a piece";
        for (int n = 2; n <= 12; ++n) {
            pause(editTicks);
            EXPECT_EQ(readBacks(ProgramImage(row.imageBytes - 48, n)), firstCost) << "new program " << n;
        }
        EXPECT_EQ(readBacks(ProgramImage(row.imageBytes - 48, 13)), firstCost + sharedPieces)
            << "a new program at once";
        pause(minuteTicks);
        EXPECT_EQ(readBacks(first), firstCost) << "the first program a minute later";
        EXPECT_EQ(readBacks(first), 2 * firstCost) << "the same program at once";
        link->fsmComms("D");
        Connect();
        EXPECT_EQ(readBacks(first), firstCost) << "the same program after Disc and Connect";
    }
}

// Read-back answers that no request asked for, sent by the board now and then while a right image
// goes: they are counted and shown in the monitor, they neither hold the download open nor fail
// it, and the end of a download is bounded however many come.
TEST_F(DownloadOnPty, UnaskedAnswersNeitherHoldNorFailADownload)
{
    struct Row {
        const char* what;
        bool crc;
        int periodMs;       // one unasked answer each period of the link's clock, of a piece held right
        int everyReads;     // besides, after every this many read-backs heard
        bool wrong;         // reading one byte otherwise than the board holds
        int burst = 1;      // answers each time
        int address = -1;   // all of this address; -1: pieces in turn
    } rows[] = {
        {"8-byte blocks, every 1 s and every 8 reads", false, 1000, 8, false},
        {"CRC blocks, every 0.3 s and every 7 reads", true, 300, 7, false},
        {"8-byte blocks, every 0.3 s and every 5 reads, reading wrong", false, 300, 5, true},
        {"CRC blocks, every 0.3 s and every 7 reads, reading wrong", true, 300, 7, true},
        {"8-byte blocks, bursts of 10 every 40 reads, reading wrong", false, 0, 40, true, 10},
        {"CRC blocks, bursts of 20 every 40 reads, reading wrong", true, 0, 40, true, 20},
        // No proof is to be had: the download ends all the same, within its bound.
        {"8-byte blocks, one address every 0.1 s, reading wrong", false, 100, 0, true, 1, 0x40},
        {"CRC blocks, one address every 0.1 s, reading wrong", true, 100, 0, true, 1, 0x40},
    };
    board.identity = BoardIdentityRecord(1);
    Connect();
    int seed = 0;
    for (const Row& row : rows) {
        link->SetCrcDownloadMode(row.crc);
        board.memory.fill(char(0x55));
        board.unaskedEveryReads = row.everyReads;
        board.unaskedBurst = row.burst;
        board.unaskedWrong = row.wrong;
        board.readBacksHeard = 0;
        Doubles().errorBox.shown.clear();
        monitor.txtRxSim.clear();
        const QByteArray image = ProgramImage(row.crc ? 2000 : 400, ++seed);
        const QByteArray expected = StampImageLength(image);
        link->DownloadProgram(image, 0);
        Settle();
        int ticks = 0, sent = 0, next = 0;
        const int everyTicks = qMax(1, row.periodMs / CommsLink::TickMs);
        const int ended = TicksUntil(
            [&] {
                if (row.periodMs > 0 && ticks++ % everyTicks == 0) {
                    int at = row.address;
                    for (int tries = 0; at < 0 && tries < 64; ++tries) {
                        const int piece = (next++ * 5) % int((expected.size() + 7) / 8) * 8;
                        if (board.memory.mid(piece, 8) == expected.mid(piece, 8))
                            at = piece;
                    }
                    if (at >= 0) {
                        QByteArray answer = char(ClassReadBack) + QByteArray(1, char(at / 256)) + char(at % 256) +
                                            board.memory.mid(at, 8);
                        if (row.wrong)
                            answer[3 + (sent % 8)] = char(~quint8(answer[3 + (sent % 8)]));
                        board.Send(answer);
                        ++sent;
                    }
                }
                return !link->Download().Running();
            },
            1500);
        board.unaskedEveryReads = 0;
        ASSERT_NE(ended, -1) << row.what << ": still sending after 150 s";
        const int status = link->Status().DownloadStatus;
        std::printf("%s: status %d after %.1f s, %d unasked answers sent, %d counted\n", row.what, status,
                    ended * CommsLink::TickMs / 1000.0, sent + board.unaskedSent,
                    link->Download().Record().UnaskedAnswers);
        board.unaskedSent = 0;
        if (status == 1)
            EXPECT_TRUE(BoardHolds(expected)) << row.what;
        if (row.address < 0) {
            EXPECT_EQ(status, 1) << row.what << ": failed over right memory";
            EXPECT_GT(link->Download().Record().UnaskedAnswers, 0) << row.what;
            EXPECT_TRUE(monitor.txtRxSim.contains(QStringLiteral("Unasked read-back"))) << row.what;
        }
        EXPECT_LE(ended, 300) << row.what << ": within 30 s";
        link->fsmComms("D");
        Connect();
    }
}

// A board that keeps only a few bytes of what comes while it writes a block loses what follows a
// block closely; the download goes on one block at a time and succeeds.
TEST_F(DownloadOnPty, ABoardWithNoRoomWhileItWritesIsServedOneBlockAtATime)
{
    board.identity = BoardIdentityRecord(1);
    Connect();
    for (bool crc : {true, false}) {
        link->SetCrcDownloadMode(crc);
        board.roomWhileWriting = 8;
        board.droppedWhileWriting = 0;
        board.blocksHeard = 0;
        board.memory.fill(char(0x55), 1024);
        const QByteArray image = ProgramImage(crc ? 6 * 128 - 48 : 100, crc);
        EXPECT_NE(Download(image, 0, 400), -1) << crc;
        EXPECT_EQ(link->Status().DownloadStatus, 1) << crc;
        EXPECT_TRUE(BoardHolds(StampImageLength(image))) << crc;
        if (crc) {
            EXPECT_GT(board.droppedWhileWriting, 0);
            // The blocks of the first write, lost behind the first block, go once more.
            EXPECT_LE(board.blocksHeard, 6 + ProgramDownload::CrcBlocksOnTheWay - 1);
        }
        board.roomWhileWriting = -1;
    }
}

TEST_F(DownloadOnPty, CrcBlocksFailAfterTenResendsOrASilence)
{
    struct Row {
        const char* what;
        std::function<void(SimulatedBoard&)> knob;
        int ticks;       // after the four of load mode
        int blocksSent;
    } rows[] = {
        // 5 s with nothing heard: a board that has reset or gone.
        {"a board that answers nothing", [](SimulatedBoard& b) { b.silent = true; }, 50, 2},
        // The first block is sent again at once each time its first piece reads back wrong.
        {"a stuck byte in a block's first 8", [](SimulatedBoard& b) { b.stuckAddress = 3; }, -1, 11 + 1},
        {"a stuck byte at 40", [](SimulatedBoard& b) { b.stuckAddress = 40; }, -1, 11 + 1},
    };
    board.identity = BoardIdentityRecord(1);
    Connect();
    for (const Row& row : rows) {
        row.knob(board);
        Doubles().errorBox.shown.clear();
        const int blocks = Heard([](const QByteArray& c) { return c.startsWith("CRC"); });
        link->DownloadProgram(ProgramImage(100), 0); // two blocks
        Settle();
        const int ticks = TicksUntil([this] { return !link->Download().Running(); }, 800);
        if (row.ticks >= 0) {
            EXPECT_EQ(ticks, 4 + row.ticks) << row.what;
        }
        ASSERT_EQ(Doubles().errorBox.shown.size(), 1) << row.what;
        EXPECT_EQ(Doubles().errorBox.shown[0].text, FailureText(7)) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 2) << row.what;
        EXPECT_EQ(Heard([](const QByteArray& c) { return c.startsWith("CRC"); }) - blocks, row.blocksSent) << row.what;
        board.silent = false;
        board.stuckAddress = -1;
        ExpectBackToPolling();
    }
}

// The user's close of the progress box arrives as its Cancelled signal and ends the download at
// once, in either block mode and before the first block: abandoned with nothing said, counted as
// not done (Translate and Go stops waiting and runs nothing), nothing more sent, back to polling.
// A close after the download has ended cancels nothing.
TEST_F(DownloadOnPty, ClosingTheProgressBoxCancelsTheDownloadAtOnce)
{
    struct Row {
        const char* what;
        bool crc;
        bool afterFirstBlock;
    } rows[] = {
        {"8-byte blocks", false, true},
        {"CRC blocks", true, true},
        {"in the load-mode wait", false, false},
    };
    int ends = 0;
    link->Download().OnEnd([&ends] { ++ends; });
    for (const Row& row : rows) {
        Connect();
        link->SetCrcDownloadMode(row.crc);
        board.blocksHeard = 0;
        ends = 0;
        link->DownloadProgram(ProgramImage(row.crc ? 300 : 40), 0);
        Settle();
        // The board hears the blocks and answers nothing: the download waits.
        board.silent = true;
        if (row.afterFirstBlock)
            ASSERT_NE(TicksUntil([this] { return board.blocksHeard > 0; }, 10), -1) << row.what;
        ASSERT_TRUE(link->Download().Running()) << row.what;
        box.Close();
        EXPECT_FALSE(link->Download().Running()) << row.what << ": no tick needed";
        EXPECT_EQ(ends, 1) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 2) << row.what;
        EXPECT_TRUE(Doubles().errorBox.shown.isEmpty()) << row.what;
        EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << row.what;
        const int blocks = board.blocksHeard;
        board.silent = false;
        for (int tick = 0; tick < 20; ++tick)
            link->Tick();
        Settle();
        EXPECT_EQ(board.blocksHeard, blocks) << row.what << ": nothing more sent";
        EXPECT_FALSE(board.running) << row.what;
        ExpectBackToPolling();
        box.Close();
        EXPECT_EQ(ends, 1) << row.what << ": a close after the end cancels nothing";
        EXPECT_EQ(link->LinkState(), LinkStopped) << row.what;
    }
}

// The user's own Disc drops the link at once with no box, and the progress box stays until the
// user closes it. The download counts as failed, so that nothing waits for it or runs after it,
// and nothing more is sent.
TEST_F(DownloadOnPty, DiscEndsTheDownloadAsFailed)
{
    struct Row {
        const char* what;
        std::function<void(DownloadOnPty&)> interrupt;
        int linkState;
        bool failureBox; // and the progress box closed
    } rows[] = {
        {"Disc", [](DownloadOnPty& t) { t.link->fsmComms("D"); }, LinkDisconnected, false},
    };
    for (const Row& row : rows) {
        Connect();
        board.withholdBlockAcks = 1000;
        Doubles().errorBox.shown.clear();
        const int blocks = Heard(IsBlock);
        link->DownloadProgram(ProgramImage(40), 0);
        Settle();
        ASSERT_NE(TicksUntil([&] { return Heard(IsBlock) > blocks; }, 10), -1);
        row.interrupt(*this);
        Settle();
        EXPECT_FALSE(link->Download().Running()) << row.what;
        EXPECT_EQ(link->LinkState(), row.linkState) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 2) << row.what;
        EXPECT_EQ(box.visible, !row.failureBox) << row.what;
        EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << row.what;
        if (row.failureBox) {
            ASSERT_EQ(Doubles().errorBox.shown.size(), 1) << row.what;
            EXPECT_EQ(Doubles().errorBox.shown[0].text.toStdString(), FailureText(int(LinkPhase::BlockAckWait)).toStdString()) << row.what;
        } else {
            EXPECT_TRUE(Doubles().errorBox.shown.isEmpty()) << row.what;
        }
        const qsizetype heard = board.heard.size();
        const qsizetype failures = Doubles().errorBox.shown.size();
        for (int tick = 0; tick < 40; ++tick)
            link->Tick();
        Settle();
        EXPECT_EQ(board.heard.size(), heard) << row.what;
        EXPECT_EQ(Doubles().errorBox.shown.size(), failures) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 2) << row.what;
        board.withholdBlockAcks = 0;
        link->fsmComms("D");
    }
}

// A run acknowledgement (80 00) in the middle of a download answers a run command sent before it:
// none goes out during a download, and the board has heard the load-mode command since. The
// download fails with its box; nothing more is sent while the box is open (the ticks go on), and
// then the link polls the board again, connected and stopped, rather than take a board in load mode
// for one that runs. A download after it goes as any other. Late into the load-mode wait, and
// after the first block.
TEST_F(DownloadOnPty, ARunAcknowledgementInADownloadFailsItAndTheLinkPollsAgain)
{
    class TickingErrorBox : public ErrorBoxDisplay {
    public:
        std::function<void()> whileOpen;
        QStringList shown;
        void Display(const QString& text, int, const QString&) override
        {
            shown.append(text);
            whileOpen();
        }
    } errorBox;
    struct Row {
        const char* what;
        bool crc;
        bool afterFirstBlock;
        LinkPhase phase;
    } rows[] = {
        {"CRC board, late into the load-mode wait", true, false, LinkPhase::LoadModeWait},
        {"8-byte board, after the first block", false, true, LinkPhase::BlockAckWait},
    };
    qsizetype sentWhileOpen = -1;
    errorBox.whileOpen = [&] {
        const qsizetype before = board.heard.size();
        for (int i = 0; i < 40; ++i)
            link->Tick();
        Settle();
        sentWhileOpen = board.heard.size() - before;
    };
    services().errorBox = &errorBox;
    const auto restore = qScopeGuard([] { services().errorBox = &Doubles().errorBox; });
    for (const Row& row : rows) {
        link->fsmComms("D");
        board.identity = BoardIdentityRecord(row.crc ? 1 : 0);
        board.speed = 9600; // as at power-up
        Connect();
        errorBox.shown.clear();
        sentWhileOpen = -1;
        board.withholdBlockAcks = row.afterFirstBlock ? 1000 : 0;
        const int blocks = Heard(IsBlock);
        ASSERT_TRUE(link->DownloadProgram(ProgramImage(300), 0)) << row.what;
        Settle();
        if (row.afterFirstBlock)
            ASSERT_NE(TicksUntil([&] { return Heard(IsBlock) > blocks; }, 10), -1) << row.what;
        else
            link->Tick();
        ASSERT_EQ(link->Record().Phase, row.phase) << row.what;
        board.Send(QByteArray("\x80\x00", 2));
        Settle();
        ASSERT_EQ(errorBox.shown.size(), 1) << row.what;
        EXPECT_EQ(errorBox.shown[0].toStdString(), FailureText(int(row.phase)).toStdString()) << row.what;
        EXPECT_EQ(sentWhileOpen, 0) << row.what << ": nothing sent while the box is open";
        EXPECT_EQ(Heard(IsBlock) - blocks, row.afterFirstBlock ? 1 : 0) << row.what;
        EXPECT_FALSE(link->Download().Running()) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 2) << row.what;
        EXPECT_FALSE(box.visible) << row.what;
        ExpectBackToPolling();
        EXPECT_EQ(window.broadcasts.count(LinkRunning), 0) << row.what;

        board.withholdBlockAcks = 0;
        const QByteArray image = ProgramImage(200, 5);
        EXPECT_NE(Download(image), -1) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 1) << row.what;
        EXPECT_TRUE(BoardHolds(StampImageLength(image))) << row.what;
    }
}

// Unplugged in the middle of a download: the port's failure ends it at once as failed, with the
// failure box, and the link drops; no wait for blocks that can no longer be answered.
TEST_F(DownloadOnPty, UnpluggedDuringADownloadFailsAtOnceAndDrops)
{
    struct Row {
        const char* what;
        bool crc;
        LinkPhase phase;
    } rows[] = {
        {"CRC blocks", true, LinkPhase::CrcAckWait},
        {"8-byte blocks", false, LinkPhase::BlockAckWait},
    };
    for (const Row& row : rows) {
        SimulatedBoard gone;
        link->Port().Close();
        link->SetComPortNumber(gone.DevicePath());
        link->fsmComms("C");
        ASSERT_TRUE(test::SettleLine(gone, *link)) << "the line did not settle";
        ASSERT_NE(test::TicksUntil(gone, *link, [this] { return link->LinkState() == LinkStopped; }, 40), -1) << row.what;
        link->SetCrcDownloadMode(row.crc);
        gone.silent = true;
        Doubles().errorBox.shown.clear();
        link->DownloadProgram(ProgramImage(2000), 0);
        ASSERT_TRUE(test::SettleLine(gone, *link)) << "the line did not settle";
        ASSERT_NE(test::TicksUntil(gone, *link, [&] { return gone.blocksHeard > 0; }, 10), -1) << row.what;
        gone.Vanish();
        EXPECT_TRUE(test::WaitUntil([this] { return !link->Download().Running(); })) << row.what;
        EXPECT_EQ(link->LinkState(), LinkDisconnected) << row.what;
        EXPECT_EQ(window.broadcasts.last(), LinkDisconnected) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 2) << row.what;
        ASSERT_EQ(Doubles().errorBox.shown.size(), 1) << row.what;
        EXPECT_EQ(Doubles().errorBox.shown[0].text, FailureText(int(row.phase))) << row.what;
        EXPECT_FALSE(box.visible) << row.what;
    }
}

// The link's download entry, which Translate and Go waits on, hears of every end of a download
// once: done, failed, abandoned by closing the box, and the user's Disc; a download that cannot
// start ends at once, with nothing to hear.
TEST_F(DownloadOnPty, EveryEndOfADownloadIsAnnouncedOnce)
{
    LinkDownloadEntry entry(*link);
    int ends = 0;
    QObject::connect(&entry, &BoardDownloader::DownloadEnded, &entry, [&ends] { ++ends; });
    struct Row {
        const char* what;
        int withheldAcks;
        std::function<void(DownloadOnPty&)> afterFirstBlock;
        int status;
    } rows[] = {
        {"done", 0, [](DownloadOnPty&) {}, 1},
        {"failed", 1000, [](DownloadOnPty& t) { t.board.silent = true; }, 2},
        {"abandoned", 1000,
         [](DownloadOnPty& t) {
             t.box.visible = false;
             t.board.silent = true;
         },
         2},
        {"Disc", 1000, [](DownloadOnPty& t) { t.link->fsmComms("D"); }, 2},
    };
    for (const Row& row : rows) {
        Connect();
        ends = 0;
        board.withholdBlockAcks = row.withheldAcks;
        const int blocks = Heard(IsBlock);
        entry.DownloadProgram(ProgramImage(40), 0);
        Settle();
        ASSERT_NE(TicksUntil([&] { return Heard(IsBlock) > blocks || ends > 0; }, 10), -1) << row.what;
        row.afterFirstBlock(*this);
        Settle();
        TicksUntil([&] { return ends > 0; }, 1000);
        EXPECT_EQ(ends, 1) << row.what;
        EXPECT_EQ(entry.DownloadStatus(), row.status) << row.what;
        for (int tick = 0; tick < 40; ++tick)
            link->Tick();
        Settle();
        EXPECT_EQ(ends, 1) << row.what << ": heard once";
        board.withholdBlockAcks = 0;
        board.silent = false;
        link->fsmComms("D");
    }
    ends = 0;
    entry.DownloadProgram(ProgramImage(8), 0);
    EXPECT_EQ(entry.DownloadStatus(), 2);
    EXPECT_EQ(ends, 0) << "a download that cannot start";
}

// While the failure box is open the ticks go on, but the download is reported once.
TEST_F(DownloadOnPty, TheResultBoxHoldsTheTick)
{
    class TickingErrorBox : public ErrorBoxDisplay {
    public:
        std::function<void()> whileOpen;
        int shown = 0;
        void Display(const QString&, int, const QString&) override
        {
            ++shown;
            whileOpen();
        }
    } errorBox;
    int blocksWhileOpen = -1;
    errorBox.whileOpen = [&] {
        const int before = Heard(IsBlock);
        for (int i = 0; i < 40; ++i)
            link->Tick();
        Settle();
        blocksWhileOpen = Heard(IsBlock) - before;
        EXPECT_EQ(link->Record().Phase, LinkPhase::ReadBackWait);
    };
    services().errorBox = &errorBox;
    Connect();
    board.silent = true;
    EXPECT_NE(Download(ProgramImage(16)), -1);
    EXPECT_EQ(errorBox.shown, 1);
    EXPECT_EQ(blocksWhileOpen, 0);
    EXPECT_EQ(link->Status().DownloadStatus, 2);
    services().errorBox = &Doubles().errorBox;
}

TEST_F(DownloadOnPty, RequestsReachTheLinkThroughTheCommsStandIn)
{
    LinkDownloadEntry entry(*link);
    StandInComms comms;
    comms.SetDownloader(&entry);
    Connect();

    // Translate and Go: the image, the wait while the box shows, then the run.
    const QByteArray image = ProgramImage(30);
    CallArgs download(2);
    download[1] = QString::fromLatin1(image);
    download[2] = QStringLiteral(" 0");
    comms.CallForm(CommsDownloadProgram, download);
    Settle();
    ASSERT_NE(TicksUntil([this] { return !box.visible; }, 100), -1);
    ASSERT_EQ(link->Status().DownloadStatus, 1);
    CallArgs none(2);
    comms.CallForm(CommsRunBoard, none);
    Settle();
    EXPECT_EQ(link->LinkState(), LinkRunning);
    EXPECT_TRUE(board.running);
    EXPECT_TRUE(BoardHolds(StampImageLength(image)));

    // Translate and Go again while a run acknowledgement is pending: the download is not taken,
    // so the old program is not started as if the new one had been sent.
    link->fsmComms("C");
    Settle();
    board.withholdRunAck = true;
    board.running = false;
    link->RunBoard();
    Settle();
    ASSERT_EQ(link->Record().Phase, LinkPhase::RunAckWait);
    const int loadModes = Heard(IsLoadMode);
    comms.CallForm(CommsDownloadProgram, download);
    Settle();
    EXPECT_EQ(link->Status().DownloadStatus, 2);
    EXPECT_EQ(Heard(IsLoadMode), loadModes);
    EXPECT_FALSE(box.visible);
}

// A board that runs its program takes no download: the user is told why, and what to do.
TEST_F(DownloadOnPty, DownloadsThatCannotStartLeaveStatusTwo)
{
    struct Row {
        const char* what;
        std::function<void(DownloadOnPty&)> setUp;
        bool told;
    } rows[] = {
        {"not connected", [](DownloadOnPty&) {}, false},
        {"running", [](DownloadOnPty& t) { t.Connect(); t.link->RunBoard(); t.Settle(); }, true},
        {"connecting", [](DownloadOnPty& t) { t.board.silent = true; t.link->fsmComms("C"); }, false},
    };
    for (const Row& row : rows) {
        link->fsmComms("D");
        row.setUp(*this);
        Doubles().messages.boxes.clear();
        link->SetDownloadStatus(1);
        EXPECT_FALSE(link->DownloadProgram(ProgramImage(8), 0)) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 2) << row.what;
        EXPECT_FALSE(box.visible) << row.what;
        EXPECT_EQ(Heard(IsLoadMode), 0) << row.what;
        if (row.told) {
            ASSERT_EQ(Doubles().messages.boxes.size(), 1) << row.what;
            EXPECT_EQ(Doubles().messages.boxes[0].title, "Module running") << row.what;
            EXPECT_EQ(Doubles().messages.boxes[0].text,
                      "The Morva module is running its program, and a program can only be sent to a module that is "
                      "stopped. Click Stop in the Module window, then send your program again. Nothing has been sent "
                      "to the module.")
                << row.what;
            EXPECT_EQ(Doubles().messages.boxes[0].style, BoxExclamation) << row.what;
        } else {
            EXPECT_TRUE(Doubles().messages.boxes.isEmpty()) << row.what;
        }
    }
}

// A download asked while one is under way, in either block mode, is refused at once with a box
// that says so, and nothing of it is sent; the one under way goes on as it was asked for: its
// status stays "sending", its image is the one the board ends up holding, and its result box
// (asked for or not) speaks for it alone, whatever the refused request asked.
TEST_F(DownloadOnPty, ASecondDownloadWhileOneRunsIsRefusedWithABox)
{
    struct Row {
        const char* what;
        bool crc;
        int firstShows;  // the success box asked for by the download under way
        int secondShows; // and by the refused one
    } rows[] = {
        {"8-byte blocks, the refused one asks for the success box", false, 0, 1},
        {"CRC blocks, the one under way asks for it", true, 1, 0},
    };
    for (const Row& row : rows) {
        Connect();
        link->SetCrcDownloadMode(row.crc);
        Doubles().messages.boxes.clear();
        const QByteArray first = ProgramImage(row.crc ? 300 : 40, 1);
        const QByteArray second = ProgramImage(row.crc ? 300 : 40, 2);
        const int loadModes = Heard(IsLoadMode);
        ASSERT_TRUE(link->DownloadProgram(first, row.firstShows)) << row.what;
        Settle();
        // The board holds its answers to the first blocks for a moment: the download is under way.
        board.silent = true;
        ASSERT_NE(TicksUntil([this] { return board.blocksHeard > 0; }, 10), -1) << row.what;

        EXPECT_FALSE(link->DownloadProgram(second, row.secondShows)) << row.what;
        board.silent = false;
        ASSERT_EQ(Doubles().messages.boxes.size(), 1) << row.what;
        EXPECT_EQ(Doubles().messages.boxes[0].title, "Download in progress") << row.what;
        EXPECT_EQ(Doubles().messages.boxes[0].text,
                  "A program is already being sent to the Morva module. Wait until that download has ended, or close "
                  "its progress box to cancel it, before you send another.")
            << row.what;
        EXPECT_EQ(Doubles().messages.boxes[0].style, BoxExclamation) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 0) << row.what << ": the one under way is still sending";
        EXPECT_TRUE(link->Download().Running()) << row.what;
        EXPECT_TRUE(box.visible) << row.what;

        ASSERT_NE(TicksUntil([this] { return !link->Download().Running(); }, 1000), -1) << row.what;
        EXPECT_EQ(link->Status().DownloadStatus, 1) << row.what;
        EXPECT_TRUE(BoardHolds(StampImageLength(first))) << row.what;
        EXPECT_EQ(Heard(IsLoadMode) - loadModes, 1) << row.what << ": the refused one sent nothing";
        QStringList titles;
        for (const test::ShownBox& shown : Doubles().messages.boxes)
            titles.append(shown.title);
        EXPECT_EQ(titles.count("It Worked!"), row.firstShows) << row.what;
        EXPECT_TRUE(Doubles().errorBox.shown.isEmpty()) << row.what;
        ExpectBackToPolling();
    }
}

// An image longer than the board's 16-bit addresses is refused with a box before anything is sent
// (its addresses would wrap and overwrite the start of the board's memory); one that fills them
// exactly goes.
TEST_F(DownloadOnPty, AnImageLongerThanTheAddressSpaceIsRefusedBeforeAnythingIsSent)
{
    LinkDownloadEntry entry(*link);
    Connect();
    const QByteArray kept = board.memory;
    link->SetDownloadStatus(1);
    const qsizetype heard = board.heard.size();
    const qsizetype polls = Heard(IsPoll);
    EXPECT_FALSE(entry.DownloadProgram(ProgramImage(70048 - 48), 1));
    Settle();
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].title, "Program too large");
    EXPECT_EQ(Doubles().messages.boxes[0].text,
              "This program image is 70048 bytes long: more than the 65536 bytes a Morva module can address. Nothing "
              "has been sent to the module.");
    EXPECT_EQ(Doubles().messages.boxes[0].style, BoxExclamation);
    EXPECT_EQ(entry.DownloadStatus(), 2) << "a status left from before must not start the board";
    EXPECT_FALSE(box.visible);
    EXPECT_EQ(board.heard.size() - heard, Heard(IsPoll) - polls) << "nothing but polls";
    EXPECT_EQ(board.memory, kept);
    ExpectBackToPolling();

    EXPECT_TRUE(entry.DownloadProgram(ProgramImage(0x10000 - 48), 0));
    Settle();
    EXPECT_TRUE(link->Download().Running());
    EXPECT_EQ(board.heard.last(), QByteArray("\x80\x01", 2));
    box.Close();
    EXPECT_FALSE(link->Download().Running());
}

// Everything has read back right and the closing poll goes. Before the board answers it, a stray
// copy of one of its earlier status answers comes, then the board's own late answer to a read-back
// of a piece that reads otherwise than written (its memory is wrong there: an answer from before
// stood in for its own). The stray is no answer to the closing poll: the piece is read again and
// written again, and the download is done only with the image in the board, as without the stray.
// A board that answers challenges by a function of its own ends its downloads as well.
TEST_F(DownloadOnPty, AStrayStatusAnswerIsNeverTheClosingPollsAnswer)
{
    board.identity = BoardIdentityRecord(1);
    Connect();
    int seed = 0;
    struct Row {
        bool crc;
        bool stray;
        bool ownFunction;
    };
    for (const Row& row : {Row{false, false, false}, {false, true, false}, {true, false, false}, {true, true, false},
                           {false, false, true}, {false, true, true}, {true, false, true}, {true, true, true}}) {
        const auto [crc, stray, ownFunction] = row;
        SCOPED_TRACE(std::string(crc ? "CRC blocks" : "8-byte blocks") + (stray ? ", a stray" : ", no stray") +
                     (ownFunction ? ", a function of its own" : ""));
        link->SetCrcDownloadMode(crc);
        board.wrongAnswer = ownFunction;
        board.memory.fill(char(0x55));
        Doubles().errorBox.shown.clear();
        const int piece = 0x40;
        bool strayed = false;
        board.onStatusPoll = [&] {
            if (!link->Download().Running() || std::exchange(strayed, true))
                return;
            board.memory[piece + 2] = char(~quint8(board.memory[piece + 2]));
            if (stray)
                board.Send(board.lastStatusAnswer);
            board.Send(char(ClassReadBack) + QByteArray(1, char(piece / 256)) + char(piece % 256) +
                       board.memory.mid(piece, 8));
        };
        const QByteArray image = ProgramImage(crc ? 300 : 120, ++seed);
        EXPECT_NE(Download(image), -1);
        board.onStatusPoll = nullptr;
        ASSERT_TRUE(strayed);
        EXPECT_EQ(link->Status().DownloadStatus, 1);
        EXPECT_TRUE(BoardHolds(StampImageLength(image))) << "done over memory the board does not hold";
        EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
    }
}

// Boards that answer the status poll by a function of their own. A download's closing poll is
// judged on what that download heard (and the status answer the link heard last before it), so the
// 300th download of a run is judged as the first, however many answers the earlier ones heard, and
// whether they ended done or failed: each ends done, within a few closing polls, also for a board
// with a handful of answers that depend on a few bits of the challenge. A board that gives one
// answer to every challenge cannot prove the end of any download: each ends at the end's bound,
// failed, in a box that says why, not as a download that went wrong; so does one whose every answer
// to the closing polls was heard before, and its box names the answers it gave.
TEST_F(DownloadOnPty, BoardsWithAnswersOfTheirOwnAreJudgedAlikeAtEveryDownload)
{
    const QString unproved = QStringLiteral("Sorry, your program could not be confirmed as downloaded to the Morva module.\r\n\r\n");
    struct Row {
        const char* what;
        std::function<quint8(quint8)> answer;
        int downloads;
        QString box; // empty: each download done
        // A status answer of this byte comes in each download, before its end; 0: none.
        quint8 strayAnswer = 0;
    } rows[] = {
        {"five answers", [](quint8 c) { return quint8(0x30 + c % 5); }, 300, {}},
        {"one to one", [](quint8 c) { return quint8(c ^ 0x5A); }, 300, {}},
        {"sixteen answers, c >> 4", [](quint8 c) { return quint8(c >> 4); }, 200, {}},
        {"four answers, c & 3", [](quint8 c) { return quint8(c & 3); }, 200, {}},
        {"one answer to every challenge", [](quint8) { return quint8(0x77); }, 3,
         unproved + "Every part of it read back right, but the module gave the same answer to every status poll, "
                    "so its answer to the last poll cannot be told from an earlier one and the end of the "
                    "download cannot be proved. A module that answers every status poll alike cannot complete "
                    "a download."},
        {"two answers, both heard before", [](quint8 c) { return quint8(c % 2 != 0 ? 0x41 : 0x42); }, 3,
         unproved + "Every part of it read back right, but the module answered the status polls only with "
                    "answers it had given before they were sent (hex 41, 42), so its answer to the last poll "
                    "cannot be told from an earlier one and the end of the download cannot be proved.",
         0x41},
    };
    board.identity = BoardIdentityRecord(1);
    Connect();
    link->SetCrcDownloadMode(true);
    const int endTicks = ProgramDownload::EndMs / CommsLink::TickMs;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        board.answerFunction = row.answer;
        // The link has heard the board's answer to its regular poll.
        const int polls = Heard(IsPoll);
        ASSERT_NE(TicksUntil([&] { return Heard(IsPoll) > polls; }, CommsLink::PollIntervalTicks + 2), -1);
        int longest = 0;
        for (int n = 1; n <= row.downloads; ++n) {
            Doubles().errorBox.shown.clear();
            const QByteArray image = ProgramImage(16, n);
            link->DownloadProgram(image, 0);
            Settle();
            if (row.strayAnswer != 0)
                board.Send(QByteArray(1, char(ClassStatus)) + char(row.strayAnswer) + board.identity);
            const int ticks = TicksUntil([this] { return !link->Download().Running(); }, 2 * endTicks);
            ASSERT_NE(ticks, -1) << "download " << n << " still under way";
            ASSERT_TRUE(BoardHolds(StampImageLength(image))) << "download " << n;
            longest = qMax(longest, ticks);
            if (row.box.isEmpty()) {
                ASSERT_EQ(link->Status().DownloadStatus, 1) << "download " << n << " failed over right memory";
                ASSERT_TRUE(Doubles().errorBox.shown.isEmpty()) << "download " << n;
                ASSERT_LE(ticks, endTicks / 2) << "download " << n;
            } else {
                EXPECT_EQ(link->Status().DownloadStatus, 2) << "download " << n;
                ASSERT_EQ(Doubles().errorBox.shown.size(), 1) << "download " << n;
                EXPECT_EQ(Doubles().errorBox.shown[0].text, row.box) << "download " << n;
                EXPECT_LE(ticks, endTicks + ProgramDownload::LoadModeTicks + 4) << "download " << n;
            }
        }
        std::printf("%s: %d downloads, the longest %.1f s\n", row.what, row.downloads,
                    longest * CommsLink::TickMs / 1000.0);
    }
    board.answerFunction = nullptr;
}

// Whatever goes wrong on the line or in the board, a download reported as done has left the
// image in the board, and a download over a line and board that in the end hold it right is not
// reported as failed. CRC downloads run from one to five blocks; in some the board still holds a
// previous version of the program, alike in every block's first 8 bytes, so that a lost block's
// first piece reads back as if it had been written; some boards keep only a few bytes of what
// comes while they write a block. Stale acknowledgements come in a later block's window, and
// blocks are stored wrong at any byte. Besides, in some runs a block is written again and stored
// wrong and a late copy of its right answer comes (in 8-byte blocks after a first answer later
// than its wait), or every answer is 0.6 to 1.0 s late; and in some a piece is never answered or
// the board resets in the middle: those fail, within 15 s (on a line with no other fault) and
// within 10 s of the reset. In some, a download of the same program has just been cut (its box
// closed, or Disc and Connect) while the board kept back its answer to one piece's read-back; the
// board stores a byte of that piece wrong this time, and the kept answer, right for the program,
// comes just before the board's own answer to that piece, if it comes within the silence.
TEST_F(DownloadOnPty, RandomFaultsNeverPassAsSuccess)
{
    link->Timer1().setInterval(200); // waits of 5 s are 25 ticks
    board.virtualClock = true;
    // A kept answer comes at most as late as the link waits for one: held longer, and the board's
    // own answer behind it lost or garbled, it could not be told from that answer.
    board.keptAnswerLifeMs = ProgramDownload::SilenceMs;
    Connect();
    enum Kind { Plain, LateCopy, LateAnswers, Unanswered, Reset, CutKeptAnswer, Kinds };
    const char* const kindNames[Kinds] = {"plain", "late copy", "late answers", "unanswered", "reset",
                                          "cut, kept answer"};
    int runs[Kinds] = {}, failed[Kinds] = {};
    int successes[2] = {0, 0};
    int falseSuccesses = 0, failuresOverRightMemory = 0, noRoom = 0;
    int resent = 0; // downloads in which a block had to go again
    const int ticksPerSecond = 1000 / link->Timer1().interval();
    for (int run = 0; run < 1000; ++run) {
        board.SeedFaults(quint32(run));
        QRandomGenerator pick(quint32(run) * 7919u + 1);
        const bool crc = run % 2 == 1;
        const int slot = (run / 2) % 11;
        const Kind kind = slot < 6 ? Plain : Kind(slot - 5);
        ++runs[kind];
        // The time an unanswered piece takes to fail is measured over an otherwise sound line.
        board.faultChance = kind == Unanswered ? 0 : 0.15;
        link->SetCrcDownloadMode(crc);
        const QByteArray image = ProgramImage(crc ? 8 + (run * 37) % 560 : 8 + (run * 7) % 120, run);
        const QByteArray expected = StampImageLength(image);
        board.memory.replace(0, 1024, QByteArray(1024, char(run & 0xFF)));
        if (crc && run % 4 == 3) {
            board.memory.replace(0, expected.size(), expected);
            for (qsizetype at = 8 + run % 120; at < expected.size(); at += 128)
                board.memory[at] = char(~quint8(expected[at]));
        }
        board.roomWhileWriting = run % 10 == 5 || run % 10 == 6 ? 8 : -1;
        noRoom += board.roomWhileWriting >= 0 ? 1 : 0;
        board.blocksHeard = 0;
        const int blockBytes = crc ? 128 : 8;
        const int blocks = int((expected.size() + blockBytes - 1) / blockBytes);
        const int target = int(pick.bounded(blocks)) * blockBytes;
        const int targetBytes = int(qMin(qsizetype(blockBytes), expected.size() - target));
        board.wrongStoresAt.clear();
        board.wrongReadsAt.clear();
        board.lateFirstAnswers.clear();
        board.lateFirstOvertaken = kind == LateCopy && !crc;
        board.duplicateRightAnswers = kind == LateCopy;
        board.lateFromMs = kind == LateAnswers ? 600 : 0;
        board.lateToMs = kind == LateAnswers ? 1000 : 0;
        board.unansweredAddress = kind == Unanswered ? int(pick.bounded(int(expected.size() + 7) / 8)) * 8 : -1;
        board.resetAtBlock = kind == Reset ? int(pick.bounded(blocks)) : -1;
        board.resetErases = int(pick.bounded(3));
        if (kind == LateCopy && crc) {
            board.wrongStoresAt[target] = {int(pick.bounded(targetBytes)), int(pick.bounded(targetBytes))};
        } else if (kind == LateCopy) {
            // Asked for again after its wait, the block reads back wrong (garbled) and goes again.
            board.wrongStoresAt[target] = {-1, int(pick.bounded(targetBytes))};
            board.wrongReadsAt[target] = {-1, int(pick.bounded(targetBytes))};
            board.lateFirstAnswers[target] = 1300 + int(pick.bounded(700));
        }
        board.DropKeptAnswer();
        // The time an unanswered piece takes to fail is measured on a line that carries no
        // answer of an earlier download any more: one that may still come holds its address's
        // right answer over, and asking for it again then puts off the next round of requests.
        if (kind == Unanswered)
            ASSERT_TRUE(test::Ticks(board, *link, 2 * ProgramDownload::SilenceMs / link->Timer1().interval()))
                << "the line did not settle";
        if (kind == CutKeptAnswer) {
            const int piece = int(pick.bounded(int(expected.size() + 7) / 8)) * 8;
            const int pieceBytes = int(qMin(qsizetype(8), expected.size() - piece));
            const double chance = board.faultChance;
            board.faultChance = 0;
            ASSERT_TRUE(CutWhileAnswerKept(image, piece, run, crc)) << "run " << run;
            board.faultChance = chance;
            board.wrongStoresAt[piece - piece % blockBytes] = {piece % blockBytes + int(pick.bounded(pieceBytes))};
        }
        link->DownloadProgram(image, 0);
        Settle();
        int ticks = 0, resetAt = 0;
        test::TicksUntil(
            board, *link,
            [&] {
                ++ticks;
                resetAt = board.restarted && resetAt == 0 ? ticks : resetAt;
                return !link->Download().Running();
            },
            1000);
        ASSERT_FALSE(link->Download().Running()) << "run " << run << " did not end";
        const int status = link->Status().DownloadStatus;
        ASSERT_TRUE(status == 1 || status == 2) << "run " << run;
        const bool mustFail = kind == Unanswered || board.restarted;
        if (status == 1) {
            ++successes[crc ? 1 : 0];
            falseSuccesses += BoardHolds(expected) ? 0 : 1;
            EXPECT_TRUE(BoardHolds(expected)) << "run " << run << " (" << kindNames[kind] << ") reported success";
        } else {
            ++failed[kind];
            if (!mustFail && BoardHolds(expected)) {
                ++failuresOverRightMemory;
                ADD_FAILURE() << "run " << run << " (" << kindNames[kind] << ") failed over right memory, phase "
                              << Doubles().errorBox.shown.value(Doubles().errorBox.shown.size() - 1).text.right(1).toStdString()
                              << " after " << ticks << " ticks";
            }
        }
        if (mustFail) {
            EXPECT_EQ(status, 2) << "run " << run << " (" << kindNames[kind] << ")";
            if (board.restarted)
                EXPECT_LE(ticks - resetAt, 10 * ticksPerSecond) << "run " << run << ": the failure after the reset";
            else
                EXPECT_LE(ticks, 15 * ticksPerSecond) << "run " << run << ": the failure of an unanswered piece";
        }
        resent += board.blocksHeard > blocks ? 1 : 0;
        ASSERT_EQ(link->LinkState(), LinkStopped) << "run " << run;
    }
    std::printf("1000 downloads: %d and %d done (8-byte, CRC), %d with a block resent, %d on boards with no room "
                "while writing; %d false successes, %d failures over right memory\n",
                successes[0], successes[1], resent, noRoom, falseSuccesses, failuresOverRightMemory);
    for (int kind = 0; kind < Kinds; ++kind)
        std::printf("  %s: %d runs, %d failed\n", kindNames[kind], runs[kind], failed[kind]);
    EXPECT_EQ(falseSuccesses, 0);
    EXPECT_EQ(failuresOverRightMemory, 0);
    EXPECT_GT(successes[0], 0);
    EXPECT_GT(successes[1], 0);
    EXPECT_GT(resent, 100);
}

// More kinds of faulty downloads, on the same clock: an answer kept across a cut download for 3 to
// 30 s; a second copy of an answered read-back that comes in the next download; read-back answers
// nobody asked for, now and then or in bursts; noise on the wire; blocks acknowledged but not
// stored; the same program sent again and again. Random faults besides. None may end in success
// over a wrong byte, in failure over right memory, or not at all.
TEST_F(DownloadOnPty, LateCopiesUnaskedAnswersAndNoiseNeverPassAsSuccess)
{
    link->Timer1().setInterval(200);
    board.virtualClock = true;
    Connect();
    enum Kind { KeptAged, CopyCrossing, Unasked, Bursts, Noise, AckedNotStored, InARow, Kinds };
    const char* const kindNames[Kinds] = {"kept answer aged", "copy in the next download", "unasked answers",
                                          "bursts of unasked answers", "wire noise", "acknowledged, not stored",
                                          "in a row"};
    const int ages[] = {3, 6, 11, 30};
    const int periods[] = {300, 700, 1000, 3000, 7000, 11000};
    int runs[Kinds] = {}, failed[Kinds] = {};
    int downloads = 0, falseSuccesses = 0, failuresOverRightMemory = 0, hangs = 0;
    const int tickMs = link->Timer1().interval();
    const auto wait = [&](int ms) { ASSERT_TRUE(test::Ticks(board, *link, ms / tickMs)) << "the line did not settle"; };
    for (int run = 0; run < 280; ++run) {
        board.SeedFaults(quint32(run) + 50000u);
        QRandomGenerator pick(quint32(run) * 104729u + 7);
        const bool crc = run % 2 == 1;
        const Kind kind = Kind((run / 2) % Kinds);
        ++runs[kind];
        link->SetCrcDownloadMode(crc);
        const QByteArray image = ProgramImage(crc ? 8 + (run * 41) % 600 : 8 + (run * 11) % 130, run + 7);
        const QByteArray expected = StampImageLength(image);
        const int blockBytes = crc ? 128 : 8;
        const int pieces = int((expected.size() + 7) / 8);
        board.memory.replace(0, 1024, QByteArray(1024, char((run * 3) & 0xFF)));
        board.wrongStoresAt.clear();
        board.wrongReadsAt.clear();
        board.unstoredBlocks.clear();
        board.DropKeptAnswer();
        board.blocksHeard = 0;
        board.faultChance = 0;
        // A piece and a wrong byte in it, for the kinds whose board stores it wrong next time.
        const int piece = int(pick.bounded(pieces)) * 8;
        const int pieceBytes = int(qMin(qsizetype(8), expected.size() - piece));
        const QList<int> wrongAt = {piece % blockBytes + int(pick.bounded(pieceBytes))};
        if (kind == KeptAged) {
            ASSERT_TRUE(CutWhileAnswerKept(image, piece, run, crc)) << "run " << run;
            wait(ages[(run / (2 * Kinds)) % 4] * 1000);
            board.wrongStoresAt[piece - piece % blockBytes] = wrongAt;
        } else if (kind == CopyCrossing) {
            board.keptAnswerAddress = piece;
            board.keptAnswerSaid = true;
            link->DownloadProgram(image, 0);
            Settle();
            test::TicksUntil(board, *link, [&] { return !link->Download().Running(); }, 1000);
            ASSERT_EQ(link->Status().DownloadStatus, 1) << "run " << run;
            ASSERT_TRUE(board.AnswerKept()) << "run " << run;
            wait(500 + int(pick.bounded(30000)));
            board.wrongStoresAt[piece - piece % blockBytes] = wrongAt;
        } else if (kind == AckedNotStored) {
            const int blocks = int((expected.size() + blockBytes - 1) / blockBytes);
            board.unstoredBlocks = {int(pick.bounded(blocks)), int(pick.bounded(blocks + 3))};
        }
        // A copy that takes a request's place while the board's own answer behind it is lost or
        // garbled cannot be told from that answer: those kinds run on an otherwise sound line.
        board.faultChance = kind == KeptAged || kind == CopyCrossing ? 0 : 0.1;
        const int period = periods[pick.bounded(int(std::size(periods)))];
        const bool wrongAnswers = pick.bounded(2) == 1;
        // One burst in a download, at one of its first ticks.
        const int burstAt = (1 + int(pick.bounded(5))) * tickMs;
        for (int round = 0; round < (kind == InARow ? 3 : 1); ++round) {
            ++downloads;
            link->DownloadProgram(image, 0);
            Settle();
            int ticks = 0;
            test::TicksUntil(
                board, *link,
                [&] {
                    ++ticks;
                    const int ms = ticks * tickMs;
                    const bool unaskedNow = (kind == Unasked && ms % period < tickMs) ||
                                            (kind == Bursts && ms == burstAt);
                    for (int i = 0; unaskedNow && i < (kind == Bursts ? 15 : 1); ++i) {
                        const int at = int(pick.bounded(pieces)) * 8;
                        QByteArray answer = char(ClassReadBack) + QByteArray(1, char(at / 256)) + char(at % 256) +
                                            board.memory.mid(at, 8);
                        if (wrongAnswers)
                            answer[3 + int(pick.bounded(8))] ^= char(0x10);
                        board.Send(answer);
                    }
                    if (kind == Noise && pick.bounded(4) == 0) {
                        QByteArray noise;
                        for (int i = 1 + int(pick.bounded(12)); i > 0; --i)
                            noise.append(char(pick.bounded(256)));
                        board.SendRaw(noise);
                    }
                    return !link->Download().Running();
                },
                1000);
            if (link->Download().Running()) {
                ++hangs;
                ADD_FAILURE() << "run " << run << " (" << kindNames[kind] << ") did not end";
                link->fsmComms("D");
                Connect();
                continue;
            }
            const int status = link->Status().DownloadStatus;
            ASSERT_TRUE(status == 1 || status == 2) << "run " << run;
            if (status == 1 && !BoardHolds(expected)) {
                ++falseSuccesses;
                ADD_FAILURE() << "run " << run << " (" << kindNames[kind] << ") reported success over a wrong byte";
            } else if (status == 2) {
                ++failed[kind];
                if (BoardHolds(expected)) {
                    ++failuresOverRightMemory;
                    ADD_FAILURE() << "run " << run << " (" << kindNames[kind] << ") failed over right memory after "
                                  << ticks << " ticks";
                }
            }
            ASSERT_EQ(link->LinkState(), LinkStopped) << "run " << run;
            board.wrongStoresAt.clear();
            board.unstoredBlocks.clear();
        }
    }
    std::printf("%d downloads: %d false successes, %d failures over right memory, %d hangs\n", downloads,
                falseSuccesses, failuresOverRightMemory, hangs);
    for (int kind = 0; kind < Kinds; ++kind)
        std::printf("  %s: %d runs, %d failed\n", kindNames[kind], runs[kind], failed[kind]);
    EXPECT_EQ(falseSuccesses, 0);
    EXPECT_EQ(failuresOverRightMemory, 0);
    EXPECT_EQ(hangs, 0);
}

TEST(ReadBackComparison, EveryPositionIsComparedAndOnlyTheNamedAddressesSkipped)
{
    const QByteArray data("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    auto block = [&](int address) { return QByteArray(1, char(address >> 8)) + char(address & 0xFF) + data; };
    auto changed = [&](int address, int position, const QByteArray& bytes = QByteArray()) {
        QByteArray b = block(address);
        if (bytes.isEmpty())
            b[2 + position] = char(0xEE);
        else
            b.replace(2 + position, bytes.size(), bytes);
        return b;
    };
    const QList<int> skip = VerifyExclusionsFor(253);
    struct Row {
        const char* what;
        int address;
        QByteArray readBack;
        QList<int> exclusions;
        bool passes;
    } rows[] = {
        {"same", 0x10, block(0x10), {}, true},
        {"longer, beginning with the block", 0x10, block(0x10) + "\x99", {}, true},
        {"longer, differing", 0x10, changed(0x10, 3) + "\x99", {}, false},
        {"shorter", 0x10, block(0x10).left(9), {}, false},
        {"another address", 0x10, block(0x18), {}, false},
        {"one byte differs", 0x10, changed(0x10, 7), {}, false},
        {"0028 ending in 30 00", 0x28, changed(0x28, 6, QByteArray("\x30\x00", 2)), {}, true},
        {"0028 ending otherwise", 0x28, changed(0x28, 6, QByteArray("\x30\x01", 2)), {}, false},
        {"0020 ending in 30 00", 0x20, changed(0x20, 6, QByteArray("\x30\x00", 2)), {}, false},
        {"46 and 47 excluded", 0x28, changed(0x28, 6, QByteArray("\x12\x34", 2)), skip, true},
        {"45 not excluded", 0x28, changed(0x28, 5), skip, false},
        {"302 is not 46", 0x128, changed(0x128, 6), skip, false},
        {"above the first page", 0x140, changed(0x140, 0), {}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ReadBackConfirms(block(row.address), row.address, row.readBack, row.exclusions), row.passes) << row.what;
    EXPECT_TRUE(VerifyExclusionsFor(0).isEmpty());
    EXPECT_TRUE(VerifyExclusionsFor(255).isEmpty());
}

} // namespace
} // namespace morva

// The link's upkeep end to end, with the link's own timer running: a box shown in the middle of the
// link's work, a Disc taken while a connection begins, and the polls after downloads. The real
// serial port on a pseudo-terminal, a simulated board on the other side, the communications
// window's model and the identification decoder as the program has them.
#include "PtyLine.h"
#include "RecordingBoardSetup.h"
#include "SimulatedBoard.h"
#include "comms/core/BoardIdName.h"
#include "comms/core/BoardIdentityDecoder.h"
#include "comms/core/CommsLink.h"
#include "comms/core/CommsWindowModel.h"
#include "comms/core/ProgramDownload.h"
#include "instructions/core/CurrentBoard.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/ProgramRun.h"
#include "support/Doubles.h"
#include "support/LinkStandIns.h"
#include "support/SessionInstructions.h"
#include "support/Waits.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace morva {
namespace {

using test::Doubles;
using test::SimulatedBoard;

// Boxes that a user reads for a while: the program's events go on meanwhile, as under a modal box.
class BoxesReadSlowly : public MessageService, public ErrorBoxDisplay {
public:
    int MsgBox(const QString& text, int style, const QString&) override
    {
        Read(text);
        return FirstButtonAnswer(style);
    }
    QString InputBox(const QString&, const QString&, const QString& defaultText) override { return defaultText; }
    void Display(const QString& message, int, const QString&) override { Read(message); }

    int readMs = 0;
    std::function<void()> whileOpen; // called as each box opens
    std::function<void()> whenClosed; // called as each box closes
    QStringList shown;
    QElapsedTimer sinceClosed; // since the last box closed

private:
    void Read(const QString& text)
    {
        shown.append(text);
        if (whileOpen)
            whileOpen();
        QTest::qWait(readMs); // the user reads the box for a while
        sinceClosed.start();
        if (whenClosed)
            whenClosed();
    }
};

// The digital I/O panel says so when it is told of a board it does not know.
class PanelThatAsks : public test::RecordingBoardSetup {
public:
    using RecordingBoardSetup::RecordingBoardSetup;
    void SetBoardIO(int inputs, int outputs, int keys, int firstKey, const QString& boardName) override
    {
        RecordingBoardSetup::SetBoardIO(inputs, outputs, keys, firstKey, boardName);
        if (boardName == UnknownBoardName)
            morva::MsgBox(QStringLiteral("The board type is unknown to this version of Morva/PC."));
    }
};

// What sim_board gives, besides: data memory, a subroutine stack, timers.
QByteArray UsableIdentity(int highSpeed)
{
    QByteArray record = test::BoardIdentityRecord(highSpeed);
    record[3] = char(250);
    record[4] = 16;
    record[7] = 4;
    record[8] = 4;
    return record;
}

QByteArray ProgramImage(int bytes, int seed)
{
    QByteArray image(48, '\0');
    for (int i = 0; i < bytes; ++i)
        image.append(char((i * 37 + 11 + seed * 53) & 0xFF));
    return image;
}

class LinkUpkeepOnPty : public ::testing::Test {
protected:
    SimulatedBoard board;
    test::NoBoardPoints points;
    StandInBoardAnalog analog;
    StandInCommsPanels panels;
    CommsWindowModel window{panels};
    test::RequestLog log;
    PanelThatAsks setup{log};
    CurrentBoard target{test::SessionInstructions()};
    ProgramRun programRun{State().shell};
    BoardIdentityDecoder decoder{window, setup, target, &programRun};
    StandInCommsMonitor monitor;
    StandInTerminalPort terminal;
    test::RecordingProgressBox box;
    BoxesReadSlowly boxes;
    std::unique_ptr<CommsLink> link;

    void SetUp() override
    {
        board.identity = UsableIdentity(0);
        link = test::LinkOnBoardLine(
            board, LinkParts{&points, &analog, &decoder, &window, &monitor, &terminal, nullptr, &programRun}, box);
        window.AttachLink(*link);
        ASSERT_TRUE(link->Port().IsOpen());
        services().messages = &boxes;
        services().errorBox = &boxes;
    }

    void TearDown() override
    {
        services().messages = &Doubles().messages;
        services().errorBox = &Doubles().errorBox;
    }

    int Polls() const
    {
        int polls = 0;
        for (const QByteArray& command : board.heard)
            polls += command.startsWith(char(ClassStatus)) ? 1 : 0;
        return polls;
    }
    QString Caption() const { return window.Shown().caption; }
};

// A box that comes while the board is identified stands the link still until it is closed: no
// polls then, none missed, and the link goes on polling the board afterwards.
TEST_F(LinkUpkeepOnPty, ABoxOfTheIdentificationHoldsTheLinkWhileItIsRead)
{
    struct Row {
        const char* what;
        std::function<void(QByteArray&)> identity;
    } rows[] = {
        {"dialect 00 63", [](QByteArray& r) { r[16] = 0; r[17] = 99; }},
        {"ID 0 with 99 inputs and outputs", [](QByteArray& r) { r[5] = 50; r[6] = 49; r[9] = 0; }},
    };
    setup.knownDialect = [](int dialect) { return dialect != 99; };
    // 20 ms ticks: the box stays open for 80 of them, where 65 unanswered ones drop a link.
    link->Timer1().setInterval(20);
    link->StartTimer();
    for (const Row& row : rows) {
        board.identity = UsableIdentity(0);
        row.identity(board.identity);
        boxes.shown.clear();
        boxes.readMs = 1600;
        int pollsWhenShown = -1;
        boxes.whileOpen = [&] {
            // A poll the board hears only now was sent before the box: a late answer brings the
            // box while the poll's retry is still on the line.
            EXPECT_TRUE(test::WaitUntil([&] { return board.LineIdle(); })) << row.what;
            pollsWhenShown = Polls();
        };
        window.ConnectClicked();
        ASSERT_TRUE(test::WaitUntil([&] { return !boxes.shown.isEmpty() && !link->Held(); })) << row.what;
        EXPECT_EQ(boxes.shown.size(), 1) << row.what;
        EXPECT_EQ(Polls(), pollsWhenShown) << row.what << ": no poll while the box is open";
        EXPECT_EQ(link->LinkState(), LinkStopped) << row.what;
        EXPECT_TRUE(Caption().startsWith("Module V3.") && Caption().endsWith(" Stop")) << row.what << ": "
                                                                                      << Caption().toStdString();
        EXPECT_TRUE(link->Timer1().isActive()) << row.what;
        // The link goes on: polled and answered for longer than a drop takes, counted in the
        // link's ticks, which a busy machine makes longer than 20 ms.
        const int polls = Polls();
        const int ticks = link->Ticks();
        EXPECT_TRUE(test::WaitUntil([&] { return link->Ticks() - ticks >= 70 && Polls() - polls >= 5; }))
            << row.what << ": " << Polls() - polls << " polls in " << link->Ticks() - ticks << " ticks";
        EXPECT_EQ(link->LinkState(), LinkStopped) << row.what;
        EXPECT_EQ(link->Record().Countdown, CommsLink::PollTries) << row.what << ": every poll answered";
        window.DisconnectClicked();
        EXPECT_EQ(Caption(), "Module: Disc") << row.what;
    }
}

// A Disc taken in the one pass of the event loop at the start of a connection ends it for good:
// nothing after the pass brings the link, its polls or its Run button back.
TEST_F(LinkUpkeepOnPty, DiscTakenWhileAConnectionBeginsEndsIt)
{
    window.ConnectClicked();
    ASSERT_NE(test::TicksUntil(board, *link, [this] { return link->LinkState() == LinkStopped; }, 40), -1);
    window.RunClicked();
    ASSERT_TRUE(test::SettleLine(board, *link)) << "the line did not settle";
    ASSERT_EQ(link->LinkState(), LinkRunning);

    bool discTaken = false;
    Doubles().pump.onPump = [&] {
        if (!std::exchange(discTaken, true))
            window.DisconnectClicked();
    };
    window.ConnectClicked(); // from running: straight to connected and stopped
    Doubles().pump.onPump = nullptr;
    ASSERT_TRUE(discTaken);
    EXPECT_EQ(link->LinkState(), LinkDisconnected);
    EXPECT_EQ(Caption(), "Module: Disc");
    EXPECT_FALSE(window.Shown().runEnabled);
    EXPECT_TRUE(window.Shown().connectShown);
    // The port is closed: whatever the board still says stays on the line, and the board takes in
    // what was sent before the Disc.
    EXPECT_FALSE(link->Port().IsOpen());
    ASSERT_TRUE(test::WaitUntil([this] { return board.HeardAll(); })) << "the board did not take in what was sent";
    const int polls = Polls();
    for (int tick = 0; tick < 30; ++tick) {
        link->Tick();
        QTest::qWait(0);
    }
    // Anything a tick sent would reach the board within this time.
    EXPECT_TRUE(test::HoldsFor([&] { return Polls() == polls; }, 100)) << "no poll after the Disc";

    // The next connection works.
    window.ConnectClicked();
    EXPECT_NE(test::TicksUntil(board, *link, [this] { return link->LinkState() == LinkStopped; }, 40), -1);
    EXPECT_TRUE(window.Shown().runEnabled);
}

// Downloads in a row at 38400 baud over a paced line, clean and faulty, each result box read for a
// while: after each the link polls again within a second and keeps the board, and Disc ends it.
TEST_F(LinkUpkeepOnPty, AfterEachDownloadTheLinkPollsAgainAndDiscDisconnects)
{
    board.identity = UsableIdentity(1);
    board.paceBaud = 38400;
    link->StartTimer();
    struct Row {
        const char* what;
        std::function<void(SimulatedBoard&, int first)> knob;
    } rows[] = {
        {"clean", [](SimulatedBoard&, int) {}},
        {"duplicated acknowledgements", [](SimulatedBoard& b, int first) { b.doubledAcks = {first + 2, first + 5}; }},
        {"stale acknowledgements", [](SimulatedBoard& b, int first) { b.lateDuplicateAcks = {first + 1, first + 4}; }},
        {"a lost block", [](SimulatedBoard& b, int first) { b.lostBlocks = {first + 3}; }},
        {"random faults", [](SimulatedBoard& b, int) { b.faultChance = 0.03; }},
    };
    window.ConnectClicked();
    ASSERT_TRUE(test::WaitUntil([this] { return link->LinkState() == LinkStopped && link->Record().Identified; }));
    ASSERT_EQ(board.speed, 38400);
    boxes.readMs = 300;
    // A loaded machine: the one pass of the event loop at the start of a connection meets ticks
    // and replies that are due.
    Doubles().pump.onPump = [] { QTest::qWait(150); }; // the pass takes this long
    int seed = 0;
    for (const Row& row : rows) {
        board.doubledAcks.clear();
        board.lateDuplicateAcks.clear();
        board.lostBlocks.clear();
        board.faultChance = 0;
        row.knob(board, board.blocksHeard);
        const int shownBefore = int(boxes.shown.size());
        int pollsAtBox = -1;
        int ticksAtClose = -1;
        boxes.whileOpen = [&] { pollsAtBox = Polls(); };
        boxes.whenClosed = [&] { ticksAtClose = link->Ticks(); };
        link->DownloadProgram(ProgramImage(1536, ++seed), 1);
        ASSERT_TRUE(link->Download().Running()) << row.what;
        ASSERT_TRUE(test::WaitUntil([&] { return boxes.shown.size() > shownBefore && boxes.sinceClosed.isValid(); }, 60000))
            << row.what;
        ASSERT_TRUE(test::WaitUntil([&] { return Polls() > pollsAtBox; })) << row.what;
        // A second in the link's ticks, which a busy machine makes longer than a second.
        EXPECT_LE(link->Ticks() - ticksAtClose, 1000 / link->Timer1().interval())
            << row.what << ": a poll within a second of the end";
        boxes.sinceClosed.invalidate();
        const int polls = Polls();
        EXPECT_TRUE(test::WaitUntil([&] { return Polls() > polls; })) << row.what << ": and polling goes on";
        EXPECT_FALSE(link->Download().Running()) << row.what;
        EXPECT_FALSE(box.visible) << row.what;
        EXPECT_EQ(link->LinkState(), LinkStopped) << row.what;
        EXPECT_EQ(link->Record().Phase == LinkPhase::PollWait || link->Record().Phase == LinkPhase::ReplyWait, true)
            << row.what << ": phase " << int(link->Record().Phase);
        EXPECT_EQ(boxes.shown.size(), shownBefore + 1) << row.what << ": one result box";
        EXPECT_TRUE(Caption().startsWith("Module V3.") && Caption().endsWith(" Stop")) << row.what << ": "
                                                                                      << Caption().toStdString();
    }
    window.DisconnectClicked();
    EXPECT_EQ(link->LinkState(), LinkDisconnected);
    EXPECT_EQ(Caption(), "Module: Disc");
    const int polls = Polls();
    // No poll comes for more than a second's ticks after the Disc.
    EXPECT_TRUE(test::HoldsFor([&] { return Polls() == polls; }, 1200)) << "a poll after the Disc";
}

} // namespace
} // namespace morva

// The link end to end: the real serial port on a pseudo-terminal, a simulated board on the other
// side, ticks given by the test.
#include "PtyLine.h"
#include "SimulatedBoard.h"
#include "comms/core/CommsLink.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/startup/CommandLineSwitches.h"
#include "support/Doubles.h"
#include "support/LinkStandIns.h"
#include "support/Waits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

namespace morva {
namespace {

using test::BoardIdentityRecord;
using test::Doubles;
using test::SimulatedBoard;

class RecordingPoints : public BoardPointsSink {
public:
    void OutputsFromBoard(const QByteArray& bitmap) override { outputs.append(bitmap); }
    void InputsFromBoard(const QByteArray& bitmap) override { inputs.append(bitmap); }
    QList<QByteArray> outputs, inputs;
};

class RecordingTerminal : public TerminalPortUser {
public:
    void Action(int what, const QString& port) override { actions.append(QString::number(what) + u' ' + port); }
    QStringList actions;
};

class LinkOnPty : public ::testing::Test {
protected:
    SimulatedBoard board;
    RecordingPoints points;
    StandInBoardAnalog analog;
    MinimalIdentityDecoder identity;
    StandInLinkWindow window;
    StandInCommsMonitor monitor;
    RecordingTerminal terminal;
    ProgramRun programRun{State().shell};
    std::unique_ptr<CommsLink> link;

    void SetUp() override
    {
        link = std::make_unique<CommsLink>(
            LinkParts{&points, &analog, &identity, &window, &monitor, &terminal, nullptr, &programRun});
        link->SetComPortNumber(board.DevicePath());
        link->Load();
        ASSERT_TRUE(link->Port().IsOpen());
    }

    // Lets bytes cross both ways until the line has settled (2 s at most).
    void Settle() { ASSERT_TRUE(test::SettleLine(board, *link)) << "the line did not settle"; }

    void Event(const char* text)
    {
        link->fsmComms(QByteArray(text));
        Settle();
    }

    // Ticks until the condition holds; the number of ticks given, or -1 after mostTicks.
    int TicksUntil(const std::function<bool()>& done, int mostTicks)
    {
        return test::TicksUntil(board, *link, done, mostTicks);
    }

    // Connects; the answer to the first poll identifies the board, unless the board answers at
    // another speed than the link polls at first.
    void Connect()
    {
        Event("C");
        if (link->LinkState() != LinkStopped)
            ASSERT_NE(TicksUntil([this] { return link->LinkState() == LinkStopped; }, 40), -1);
    }

    int StatusPollsHeard() const
    {
        int polls = 0;
        for (const QByteArray& command : board.heard)
            polls += command.startsWith(char(0x60)) ? 1 : 0;
        return polls;
    }
};

TEST_F(LinkOnPty, ConnectsAndIsIdentified)
{
    Event("C");
    EXPECT_EQ(link->Record().PortMode, PortLinked);
    EXPECT_EQ(link->LinkState(), LinkStopped) << "identified by the answer to the first poll";
    EXPECT_EQ(window.broadcasts, (QList<int>{LinkConnecting, LinkStopped}));
    ASSERT_FALSE(identity.decoded.isEmpty());
    EXPECT_EQ(identity.decoded.last(), board.identity);
    EXPECT_EQ(board.LineSpeed(), 9600);
    EXPECT_EQ(window.lblBaudRate, board.DevicePath().mid(5) + " 9600 baud"); // pts/N
}

TEST_F(LinkOnPty, MonitorShownAtConnectOnlyUnderItsSwitch)
{
    monitor.visible = true;
    Event("C");
    EXPECT_FALSE(monitor.visible);
    link->fsmComms("S"); // not running: nothing
    EXPECT_EQ(link->LinkState(), LinkStopped);
    Event("D");
    State().shell.CommandArguments = {"prog.txt", HiddenSwitchName(HiddenSwitch::CommsMonitor)};
    Connect();
    Event("R");
    Event("C"); // from running: straight to connected and stopped
    EXPECT_EQ(link->LinkState(), LinkStopped);
    EXPECT_TRUE(monitor.visible);
}

TEST_F(LinkOnPty, DropsSixAndAHalfSecondsAfterTheLastReply)
{
    Connect(); // the reply that connected came last
    board.silent = true;
    EXPECT_EQ(TicksUntil([this] { return link->LinkState() == LinkDisconnected; }, 100), 65);
    EXPECT_EQ(window.broadcasts.last(), LinkDisconnected);
    EXPECT_EQ(link->Record().PortMode, PortIdle);
    EXPECT_EQ(window.missedReplyFlashes, 5);
}

TEST_F(LinkOnPty, MissedReplyFlashesRedForTwoTicks)
{
    Connect();
    board.silent = true;
    ASSERT_NE(TicksUntil([this] { return window.lblProgMemSizeRed; }, 25), -1);
    EXPECT_EQ(TicksUntil([this] { return !window.lblProgMemSizeRed; }, 5), 2);
}

TEST_F(LinkOnPty, WrongAnswersAreNotBelievedAndTheSixthDrops)
{
    link->Peer().SetEnabled(true);
    link->Record().Challenge = 0x5C;
    board.wrongAnswer = true;
    Event("C"); // the first wrong answer comes at once, the next five a poll interval apart
    EXPECT_EQ(TicksUntil([this] { return link->LinkState() != LinkConnecting; }, 150), 50);
    EXPECT_EQ(link->LinkState(), LinkDisconnected);
    EXPECT_TRUE(identity.decoded.isEmpty()) << "no record taken from a wrong answer";
    EXPECT_EQ(window.broadcasts, (QList<int>{LinkConnecting, LinkDisconnected}));
    EXPECT_EQ(monitor.txtRxSim, "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
}

TEST_F(LinkOnPty, RightAnswersConnect)
{
    link->Peer().SetEnabled(true);
    link->Record().Challenge = 0x5C;
    Connect();
    EXPECT_EQ(link->Record().WrongAnswerAllowance, CommsLink::WrongAnswersTolerated);
    EXPECT_NE(link->Record().Challenge, 0);
    EXPECT_TRUE(monitor.txtRxSim.isEmpty());
}

TEST_F(LinkOnPty, RunAcknowledgedAndNot)
{
    Connect();
    Event("R");
    EXPECT_EQ(link->LinkState(), LinkRunning);
    EXPECT_TRUE(board.running);
    EXPECT_TRUE(window.visible);

    // Stop: connecting again, the poll stops the program; then the board keeps quiet at Run
    Event("S");
    ASSERT_NE(TicksUntil([this] { return link->LinkState() == LinkStopped; }, 20), -1);
    board.withholdRunAck = true;
    Event("R");
    EXPECT_EQ(TicksUntil([this] { return link->LinkState() == LinkRunning; }, 20), 9);
    int runCommands = 0;
    for (const QByteArray& command : board.heard)
        runCommands += command == QByteArray("\x80\x00", 2) ? 1 : 0;
    EXPECT_EQ(runCommands, 1 + 3);
}

TEST_F(LinkOnPty, SwitchesTo38400AndFindsTheBoardThereOnReconnect)
{
    board.identity = BoardIdentityRecord(1);
    Connect();
    EXPECT_EQ(board.speed, 38400);
    EXPECT_EQ(board.LineSpeed(), 38400);
    EXPECT_EQ(link->SettingsText(), CommsLink::Settings38400);
    EXPECT_EQ(link->Record().BaudState, BaudAt38400);
    EXPECT_TRUE(link->CrcDownloadMode());
    EXPECT_EQ(window.lblBaudRate, board.DevicePath().mid(5) + " 38400 baud");
    EXPECT_EQ(identity.decoded.size(), 2) << "once at each speed";

    // Disc goes back to 9600; the board stays at 38400 and the alternating polls find it
    Event("D");
    EXPECT_EQ(link->LinkState(), LinkDisconnected);
    EXPECT_EQ(link->SettingsText(), CommsLink::Settings9600);
    Connect();
    EXPECT_EQ(board.LineSpeed(), 38400);
    EXPECT_GT(board.heardAtWrongSpeed, 0);

    // Run returns the line to 9600 with the board
    Event("R");
    EXPECT_EQ(link->LinkState(), LinkRunning);
    EXPECT_EQ(board.LineSpeed(), 9600);
}

TEST_F(LinkOnPty, The38400SwitchIsNotAskedWhenForbidden)
{
    board.identity = BoardIdentityRecord(1);
    link->SetAllow38K(false);
    Connect();
    EXPECT_EQ(board.LineSpeed(), 9600);
    EXPECT_TRUE(link->CrcDownloadMode());
}

// The poll that begins an identification is answered, and its answer identifies the board with no
// tick: whether the link is made afresh, made again at once from a running board, or made for the
// tenth time in one run after ticks of the last connection were spent.
TEST_F(LinkOnPty, TheFirstPollOfAnIdentificationIsAnsweredAndUsed)
{
    const auto connect = [&](const std::string& what) {
        const qsizetype decoded = identity.decoded.size();
        const int polls = StatusPollsHeard();
        Event("C");
        EXPECT_EQ(StatusPollsHeard(), polls + 1) << what;
        EXPECT_EQ(link->LinkState(), LinkStopped) << what << ": identified by the answer to the first poll";
        EXPECT_EQ(identity.decoded.size(), decoded + 1) << what;
    };
    connect("made afresh");
    Event("R");
    ASSERT_EQ(link->LinkState(), LinkRunning);
    connect("made again from a running board");
    for (int n = 1; n <= 10; ++n) {
        ASSERT_TRUE(test::Ticks(board, *link, 3 + n % 7));
        Event("D");
        connect("made again after a Disc, " + std::to_string(n));
    }
    // A board that takes 38400 baud: the poll that follows its acknowledgement of the switch is
    // answered too, and identifies it at the new speed, still with no tick.
    Event("D");
    board.identity = BoardIdentityRecord(1);
    const qsizetype decoded = identity.decoded.size();
    Event("C");
    EXPECT_EQ(link->LinkState(), LinkStopped);
    EXPECT_EQ(board.LineSpeed(), 38400);
    EXPECT_EQ(identity.decoded.size(), decoded + 2) << "at 9600, then at 38400";
}

// A speed acknowledgement (80 11) the board sends unasked is only heard: the link answers one
// with a status poll only when it asked for the speed switch.
TEST_F(LinkOnPty, ASpeedAcknowledgementDrawsAPollOnlyWhenTheSwitchWasAsked)
{
    const auto unasked = [this](const char* what, int speed) {
        const int polls = StatusPollsHeard();
        for (int n = 0; n < 50; ++n)
            board.Send(QByteArray("\x80\x11", 2));
        Settle();
        EXPECT_EQ(StatusPollsHeard(), polls) << what << ": no poll for an unasked acknowledgement";
        EXPECT_EQ(board.LineSpeed(), speed) << what;
    };
    unasked("disconnected", 9600);
    Connect();
    unasked("connected and stopped", 9600);
    Event("R");
    ASSERT_EQ(link->LinkState(), LinkRunning);
    unasked("running", 9600);
    Event("D");

    // Asked, the acknowledgement is answered by a poll at the new speed; once switched, the
    // board's unasked acknowledgements are only heard again.
    board.identity = BoardIdentityRecord(1);
    const int polls = StatusPollsHeard();
    Connect();
    EXPECT_EQ(board.LineSpeed(), 38400);
    EXPECT_GE(StatusPollsHeard(), polls + 2) << "at 9600, then after the acknowledgement";
    unasked("switched to 38400", 38400);
    EXPECT_EQ(link->LinkState(), LinkStopped);
}

TEST_F(LinkOnPty, RepliesSplitDelayedOrAfterNoiseStillConnect)
{
    struct Row {
        const char* what;
        std::function<void(SimulatedBoard&)> knob;
    } rows[] = {
        {"split", [](SimulatedBoard& b) { b.splitReplies = true; }},
        {"delayed", [](SimulatedBoard& b) { b.delayMs = 150; }},
        {"noise", [](SimulatedBoard& b) { b.noiseBeforeReplies = true; }},
        {"one corrupt reply", [](SimulatedBoard& b) { b.corruptReplies = 1; }},
    };
    for (const Row& row : rows) {
        link->fsmComms("D");
        board.splitReplies = false;
        board.delayMs = 0;
        board.noiseBeforeReplies = false;
        row.knob(board);
        Event("C");
        EXPECT_NE(TicksUntil([this] { return link->LinkState() == LinkStopped; }, 40), -1) << row.what;
    }
}

TEST_F(LinkOnPty, BoardFramesReachTheModelsOnlyWhileStopped)
{
    board.Send(QByteArray("\x00\x05", 2));
    Settle();
    EXPECT_TRUE(points.outputs.isEmpty()) << "not connected";
    Connect();
    board.Send(QByteArray("\x00\x05\x01", 3));
    board.Send(QByteArray("\x40\x81", 2));
    board.Send(QByteArray("\xE0\x01" "A\x01\x02", 5));
    Settle();
    EXPECT_EQ(points.outputs, QList<QByteArray>{QByteArray("\x05\x01", 2)});
    EXPECT_EQ(points.inputs, QList<QByteArray>{QByteArray("\x81")});
    EXPECT_EQ(analog.inputs, QList<QByteArray>{QByteArray("A\x01\x02")});
}

TEST_F(LinkOnPty, SetOutputsAndAnalogCommandsGoToTheBoard)
{
    Event("O\x03");
    EXPECT_TRUE(board.heard.isEmpty()) << "not connected";
    Connect();
    link->fsmComms(QByteArray("O\x03\x00", 3));
    link->fsmComms(QByteArray("AmA\x01", 4));
    link->fsmComms(QByteArray("AoA\x00\x7F", 5));
    Settle();
    EXPECT_TRUE(board.heard.contains(QByteArray("\x00\x03\x00", 3)));
    EXPECT_TRUE(board.heard.contains(QByteArray("\xE0\x00" "A\x01", 4)));
    EXPECT_TRUE(board.heard.contains(QByteArray("\xE0\x02" "A\x00\x7F", 5)));
}

TEST_F(LinkOnPty, SnapSoundAtAcknowledgementTwo)
{
    QTemporaryDir folder;
    State().shell.ProgramFolderPath = folder.path();
    QFile snap(folder.filePath("snap.wav"));
    ASSERT_TRUE(snap.open(QIODevice::WriteOnly));
    snap.write("RIFF");
    snap.close();
    board.Send(QByteArray("\x80\x02", 2));
    Settle();
    ASSERT_EQ(Doubles().sounds.played.size(), 1);
    EXPECT_TRUE(Doubles().sounds.played[0].endsWith("snap.wav"));
}

TEST_F(LinkOnPty, VanishedBoardLeavesOneErrorLineAndNoFlood)
{
    Connect();
    board.Vanish();
    // the hang-up closes the port; a flood would follow at once, so a short quiet time shows it
    ASSERT_TRUE(test::WaitUntil([this] { return !link->Port().IsOpen(); }));
    EXPECT_TRUE(test::HoldsFor([this] { return monitor.txtRxSim.count('R') <= 1; }, 20)) << monitor.txtRxSim.toStdString();
    EXPECT_EQ(monitor.txtRxSim.count('R'), 1) << monitor.txtRxSim.toStdString();
    EXPECT_TRUE(monitor.txtRxSim.startsWith("R10")) << monitor.txtRxSim.toStdString();
    EXPECT_FALSE(link->Port().IsOpen());
    // the link then drops for lack of replies, without further lines
    EXPECT_NE(TicksUntil([this] { return link->LinkState() == LinkDisconnected; }, 100), -1);
    EXPECT_EQ(monitor.txtRxSim.count('R'), 1);
}

// A running board is not polled: the line's loss itself ends the link, and the window hears it.
TEST_F(LinkOnPty, BoardUnpluggedWhileItRunsDropsTheLink)
{
    Connect();
    Event("R");
    ASSERT_EQ(link->LinkState(), LinkRunning);
    board.Vanish();
    EXPECT_TRUE(test::WaitUntil([this] { return link->LinkState() == LinkDisconnected; }));
    EXPECT_EQ(window.broadcasts.last(), LinkDisconnected);
    EXPECT_FALSE(link->Port().IsOpen());
    EXPECT_EQ(monitor.txtRxSim.count('R'), 1) << monitor.txtRxSim.toStdString();
}

TEST_F(LinkOnPty, PortThatCannotBeOpenedIsReportedAndTheLinkDropsLater)
{
    link->CloseComm();
    link->SetComPortNumber(QStringLiteral("/nonexistent/tty"));
    Event("C");
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].title, "Comms problem");
    EXPECT_EQ(Doubles().messages.boxes[0].style, BoxCritical);
    EXPECT_TRUE(Doubles().messages.boxes[0].text.startsWith(
        "Morva/PC is unable to access the COM port. This means either that:\r\n\r\na) "));
    EXPECT_EQ(link->LinkState(), LinkConnecting);
    EXPECT_NE(TicksUntil([this] { return link->LinkState() == LinkDisconnected; }, 100), -1);
}

TEST_F(LinkOnPty, PortModesLendThePortAndTakeItBack)
{
    const QString port = board.DevicePath();
    struct Row {
        char request;
        int mode;
        bool linkOpen;
        QString terminal; // the terminal's last action
        bool buttons;
        bool livePanel;
    } rows[] = {
        {'T', PortTerminal, false, "0 " + port, true, false},
        {'T', PortIdle, true, "1 ", true, false},
        {'S', PortLivePanel, true, "1 ", true, true},
        {'C', PortLinkedFromLivePanel, true, "1 ", false, false},
        {'T', PortLinkedFromLivePanel, true, "1 ", false, false}, // ignored while linked
        {'D', PortLivePanel, true, "1 ", true, true},
        {'T', PortTerminal, false, "0 " + port, true, false},
        {'C', PortLinkedFromTerminal, true, "1 ", false, false},
        {'D', PortTerminal, false, "0 " + port, true, false},
        {'S', PortLivePanel, true, "1 ", true, true},
        {'S', PortIdle, true, "1 ", true, false},
        {'D', PortIdle, true, "1 ", true, false}, // nothing to end
    };
    for (const Row& row : rows) {
        link->SetPortMode(row.request);
        const std::string what = std::string(1, row.request) + " to " + std::to_string(row.mode);
        EXPECT_EQ(link->Record().PortMode, row.mode) << what;
        EXPECT_EQ(link->Port().IsOpen(), row.linkOpen) << what;
        EXPECT_EQ(terminal.actions.value(terminal.actions.size() - 1), row.terminal) << what;
        EXPECT_EQ(window.portButtonsEnabled, row.buttons) << what;
        EXPECT_EQ(window.livePanelShown, row.livePanel) << what;
    }
}

TEST_F(LinkOnPty, ConnectFromTheTerminalGivesThePortBackWhenItEnds)
{
    link->SetPortMode('T');
    Connect();
    EXPECT_EQ(link->Record().PortMode, PortLinkedFromTerminal);
    Event("R");
    EXPECT_EQ(link->LinkState(), LinkRunning);
    EXPECT_EQ(link->Record().PortMode, PortTerminal);
    EXPECT_FALSE(link->Port().IsOpen());
    EXPECT_EQ(terminal.actions.last(), "0 " + board.DevicePath());
}

TEST_F(LinkOnPty, PortSettingsAndSpeeds)
{
    // load leaves the 9600 settings applied; the same selector again changes nothing shown
    EXPECT_EQ(link->Port().Settings(), CommsLink::Settings9600);
    window.lblBaudRate.clear();
    link->CloseComm();
    link->SetBaud(0);
    EXPECT_TRUE(window.lblBaudRate.isEmpty());
    EXPECT_TRUE(link->Port().IsOpen()) << "a closed port is still opened";

    link->SetAllow38K(false);
    link->SetBaud(2);
    EXPECT_EQ(window.lblBaudRate, board.DevicePath().mid(5) + " 38400 baud*");
    EXPECT_EQ(board.LineSpeed(), 38400);

    link->SetBaud(1);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, "Unknown baudrate selector in frmComms.SetBaud: 1");
    EXPECT_EQ(link->SettingsText(), CommsLink::Settings38400);
    EXPECT_EQ(link->Record().BaudSelector, 1);

    // no port chosen: nothing opened, nothing said
    link->CloseComm();
    link->SetComPortNumber(QString());
    link->SetBaud(0);
    EXPECT_FALSE(link->Port().IsOpen());
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
}

TEST_F(LinkOnPty, BusyReceiveLeavesTheBytesForTheNextTick)
{
    Connect();
    link->Record().ReceiveBusy = -1; // as while a box of the state machine is open
    board.Send(QByteArray("\x40\x01", 2));
    // Once the port holds the bytes it has told the link of them, which left them there.
    const qsizetype wire = SimulatedBoard::Encode(QByteArray("\x40\x01", 2)).size();
    ASSERT_TRUE(test::WaitUntil([&] { return link->Port().BytesWaiting() == wire; }));
    EXPECT_TRUE(points.inputs.isEmpty());
    link->Record().ReceiveBusy = 0;
    link->Tick();
    EXPECT_EQ(points.inputs, QList<QByteArray>{QByteArray("\x01")});
}

// A board whose identity reports a run-time error: the report box is up at Connect for as long as
// the user takes, and the board goes on sending output frames meanwhile. What waits stays within
// the port's bound (the first bytes up to it), the rest is dropped and told once the box has
// closed; the link goes on.
TEST_F(LinkOnPty, WhatArrivesWhileTheReportBoxIsUpStaysWithinTheBound)
{
    class ReportingDecoder : public MinimalIdentityDecoder {
    public:
        void DecodeIdentity(CommsLink& link, const QByteArray& record) override
        {
            MinimalIdentityDecoder::DecodeIdentity(link, record);
            if (decoded.size() == 1)
                ErrorBox(QStringLiteral("The board stopped at a run-time error"));
        }
    } reporting;
    link = std::make_unique<CommsLink>(
        LinkParts{&points, &analog, &reporting, &window, &monitor, &terminal, nullptr, &programRun});
    link->SetComPortNumber(board.DevicePath());
    link->Load();
    const QByteArray lot = SimulatedBoard::Encode(QByteArray("\x00\x05\x01", 3)).repeated(512);
    qint64 mostWaiting = 0;
    bool shown = false;
    Doubles().errorBox.whileShown = [&](const test::ShownBox&) {
        shown = true;
        for (qint64 sent = 0; sent < 3 * LineReceiveBound; sent += lot.size()) {
            board.SendRaw(lot);
            QCoreApplication::processEvents();
            mostWaiting = qMax(mostWaiting, link->Port().BytesWaiting());
        }
        // Every byte sent has reached the port, kept or dropped.
        EXPECT_TRUE(test::WaitUntil([&] { return board.LineIdle(); }));
        mostWaiting = qMax(mostWaiting, link->Port().BytesWaiting());
    };
    Event("C");
    ASSERT_NE(TicksUntil([this] { return link->LinkState() == LinkStopped; }, 40), -1);
    ASSERT_TRUE(shown);
    EXPECT_LE(mostWaiting, LineReceiveBound);
    // What was kept is read at the next tick, and no more; the drop is told once it has been
    // handled, in the monitor and in a box, once the box that kept the bytes from being read has
    // closed.
    link->Tick();
    EXPECT_EQ(link->Port().BytesWaiting(), 0);
    ASSERT_TRUE(test::WaitUntil([&] { return !link->ReceivePending(); })) << "what was kept is not all handled";
    EXPECT_LE(points.outputs.size() * lot.size() / 512, LineReceiveBound);
    EXPECT_EQ(reporting.decoded.size(), 1);
    EXPECT_EQ(monitor.txtRxSim, PortOverflowText(PortReceiveOverflow) + "\r\n");
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].title, ReceiveDroppedTitle);
    EXPECT_EQ(Doubles().messages.boxes[0].text, PortOverflowText(PortReceiveOverflow));
}

// The bytes kept while a box held the link end with the start of an input frame, and after the
// gap the board goes on with bytes that would end that frame with a right sum: the cut frame is
// never read as a whole one; the next whole frame is.
TEST_F(LinkOnPty, AFrameCutByADropIsNeverJoinedToWhatFollows)
{
    Connect();
    ASSERT_TRUE(test::WaitUntil([&] {
        link->PumpReceive();
        return link->Port().BytesWaiting() == 0;
    }));
    points.inputs.clear();
    // The bytes reach the port while a box holds the link, and are read once it has closed.
    const auto arrive = [&](const QByteArray& bytes) {
        const CommsLink::BoxHold hold(*link);
        const qint64 before = link->Port().BytesWaiting();
        for (qsizetype at = 0; at < bytes.size(); at += 2048) {
            const QByteArray piece = bytes.mid(at, 2048);
            board.SendRaw(piece);
            const qint64 expected = qMin(LineReceiveBound, before + at + piece.size());
            if (!test::WaitUntil([&] { return link->Port().BytesWaiting() == expected; }))
                return false;
        }
        // The bytes beyond the bound reach the port too, and are dropped there.
        return test::WaitUntil([&] { return board.LineIdle(); });
    };
    const QByteArray frameStart("\xFF\x41", 2);
    ASSERT_TRUE(arrive(QByteArray(LineReceiveBound - frameStart.size(), char(0xFF)) + frameStart + QByteArray(100, 'w')));
    ASSERT_EQ(link->Port().BytesWaiting(), LineReceiveBound);
    // Read, and handled a slice at a time from the event loop.
    const auto readAll = [&] {
        link->PumpReceive();
        return test::WaitUntil([&] { return !link->ReceivePending(); });
    };
    ASSERT_TRUE(readAll());
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
    // 41 01 42: class 40 with one byte, the input byte 01, and the sum of the two.
    ASSERT_TRUE(arrive(QByteArray("\x01\x42\xFF", 3)));
    ASSERT_TRUE(readAll());
    EXPECT_TRUE(points.inputs.isEmpty());
    ASSERT_TRUE(arrive(QByteArray("\xFF\x41\x02\x43\xFF", 5)));
    ASSERT_TRUE(readAll());
    EXPECT_EQ(points.inputs, QList<QByteArray>{QByteArray("\x02")});
}

// What the port kept while a box held the link (a board that went on talking) is handled a slice
// at a time once the box has closed, the event loop running between slices: a key pressed then is
// answered after the first slice, not after the last. Every frame is handled, in order.
TEST_F(LinkOnPty, WhatWasKeptWhileABoxWasUpIsHandledInSlices)
{
    Connect();
    ASSERT_TRUE(test::WaitUntil([&] {
        link->PumpReceive();
        return !link->ReceivePending();
    }));
    points.outputs.clear();
    constexpr int Frames = 40000;
    QByteArray lot;
    for (int n = 0; n < Frames; ++n)
        lot += SimulatedBoard::Encode(QByteArray(1, char(0x00)) + char(n % 256) + char(n / 256));
    ASSERT_LT(lot.size(), LineReceiveBound);
    {
        const CommsLink::BoxHold hold(*link);
        for (qsizetype at = 0; at < lot.size(); at += 2048) {
            const QByteArray piece = lot.mid(at, 2048);
            board.SendRaw(piece);
            ASSERT_TRUE(test::WaitUntil([&] { return link->Port().BytesWaiting() == at + piece.size(); }))
                << link->Port().BytesWaiting() << " of " << at + piece.size() << " bytes came";
        }
    }
    qsizetype handledWhenKeyCame = -1;
    QTimer::singleShot(0, [&] { handledWhenKeyCame = points.outputs.size(); });
    link->Tick(); // as Timer1 does once the box has closed
    ASSERT_TRUE(test::WaitUntil([&] { return points.outputs.size() == Frames && handledWhenKeyCame >= 0; }))
        << points.outputs.size() << " of " << Frames << " frames handled, the key "
        << (handledWhenKeyCame >= 0 ? "answered" : "not answered");
    EXPECT_GT(handledWhenKeyCame, 0);
    EXPECT_LE(handledWhenKeyCame, CommsLink::ReceiveSliceBytes) << "the key waited for the whole lot";
    bool inOrder = true;
    for (int n = 0; n < Frames; ++n)
        inOrder = inOrder && points.outputs[n] == QByteArray(1, char(n % 256)) + char(n / 256);
    EXPECT_TRUE(inOrder);
}

TEST_F(LinkOnPty, PortEventCodes)
{
    struct Row {
        int code;
        QString line;
    } rows[] = {{1, ""}, {7, ""}, {1004, ""}, {1006, ""}, {1010, ""}, {0, "R0\r\n"}, {8, "R8\r\n"}, {1005, "R1005\r\n"},
                {1011, "R1011\r\n"}};
    for (const Row& row : rows) {
        monitor.txtRxSim.clear();
        link->ConfigurePort();
        link->PortEvent(row.code);
        EXPECT_EQ(monitor.txtRxSim, row.line) << row.code;
        EXPECT_TRUE(link->Port().IsOpen()) << row.code << ": opened again";
    }
}

} // namespace
} // namespace morva

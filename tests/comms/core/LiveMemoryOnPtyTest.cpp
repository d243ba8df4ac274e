// The live memory link, the port choice's OK and the monitor's frames against a simulated board
// on a pseudo-terminal pair.
#include "SimulatedBoard.h"
#include "StandInLinkParts.h"
#include "comms/core/CommsLink.h"
#include "comms/core/LinkFrame.h"
#include "comms/core/LiveMemory.h"
#include "comms/core/MonitorFrames.h"
#include "comms/core/PortChoice.h"
#include "peripherals/io/core/DataMemory.h"
#include "peripherals/io/core/FloatVariableRefresh.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/HexText.h"
#include "support/LinkStandIns.h"
#include "support/PeripheralStandIns.h"
#include "support/Waits.h"
#include "support/simulator/StandInPorts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <functional>

namespace morva {
namespace {

using test::SimulatedBoard;

// Checks live memory fetches, puts and saves by the bytes a simulated board hears and by the
// cells, windows and log that change in return. A request goes from the LiveMemory object through
// the CommsLink to the board's pseudo-terminal; the reply comes back through the link's receive
// buffer into the data memory. SetUp joins the two objects and opens the port, and tests that wait
// for the board pump that port through Until. Some tests put an encoded frame straight into the
// receive buffer instead, and others check ranges, intervals, dumps and frames without waiting for
// the board.
class LiveMemoryOnPty : public ::testing::Test {
protected:
    // Declared before the link, so the board outlives the link that has its device open.
    SimulatedBoard board;
    test::StandInLinkParts parts;
    StandInCommsMonitor& monitor = parts.monitor;
    StandInPorts standIns;
    StandInFloatVariableRefresh floats;
    RegistryDocumentSymbolReset symbols;
    // Built from floats, symbols and standIns, which must stay declared above it to be constructed
    // first.
    DataMemory memory{floats, symbols, standIns.operandSymbols, standIns.labels};
    // The floating-point window, shown with the data memory when bytes arrive.
    struct FloatWindow : HasPlacement {
        StoredPlacement placement;
        PlaceableWindow* Placement() override { return &placement; }
    } floatWindow;
    std::unique_ptr<CommsLink> link;
    std::unique_ptr<LiveMemory> live;

    void SetUp() override
    {
        link = std::make_unique<CommsLink>(parts.Parts());
        link->SetComPortNumber(board.DevicePath());
        live = std::make_unique<LiveMemory>(*link, memory, floatWindow);
        // Joins the way back: live sends through the link, and the link hands replies to live.
        link->AttachLiveData(live.get());
        // Load opens the port, so the device path must be set before it.
        link->Load();
        ASSERT_TRUE(link->Port().IsOpen());
    }

    // Pumps events and the port until the condition holds (EventWaitMs at most).
    bool Until(const std::function<bool()>& done)
    {
        return test::WaitUntil([&] {
            link->PumpReceive();
            return done();
        });
    }
    // Until asks for this before the first frame is in, and last() must not be called on an empty
    // list.
    QByteArray LastHeard() const { return board.heard.isEmpty() ? QByteArray() : board.heard.last(); }
};

TEST_F(LiveMemoryOnPty, GetStoresTheReplyAndLogsItsLine)
{
    // The log is appended to, so lines left by an earlier run would spoil the comparison below.
    QFile::remove(live->LogPath());
    board.dataMemory[4] = char(0);
    board.dataMemory[5] = char(255);
    live->SetLiveStart("4");
    live->SetLiveEnd("5");
    live->logging = true;
    live->RequestLiveFetch(true);
    // Waits for the 255, since a 0 in cell 4 could not be told from a cell nobody wrote.
    ASSERT_TRUE(Until([this] { return memory.Cell(5) == 255; }));
    // E0 04 asks for memory: start 4, then the count, 5 - 4 + 1 = 2.
    EXPECT_EQ(LastHeard(), QByteArray("\xE0\x04\x04\x02", 4));
    EXPECT_EQ(memory.Cell(4), 0);
    EXPECT_TRUE(memory.Placement()->Visible());
    EXPECT_TRUE(floatWindow.placement.Visible());
    QFile log(live->LogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray(" 0, 255,\r\n"));

    // An empty reply: an empty line, nothing stored. Clr deletes the file.
    link->ReceiveBuffer() = SimulatedBoard::Encode(QByteArray("\xE0\x03\x09", 3));
    link->ParseReceiveBuffer();
    // The first readAll left the position at the end of the file.
    log.seek(0);
    EXPECT_EQ(log.readAll(), QByteArray(" 0, 255,\r\n\r\n"));
    live->ClearLog();
    EXPECT_FALSE(QFile::exists(live->LogPath()));
}

// Of the four requests only the last may go out: the first has the panel hidden, the next two meet
// a stopped and a connecting link.
TEST_F(LiveMemoryOnPty, GetSendsOnlyWithoutPollingAndWhileThePanelShows)
{
    live->RequestLiveFetch(false);
    link->SetLinkState(LinkStopped);
    live->RequestLiveFetch(true);
    link->SetLinkState(LinkConnecting);
    live->RequestLiveFetch(true);
    link->SetLinkState(LinkRunning);
    live->RequestLiveFetch(true);
    // The line keeps its order: when this fetch arrives, anything the refused requests sent is in.
    const QByteArray fetch("\xE0\x04\x00\x10", 4);
    EXPECT_TRUE(Until([&] { return LastHeard() == fetch; }));
    // The whole record is compared, so a frame from a refused request would fail here even though
    // the awaited one came.
    EXPECT_EQ(board.heard, QList<QByteArray>{fetch});
    // A reply reaches the simulated memory in every state, also connected and stopped.
    link->SetLinkState(LinkStopped);
    // E0 03 carries an address and then the bytes for it: 7F goes to cell 20 hex.
    link->ReceiveBuffer() = SimulatedBoard::Encode(QByteArray("\xE0\x03\x20\x7F", 4));
    link->ParseReceiveBuffer();
    EXPECT_EQ(memory.Cell(0x20), 0x7F);
}

TEST_F(LiveMemoryOnPty, PutSendsTheSimulatedBytesAndShiftPermSavesThem)
{
    for (int a = 16; a <= 19; ++a)
        memory.StoreByte(a, a * 3);
    live->SetLiveStart("16");
    live->SetLiveEnd("19");
    live->Put(true);
    ASSERT_TRUE(Until([this] { return !board.heard.isEmpty(); }));
    // Start 16 is 10 hex, and the bytes are 16 * 3 = 48 (30 hex) up to 19 * 3 = 57 (39 hex). No
    // count is sent.
    EXPECT_EQ(LastHeard(), QByteArray("\xE0\x03\x10\x30\x33\x36\x39", 7));
    EXPECT_EQ(board.dataMemory.mid(16, 4), QByteArray("\x30\x33\x36\x39", 4));

    // The first argument is Shift and the second Ctrl. These three calls must send nothing; the
    // fourth, Shift alone, sends 80 02.
    live->PermStore(true, true, false); // Ctrl+Shift
    live->PermStore(false, false, false);
    live->PermStore(true, false, true);
    live->PermStore(true, false, false);
    EXPECT_TRUE(Until([this] { return LastHeard() == QByteArray("\x80\x02", 2); }));
    EXPECT_EQ(board.heard.size(), 2) << "only Shift alone stores";
}

TEST_F(LiveMemoryOnPty, MonitorFramesReachTheParserAndTheBoard)
{
    QString refusal;
    // A frame is FF, the bytes, their sum as the check byte, and FF: 20 + 01 + 02 = 23. A sum of
    // FF or FE would read as a frame mark or an escape, so it travels as FE 00 or FE 01. The first
    // two rows differ in the command's low digit: 22 agrees with the two bytes after it, 20 does
    // not.
    struct Row {
        QString text;
        QByteArray frame;
        ReceivedFrame::Outcome outcome;
    } rows[] = {
        {"20 01 02", QByteArray("\xFF\x20\x01\x02\x23\xFF", 6), ReceivedFrame::BadLength},
        {" 22 01\r\n02 ", QByteArray("\xFF\x22\x01\x02\x25\xFF", 6), ReceivedFrame::Good},
        {"FD 02", QByteArray("\xFF\xFD\x02\xFE\x00\xFF", 6), ReceivedFrame::BadLength}, // check byte FF
        {"FC 02", QByteArray("\xFF\xFC\x02\xFE\x01\xFF", 6), ReceivedFrame::BadLength},   // check byte FE
        {"R1011 1FF", QByteArray("\xFF\x00\xFE\x00\xFE\x00\xFF", 7), ReceivedFrame::BadLength}, // 0, low bits
    };
    for (const Row& row : rows) {
        const std::optional<QByteArray> frame = MonitorRxFrame(row.text, refusal);
        ASSERT_TRUE(frame) << row.text.toStdString();
        EXPECT_EQ(HexToAsciiString(*frame), HexToAsciiString(row.frame)) << row.text.toStdString();
        // A copy, because TakeFrameBody takes the frame out of the buffer it is given.
        QByteArray buffer = *frame;
        const std::optional<QByteArray> body = TakeFrameBody(buffer);
        ASSERT_TRUE(body);
        // Unescape has to come before the check: until then a check byte of FF is still the pair
        // FE 00.
        EXPECT_EQ(CheckFrame(Unescape(*body)).outcome, row.outcome) << row.text.toStdString();
    }
    EXPECT_EQ(MonitorRxFrame("", refusal), QByteArray("\xFF\x00\xFF", 3)); // the check byte alone
    // 129 bytes are too many: no frame comes back, and refusal holds the reason.
    EXPECT_FALSE(MonitorRxFrame(QString("01 ").repeated(129), refusal));
    EXPECT_FALSE(refusal.isEmpty());

    // Injected, an accepted frame shows in the monitor; the Tx bytes go out as a frame.
    link->ReceiveBuffer() = *MonitorRxFrame("22 01 02", refusal);
    link->ParseReceiveBuffer();
    EXPECT_EQ(monitor.lblRx.left(16), "Rx: 22 01 02 25 ");
    link->SendLinkFrame(HexTextToBytes("A0 00 28"));
    EXPECT_TRUE(Until([this] { return LastHeard() == QByteArray("\xA0\x00\x28", 3); }));
    // The line carries A2, the command A0 with the count of its two following bytes, and the sum
    // A2 + 00 + 28 = CA. The board records the command without the count.
    EXPECT_TRUE(monitor.lblTx.startsWith("Tx: A2 00 28 CA "));
}

// The window holds 1 to 16 bytes between 0 and the top, and the edge just changed wins. End 200 is
// cut to 127 and pulls the start up to 127 - 15 = 112; start 5 pulls an end of 30 down to 5 + 15 =
// 20.
TEST_F(LiveMemoryOnPty, RangeEntryAndUpDownKeepTheWindowInBounds)
{
    memory.SetMemorySize(128); // top 127
    EXPECT_EQ(live->CountText(), "16 bytes");
    struct Row {
        const char* why;
        int start, end;
        std::function<void(LiveMemory&)> act;
        int newStart, newEnd;
    } rows[] = {
        {"end typed above top", 100, 110, [](LiveMemory& l) { l.SetLiveEnd("200"); }, 112, 127},
        {"end typed out of 16 bits", 0, 15, [](LiveMemory& l) { l.SetLiveEnd("99999"); }, 112, 127},
        {"end below start", 20, 30, [](LiveMemory& l) { l.SetLiveEnd("-3"); }, 0, 0},
        {"end rounds halves to even", 0, 15, [](LiveMemory& l) { l.SetLiveEnd("12.5"); }, 0, 12},
        {"start pulls the end in", 20, 30, [](LiveMemory& l) { l.SetLiveStart("5"); }, 5, 20},
        {"start past the end", 0, 15, [](LiveMemory& l) { l.SetLiveStart("40"); }, 40, 40},
        {"start not a number", 10, 12, [](LiveMemory& l) { l.SetLiveStart("x"); }, 0, 12},
        {"count down at one byte", 10, 10, [](LiveMemory& l) { l.CountDown(); }, 9, 9},
        {"count up at sixteen", 0, 15, [](LiveMemory& l) { l.CountUp(); }, 1, 16},
        {"count up at top", 112, 127, [](LiveMemory& l) { l.CountUp(); }, 112, 127},
        {"start up over the end", 7, 7, [](LiveMemory& l) { l.StartUp(); }, 8, 8},
        {"start down keeps sixteen", 10, 25, [](LiveMemory& l) { l.StartDown(); }, 9, 24},
        {"start down at 0", 0, 3, [](LiveMemory& l) { l.StartDown(); }, 0, 3},
    };
    for (const Row& row : rows) {
        live->SetLiveStart("0");
        // The end goes in before the start. For 100 to 110, end 110 pulls the start from 0 to 95;
        // start 100 then leaves the end alone.
        live->SetLiveEnd(QString::number(row.end));
        live->SetLiveStart(QString::number(row.start));
        ASSERT_EQ(live->LiveStart(), row.start) << row.why;
        ASSERT_EQ(live->LiveEnd(), row.end) << row.why;
        row.act(*live);
        EXPECT_EQ(live->LiveStart(), row.newStart) << row.why;
        EXPECT_EQ(live->LiveEnd(), row.newEnd) << row.why;
    }
}

TEST_F(LiveMemoryOnPty, IntervalStepsAndTexts)
{
    const QStringList texts{".05S", ".1S", ".25S", ".5S", "1.0S", "2.5S", "5.0S"};
    EXPECT_EQ(live->IntervalText(), "1.0S");
    // Four steps lead from 1.0S down to .05S; the other four must stay there.
    for (int i = 0; i < 8; ++i)
        live->IntervalDown();
    EXPECT_EQ(live->LiveInterval(), 50);
    for (const QString& text : texts) {
        EXPECT_EQ(live->IntervalText(), text);
        // The seventh step up starts from 5.0S already and must not wrap round or run past the
        // list.
        live->IntervalUp();
    }
    EXPECT_EQ(live->LiveInterval(), 5000);
}

// The first byte of a dump is the indicator and the rest are cells labelled from 6. Indicators 2
// and 7 give no rows even with data present, and an empty dump reads as OK.
TEST(PermDump, RowsInEachRadixAndIndicators)
{
    struct Row {
        QByteArray dump;
        int radix;
        QString status;
        QStringList rows;
    } rows[] = {
        {QByteArray("\x01\x0A\x0B", 3), 1, "Indicator: 1 (Old)", {" 6.......  10", " 7.......  11"}},
        {QByteArray("\x00\x0A", 2), 2, "Indicator: 0 (OK)", {" 6....... '0A"}},
        {QByteArray("\x00\x0A", 2), 16, "Indicator: 0 (OK)", {" 6 %0000 1010"}},
        {QByteArray("\x00\x0A\x00", 3), 4, "Indicator: 0 (OK)", {" 6........  T", " 7......... F"}},
        {QByteArray("\x02\x0A", 2), 1, "Indicator: 2 (No Data)", {}},
        {QByteArray("\x07\x0A", 2), 1, "", {}},
        {QByteArray(), 1, "Indicator: 0 (OK)", {}},
    };
    for (const Row& row : rows) {
        const PermDumpView view = ShowPermDump(row.dump, row.radix);
        EXPECT_EQ(view.status, row.status) << row.radix;
        EXPECT_EQ(view.rows, row.rows) << row.radix;
    }
    // Labels beyond 99 keep their last two digits.
    const PermDumpView many = ShowPermDump(QByteArray(96, char(0)), 1);
    // Row i has label i + 6, so row 93 is 99 and row 94 is 100, shown as 00.
    EXPECT_EQ(many.rows[93].left(2), "99");
    EXPECT_EQ(many.rows[94].left(2), "00");
}

TEST_F(LiveMemoryOnPty, PortChoiceOkReopensAnOpenPortOnTheNewPath)
{
    SimulatedBoard other;
    StandInPortButton button;
    ApplyPortChoice(*link, button, other.DevicePath(), false);
    EXPECT_EQ(link->Status().ComPortNumber, other.DevicePath());
    EXPECT_TRUE(link->Port().IsOpen());
    EXPECT_EQ(link->Port().PortName(), other.DevicePath());
    EXPECT_FALSE(link->Allow38K());
    // mid(5) cuts off "/dev/", which the caption leaves out.
    EXPECT_EQ(button.captions, QList<QString>{"COM:" + other.DevicePath().mid(5)});
    link->SendLinkFrame(QByteArray("\x80\x02", 2));
    EXPECT_TRUE(Until([&other] { return !other.heard.isEmpty(); }));

    // A port that cannot be opened: no message, the port stays closed; a closed port only moves.
    ApplyPortChoice(*link, button, "/dev/nonexistent-port", true);
    EXPECT_FALSE(link->Port().IsOpen());
    // The failed open above left the port closed, so this choice changes its name without opening
    // it.
    ApplyPortChoice(*link, button, board.DevicePath(), true);
    EXPECT_FALSE(link->Port().IsOpen());
    EXPECT_EQ(link->Port().PortName(), board.DevicePath());
}

} // namespace
} // namespace morva

// The frame codec: frames on the wire, the CRC, and the receive parser cutting frames out of a
// stream of reads.
#include "comms/core/CommsLink.h"
#include "comms/core/LinkFrame.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/LogFileAppend.h"
#include "shell/core/startup/Folders.h"
#include "support/Doubles.h"
#include "support/LinkStandIns.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva {
namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The message carries no length or sum; WireFrame adds both, so 60 00 becomes header 61, payload
// 00, sum 61.
struct GoldenFrame {
    const char* what;
    QByteArray message; // class byte and payload
    QByteArray wire;
};

TEST(LinkFrame, GoldenFramesOnTheWire)
{
    // The sum covers header and unescaped payload, modulo 256, and is escaped itself when needed:
    // 02 + FF + FE = 1FF, so FF, sent as FE 00.
    const GoldenFrame rows[] = {
        {"status poll, no challenge", Bytes({0x60, 0x00}), Bytes({0xFF, 0x61, 0x00, 0x61, 0xFF})},
        {"outputs, no payload", Bytes({0x00}), Bytes({0xFF, 0x00, 0x00, 0xFF})},
        {"length bits of the class byte ignored", Bytes({0x9F, 0x03}), Bytes({0xFF, 0x81, 0x03, 0x84, 0xFF})},
        {"FF and FE in the payload", Bytes({0x00, 0xFF, 0xFE}),
         Bytes({0xFF, 0x02, 0xFE, 0x00, 0xFE, 0x01, 0xFE, 0x00, 0xFF})},
        {"sum FF escaped", Bytes({0x00, 0xFE}), Bytes({0xFF, 0x01, 0xFE, 0x01, 0xFE, 0x00, 0xFF})},
        {"sum FE escaped", Bytes({0x00, 0xFD}), Bytes({0xFF, 0x01, 0xFD, 0xFE, 0x01, 0xFF})},
        {"payload ends in FE", Bytes({0x20, 0x01, 0xFE}), Bytes({0xFF, 0x22, 0x01, 0xFE, 0x01, 0x21, 0xFF})},
    };
    for (const GoldenFrame& row : rows) {
        EXPECT_EQ(WireFrame(row.message).toHex(' '), row.wire.toHex(' ')) << row.what;
        // and back: the body between the delimiters undoes to header, payload, sum
        QByteArray buffer = row.wire;
        // Works on a copy, since TakeFrameBody takes the buffer by reference and cuts the frame
        // out of it.
        const std::optional<QByteArray> body = TakeFrameBody(buffer);
        ASSERT_TRUE(body.has_value()) << row.what;
        const ReceivedFrame frame = CheckFrame(Unescape(*body));
        EXPECT_EQ(frame.outcome, ReceivedFrame::Good) << row.what;
        // The mask drops the length bits, so the message that starts with 9F comes back as class
        // 80.
        EXPECT_EQ(frame.commandClass, quint8(row.message[0]) & 0xE0) << row.what;
        EXPECT_EQ(frame.payload, row.message.mid(1)) << row.what;
    }
}

TEST(LinkFrame, UnescapeTakesAnyByteAfterTheEscape)
{
    // With no byte after it, the escape acts as if 00 followed, and NOT 00 is FF.
    EXPECT_EQ(Unescape(Bytes({0x01, 0xFE})), Bytes({0x01, 0xFF})) << "a trailing FE is FF";
    EXPECT_EQ(Unescape(Bytes({0xFE, 0x0F, 0x02})), Bytes({0xF0, 0x02})) << "FE x is NOT x";
    EXPECT_EQ(Unescape(Bytes({0xFE, 0x00, 0xFE, 0x01})), Bytes({0xFF, 0xFE}));
}

TEST(LinkFrame, CrcIsModbus)
{
    QByteArray check("123456789");
    // 4B37 is the published check value of CRC-16/MODBUS for this text. Crc also appends its
    // result to the array passed in, which the next lines rely on.
    EXPECT_EQ(Crc(check), 0x4B37);
    EXPECT_EQ(check.right(2), Bytes({0x37, 0x4B})) << "low byte first";
    EXPECT_TRUE(CrcOk(check));
    check[0] = '0';
    EXPECT_FALSE(CrcOk(check));
    // One byte is too short to hold a CRC and must be refused rather than read past its start.
    EXPECT_FALSE(CrcOk(QByteArray(1, char(0))));
}

TEST(LinkFrame, CrcBlockOf128Bytes)
{
    QByteArray addressAndData = Bytes({0x01, 0x00});
    // The pattern brings a delimiter into the data: i = 73 gives 511, whose low byte is FF, so
    // escaping is exercised too.
    for (int i = 0; i < 128; ++i)
        addressAndData.append(char(i * 7));
    const QByteArray wire = WireCrcBlock(addressAndData);
    // Both ends are asserted before the first and last byte are cut off as delimiters.
    ASSERT_EQ(wire.front(), FrameDelimiter);
    ASSERT_EQ(wire.back(), FrameDelimiter);
    const QByteArray block = Unescape(wire.mid(1, wire.size() - 2));
    // Two header bytes (E0 0E), two of address, 128 of data and two of CRC.
    ASSERT_EQ(block.size(), 134);
    EXPECT_TRUE(block.startsWith(Bytes({0xE0, 0x0E, 0x01, 0x00})));
    EXPECT_EQ(block.mid(4, 128), addressAndData.mid(2));
    // The CRC covers everything before it, header included; appending it anew to the first 132
    // bytes must rebuild the block.
    QByteArray covered = block.left(132);
    Crc(covered);
    EXPECT_EQ(covered, block);
    // a short text is filled up with FF to 66 bytes
    const QByteArray shortBlock = Unescape(WireCrcBlock(Bytes({0x00, 0x30, 0x01})).chopped(1).mid(1));
    // Header, filled text and CRC make 70 bytes. The text is 3 bytes long, so the filling starts
    // at offset 2 + 3 = 5 and runs for 66 - 3 = 63 bytes.
    EXPECT_EQ(shortBlock.size(), 2 + 66 + 2);
    EXPECT_EQ(shortBlock.mid(5, 63), QByteArray(63, char(0xFF)));
}

// The parser inside the link: frames fed read by read reach the state machine (outputs and
// inputs go to the I/O while connected and stopped).
class RecordingPoints : public BoardPointsSink {
public:
    void OutputsFromBoard(const QByteArray& bitmap) override { events.append("o" + bitmap.toHex()); }
    void InputsFromBoard(const QByteArray& bitmap) override { events.append("i" + bitmap.toHex()); }
    // One list for both kinds, marked "o" or "i", so the order of arrival between outputs and
    // inputs is kept.
    QStringList events;
};

class LinkParser : public ::testing::Test {
protected:
    RecordingPoints points;
    StandInBoardAnalog analog;
    MinimalIdentityDecoder identity;
    StandInLinkWindow window;
    StandInCommsMonitor monitor;
    StandInTerminalPort terminal;
    CommsLink link{LinkParts{&points, &analog, &identity, &window, &monitor, &terminal}};

    // Outputs and inputs are passed on just while connected and stopped; the state is set
    // directly, with no port or polling involved.
    void SetUp() override { link.SetLinkState(LinkStopped); }
    void Feed(const QByteArray& bytes)
    {
        // Appends rather than replaces, so an unfinished frame from one call is completed by the
        // next.
        link.ReceiveBuffer() += bytes;
        link.ParseReceiveBuffer();
    }
};

TEST_F(LinkParser, StreamCases)
{
    const QByteArray outputs = Bytes({0xFF, 0x01, 0x05, 0x06, 0xFF});
    // The sum is taken over the unescaped byte: 41 + FF = 140, so 40.
    const QByteArray inputs = Bytes({0xFF, 0x41, 0xFE, 0x00, 0x40, 0xFF}); // payload FF, sum 40
    // A wrong sum writes "CS" to the monitor, while a right sum with a wrong length is dropped
    // without a word. Noise before a delimiter is checked as a frame, so 12 34 fails its sum and
    // also gives "CS". Two delimiters in a row enclose nothing and give neither event nor message.
    struct Row {
        const char* what;
        QList<QByteArray> reads;
        QStringList events;
        QString rxSim;
    } rows[] = {
        {"one frame", {outputs}, {"o05"}, ""},
        {"split across reads", {outputs.left(2), outputs.mid(2)}, {"o05"}, ""},
        {"two frames sharing a delimiter", {Bytes({0xFF, 0x01, 0x05, 0x06, 0xFF, 0x41, 0x03, 0x44, 0xFF})},
         {"o05", "i03"}, ""},
        {"escaped payload byte", {inputs}, {"iff"}, ""},
        {"bad sum dropped, next frame kept", {Bytes({0xFF, 0x01, 0x05, 0x07, 0xFF}) + outputs}, {"o05"}, "CS\r\n"},
        {"length mismatch dropped silently", {Bytes({0xFF, 0x02, 0x05, 0x07, 0xFF}) + outputs}, {"o05"}, ""},
        {"noise between frames", {Bytes({0x12, 0x34}) + outputs}, {"o05"}, "CS\r\n"},
        {"lone 00 is outputs with no payload", {Bytes({0xFF, 0x00, 0xFF})}, {"o"}, ""},
        {"no delimiter yet", {Bytes({0xFF, 0x01, 0x05})}, {}, ""},
    };
    for (const Row& row : rows) {
        points.events.clear();
        monitor.txtRxSim.clear();
        // The parser may leave bytes behind, such as a frame without its end, which would run into
        // the next row's input.
        link.ReceiveBuffer().clear();
        for (const QByteArray& read : row.reads)
            Feed(read);
        EXPECT_EQ(points.events, row.events) << row.what;
        EXPECT_EQ(monitor.txtRxSim, row.rxSim) << row.what;
    }
}

TEST_F(LinkParser, PermanentDumpIsKeptAndShownWithoutAnEvent)
{
    // Class C0 with two payload bytes; the sum is C2 + 00 + 41 = 103, so 03.
    Feed(Bytes({0xFF, 0xC2, 0x00, 0x41, 0x03, 0xFF}));
    EXPECT_EQ(link.PermDumpText(), Bytes({0x00, 0x41}));
    EXPECT_EQ(monitor.lblEeprom, "Perm: 00 41 ");
    EXPECT_EQ(window.permanentRedisplays, 1);
    EXPECT_TRUE(points.events.isEmpty());
}

TEST_F(LinkParser, TraceLinesAndTheTraceFile)
{
    QTemporaryDir folder;
    link.SetTraceFile(folder.filePath("ComLog.log"));
    link.SendLinkFrame(Bytes({0x60, 0xFF}));
    // The fake clock reads 10:20:30.
    EXPECT_EQ(monitor.lblTx, "Tx: 61 FE 00 60  0 0 37230");
    EXPECT_FALSE(QFile::exists(link.TraceFile())) << "nothing written while the log box is clear";

    monitor.chkMonLog = true;
    // One whole frame, then the start of a second; the unfinished one must not add a line.
    Feed(Bytes({0xFF, 0x01, 0x05, 0x06, 0xFF, 0xFF, 0x01}));
    EXPECT_EQ(monitor.lblRx, "Rx: 01 05 06  0 3");
    QFile log(link.TraceFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The frame sent before the log box was ticked is not written afterwards.
    EXPECT_EQ(log.readAll(), "Rx: 01 05 06  0 3\r\n");
}

// A trace file that is a named pipe (or a device) is never opened: the link goes on, and the
// box says so once.
TEST_F(LinkParser, ATraceFileThatIsNoOrdinaryFileIsToldOnce)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath("ComLog.log");
    // Must succeed, or the test would run against an ordinary file and prove nothing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A reader holds it open: an open for writing would go through and feed it.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    link.SetTraceFile(pipe);
    monitor.chkMonLog = true;
    test::Doubles().messages.boxes.clear();
    // Five frames give five chances to write, yet one box is expected, and all five must still
    // reach the points.
    for (int i = 0; i < 5; ++i)
        Feed(Bytes({0xFF, 0x01, 0x05, 0x06, 0xFF}));
    EXPECT_EQ(points.events.size(), 5);
    ASSERT_EQ(test::Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(test::Doubles().messages.boxes[0].text,
              LogWriteFailedText(pipe, FileWriteRefusal(pipe)));
    char byte = 0;
    // Zero means that nobody holds the pipe open for writing, and -1 that nothing waits in it; a 1
    // would be a byte of the trace.
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the trace went into the named pipe";
    ::close(reader);
}

// The program's folder and the current one may be read-only: the trace goes to the user's own.
TEST_F(LinkParser, TheTraceFileIsInThePerUserFolder)
{
    const QString perUser = AppDataFolder() + "ComLog.log";
    // A file left by an earlier run could satisfy the checks below without anything being written
    // now.
    QFile::remove(perUser);
    EXPECT_EQ(link.TraceFile(), perUser);
    monitor.chkMonLog = true;
    Feed(Bytes({0xFF, 0x01, 0x05, 0x06, 0xFF}));
    QFile log(perUser);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().startsWith("Rx: 01 05 06 "));
    // A relative name, so this looks in the current folder.
    EXPECT_FALSE(QFile::exists("ComLog.log"));
}

TEST_F(LinkParser, ExtendedRepliesReachTheAnalogModelOncePerChannel)
{
    // The byte after the class tells the kinds apart: 02 is a channel's outputs, 01 its inputs, 11
    // the input mask. The next byte is the channel for the first two.
    Feed(WireFrame(Bytes({0xE0, 0x02, 'A', 0x01, 0x02})));
    Feed(WireFrame(Bytes({0xE0, 0x02, 'A', 0x03, 0x04})));
    Feed(WireFrame(Bytes({0xE0, 0x02, 'B', 0x00, 0x09})));
    Feed(WireFrame(Bytes({0xE0, 0x01, 'A', 0x00, 0x07})));
    Feed(WireFrame(Bytes({0xE0, 0x11}) + QByteArray(16, char(0x0F))));
    // The second reply for channel A (03 04) is held back, while B's first one passes, so the
    // memory is kept per channel.
    EXPECT_EQ(analog.outputs, (QList<QByteArray>{Bytes({'A', 0x01, 0x02}), Bytes({'B', 0x00, 0x09})}));
    EXPECT_EQ(analog.inputs, QList<QByteArray>{Bytes({'A', 0x00, 0x07})});
    EXPECT_EQ(analog.inputMasks, QList<QByteArray>{QByteArray(16, char(0x0F))});
    // a new connection passes each channel's outputs on again
    link.ConnectStopped();
    Feed(WireFrame(Bytes({0xE0, 0x02, 'A', 0x03, 0x04})));
    // Two from before plus the one for A after ConnectStopped, with the same bytes that were held
    // back earlier.
    EXPECT_EQ(analog.outputs.size(), 3);
}

} // namespace
} // namespace morva

// The simulated serial port: the receive buffer reads and what they leave, the transmitted side
// with its limits, freezing, the counter and the LED, the entry boxes in ASCII and hex, the
// first-activation note and the [SIO] section.
#include "peripherals/devices/core/SimSerialPort.h"
#include "support/SettingsSections.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

// Checks the simulated serial port from both sides without a window. Received data enters through
// the entry boxes, lands in a buffer and is taken off by the reading calls, which return a value
// and leave the rest behind. Transmitted text goes to the display, or into a holding buffer while
// frozen, and thawing moves what was held onto the display. Each test starts with a fresh port, so
// limits, blinking and freezing are built up inside the test.
class SimSerialPortTest : public testing::Test {
protected:
    // Clearing first makes the buffer exactly these bytes, since receiving appends. The box is
    // read as ASCII, so hex entry must be off.
    void Receive(const QByteArray& bytes)
    {
        sio.ClearReceived();
        sio.SetEntryText(0, QString::fromLatin1(bytes));
        sio.ReceiveEntry(0);
    }
    void SendOneByOne(int count)
    {
        for (int i = 0; i < count; ++i)
            sio.TransmitText("x");
    }

    SimSerialPort sio;
};

TEST_F(SimSerialPortTest, ReadingTheReceiveBuffer)
{
    Receive("AB");
    EXPECT_EQ(sio.ComRx_Peek(1), 66);
    // Positions count from 0. Past the end a peek gives -1, but a failed search gives 255, so the
    // two need different checks.
    EXPECT_EQ(sio.ComRx_Peek(2), -1);
    EXPECT_EQ(sio.COMRX_FindXInBuf(66), 1);
    EXPECT_EQ(sio.COMRX_BufLen(), 2);
    EXPECT_EQ(sio.ComRx_ReadOne(), 65);
    EXPECT_EQ(sio.GetRxBuffer(), QByteArray("B"));

    Receive("");
    EXPECT_EQ(sio.ComRx_ReadOne(), -1);
    EXPECT_EQ(sio.COMRX_FindXInBuf(66), 255);

    Receive("AB");
    sio.DeleteXCharacters(0);
    EXPECT_EQ(sio.GetRxBuffer(), QByteArray("AB"));
    sio.DeleteXCharacters(1);
    EXPECT_EQ(sio.GetRxBuffer(), QByteArray("B"));
    sio.DeleteXCharacters(5);
    EXPECT_TRUE(sio.GetRxBuffer().isEmpty());

    Receive("   x");
    EXPECT_EQ(sio.COMRX_Trim(32), 3);
    EXPECT_EQ(sio.GetRxBuffer(), QByteArray("x"));
}

TEST_F(SimSerialPortTest, TakingNumbers)
{
    struct Case {
        const char* buffer;
        int count;
        QString number;
        QByteArray left;
    };
    // The second column limits how many characters the number may take. A failed read can still
    // consume: "+-5" loses its plus, and the minus ends the number before a digit is seen, giving
    // NaN. A second decimal point also ends the number and stays in the buffer.
    const Case cases[] = {
        {"-12.5x", 10, "-12.5", "x"},
        {"  -12.5x", 10, "NaN", "-12.5x"}, // a sign after blanks ends the number; the blanks are gone
        {"1.2.3", 10, "1.2", ".3"},
        {"+-5", 10, "NaN", "-5"},
        {"abc", 10, "NaN", "abc"},
        {"123", 2, "12", "3"},
        {" 7 8", 10, "7", " 8"},
    };
    for (const Case& c : cases) {
        Receive(c.buffer);
        EXPECT_EQ(sio.COMRX_fGetNum(c.count), c.number) << c.buffer;
        EXPECT_EQ(sio.GetRxBuffer(), c.left) << c.buffer;
    }

    struct HexCase {
        const char* buffer;
        int value;
        QByteArray left;
    };
    // At most two digits are taken: "ABC" gives 10 * 16 + 11 = 171 and leaves C. One digit is
    // enough, and leading blanks are dropped even when no digit follows.
    const HexCase hexCases[] = {{" 1fz", 31, "z"}, {"g", -1, "g"}, {"7z", 7, "z"}, {"  ", -1, ""}, {"ABC", 171, "C"}};
    for (const HexCase& c : hexCases) {
        Receive(c.buffer);
        EXPECT_EQ(sio.ComRx_GetHex(), c.value) << c.buffer;
        EXPECT_EQ(sio.GetRxBuffer(), c.left) << c.buffer;
    }
}

TEST_F(SimSerialPortTest, FlagsAndLimits)
{
    // 10 is 8 + 2. The receive side sets 2 when empty and 1 when full; the transmit side sets 8
    // with nothing held and 4 when the holding buffer is full.
    EXPECT_EQ(sio.COM_Flags(), 10);
    Receive(QByteArray(99, 'a'));
    sio.SetEntryText(1, QStringLiteral("xyz"));
    sio.ReceiveEntry(1);
    EXPECT_EQ(sio.COMRX_BufLen(), 100);
    EXPECT_EQ(sio.GetRxBuffer().right(3), QByteArray("xyz")) << "the buffer keeps its last 100";
    EXPECT_EQ(sio.COM_Flags(), 9);
    sio.ReceiveEntry(1);
    EXPECT_EQ(sio.COMRX_BufLen(), 100) << "the entry box keeps its text, so it can be received again";
}

TEST_F(SimSerialPortTest, TheTransmittedDisplayKeepsItsLast1000)
{
    SendOneByOne(1005);
    EXPECT_EQ(sio.TxDisplay().size(), 1000);
    // The counter shows what the display holds, not the 1005 sent.
    EXPECT_EQ(sio.TxCount(), 1000);

    // The counter blinks from 901 on and turns red at 1000.
    sio.BlinkCounter();
    EXPECT_FALSE(sio.CounterVisible());
    EXPECT_TRUE(sio.CounterRed());
    sio.BlinkCounter();
    EXPECT_TRUE(sio.CounterVisible());

    sio.Reset();
    EXPECT_EQ(sio.TxCount(), 0);
    EXPECT_FALSE(sio.CounterRed());
    // 950 lies between the two thresholds, so the counter blinks without turning red.
    SendOneByOne(950);
    sio.BlinkCounter();
    EXPECT_FALSE(sio.CounterVisible());
    EXPECT_FALSE(sio.CounterRed());

    // A long transmission passes the limit until the next one.
    sio.Reset();
    sio.TransmitText(QByteArray(999, 'a'));
    // 999 + 10 = 1009 stays whole, as the display was still under its limit before this call; the
    // next character makes 1010, cut to the last 1000.
    sio.TransmitText(QByteArray(10, 'b'));
    EXPECT_EQ(sio.TxDisplay().size(), 1009);
    sio.TransmitText("c");
    EXPECT_EQ(sio.TxDisplay().size(), 1000);
    EXPECT_TRUE(sio.TxDisplay().endsWith("bc"));
}

TEST_F(SimSerialPortTest, FreezingHoldsTheLast100)
{
    sio.TransmitText("before");
    sio.ToggleFreeze();
    EXPECT_EQ(sio.Led(), SerialLed::Red);
    QByteArray sent;
    for (int i = 0; i < 120; ++i)
        sent += char('0' + i % 10);
    // Of the 120 characters the first 20 are lost for good: thawing later adds only the 100 still
    // held.
    sio.TransmitText(sent);
    EXPECT_EQ(sio.TxHold(), sent.right(100));
    EXPECT_EQ(sio.TxDisplay(), QByteArray("before"));
    EXPECT_EQ(sio.ComTx_Space(), 0);
    EXPECT_EQ(sio.COM_Flags() & 12, 4);

    sio.BlinkLed();
    EXPECT_EQ(sio.Led(), SerialLed::Black) << "a full holding buffer blinks the LED";
    sio.BlinkLed();
    EXPECT_EQ(sio.Led(), SerialLed::Red);

    sio.ToggleFreeze();
    EXPECT_EQ(sio.Led(), SerialLed::Green);
    EXPECT_EQ(sio.TxDisplay(), QByteArray("before") + sent.right(100));
    EXPECT_TRUE(sio.TxHold().isEmpty());
    EXPECT_EQ(sio.ComTx_Space(), 100);

    // Reset empties the transmitted side only.
    Receive("rx");
    sio.ToggleFreeze();
    sio.TransmitText("held");
    sio.Reset();
    EXPECT_EQ(sio.TxCount(), 0);
    EXPECT_TRUE(sio.Frozen());
    EXPECT_EQ(sio.GetRxBuffer(), QByteArray("rx"));
}

TEST_F(SimSerialPortTest, TheTransmittedViewAndItsScrollBar)
{
    sio.TransmitText(QByteArray("A\x01", 2));
    EXPECT_FALSE(sio.ScrollBar().enabled);
    EXPECT_EQ(sio.TxHexText(), QStringLiteral("41 01 "));
    // Each character takes three columns, as in the hex view, which keeps the two aligned; a
    // control code shows as a middle dot, character 183.
    EXPECT_EQ(sio.TxAsciiText(), QStringLiteral(" A  ") + QChar(183) + u' ');

    sio.Reset();
    QByteArray sent;
    for (int i = 0; i < 30; ++i)
        sent += char('a' + i % 26);
    sio.TransmitText(sent);
    EXPECT_TRUE(sio.ScrollBar().enabled);
    EXPECT_EQ(sio.ScrollBar().position, 30) << "the view follows the newest characters";
    EXPECT_EQ(sio.TxAsciiText().remove(u' '), QString::fromLatin1(sent.right(20)));

    // The position is the end of the 20 characters shown, so 25 shows characters 5 to 24. Only a
    // view at the end follows new text: at 25 it stays, and back at 33 one more character takes it
    // to 34.
    sio.ScrollTo(25);
    sio.TransmitText("XYZ");
    EXPECT_EQ(sio.ScrollBar().maximum, 33);
    EXPECT_EQ(sio.ScrollBar().position, 25) << "a view scrolled back stays";
    EXPECT_EQ(sio.TxAsciiText().remove(u' '), QString::fromLatin1(sent.mid(5, 20)));
    sio.ScrollTo(33);
    sio.TransmitText("!");
    EXPECT_EQ(sio.ScrollBar().position, 34);
}

TEST_F(SimSerialPortTest, EntryBoxesInAsciiAndHex)
{
    // A blank ends a byte, so a lone 4 becomes 04, while 4142 splits into two. Another stray
    // character does not end it: in 4x1 the two digits still join as 41.
    EXPECT_EQ(SimSerialPort::ParseHexEntry(QStringLiteral("4 41 4142 7")), QByteArray("\x04\x41\x41\x42\x07"));
    EXPECT_EQ(SimSerialPort::ParseHexEntry(QStringLiteral("41 42")), QByteArray("AB"));
    EXPECT_EQ(SimSerialPort::ParseHexEntry(QStringLiteral("1 2")), QByteArray("\x01\x02"));
    EXPECT_EQ(SimSerialPort::ParseHexEntry(QStringLiteral(" F ")), QByteArray("\x0F"));
    EXPECT_EQ(SimSerialPort::ParseHexEntry(QStringLiteral("4x1")), QByteArray("\x41")) << "other characters skipped";

    for (const QChar c : QStringLiteral("aZ~ \n\b"))
        EXPECT_TRUE(SimSerialPort::AcceptsEntryKey(c, false)) << int(c.unicode());
    for (const QChar c : QStringLiteral("\r\t") + QChar(233))
        EXPECT_FALSE(SimSerialPort::AcceptsEntryKey(c, false)) << int(c.unicode());
    for (const QChar c : QStringLiteral("09afAF \b"))
        EXPECT_TRUE(SimSerialPort::AcceptsEntryKey(c, true)) << int(c.unicode());
    for (const QChar c : QStringLiteral("gG,\n"))
        EXPECT_FALSE(SimSerialPort::AcceptsEntryKey(c, true)) << int(c.unicode());

    // Switching the format rewrites the boxes from their bytes.
    sio.SetEntryText(2, QStringLiteral("AB"));
    sio.SetHexEntry(true);
    EXPECT_EQ(sio.EntryText(2), QStringLiteral("41 42 "));
    // Putting the box's own text back shows that the trailing blank adds no byte.
    sio.SetEntryText(2, sio.EntryText(2));
    EXPECT_EQ(sio.EntryData(2), QByteArray("AB"));
    sio.SetEntryText(3, QStringLiteral("0d0A"));
    sio.ReceiveEntry(3);
    EXPECT_EQ(sio.ReceivedText(), QStringLiteral("0D 0A "));
    sio.SetHexEntry(false);
    EXPECT_EQ(sio.EntryText(3), QStringLiteral("\r\n"));
    EXPECT_EQ(sio.ReceivedText(), QStringLiteral("\r\n"));
}

TEST_F(SimSerialPortTest, TheNoteIsShownOnce)
{
    sio.Activated();
    sio.Activated();
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, QStringLiteral("This is a simulation"));
    EXPECT_TRUE(Doubles().messages.boxes.at(0).text.startsWith(
        QStringLiteral("The Serial I/O window is for use in simulation mode only.\r\nYou simulate received data")));
}

TEST_F(SimSerialPortTest, SettingsSection)
{
    const QStringList section = {"TOP=150", "LEFT=300", "HEIGHT=9999", "WIDTH=9999", "VISIBLE=True", "WINDOWSTATE=0",
                                 "FORMAT=2", "EXTRA=1", ""};
    const double width = sio.Placement()->Width();
    const SettingsReader read = LoadSection(sio, section);
    EXPECT_EQ(sio.Placement()->Top(), 150);
    EXPECT_TRUE(sio.Placement()->Visible());
    EXPECT_EQ(sio.Placement()->Width(), width) << "the window keeps its size";
    // The empty line after EXTRA=1 is not reported as invalid.
    EXPECT_EQ(read.InvalidItem(), QStringLiteral("EXTRA=1")) << "every further line is invalid, the last one wins";

    const QStringList saved = SaveSection(sio);
    EXPECT_EQ(saved.first(), QStringLiteral("TOP=150"));
    // Only the six placement lines are written, so FORMAT and EXTRA do not come back.
    EXPECT_EQ(saved.size(), 6);
}

} // namespace
} // namespace morva::test

// The serial-port instructions against the simulated serial port, the data memory and the
// string table of the non-volatile memory: the registers and R of every receive read, what they
// leave in the buffer, the buffer checks and their error boxes.
#include "simulator/SimulatorTestSupport.h"

namespace morva::test {
namespace {

class SerialPortInstructionsTest : public SimulatorTest {
protected:
    SerialPortInstructionsTest() { memory.SetMemorySize(256); }

    ProcessorState& p() { return core.Processor(); }
    QString Message() const { return record.at(FieldLine); }
    void Receive(const QByteArray& bytes)
    {
        serial.ClearReceived();
        serial.SetEntryText(0, QString::fromLatin1(bytes));
        serial.ReceiveEntry(0);
    }
    void PokeText(int address, const QByteArray& bytes) { ASSERT_TRUE(memory.StoreBytes(address, bytes).ok()); }
    // A string table at address 0 of page 1: entries 1 to 3 "AT", "ERR", "OK".
    void StringTable()
    {
        ASSERT_TRUE(nv.SelectPage(1).ok());
        nv.FormatPage(256, '\0');
        ASSERT_TRUE(nv.WriteNvAt(0, QByteArray("\0\x10\0\x20\0\x30\xFF\xFF", 8)).ok());
        ASSERT_TRUE(nv.WriteNvAt(0x10, QByteArray("AT\0", 3)).ok());
        ASSERT_TRUE(nv.WriteNvAt(0x20, QByteArray("ERR\0", 4)).ok());
        ASSERT_TRUE(nv.WriteNvAt(0x30, QByteArray("OK\0", 3)).ok());
        ASSERT_TRUE(nv.SetPointer(0).ok());
    }
};

TEST_F(SerialPortInstructionsTest, ReceiveReadsTheirRegistersAndTheBuffer)
{
    struct Case {
        const char* received;
        const char* mnemonic;
        int x;
        QList<int> stack; // X, Y, Z, T after
        int r;            // -1: R not looked at
        QByteArray left;
    };
    // The stack before each case is x, 2, 3, 4.
    const Case cases[] = {
        {"A1", "COMRX_PEEK", 5, {0, 2, 3, 3}, 1, "A1"},  // nothing at position 5
        {"A1", "COMRX_PEEK", 1, {49, 2, 3, 3}, 0, "A1"},
        {"", "COMRX_READONE", 7, {0, 7, 2, 3}, 1, ""},
        {"AB", "COMRX_READONE", 7, {65, 7, 2, 3}, 0, "B"},
        {"  3F,", "COMRX_GETHEX", 7, {63, 7, 2, 3}, 0, ","},
        {",", "COMRX_GETHEX", 7, {0, 7, 2, 3}, 1, ","},
        {"BCA", "COMRX_FINDXINBUF", 65, {2, 2, 3, 4}, -1, "BCA"},
        {"BCB", "COMRX_FINDXINBUF", 65, {255, 2, 3, 4}, -1, "BCB"},
        {"   OK", "COMRX_TRIM", 32, {3, 2, 3, 4}, -1, "OK"},
        {"ABCD", "COMRX_DELXCHARS", 3, {2, 3, 4, 4}, -1, "D"},
        {"ABCD", "COMRX_BUFLEN", 9, {4, 9, 2, 3}, -1, "ABCD"},
        {"", "COM_FLAGS", 9, {10, 2, 3, 4}, -1, ""},
        {"A", "COM_FLAGS", 9, {8, 2, 3, 4}, -1, "A"},
        {"", "COMTX_SPACE", 9, {100, 9, 2, 3}, -1, ""},
    };
    for (const Case& c : cases) {
        Receive(c.received);
        SetStack(c.x, 2, 3, 4);
        p().R() = 5;
        EXPECT_EQ(Execute(QLatin1String(c.mnemonic)), OutcomeNext) << c.mnemonic << " on " << c.received;
        EXPECT_EQ(Stack(), c.stack) << c.mnemonic << " on " << c.received;
        if (c.r >= 0)
            EXPECT_EQ(p().R(), c.r) << c.mnemonic << " on " << c.received;
        else
            EXPECT_EQ(p().R(), 5) << c.mnemonic << " leaves R";
        EXPECT_EQ(serial.GetRxBuffer(), QByteArray(c.left))
            << c.mnemonic << " on " << c.received;
    }
}

TEST_F(SerialPortInstructionsTest, ANumberReceivedGoesToW)
{
    Receive("-12.5V");
    p().R() = 5;
    EXPECT_EQ(Execute("COMRX_FGETNUM", "10"), OutcomeNext);
    EXPECT_EQ(fpu.WText(), QStringLiteral("-12.5"));
    EXPECT_EQ(p().R(), 0);
    EXPECT_EQ(serial.GetRxBuffer(), QByteArray("V"));

    EXPECT_EQ(Execute("COMRX_FGETNUM", "10"), OutcomeNext);
    EXPECT_EQ(fpu.WText(), QStringLiteral("NaN"));
    EXPECT_EQ(p().R(), 1);

    EXPECT_EQ(Execute("COMRX_FGETNUM", "300"), OutcomeError);
    EXPECT_EQ(Message(), QString());
    EXPECT_EQ(ErrorBoxes(), QStringList{"300 is not a valid argument"});
}

TEST_F(SerialPortInstructionsTest, AStringTableEntryReceived)
{
    StringTable();
    Receive("okAY");
    SetStack(9, 8, 7, 6);
    EXPECT_EQ(Execute("COMRX_STRFIND", "0"), OutcomeNext) << "letter case ignored";
    EXPECT_EQ(Stack(), (QList<int>{3, 9, 8, 7}));
    EXPECT_EQ(serial.GetRxBuffer(), QByteArray("AY"));

    Receive("okAY");
    EXPECT_EQ(Execute("COMRX_STRFIND", "1"), OutcomeNext);
    EXPECT_EQ(p().X(), 0) << "matched exactly: none";
    EXPECT_EQ(serial.GetRxBuffer(), QByteArray("okAY"));
}

TEST_F(SerialPortInstructionsTest, BufferChecksInTheErrorBox)
{
    const QString pastRam = QStringLiteral("The buffer stretches past the end of RAM\r\n(the 1st and 2nd arguments add up "
                                           "to more than the RAM size).");
    memory.SetMemorySize(15); // addresses 0 to 14
    struct Case {
        const char* mnemonic;
        const char* operand;
        int i;
        QString box; // empty: passes the checks
    };
    const Case cases[] = {
        {"IFINDXINBUF", "10,5", 0, pastRam},
        {"IFINDXINBUF", "10,4", 0, ""},
        {"IFINDXINBUF", "10,4", 5, "I is pointing past the end of RAM"},
        {"IFINDXINBUF", "10,300", 0, "10,300 is not a valid argument"},
        {"IIFGETNUM", "2,300,4", 0, "300 is not a valid argument"},
        {"IIFGETNUM", "2,8,4", 0, ""},
        {"IIGETHEX", "256,4", 0, "256 is not a valid argument"},
        {"IIGETHEX", "14,9", 0, ""}, // only the operand is checked
        {"IISTRFIND", "2,20,1", 0, pastRam},
    };
    for (const Case& c : cases) {
        Doubles().errorBox.shown.clear();
        SetStack(1, 2, 3, 4);
        p().I() = qint16(c.i);
        const int outcome = Execute(QLatin1String(c.mnemonic), QLatin1String(c.operand));
        if (c.box.isEmpty()) {
            EXPECT_EQ(outcome, OutcomeNext) << c.mnemonic << " " << c.operand;
            EXPECT_TRUE(ErrorBoxes().isEmpty()) << c.mnemonic << " " << c.operand;
        } else {
            EXPECT_EQ(outcome, OutcomeError) << c.mnemonic << " " << c.operand;
            EXPECT_EQ(Message(), QString()) << "shown already";
            EXPECT_EQ(ErrorBoxes(), QStringList{c.box}) << c.mnemonic << " " << c.operand;
            EXPECT_EQ(Stack(), (QList<int>{1, 2, 3, 4}));
            EXPECT_EQ(p().I(), c.i);
        }
    }

    // A missing comma is the step's own message.
    EXPECT_EQ(Execute("IIGETHEX", "4"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("IIGETHEX instruction should have two arguments."));
}

TEST_F(SerialPortInstructionsTest, ReadsFromADataMemoryBuffer)
{
    PokeText(20, "xx  -7.25;CA");
    p().I() = 2;
    EXPECT_EQ(Execute("IIFGETNUM", "20,12,9"), OutcomeNext);
    EXPECT_EQ(fpu.WText(), QStringLiteral("-7.25"));
    EXPECT_EQ(p().R(), 0);
    EXPECT_EQ(p().I(), 9) << "past the blanks and the number";

    SetStack(0x43, 0, 0, 0);
    EXPECT_EQ(Execute("IFINDXINBUF", "20,12"), OutcomeNext);
    EXPECT_EQ(p().X(), 1) << "C is one past start + I";

    p().I() = 10;
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Execute("IIGETHEX", "20,12"), OutcomeNext);
    EXPECT_EQ(Stack(), (QList<int>{0xCA, 1, 2, 3}));
    EXPECT_EQ(p().R(), 0);
    EXPECT_EQ(p().I(), 12);
    EXPECT_EQ(Execute("IIGETHEX", "20,12"), OutcomeNext);
    EXPECT_EQ(p().X(), 0);
    EXPECT_EQ(p().R(), 1);
}

TEST_F(SerialPortInstructionsTest, AStringTableEntryInABuffer)
{
    StringTable();
    memory.SetMemorySize(29); // addresses 0 to 28
    PokeText(20, "...OKxyz");

    p().I() = 8;
    EXPECT_EQ(Execute("IISTRFIND", "20,8,1"), OutcomeError);
    EXPECT_EQ(ErrorBoxes(), QStringList{"I is pointing past the end of the defined buffer"});

    p().I() = 3;
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Execute("IISTRFIND", "20,8,1"), OutcomeNext);
    EXPECT_EQ(Stack(), (QList<int>{3, 1, 2, 3}));
    EXPECT_EQ(p().I(), 5);

    p().I() = 0;
    EXPECT_EQ(Execute("IISTRFIND", "20,8,1"), OutcomeNext);
    EXPECT_EQ(p().X(), 0);
    EXPECT_EQ(p().I(), 0) << "no match leaves I";
}

TEST_F(SerialPortInstructionsTest, AddressedFormsRunOnTheBoardsPortOnly)
{
    StringTable();
    // On port 251 an addressed form is its plain member, with the member's own operand after
    // the port.
    struct Case {
        const char* received;
        const char* mnemonic;
        const char* operand;
        QList<int> stack; // X, Y, Z, T after; the stack before is 65, 2, 3, 4
        QByteArray left;
    };
    const Case cases[] = {
        {"AB", "aCOMRx_ReadOne", "251", {65, 65, 2, 3}, "B"},
        {"BCA", "aCOMRx_FindXInBuf", "251", {2, 2, 3, 4}, "BCA"},
        {"ABCD", "aCOMRx_BufLen", "251", {4, 65, 2, 3}, "ABCD"},
        {"okAY", "aCOMRx_StrFind", "251,0", {3, 65, 2, 3}, "AY"},
        {"", "aCOMTx_Space", "251", {100, 65, 2, 3}, ""},
    };
    for (const Case& c : cases) {
        Receive(c.received);
        SetStack(65, 2, 3, 4);
        EXPECT_EQ(Execute(QLatin1String(c.mnemonic), QLatin1String(c.operand)), OutcomeNext) << c.mnemonic;
        EXPECT_EQ(Stack(), c.stack) << c.mnemonic;
        EXPECT_EQ(serial.GetRxBuffer(), c.left) << c.mnemonic;
    }
    Receive("-12.5V");
    EXPECT_EQ(Execute("aCOMRx_fGetNum", "251,10"), OutcomeNext);
    EXPECT_EQ(fpu.WText(), QStringLiteral("-12.5"));
    EXPECT_EQ(serial.GetRxBuffer(), QByteArray("V"));
    EXPECT_TRUE(ports.notices.notSimulated.isEmpty());

    // Another port is accepted and not simulated: the banner, nothing else changes.
    Receive("AB");
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Execute("aCOMRx_ReadOne", "3"), OutcomeNext);
    EXPECT_EQ(Execute("aCOMRx_fGetNum", "252,2"), OutcomeNext);
    // Members the simulated port does not have: the banner on every port.
    EXPECT_EQ(Execute("aComDevAddr", "251,5"), OutcomeNext);
    EXPECT_EQ(Execute("aComRx_StrFind2", "251,1"), OutcomeNext);
    EXPECT_EQ(Execute("aComRx_StrFind2", "3,1"), OutcomeNext);
    EXPECT_EQ(Stack(), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(serial.GetRxBuffer(), QByteArray("AB"));
    EXPECT_EQ(ports.notices.notSimulated,
              (QStringList{"aCOMRx_ReadOne", "aCOMRx_fGetNum", "aComDevAddr", "aComRx_StrFind2", "aComRx_StrFind2"}));

    // A port that is no byte is refused in the error box.
    EXPECT_EQ(Execute("aCOMRx_ReadOne", "300"), OutcomeError);
    EXPECT_EQ(ErrorBoxes(), QStringList{"300 is not a valid argument"});
    EXPECT_EQ(Execute("aCOMRx_fGetNum", "251,300"), OutcomeError);
    EXPECT_EQ(ErrorBoxes().value(1), QStringLiteral("300 is not a valid argument"));
}

} // namespace
} // namespace morva::test

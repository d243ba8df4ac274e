// The print instructions against the data memory and the simulated serial port: where the bytes
// go and how I moves, the texts of W and X, and the refusals.
#include "simulator/SimulatorTestSupport.h"

namespace morva::test {
namespace {

// Runs print instructions by mnemonic through Execute and compares what they leave behind: bytes
// in the simulated serial port, cells of data memory, the stack and I. The first operand chooses
// the destination, and in these tests 251 is the serial port while low numbers are memory
// addresses offset by I. A refused instruction leaves its message in FieldLine of the record,
// which Message reads. Serial output builds up until serial.Reset, so the table loops reset it
// before each case and a test without a reset sees the bytes of its earlier instructions.
class PanelOutputInstructionsTest : public SimulatorTest {
protected:
    PanelOutputInstructionsTest() { memory.SetMemorySize(256); }

    ProcessorState& p() { return core.Processor(); }
    QString Message() const { return record.at(FieldLine); }
    QByteArray Sent() const { return serial.TxDisplay(); }
    QByteArray Cells(int first, int count) const
    {
        QByteArray bytes;
        for (int a = first; a < first + count; ++a)
            bytes += char(memory.Cell(a));
        return bytes;
    }
};

TEST_F(PanelOutputInstructionsTest, DestinationsAndTheIndexWrap)
{
    p().I() = 7;
    // The operand mixes a quoted text with a plain character code; 13 goes out as the single byte
    // CR, not as the digits 1 and 3.
    EXPECT_EQ(Execute("IIPRINTTEXT", "251,\"AB\",13"), OutcomeNext);
    EXPECT_EQ(Sent(), QByteArray("AB\r"));
    EXPECT_EQ(p().I(), 7) << "the serial port leaves I alone";

    p().I() = 250;
    EXPECT_EQ(Execute("IIPRINTTEXT", "10,\"AB\""), OutcomeNext);
    EXPECT_EQ(memory.Cell(4), 'A') << "(10 + 250) And 255";
    EXPECT_EQ(memory.Cell(5), 'B');
    EXPECT_EQ(p().I(), 252);

    // Destinations 250 and 252 to 255 take nothing; the X members still consume X.
    p().I() = 0;
    SetStack(65, 2, 3, 4);
    EXPECT_EQ(Execute("IIPRINTTEXT", "250,\"AB\""), OutcomeNext);
    EXPECT_EQ(Execute("IICHRPRINTX", "252"), OutcomeNext);
    EXPECT_EQ(Stack(), (QList<int>{2, 3, 4, 4}));
    // The port has not been reset since the first print, so the same three bytes show that neither
    // instruction sent anything.
    EXPECT_EQ(Sent(), QByteArray("AB\r"));
    EXPECT_EQ(p().I(), 0);

    // An empty fill sends nothing and keeps I.
    p().I() = 9;
    EXPECT_EQ(Execute("IIPRINTFILL", "0,0,65"), OutcomeNext);
    EXPECT_EQ(p().I(), 9);
    EXPECT_EQ(Execute("IIPRINTFILL", "20,3,42"), OutcomeNext);
    EXPECT_EQ(Cells(29, 3), QByteArray("***"));
    EXPECT_EQ(p().I(), 12);
}

TEST_F(PanelOutputInstructionsTest, AStorePastTheEndOfDataMemory)
{
    memory.SetMemorySize(12); // addresses 0 to 11
    // The expected message is taken from the memory itself, so the instructions must pass its
    // refusal on unchanged. It must not be empty, or the comparisons below would prove nothing.
    const QString refusal = memory.StoreBytes(10, "abc").refusal;
    ASSERT_FALSE(refusal.isEmpty());

    p().I() = 0;
    // Four bytes from address 9 need 9 to 12. Addresses 9 to 11 exist, so the fourth byte is the
    // one refused.
    EXPECT_EQ(Execute("IIPRINTFILL", "9,4,66"), OutcomeError);
    EXPECT_EQ(Message(), refusal);
    EXPECT_EQ(memory.Cell(9), 'B') << "the bytes before the end stay stored";
    EXPECT_EQ(p().I(), 0) << "a failed fill keeps I";

    EXPECT_EQ(Execute("IIPRINTTEXT", "10,\"XYZ\""), OutcomeError);
    EXPECT_EQ(Message(), refusal);
    EXPECT_EQ(p().I(), 3) << "the other members advance I before they fail";
}

TEST_F(PanelOutputInstructionsTest, WInAField)
{
    struct Case {
        const char* mnemonic;
        const char* w;
        const char* operand;
        QByteArray sent;
    };
    // The operand is destination, width, decimals. With 6,2 the fixed form pads -3.14 to six
    // characters and the variable form sends the same digits without the blank. Decimals above the
    // width send nothing, yet the instruction still succeeds.
    const Case cases[] = {
        {"IIFPRINTWFW", "-3.14159", "251,6,2", " -3.14"},
        {"IIFPRINTWFW", "12345.6", "251,4,1", "####"},
        {"IIFPRINTWFW", "123.456", "251,4,2", " 123"},
        {"IIFPRINTWFW", "1.5", "251,5,6", ""},
        {"IIFPRINTWFW", "NaN", "251,4,1", " 0.0"},
        {"IIFPRINTWVW", "1.5", "251,6,2", "1.50"},
        {"IIFPRINTWVW", "-3.14159", "251,6,2", "-3.14"},
    };
    for (const Case& c : cases) {
        serial.Reset();
        fpu.SetWText(QLatin1String(c.w));
        EXPECT_EQ(Execute(QLatin1String(c.mnemonic), QLatin1String(c.operand)), OutcomeNext) << c.mnemonic << " " << c.w;
        EXPECT_EQ(Sent(), c.sent) << c.mnemonic << " " << c.w << " " << c.operand;
    }
}

TEST_F(PanelOutputInstructionsTest, XMembersPopThenSend)
{
    struct Case {
        const char* mnemonic;
        int x;
        QByteArray sent;
    };
    // Signed forms read X as a signed byte: 200 - 256 = -56, right-aligned in four characters.
    // Unsigned fixed width is three characters, and hex always has two digits, so 10 becomes 0A.
    const Case cases[] = {
        {"IISPRINTXFW", 200, " -56"}, {"IISPRINTXVW", 200, "-56"}, {"IIUPRINTXFW", 200, "200"},
        {"IIUPRINTXFW", 5, "  5"},    {"IIUPRINTXVW", 5, "5"},     {"IIHEXPRINTX", 10, "0A"},
        {"IICHRPRINTX", 65, "A"},
    };
    for (const Case& c : cases) {
        serial.Reset();
        SetStack(c.x, 2, 3, 4);
        EXPECT_EQ(Execute(QLatin1String(c.mnemonic), "251"), OutcomeNext) << c.mnemonic;
        EXPECT_EQ(Sent(), c.sent) << c.mnemonic << " X = " << c.x;
        // The pop moves each level down and leaves the last value doubled: 65, 2, 3, 4 becomes 2,
        // 3, 4, 4.
        EXPECT_EQ(Stack(), (QList<int>{2, 3, 4, 4})) << c.mnemonic;
    }

    // A bad destination fails after the pop.
    SetStack(65, 2, 3, 4);
    EXPECT_EQ(Execute("IICHRPRINTX", ""), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("You have forgotten to provide an address for this instruction to access."));
    EXPECT_EQ(Stack(), (QList<int>{2, 3, 4, 4}));
}

TEST_F(PanelOutputInstructionsTest, Refusals)
{
    const QString fill = QStringLiteral(
        "PrintFill requires 3 arguments separated by commas. The first is the destination. The second is the total "
        "number of characters. The third is the character code to fill with.");
    // Starts with a blank because the mnemonic, spelled as in the program line, is put in front of
    // it.
    const QString wParts = QStringLiteral(
        " requires 3 arguments separated by commas. The first is the destination. The second is the total number of "
        "characters. The third is the maxiumum number of decimal places.");
    struct Case {
        const char* mnemonic;
        const char* operand;
        QString message;
    };
    // An empty part counts as missing, so ",251,3" is refused like "251,3". A width of 10 gets the
    // message about the limit of 9, while 999 gets the general text about the arguments.
    const Case cases[] = {
        {"IIPRINTFILL", "251,3", "IIPRINTFILL instruction should have three arguments."},
        {"IIPrintFill", ",251,3", "IIPrintFill instruction should have three arguments."},
        {"IIPRINTFILL", "251,3,300", fill},
        {"IIFPRINTWVW", "251,10,2", "The maximum number of character positions allowed in IIFPRINTWVW is 9"},
        {"IIfPrintWFW", "251,999,2", QStringLiteral("IIfPrintWFW") + wParts},
        {"IIPRINTTEXT", "251,", "PrintText instruction error: String is either empty or too long."},
        {"IIPRINTTEXT", "251", "PrintText requires a destination address - comma - text string"},
        {"IIPRINTTEXT", "300,65", "The operand \"300\" is invalid. You must use a value between 0 and 255."},
    };
    for (const Case& c : cases) {
        serial.Reset();
        p().I() = 0;
        EXPECT_EQ(Execute(QLatin1String(c.mnemonic), QLatin1String(c.operand)), OutcomeError) << c.mnemonic << " " << c.operand;
        EXPECT_EQ(Message(), c.message) << c.mnemonic << " " << c.operand;
        EXPECT_TRUE(Sent().isEmpty());
        EXPECT_EQ(p().I(), 0);
    }
}

TEST_F(PanelOutputInstructionsTest, TheNonVolatileString)
{
    ASSERT_TRUE(nv.SelectPage(1).ok());
    nv.FormatPage(1024, '\0');
    // The explicit length of 6 includes the closing zero, which ends the string when it is printed
    // and is not sent.
    ASSERT_TRUE(nv.WriteNvAt(40, QByteArray("Hello\0", 6)).ok());
    ASSERT_TRUE(nv.SetPointer(40).ok());
    EXPECT_EQ(Execute("IIPRINTNVTEXT", "251"), OutcomeNext);
    EXPECT_EQ(Sent(), QByteArray("Hello"));

    // 300 characters from address 100 put no zero within the first 255, so the read is refused for
    // its length.
    ASSERT_TRUE(nv.WriteNvAt(100, QByteArray(300, 'x')).ok());
    ASSERT_TRUE(nv.SetPointer(100).ok());
    EXPECT_EQ(Execute("IIPRINTNVTEXT", "251"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("iiPrintNVText string is too long. The max character count is 255"));
}

} // namespace
} // namespace morva::test

/*
 * Runs OPEN_SERIAL lines through HashCommands and checks the two results they leave: set-up
 * instructions in the output, and control-block data gathered as text in the generation state. The
 * helpers rebuild the expected text with the same line tags, so tag and content are compared
 * together. The state lasts from one run to the next, block counter included, so a test that
 * expects block 0000 must begin with a fresh state. A refused line is recognised by the result -1
 * together with a single message in the error box double.
 */
#include "HashOutputFixture.h"
#include "hash/core/HashCommands.h"

using namespace morva;
using namespace morva::test;

namespace {

class HashOpenSerialTest : public HashOutputFixture {
protected:
    // Result 0 means the line was accepted, -1 that it was refused. The functions go in as a local
    // copy, so the const text of a case stays intact for the failure messages, while the source
    // line handed along carries the command word in front.
    int run(const QString& text)
    {
        QString theText = text;
        return commands.Run("OPEN_SERIAL", theText, "#OPEN_SERIAL " + text, HashLine, HashTrace, state, out);
    }
    static QString setUpLine(const QString& text) { return AddLineTag(text, HashLine, HashTrace, LineType::HashGenerated); }
    // The leading line break lies inside the tagged text and the closing one outside it. Blocks
    // built this way can simply be joined, which is how the numbering test compares three of them.
    // Note the trace "#Hash" instead of the trace of the test line.
    static QString dataLine(const QString& text)
    {
        return AddLineTag("\r\n" + text, HashLine, "#Hash", LineType::HashCode) + "\r\n";
    }
    HashCommands commands;
};

} // namespace

TEST_F(HashOpenSerialTest, ControlBlocksAndSetUpLines)
{
    struct Case {
        QString text;
        QString setUp;
        QString data; // the sixteen fields
    };
    // Field 1 follows the function: 0 MORVALINK, 1 MODBUSSLAVE, 2 MODBUSMASTER, 3 USER. Field 3
    // codes the character profile and field 4 the baud rate, so USER(19200,7,e) starts 3,255,1,6.
    // ModbusSlave(115200,n,17,3,4,5,6,7) puts 17 in field 2, 3 in field 10 and 4 to 7 in the last
    // four; arguments left out or empty there become 255. The master's 5, 200 and 9 land in fields
    // 10 to 12, with 0 for a missing last one. Port(251) gives the plain instruction, but 0251 the
    // addressed one, so the port is compared as text.
    const Case cases[] = {
        {"MORVALINK(9600)", "        COMSetCCB   __ComCCB_0000", "0,255,3,5,255,255,255,255,255,0,100,0,255,255,255,255"},
        {"morvalink(9600,1,2,3)", "        COMSetCCB   __ComCCB_0000", "0,255,3,5,255,255,255,255,255,0,100,0,255,255,255,255"},
        {"Port(3) USER(19200,7,e)", "        aCOMSetCCB   3,__ComCCB_0000", "3,255,1,6,255,255,255,255,255,0,100,0,255,255,255,255"},
        {"Port(251) USER(300,8,N)", "        COMSetCCB   __ComCCB_0000", "3,255,0,0,255,255,255,255,255,0,100,0,255,255,255,255"},
        {"Port( 0251 ) USER(460800,8,o)", "        aCOMSetCCB   0251,__ComCCB_0000", "3,255,4,12,255,255,255,255,255,0,100,0,255,255,255,255"},
        {"MODBUSSLAVE(9600,E,1,2)", "        COMSetCCB   __ComCCB_0000", "1,1,3,5,255,255,255,255,255,2,100,0,255,255,255,255"},
        {"MODBUSSLAVE(9600,E,1,2,,,,)", "        COMSetCCB   __ComCCB_0000", "1,1,3,5,255,255,255,255,255,2,100,0,255,255,255,255"},
        {"ModbusSlave(115200,n,17,3,4,5,6,7)", "        COMSetCCB   __ComCCB_0000", "1,17,0,10,255,255,255,255,255,3,100,0,4,5,6,7"},
        {"MODBUSMASTER(9600,N,5,200)", "        COMSetCCB   __ComCCB_0000", "2,255,0,5,255,255,255,255,255,5,200,0,255,255,255,255"},
        {"MODBUSMASTER(38400,O,5,200,9)", "        COMSetCCB   __ComCCB_0000", "2,255,4,7,255,255,255,255,255,5,200,9,255,255,255,255"},
        {"MORVALINK(9600) ; a comment", "        COMSetCCB   __ComCCB_0000", "0,255,3,5,255,255,255,255,255,0,100,0,255,255,255,255"},
    };
    for (const Case& c : cases) {
        // Both resets are needed: old lines would spoil the comparison of the output, and an old
        // counter would number the next block 0001 instead of 0000.
        out.Clear();
        state = HashGenerationState();
        ASSERT_EQ(run(c.text), 0) << c.text.toStdString();
        EXPECT_TRUE(errors().isEmpty()) << c.text.toStdString();
        EXPECT_EQ(out.Lines(), QStringList{setUpLine(c.setUp)}) << c.text.toStdString();
        EXPECT_EQ(state.GeneratedNvem0Data, dataLine("__ComCCB_0000: NV0Byte " + c.data)) << c.text.toStdString();
        EXPECT_TRUE(state.Nvem0DataPending);
        EXPECT_EQ(state.SerialBlockCount, 1);
    }
}

TEST_F(HashOpenSerialTest, BlocksAreNumberedThroughTheRunAndThePortHoldsForOneLine)
{
    // The comma separates two functions on one line, and both take port 3. The second run has no
    // Port and must fall back to the plain instruction, while the block number goes on to 0002.
    ASSERT_EQ(run("Port(3) MORVALINK(9600), USER(1200,8,N)"), 0);
    ASSERT_EQ(run("MORVALINK(4800)"), 0);
    EXPECT_EQ(lines(), QStringList({"        aCOMSetCCB   3,__ComCCB_0000", "        aCOMSetCCB   3,__ComCCB_0001",
                                    "        COMSetCCB   __ComCCB_0002"}));
    // The data of the three blocks is appended in order. The baud rates show which is which: 9600
    // gives 5, 1200 gives 2 and 4800 gives 4 in the fourth field.
    EXPECT_EQ(state.GeneratedNvem0Data, dataLine("__ComCCB_0000: NV0Byte 0,255,3,5,255,255,255,255,255,0,100,0,255,255,255,255")
                                            + dataLine("__ComCCB_0001: NV0Byte 3,255,0,2,255,255,255,255,255,0,100,0,255,255,255,255")
                                            + dataLine("__ComCCB_0002: NV0Byte 0,255,3,4,255,255,255,255,255,0,100,0,255,255,255,255"));
}

TEST_F(HashOpenSerialTest, AnEmptyLineWritesOnlyALineBreak)
{
    // Puts a line into the output first. Afterwards the output must still hold just this one, so
    // the empty command added no instruction.
    writer.EmitCode("        open", HashLine, HashTrace);
    ASSERT_EQ(run(""), 0);
    EXPECT_EQ(lines(), QStringList{"        open"});
    EXPECT_FALSE(state.Nvem0DataPending);
}

TEST_F(HashOpenSerialTest, Refusals)
{
    struct Case {
        QString text;
        QString message;
    };
    // The name of the refused function is appended to this text. A line that holds nothing but a
    // comment yields an empty name, so there the message ends after the colon and blank.
    const QString unknown = "This Hash function is either unkown or not permitted with this Hash command: ";
    // Messages repeat the function name as typed, as in User or MODBUSMASTER. Baud rates are
    // matched as text: 9600.0 and 09600 are refused although their value is 9600, and an empty
    // rate leaves two blanks in the message. A malformed list such as "N"x is reported as a wrong
    // number of arguments. The profile in the message joins two neighbouring arguments, so
    // MODBUSMASTER(9600,X,1,2,3) complains about X,1.
    const Case cases[] = {
        {"Port(1,2) MORVALINK(9600)", "Port hash function requires exactly one argument"},
        {"Port(256)", "Invalid port address in the Port hash function"},
        {"Port(-1)", "Invalid port address in the Port hash function"},
        {"MORVALINK(9600,1)", "Incorrect number of arguments in the Hash function MORVALINK"},
        {"MorvaLink(\"9600)", "A Hash function is incorrectly specified.\r\nMissing closing quote"},
        {"USER(9600,8,\"N\"x)", "Incorrect number of arguments in the Hash function USER"},
        {"MODBUSSLAVE(9600,E,1,2,3)", "Incorrect number of arguments in the Hash function MODBUSSLAVE"},
        {"MORVALINK(9600.0)", "Invalid baud rate 9600.0 specified in MORVALINK"},
        {"MORVALINK(09600)", "Invalid baud rate 09600 specified in MORVALINK"},
        {"USER(,8,N)", "Invalid baud rate  specified in USER"},
        {"User(9600,8,X)", "The character profile 8,X is invalid in the Hash function User"},
        {"MODBUSMASTER(9600,X,1,2,3)", "The character profile X,1 is invalid in the Hash function MODBUSMASTER"},
        {"; only a comment", unknown},
        {"MORVALINK(9600) Print(1)", unknown + "Print"},
        // A field that is not one operand would shift the block's bytes.
        {"MODBUSSLAVE(9600,E,\"1,2\",3)",
         "The argument 1,2 of the Hash function MODBUSSLAVE must be a single value: each one fills one byte of the serial control block"},
        {"MODBUSMASTER(9600,E,1,\"2 3\",4)",
         "The argument 2 3 of the Hash function MODBUSMASTER must be a single value: each one fills one byte of the serial control block"},
        {"MODBUSSLAVE(9600,E,1,2,3,4,5,\"6;x\")",
         "The argument 6;x of the Hash function MODBUSSLAVE must be a single value: each one fills one byte of the serial control block"},
    };
    for (const Case& c : cases) {
        // The box is emptied for each case, but the state is kept on purpose, so the count after
        // the loop covers all the refusals together.
        Doubles().errorBox.shown.clear();
        EXPECT_EQ(run(c.text), -1) << c.text.toStdString();
        EXPECT_EQ(errors(), QStringList{c.message}) << c.text.toStdString();
    }
    EXPECT_EQ(state.SerialBlockCount, 1); // only the MORVALINK before Print
}

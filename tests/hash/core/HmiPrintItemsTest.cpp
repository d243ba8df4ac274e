/*
 * Exercises the writer that gathers panel print items into iiPrintText lines. Items for one port
 * are appended to the open line until another port, any other output or EndLine closes it, and the
 * state remembers which line is open and how many bytes it holds. The hex and byte-count helpers
 * and the limit of 255 bytes are checked on their own.
 */
#include "HashOutputFixture.h"
#include "hash/core/HmiPrintItems.h"
#include "hash/core/RegisterPreservation.h"

using namespace morva;
using namespace morva::test;

namespace {

class HmiPrintItems : public HashOutputFixture {
protected:
    // Sends the items one by one to the port in the state, the way a panel function would, so any
    // merging is done by the writer.
    void items(std::initializer_list<QString> texts)
    {
        for (const QString& item : texts)
            doiiHMIPrintText(writer, state.HMIPort, item, HashLine, HashTrace);
    }
};

} // namespace

TEST_F(HmiPrintItems, ItemsForOnePortShareALineAcrossMessages)
{
    // CLS() then Print("Hi"), then the start of HexVar(Temp).
    items({"'1", "\"R\"", "'3", "'1", "\"@\"", "\"Hi\"", "'3", "'1", "\"@\""});
    // Storing X is other output, so it closes the print line; the later '3 therefore needs a new
    // one.
    HashSaveX(writer, HashLine, HashTrace);
    writer.EmitLine("        Recall Temp", HashLine, HashTrace);
    writer.EmitLine("        iiHexPrintX 251", HashLine, HashTrace);
    items({"'3"});
    // The last print line stays open for further items until EndLine finishes it, so this call
    // must come before the comparison.
    writer.EndLine(HashLine, HashTrace);

    const QStringList expected = {
        "        iiPrintText 251,'1,\"R\",'3,'1,\"@\",\"Hi\",'3,'1,\"@\"",
        "        NoJ:Store   \t__HashSaveX",
        "        Recall Temp",
        "        iiHexPrintX 251",
        "        iiPrintText 251,'3",
    };
    EXPECT_EQ(lines(), expected);
    // The print line is tagged whole: its tag stands at column 251 like every other line's.
    EXPECT_EQ(out.Lines().value(0), tagged(expected[0]));
    // This line was closed by EndLine and the first one by other output; both ways must add the
    // tag.
    EXPECT_EQ(out.Lines().value(4), tagged(expected[4]));
}

TEST_F(HmiPrintItems, AnotherPortOrAnyOtherOutputStartsANewPrintLine)
{
    // The change to port 9 starts a new line, and so does the change back, even with nothing
    // written in between.
    items({"'1"});
    doiiHMIPrintText(writer, "9", "'2", HashLine, HashTrace);
    items({"'3"});
    writer.EmitLine(";note", HashLine, HashTrace);
    items({"'4"});
    writer.EndLine(HashLine, HashTrace);
    EXPECT_EQ(lines(), (QStringList{"        iiPrintText 251,'1", "        iiPrintText 251,'2", "        iiPrintText 251,'3",
                                    ";note", "        iiPrintText 251,'4"}));
    EXPECT_EQ(state.PrintMergeAddress, ""); // emptied by the last output
}

TEST_F(HmiPrintItems, OpeningALineOnDemand)
{
    // A count other than 0 makes the reset visible: opening a line starts the count again, while a
    // call on an open line leaves it at 3.
    state.PanelByteCount = 40;
    doiiHMIPrintTextIfRequired(writer, HashLine, HashTrace);
    EXPECT_EQ(state.PanelByteCount, 0);
    // The text is appended as given, so it brings its own comma.
    writer.EmitCode(",'1", HashLine, HashTrace);
    state.PanelByteCount = 3;
    doiiHMIPrintTextIfRequired(writer, HashLine, HashTrace); // open already: nothing
    EXPECT_EQ(state.PanelByteCount, 3);
    writer.EmitCode(",'3", HashLine, HashTrace);
    writer.EndLine(HashLine, HashTrace);
    EXPECT_EQ(lines(), QStringList{"        iiPrintText 251,'1,'3"});
}

TEST(HmiPrintItemText, HexBytesAndByteEstimates)
{
    // Hex items have no leading zero: 13 is 'D, and 26 is 1 times 16 plus 10, so '1A.
    EXPECT_EQ(HexByteItem(1), "'1");
    EXPECT_EQ(HexByteItem(13), "'D");
    EXPECT_EQ(HexByteItem(26), "'1A");
    EXPECT_EQ(HexByteItem(255), "'FF");

    // The quotes and the blanks outside them don't count, but a blank inside does, so "a b" is 3.
    // A hex item such as 'D counts as 2, which makes the total an estimate.
    EXPECT_EQ(PrintItemBytes("\"Hi\""), 2);
    EXPECT_EQ(PrintItemBytes("  \"a b\"  "), 3);
    EXPECT_EQ(PrintItemBytes("'D"), 2);
    EXPECT_EQ(PrintItemBytes(""), 0);
}

TEST_F(HmiPrintItems, TheByteBudgetAllows255AndRefuses256)
{
    // 255 is the last accepted count; at 256 the check returns -1 and shows the message.
    state.PanelByteCount = 255;
    EXPECT_EQ(CheckPanelByteCount(state), 0);
    EXPECT_TRUE(errors().isEmpty());
    state.PanelByteCount = 256;
    EXPECT_EQ(CheckPanelByteCount(state), -1);
    EXPECT_EQ(errors(), QStringList{"You have exceeded the allowable number of 255\r\n bytes in an output string generated in an "
                                    "HMI_Disp hash command.\r\n\r\nPlease break the command down into smaller pieces."});
}

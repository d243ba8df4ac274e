/*
 * Checks the symbol listings and the label search that a document's symbol service builds from its
 * source lines. A test first sends EqualsTable the request "!", then "$" or "@", and reads the
 * matching listing from Definitions(). LineOfLabel works without those requests but keeps its
 * answers in session-wide state, which outlives a change to the document's lines.
 */
#include "TranslatorFakes.h"
#include "support/Doubles.h"
#include "translator/core/TranslatorState.h"

#include <gtest/gtest.h>
#include "instructions/core/MemoryLabels.h"
#include "support/StateResets.h"

using namespace morva;
using test::FakeDocument;

namespace {

class SymbolListingsTest : public ::testing::Test {
protected:
    void SetUp() override { test::SessionLabels().SetDataMemoryEnd(249); }

    static qint32 ask(FakeDocument& doc, const QString& request)
    {
        // EqualsTable gets a modifiable copy, so whatever it does to its argument never reaches
        // the caller's request.
        QString r = request;
        return doc.symbols.EqualsTable(r);
    }
};

} // namespace

TEST_F(SymbolListingsTest, TheSymbolListIsInNameOrderWithRightAlignedValues)
{
    FakeDocument doc({"A EQU 5", "B DEFBYTE 1"});
    ASSERT_EQ(ask(doc, "!"), 0);
    ASSERT_EQ(ask(doc, "$"), 0);
    // B lists the address it was given, 19, not its DEFBYTE count of 1. Values fill a column of
    // four here and six once 65535 is present.
    EXPECT_EQ(doc.symbols.Definitions().SymbolListing(), "Symbol table\r\n   5   A\r\n  19   B\r\n");

    // Character-code order of the upper-case names; every digit of a value is kept and the
    // column widens to the longest value.
    FakeDocument wide({"_x EQU 1", "z EQU 65535", "a EQU -7", "9A SEQU 2"});
    ASSERT_EQ(ask(wide, "!"), -3); // 9A is no valid symbol name
    FakeDocument valid({"_x EQU 1", "z EQU 65535", "a EQU -7", "Mid EQUALS 300"});
    ASSERT_EQ(ask(valid, "!"), 0);
    ask(valid, "$");
    // The underscore is code 95 and Z is 90, so _X comes last although it is defined first.
    EXPECT_EQ(valid.symbols.Definitions().SymbolListing(),
              "Symbol table\r\n    -7   A\r\n   300   MID\r\n 65535   Z\r\n     1   _X\r\n");
}

TEST_F(SymbolListingsTest, DebugSymbolLinesListTheKindsInTheirOrder)
{
    FakeDocument doc({"P DEFBYTE 1", "W DEFWORD 3", "In IEQU 2", "K EQU 255", "Fl fEQU 1.5", "S DEFSEM 1"});
    ASSERT_EQ(ask(doc, "!"), 0);
    ASSERT_EQ(ask(doc, "@"), 0);
    const QString mark = QStringLiteral(";") + QChar(255);
    // The name takes 24 columns and a space follows, which leaves the value 7 columns before the
    // mark at column 32.
    auto line = [&](const QString& name, const QString& value, const QString& tail) {
        return (name.leftJustified(24) + ' ' + value).leftJustified(32) + mark + tail + "\r\n";
    };
    // V repeats the value in hexadecimal, so 19 gives '13 and 256 gives '100. The fEQU name Fl
    // gets no line.
    EXPECT_EQ(doc.symbols.Definitions().DebugSymbolLines(),
              line("In", "2", " T[14] V['2]") + line("S", "256", " T[26] V['100] N['1]")
                  + line("P", "19", " T[19] V['13] N['1]") + line("W", "20", " T[20] V['14] N['3]")
                  + line("K", "255", " T[12] V['FF]"));
}

TEST_F(SymbolListingsTest, LineOfLabelFindsTheOneLineThatCarriesALabel)
{
    FakeDocument doc({"Loop: LOADX 1", " GOTO loop", "Twice LOADX 2", "TWICE: LOADX 3", "Const EQU 5", "Both: NOP",
                      "Both EQU 1", "Fc fEQU 1.5", "; Hidden: LOADX 1"});
    // Answers are zero-based line indexes; -1 means no line carries the label and -2 more than
    // one.
    EXPECT_EQ(doc.symbols.LineOfLabel("LOOP"), 0);
    EXPECT_EQ(doc.symbols.LineOfLabel("loop"), 0);
    EXPECT_EQ(doc.symbols.LineOfLabel("twice"), -2);
    EXPECT_EQ(doc.symbols.LineOfLabel("Twice"), -2); // the answer is kept
    EXPECT_EQ(doc.symbols.LineOfLabel("Const"), -1); // labels only an EQU line
    EXPECT_EQ(doc.symbols.LineOfLabel("Hidden"), -1);
    EXPECT_EQ(doc.symbols.LineOfLabel("Fc"), -1);
    EXPECT_TRUE(test::SessionTranslator().EditorSymbolNames.contains("LOOP"));

    // A label that is also a definition's name.
    ASSERT_EQ(ask(doc, "!"), 0);
    EXPECT_EQ(doc.symbols.LineOfLabel("Both"), -2);

    // An empty name clears the cache: a changed text is read again.
    doc.lines[0] = " NOP";
    doc.lines.append("Loop: NOP");
    EXPECT_EQ(doc.symbols.LineOfLabel(""), 0);
    test::SessionTranslator().EditorSymbolNames.clear();
    // Nine lines stood before the append, so the new label is at index 9.
    EXPECT_EQ(doc.symbols.LineOfLabel("Loop"), 9);
}

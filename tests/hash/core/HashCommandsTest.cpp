/*
 * Runs whole hash commands and checks the returned code, the error boxes and what is left in the
 * state and the output. The one command used is #TESTING123, which reads its test functions
 * without writing code for them. It returns 0 when it accepts the text and -1 with one error box
 * when it does not.
 */
#include "HashOutputFixture.h"
#include "hash/core/HashCommands.h"
#include "hash/core/HashScanners.h"

using namespace morva;
using namespace morva::test;

namespace {

class HashCommandsTest : public HashOutputFixture {
protected:
    // Passes a copy of the text and puts the whole line together again: TESTING123 and TEST(1)
    // give "#TESTING123 TEST(1)".
    int run(const QString& word, const QString& text)
    {
        QString theText = text;
        return commands.Run(word, theText, "#" + word + " " + text, HashLine, HashTrace, state, out);
    }
    HashCommands commands;
};

} // namespace

TEST_F(HashCommandsTest, Testing123ReadsItsTestFunctionsAndEndsTheLine)
{
    // An open print line and a byte count from before are dropped.
    state.PrintMergeAddress = "251";
    state.OpenPrintPrefix = "iiPrintText 251";
    state.PanelByteCount = 99;
    writer.EmitCode("        iiPrintText 251,'1", HashLine, HashTrace);

    // S(=Q,a,b) names a register that a panel function refuses, yet no box appears here. The names
    // Test and test both count, and the comment after the semicolon is skipped.
    ASSERT_EQ(run("TESTING123", "Test(\"Hi\" B(X) Temp, S(=Q,a,b), L(1)) test(T:1) ;done"), 0);
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(out.Lines(), QStringList{tagged("        iiPrintText 251,'1")});
    EXPECT_EQ(state.PrintMergeAddress, "");
    EXPECT_EQ(state.OpenPrintPrefix, "");
    EXPECT_EQ(state.PanelByteCount, 0);
    EXPECT_TRUE(state.NameValueForm); // the last split held T:1
    EXPECT_EQ(state.Args[0], "T:1");

    // A split that fails makes no tokens and is not reported.
    ASSERT_EQ(run("TESTING123", "TEST(a:b:c)"), 0);
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(HashCommandsTest, Testing123RefusesOtherFunctions)
{
    struct Case {
        QString text;
        QString message;
    };
    // The name runs up to the bracket, so a blank before it belongs to the name and "TEST " is
    // refused. An accepted first function does not help a wrong second one.
    const Case cases[] = {
        {"TEST(1) Print(2)", "This Hash function is either unkown or not permitted with this Hash command: Print"},
        {"TEST (1)", "This Hash function is either unkown or not permitted with this Hash command: TEST "},
        {"TEST(1", "A Hash function is incorrectly specified.\r\nMissing closing ')'"},
    };
    for (const Case& c : cases) {
        // The boxes add up over a test, so they are emptied for each case to hold its own message
        // alone.
        Doubles().errorBox.shown.clear();
        EXPECT_EQ(run("TESTING123", c.text), -1) << c.text.toStdString();
        EXPECT_EQ(errors(), QStringList{c.message}) << c.text.toStdString();
    }
}


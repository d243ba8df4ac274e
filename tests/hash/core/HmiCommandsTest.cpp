/*
 * Feeds whole command lines to HashCommands and compares the instruction lines that come out, or
 * the first error text, with literal expectations. A line passes through run, which hands the
 * fixture's state and out to the command; lines() and errors() then show what it left behind.
 * Repeated calls of run share that state, so the port, event records and save flags carry over,
 * while linesOf starts from a new state for table rows that must not influence one another.
 * Expected texts are compared whole, so blanks and tabs in them count.
 */
#include "HashOutputFixture.h"
#include "hash/core/HashCommands.h"
#include "hash/core/HmiEvents.h"

using namespace morva;
using namespace morva::test;

namespace {

// The runs of blanks and the tab belong to the expected text. They must match the emitted
// instruction character for character.
const QString SaveX = "        NoJ:Store   \t__HashSaveX";
const QString RecallX = "        NoJ:Recall     \t__HashSaveX";

class HmiCommandsTest : public HashOutputFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first and the recorded boxes are emptied after it, so
        // errors().value(0) is the first message of the test itself.
        HashOutputFixture::SetUp();
        Doubles().errorBox.shown.clear();
    }
    int run(const QString& word, const QString& text)
    {
        // Run receives a local copy, so nothing it does to its text argument can reach the
        // caller's string, which also goes into the trace line.
        QString theText = text;
        return commands.Run(word, theText, "#" + word + " " + text, HashLine, HashTrace, state, out);
    }
    // Runs a line on a fresh run: its lines, or the message it failed with.
    QStringList linesOf(const QString& word, const QString& text)
    {
        // All three resets are needed: old lines would join the result, an old state would keep
        // the port locked and X marked as saved, and an old message would be reported in place of
        // the new one.
        out.Clear();
        state = HashGenerationState();
        Doubles().errorBox.shown.clear();
        // A failed line becomes a single entry starting with "failed: ", so it can't be mistaken
        // for emitted instructions. value(0) gives an empty string if no message was recorded.
        if (run(word, text) != 0)
            return {"failed: " + errors().value(0)};
        return lines();
    }
    HashCommands commands;
};

} // namespace

TEST_F(HmiCommandsTest, TheWorkedExampleWritesItsMessagesAroundTheHexValue)
{
    // Cls and Print share one print line. HexVar opens its "@" message on the same line, but then
    // needs an instruction of its own for the value, so the line ends there. X is stored before
    // Recall Temp overwrites it, the message is closed by '3 on a new print line, and X is
    // recalled last.
    ASSERT_EQ(run("HMI", "Cls() Print(\"Hi\") HexVar(Temp)"), 0);
    EXPECT_EQ(lines(), (QStringList{"        iiPrintText 251,'1,\"R\",'3,'1,\"@\",\"Hi\",'3,'1,\"@\"", SaveX, "        Recall Temp",
                                    "        iiHexPrintX 251", "        iiPrintText 251,'3", RecallX}));
    EXPECT_EQ(out.Lines().value(0), tagged("        iiPrintText 251,'1,\"R\",'3,'1,\"@\",\"Hi\",'3,'1,\"@\""));
    // Once a message has gone out the port is fixed. SaveXWanted asks the support code to define
    // __HashSaveX, which the lines above already refer to.
    EXPECT_FALSE(state.PanelPortChangeable);
    EXPECT_TRUE(state.SaveXWanted);
}

TEST_F(HmiCommandsTest, FunctionsOfTheThreeCommands)
{
    struct Case {
        QString word;
        QString text;
        QStringList lines;
    };
    // The rows cover argument forms, merging and register use. Y or R names the first cursor field
    // and X or C the second, so all three Cursor calls give "2" then "5". Between TraceOff() and
    // TraceOn() functions are skipped without being checked: Bogus() raises no error there, though
    // it fails on its own in the message table further down. Functions that print a variable end
    // the merged line, because the value has its own instruction.
    const Case cases[] = {
        {"HMI_DISP", "Cursor(2,5) SetCursor(Y:2,X:5) cursor(R:2, C:5)",
         {"        iiPrintText 251,'1,\"F\",\"2\",'2,\"5\",'3,'1,\"F\",\"2\",'2,\"5\",'3,'1,\"F\",\"2\",'2,\"5\",'3"}},
        {"HMI", "SetFGColour(1,2,3) FGColorRGB(1,2,3,4)",
         {"        iiPrintText 251,'1,\"K\",\"1\",'2,\"2\",'2,\"3\",'3,'1,\"K\",\"1\",'2,\"2\",'2,\"3\",'2,\"4\",'3"}},
        {"HMI", "Reset() SetBounds() SetBounds(1,2,3,4,5)",
         {"        iiPrintText 251,'1,\"S\",'2,'3,'1,\"c\",'3,'1,\"c\",\"1\",'2,\"2\",'2,\"3\",'2,\"4\",'2,\"5\",'3"}},
        {"HMI", "Custom1(\"A\",\"B\") Print(\"A\",\"B\") Print()",
         {"        iiPrintText 251,'1,\"}\",\"A\",'2,\"B\",'3,'1,\"@\",\"A\",\"B\",'3,'1,\"@\",'3"}},
        {"HMI", "Port(252) CLS()", {"        iiPrintText 252,'1,\"R\",'3"}},
        {"HMI_LOG", "FileOpen(\"Log\",1) LogWrite()", {"        iiPrintText 251,'1,\"Y\",\"Log\",'2,\"1\",'3,'1,\"A\",'3"}},
        {"HMI_TRACE", "NL()", {"        iiPrintText 251,'1,\"!\",'D,'A,'3"}},
        {"HMI_TRACE", "TraceOff() Bogus() Print(1) TraceOn() HexDispX()",
         {SaveX, RecallX, "        iiPrintText 251,'1,\"!\"", "        iiHexPrintX 251", "        iiPrintText 251,'3", RecallX}},
        {"HMI_LOG", "FloatVar(T,7,2)",
         {"        iiPrintText 251,'1,\"B\"", "        NoJ:fStore     __HashSaveW", "        fRecallW    T",
          "        iifPrintWFW 251,7,2", "        iiPrintText 251,'3"}},
        {"HMI", "HBarOld(1,2,3,4,Level)",
         {"        iiPrintText 251,'1,\"Q\",\"1\",'2,\"2\",'2,\"3\",'2,\"4\",'2", "        NoJ:fStore     __HashSaveW",
          "        fRecallW    Level", "        iifPrintWFW 251,7,6", "        iiPrintText 251,'3"}},
        {"HMI", "uDispXFW() Enables(Flags)",
         {SaveX, RecallX, "        iiPrintText 251,'1,\"@\"", "        iiuPrintXFW 251", "        iiPrintText   251,'3", RecallX,
          "        iiPrintText 251,'1,\"X\"", "        Recall Flags", "        iiHexPrintX 251", "        iiPrintText 251,'3", RecallX}},
        {"HMI", "Print(\"T=\" f(*Temp,6,2)\"C\")",
         {"        iiPrintText 251,'1,\"@\",\"T=\"", "        NoJ:fStore    __HashSaveW", "        fRecallW     Temp",
          "        iifPrintWFW   251,6,2", "        iiPrintText 251,\"C\",'3", "        NoJ:fRecallW    __HashSaveW"}},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the streamed
    // word and text tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(c.word, c.text), c.lines) << c.word.toStdString() << " " << c.text.toStdString();
}

TEST_F(HmiCommandsTest, MessagesOfThePanelFunctions)
{
    struct Case {
        QString word;
        QString text;
        QString message;
    };
    const QString variations = "The arguments in the SetFGColour hash function do not match any of the allowed variations.";
    // Each row fails for one reason and its message is compared in full. Port(252) is refused only
    // because CLS() has already written to the panel; 256 and -1 lie just outside 0 to 255. The
    // unknown-function text is not the same for HMI and HMI_TRACE, hence a row for each.
    const Case cases[] = {
        {"HMI", "CLS() Port(252)", "You cannot change the port for PanelTalk once a related hash function has been executed"},
        {"HMI", "Port(256)", "Invalid port address in the Port hash function"},
        {"HMI", "Port(-1)", "Invalid port address in the Port hash function"},
        {"HMI", "Port(1,2)", "Port hash function requires exactly one argument"},
        {"HMI", "Cursor(2)", "The number of comma-delimited arguments in Cursor. is not the required number. You need 2, but you have 1"},
        {"HMI", "Cursor(Y:2,Y:3)", "You have listed argument named \"|Y|\" more than once in Cursor. It can only be mentioned once."},
        {"HMI", "Cursor(Q:1)", "The argument name \"|Q|\" in Cursor is not valid for this hash function"},
        {"HMI", "Cursor(2, C:5)",
         "The argument 2 in Cursor is not a name-value pair. If one argument is specified as one, all must be"},
        {"HMI", "SetFGColour(1,2)", variations},
        {"HMI", "HBar(1,2,3)",
         "The arguments in the HBar hash function do not match any of the allowed variations.\r\nHint: The name HBar has been "
         "re-assigned to a shiny new version of the function. The old form is now called HBarOld. \r\nIf this is an older "
         "program, please change to HBarOld and it should work."},
        {"HMI", "Bogus()", "This Hash function is either unknown or not permitted with this Hash command: Bogus"},
        {"HMI_TRACE", "Bogus()", "This Hash function is either unkown or not permitted with this Hash command: Bogus"},
        {"HMI", "HexVar(a,b)", "The Hex function requires exactly one RAM address as its argument"},
        {"HMI", "HexDispX(1)", "The HexDispX hash function requires no argument"},
        {"HMI", "fDispW(5)", "The fDispW hash function requires exactly two arguments"},
        {"HMI", "CLS(1)", "Incorrect number of arguments in the Hash function CLS"},
        {"HMI", "Print(b(=Z))", "Unknown register reference =Z in Print"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(c.word, c.text), QStringList{"failed: " + c.message}) << c.text.toStdString();

    // A port with a leading number is taken as written.
    ASSERT_EQ(linesOf("HMI", "Port(3abc) Port( 252 )"), QStringList{});
    // The second Port replaces the first and loses its blanks. Neither call prints anything, so
    // the port may still be changed.
    EXPECT_EQ(state.HMIPort, "252");
    EXPECT_TRUE(state.PanelPortChangeable);
}

TEST_F(HmiCommandsTest, NameValueEventsRegisterTheirHandlers)
{
    // A prompt alone is not enough: without the ev argument no variation matches.
    EXPECT_EQ(linesOf("HMI", "IntInputEvent(p:\"Temp?\")"),
              QStringList{"failed: The arguments in the IntInputEvent hash function do not match any of the allowed variations."});

    // Limits that are left out are sent as 0 and 999999999. ConnectEvent prints nothing, so the
    // "P" message follows straight after the "T" message, and the fields ButtonEvent2 was not
    // given appear as bare '2 separators.
    ASSERT_EQ(linesOf("HMI", "IntInputEvent(t:\"Temp?\", ev:GotTemp) ConnectEvent(OnConnect) ButtonEvent2(ID:1)"),
              QStringList{"        iiPrintText 251,'1,\"T\",\"Temp?\",'2,\"0\",'2,\"999999999\",'2,'E,'3,'1,\"P\",\"1\""
                          ",'2,'2,'2,'2,'2,'2,'2,'2,'2,'2,'2,'2,'2,'2,'2,'2,'3"});
    // Three functions leave two records, because ButtonEvent2 names no handler here.
    ASSERT_EQ(state.EventRecordCount, 2);
    // 'E is 14 in hex, the first code given to an ordinary handler. The '5 says that data follows
    // the code; the connect event below sends none and has '4.
    EXPECT_EQ(state.EventRecords.at(0).CodeText, "'E,'5");
    EXPECT_EQ(state.EventRecords.at(0).Kind, FloatExtraction);
    EXPECT_EQ(state.EventRecords.at(1).CodeText, "'6,'4");
    EXPECT_EQ(state.EventRecords.at(1).Label, "OnConnect");
    // The ID was what made the earlier call acceptable; with no arguments at all the line fails.
    EXPECT_EQ(linesOf("HMI", "ButtonEvent2()"),
              QStringList{"failed: The arguments in the ButtonEvent2 hash function do not match any of the allowed variations."});
}

TEST_F(HmiCommandsTest, ALineAfterTheSupportCodeMayNotNeedMoreOfIt)
{
    // X is saved before the NVEM0 line, so later lines may use it; a new event or W may not.
    ASSERT_EQ(run("HMI", "HexVar(A)"), 0);
    // From here on the variables and event code are written out, so a later line can use only what
    // was already wanted.
    EmitHashSupportCode(state, out);
    EXPECT_EQ(run("HMI", "HexVar(B) CLS()"), 0);
    // A new handler would need an entry in the event tables and a routine, and those have been
    // emitted already.
    EXPECT_EQ(run("HMI", "ButtonEvent(1,2,3,1,10,\"Go\",MyBtn)"), -1);
    EXPECT_TRUE(errors().value(0).startsWith("The Hash function ButtonEvent needs run-time support code"));
    // W was not wanted before the support code was written, so __HashSaveW has no definition to
    // refer to.
    EXPECT_EQ(run("HMI", "FloatVar(T,7,2)"), -1);
}

/*
 * Tests the 4D_VISI command, which works in two stages. Running a line writes the code that sends
 * messages to the display, and records in the state which features, event handlers and port were
 * used. AppendViSiDriverBlocks then turns those records into driver code, leaving out the parts
 * that nothing asked for. The state builds up from line to line, so tests that need a clean start
 * replace it before running the next text.
 */
#include "HashOutputFixture.h"
#include "hash/core/HashCommands.h"
#include "hash/core/HashViSiDriver.h"

using namespace morva;
using namespace morva::test;

namespace {

class HashViSiTest : public HashOutputFixture {
protected:
    int run(const QString& text)
    {
        // The functions are passed as a local copy, so the text of the case stays whole for the
        // failure messages.
        QString theText = text;
        return commands.Run("4D_VISI", theText, "#4D_VISI " + text, HashLine, HashTrace, state, out);
    }
    // The driver lines without their tags.
    QStringList driver()
    {
        // Writes into the state itself, so it is called once for each state, after the lines that
        // the driver should reflect.
        AppendViSiDriverBlocks(state);
        QStringList texts;
        // Empty lines are skipped, and blanks at both ends are trimmed after the tag is removed.
        // Tabs and blanks inside a line stay, so expected texts must match them exactly.
        for (const QString& line : state.InsertedCode.split("\r\n", Qt::SkipEmptyParts))
            texts.append(StripLineTag(line).trimmed());
        return texts;
    }
    HashCommands commands;
};

// The common start of a six-byte message. The 6 counts the command byte '01, object type, object
// index, two value bytes and the checksum. A function that sends a different number of bytes needs
// its own first line, as the contrast message below shows.
const QStringList Head = {"        LoadX\t6\t;Bytes in the message I want to send", "        GoSub\t__4D_WaitForTxFlag\t;Wait for permission",
                          "        GoSub\t__4D_TxReset", "        LoadX\t'01", "        GoSub\t__4D_SendCharX"};
const QString Send = "        GoSub\t__4D_SendCharX";
const QString Checksum = "        GoSub\t__4D_SendCS";

} // namespace

TEST_F(HashViSiTest, WriteFunctionsEmitTheirMessages)
{
    struct Case {
        QString text;
        QStringList body;
    };
    const QString sendX = "        GoSub\t__4D_SendCharX                ;X value";
    // A constant is split into two hexadecimal bytes, high byte first: 1000 is 3 * 256 + 232, so
    // '3 and 'E8 are sent, and 0 gives '0 twice. The byte forms send a fixed 0 as high byte and
    // take the low byte from a register or from X. The float forms convert to a 16-bit integer in
    // __4D_RAM0 and __4D_RAM1 and send those two; the form with W skips the fRecallW because the
    // value is already there.
    const Case cases[] = {
        {"4D_WriteObj(10,0,1000)", {"        LoadX\t10", Send, "        LoadX\t0", Send, "        LoadX\t'3", Send, "        LoadX\t'E8", Send, Checksum}},
        {"4D_WriteObj(10,0,65535)", {"        LoadX\t10", Send, "        LoadX\t0", Send, "        LoadX\t'FF", Send, "        LoadX\t'FF", Send, Checksum}},
        {"4D_WriteObj(10,0,0)", {"        LoadX\t10", Send, "        LoadX\t0", Send, "        LoadX\t'0", Send, "        LoadX\t'0", Send, Checksum}},
        {"4D_bWriteObj(7,Idx,MyByte)",
         {"        LoadX\t7\t;Object type", Send, "        LoadX\tIdx\t;Object Index", Send, "        LoadX\t0\t;MSbyte", Send,
          "        Recall\tMyByte\t;LSbyte", Send, Checksum}},
        {"4D_WriteObjX(7,2)",
         {"        LoadX\t7\t;Object type", Send, "        LoadX\t2\t;Object Index", Send, "        LoadX\t0\t;MSbyte", Send, sendX, Checksum}},
        {"4D_fWriteObj(7,2,Speed)",
         {"        LoadX\t7", Send, "        LoadX\t2", Send, "        fRecallW\tSpeed", "        FixToMem16S\t__4D_RAM0",
          "        Recall\t__4D_RAM0", Send, "        Recall\t__4D_RAM1", Send, Checksum}},
        {"4D_fWriteObjW(7,2)",
         {"        LoadX\t7", Send, "        LoadX\t2", Send, "        FixToMem16S\t__4D_RAM0         ;Convert float to Int16 in RAM",
          "        Recall\t__4D_RAM0", Send, "        Recall\t__4D_RAM1", Send, Checksum}},
    };
    for (const Case& c : cases) {
        // The output is cleared here but the state is not, so the features used by the cases add
        // up for the checks after the loop.
        out.Clear();
        ASSERT_EQ(run(c.text), 0) << c.text.toStdString();
        EXPECT_EQ(lines(), Head + c.body) << c.text.toStdString();
        // Compares one line with its tag, since the comparison above expects the bare texts.
        EXPECT_EQ(out.Lines().value(0), tagged(Head[0]));
    }
    out.Clear();
    // The contrast message has three bytes: the command '04, the value in X and the checksum.
    // 4D_SetFormX writes no message in place, just a call to a driver routine, and therefore has
    // to set its own flag.
    ASSERT_EQ(run("4D_WriteContrastX() 4D_SetFormX()"), 0);
    EXPECT_EQ(lines(), QStringList({"        LoadX\t3\t;Bytes in the message I want to send", Head[1], Head[2], "        LoadX\t'04", Send, sendX,
                                    Checksum, "        GoSub\t__4D_SetFormX"}));
    // The RAM flag comes from the float writes in the loop above, not from the two functions on
    // this line.
    EXPECT_TRUE(state.ViSiSetFormWanted && state.ViSiDriverWanted && state.ViSiRamWanted);
    // The writes have fixed the port, so a later Port function would be refused.
    EXPECT_FALSE(state.ViSiPortChangeable);
}

TEST_F(HashViSiTest, EventsFillTheTablesAndPortHoldsUntilTheFirstWrite)
{
    // Port may follow an event on the same line, because events alone don't fix it.
    ASSERT_EQ(run("4D_ObjEvent(21,0,OnSlider) Port(5)"), 0);
    ASSERT_EQ(run("4D_ObjEvent(10,3,OnForm), 4D_NackEvent(OnNack) 4D_ObjEvent(1,1,Third)"), 0);
    EXPECT_EQ(state.ViSiPort, "5");
    EXPECT_TRUE(out.Lines().isEmpty() || lines().join("").trimmed().isEmpty());
    // Event numbers run on across lines: the first line gives string 0, the second gives 1 and 2.
    // A string holds a 2 followed by the type and index from the function, so
    // 4D_ObjEvent(21,0,OnSlider) becomes 2,21,0. Pointers and targets are filled in the same
    // order, which ties a string to its handler.
    EXPECT_EQ(state.ViSiSearchStrings, AddHashLineTag("__4D_Ev_Str_0:\tNV0Byte\t2,21,0") + "\r\n" + AddHashLineTag("__4D_Ev_Str_1:\tNV0Byte\t2,10,3")
                                           + "\r\n" + AddHashLineTag("__4D_Ev_Str_2:\tNV0Byte\t2,1,1") + "\r\n");
    EXPECT_TRUE(state.ViSiEventPointers.startsWith(AddHashLineTag("        NV0Ptr\t__4D_Ev_Str_0") + "\r\n"));
    EXPECT_TRUE(state.ViSiEventTargets.startsWith(AddHashLineTag("        Target\tOnSlider") + "\r\n"));
    EXPECT_EQ(state.ViSiNackHandler, "OnNack");
    EXPECT_TRUE(state.ViSiPortChangeable);

    // This first write settles the port. The refusal below names the function that did so, and
    // port 5 must remain in the state.
    ASSERT_EQ(run("4D_WriteObjX(1,2)"), 0);
    EXPECT_EQ(run("Port(6)"), -1); // also on a later line
    EXPECT_EQ(errors(), QStringList{"The 4D display's Port cannot be changed after 4D_WriteObjX has used it. Put Port first."});
    EXPECT_EQ(state.ViSiPort, "5");
}

TEST_F(HashViSiTest, Refusals)
{
    struct Case {
        QString text;
        QString message;
    };
    // 4D_WriteObj takes plain decimal numbers alone: a sign, a symbol name or the hexadecimal 'FF
    // is refused with one message, and a number above 65535 has a message of its own. 65535 itself
    // is accepted, as the write test shows. An unknown function such as 4D_Cls is named at the end
    // of the message.
    const Case cases[] = {
        {"4D_SetFormX(1)", "The 4D_SetFormX hash function should not have any arguments"},
        {"4D_WriteObj(1,2)", "The 4D_WriteObj hash function requires exactly 3 arguments"},
        {"4D_WriteObj(10,0,65536)", "The 4D_WriteObj hash function cannot send a value > 65535"},
        {"4D_WriteObj(10,0,-1)", "The 4D_WriteObj hash function sends a decimal number from 0 to 65535, not -1"},
        {"4D_WriteObj(10,0,Level)", "The 4D_WriteObj hash function sends a decimal number from 0 to 65535, not Level"},
        {"4D_WriteObj(10,0,'FF)", "The 4D_WriteObj hash function sends a decimal number from 0 to 65535, not 'FF"},
        {"4D_fWriteObj(1,2)", "The 4D_fWriteObj hash function requires exactly 3 arguments"},
        {"4D_fWriteObjW(1)", "The 4D_fWriteObjW hash function requires exactly 2 arguments"},
        {"4D_bWriteObj(1,2)", "The 4D_bWriteObj hash function requires exactly 3 arguments"},
        {"4D_WriteObjX(1,2,3)", "The 4D_WriteObjX hash function requires exactly 2 arguments"},
        {"4D_WriteContrastX(1)", "The 4D_WriteContrastX hash function requires zero arguments"},
        {"4D_ObjEvent(1,2)", "The 4D_ObjEvent hash function requires exactly 3 argument"},
        {"4D_NackEvent()", "The 4D_NackEvent hash function requires exactly 1 argument"},
        {"Port(1,2)", "Port hash function requires exactly one argument"},
        {"Port(300)", "Invalid port address in the Port hash function"},
        {"4D_Cls()", "This Hash function is either unkown or not permitted with this Hash command: 4D_Cls"},
        {"4D_NackEvent(A) 4D_NackEvent(B)", "The 4D_NackEvent hash function may only appear once"},
    };
    for (const Case& c : cases) {
        Doubles().errorBox.shown.clear();
        // A fresh state keeps the cases apart. A handler or a fixed port left by an earlier line
        // could otherwise lead to a different message.
        state = HashGenerationState();
        EXPECT_EQ(run(c.text), -1) << c.text.toStdString();
        EXPECT_EQ(errors(), QStringList{c.message}) << c.text.toStdString();
    }

    // After the support code (the program's NVEM0 line) no 4D function is taken.
    Doubles().errorBox.shown.clear();
    // Once this flag is set the driver has been written, so an event added now would be missing
    // from its tables. The function must be refused rather than recorded.
    state.SupportCodeDone = true;
    EXPECT_EQ(run("4D_ObjEvent(1,2,H)"), -1);
    EXPECT_EQ(errors(), QStringList{"The hash function 4D_ObjEvent must stand before the program's NVEM0 line, where the 4D display driver has been written"});
}

TEST_F(HashViSiTest, AnEmptyLineWritesOnlyALineBreak)
{
    ASSERT_EQ(run(""), 0);
    // A new state that differs only in the symbol table pointer, which the fixture supplies.
    // Comparing whole states shows that an empty line changes no field, and so asks for no driver.
    HashGenerationState untouched;
    untouched.Equ = &equ;
    EXPECT_EQ(state, untouched);
}

TEST_F(HashViSiTest, DriverBlocksFollowTheFunctionsUsed)
{
    struct Case {
        const char* what;
        QString text;
        bool form, transmit, receiver, ram;
    };
    // Any function at all brings in the receiver, even a write without events. The transmit
    // routines come with a write or a form, the form routine with 4D_SetFormX and the RAM bytes
    // with a float write. An empty line yields no driver code.
    const Case cases[] = {
        {"events only", "4D_ObjEvent(1,2,H)", false, false, true, false},
        {"NACK only", "4D_NackEvent(N)", false, false, true, false},
        {"a write without a form", "4D_WriteObj(1,2,3)", false, true, true, false},
        {"a form alone", "4D_SetFormX()", true, true, true, false},
        {"a float write", "4D_fWriteObjW(1,2)", false, true, true, true},
        {"nothing", "", false, false, false, false},
    };
    for (const Case& c : cases) {
        state = HashGenerationState();
        ASSERT_EQ(run(c.text), 0) << c.what;
        const QStringList code = driver();
        EXPECT_EQ(code.contains("__4D_SetFormX:"), c.form) << c.what;
        EXPECT_EQ(code.contains("__4D_WaitForTxFlag:"), c.transmit) << c.what;
        EXPECT_EQ(code.contains("__tsk4DViSi_Rx:"), c.receiver) << c.what;
        EXPECT_EQ(code.contains("__4D_RAM0        defByte"), c.ram) << c.what;
        EXPECT_EQ(code.contains("__4D_sTxBlock           defSEM          ;TRUE blocks Tx"), c.receiver) << c.what;
        EXPECT_EQ(state.ViSiReceiverWritten, c.receiver) << c.what;
        // The launch line must go together with the receiver task: without the task it would name
        // a label that does not exist, and without the launch the task would not be started.
        EXPECT_EQ(state.TaskLaunchLines,
                  c.receiver ? AddHashLineTag("        LaunchTask      __tsk4DViSi_Rx    ;Inserted task to monitor 4D Rx") + "\r\n" : QString())
            << c.what;
    }
}

TEST_F(HashViSiTest, DriverAddressesThePortAndCallsTheHandlers)
{
    // The port appears as an operand in many driver lines, so several kinds of instruction are
    // checked for the 7.
    ASSERT_EQ(run("Port(7) 4D_ObjEvent(21,0,OnSlider) 4D_WriteObjX(1,2)"), 0);
    QStringList code = driver();
    EXPECT_TRUE(code.contains("iiChrPrintX\t7"));
    EXPECT_TRUE(code.contains("aCOMTx_Space\t7\t;number of free bytes in Tx buffer"));
    EXPECT_TRUE(code.contains("aCOMRx_ReadOne\t7"));
    EXPECT_TRUE(code.contains("iiPrintText\t7,0\t;0 is one byte that can be repeated and parsed out as a valid msg, READ_OBJ(0, 0)"));
    EXPECT_TRUE(code.contains("Pop\t\t;\"Please dispose of the ticket in the bin provided\""));
    // The branch: the not-found target, then the events' targets in table order.
    const qsizetype branch = code.indexOf("Branch");
    // Without this stop a missing line, with index -1, would make the following comparison look at
    // the wrong place.
    ASSERT_GE(branch, 0);
    // The target for an unknown event comes first, so event n stands at position n + 1: OnSlider,
    // event 0, is the second target. The label of the do-nothing case follows the last target.
    EXPECT_EQ(code.mid(branch, 4), QStringList({"Branch", "Target\t__4DEvNULL\t;Event not found", "Target\tOnSlider",
                                                "__4DEvNULL:\tReturn\t\t;The nothing to do case"}));
    // No NACK handler: the recovery starts with its SetS lines.
    const qsizetype nack = code.indexOf("__4D_sWaiting_to_Rx_a_5:\tdefSEM\t\t;Blocks user Tx if we are trying to recover from a NACK");
    ASSERT_GE(nack, 0);
    EXPECT_EQ(code.value(nack + 1), "SetS\t__4D_sWaiting_to_Rx_a_5");

    // The driver code of the first half must not mix with the second, so the state is replaced.
    state = HashGenerationState();
    ASSERT_EQ(run("4D_NackEvent(OnNack)"), 0);
    code = driver();
    const qsizetype hook = code.indexOf("GoSub\tOnNack\t;Conditional code: only if a NACK handlker event is specified");
    ASSERT_GE(hook, 0);
    // Right after the handler's call, a false result leads back to the receiver task and skips the
    // automatic recovery. Without a handler, as above, the recovery begins at once.
    EXPECT_EQ(code.value(hook + 1), "GoIfF\t__tsk4DViSi_Rx\t;g/ Event handler doesn't want automatic recovery");
    // No Port function was given here, so the driver uses the address 252.
    EXPECT_TRUE(code.contains("aCOMRx_BufLen\t252"));
}

/*
 * Follows panel events from the command line to the generated support code. An event function
 * prints its message, obtains a code for its handler and adds a record to the state;
 * EmitHashSupportCode later turns the records into handler routines, a task that watches for
 * codes, and the strings and pointer table for NVEM0. Codes belong to handlers and stay in the
 * state, so within one test each run builds on the runs before it. The support code is written
 * once, so the records have to be there before it.
 */
#include "HashOutputFixture.h"
#include "hash/core/AddressComInstruction.h"
#include "hash/core/HashCommands.h"
#include "hash/core/HmiEvents.h"
#include "hash/core/PanelTalk.h"

using namespace morva;
using namespace morva::test;

namespace {

// GoogleTest builds a new fixture for every test, so event codes start again at 14 in each of
// them.
class HmiEventsTest : public HashOutputFixture {
protected:
    void SetUp() override
    {
        HashOutputFixture::SetUp();
        Doubles().errorBox.shown.clear();
    }
    // Neither the state nor the output is reset here, which is why later expectations count the
    // lines and records of earlier calls.
    int run(const QString& text)
    {
        QString theText = text;
        return commands.Run("HMI", theText, "#HMI " + text, HashLine, HashTrace, state, out);
    }
    // value() gives a default record for an index past the end, so a missing record shows up as a
    // failed comparison instead of an assertion inside Qt.
    HMIEventRecord record(int i) const { return state.EventRecords.value(i); }
    // The support code's lines without their tags, and the NVEM0 texts.
    static QStringList untagged(const QString& text)
    {
        // The texts end in a line break; skipping empty parts drops the empty piece after it.
        QStringList result;
        for (const QString& line : text.split("\r\n", Qt::SkipEmptyParts))
            result.append(StripLineTag(line));
        return result;
    }
    HashCommands commands;
};

} // namespace

TEST_F(HmiEventsTest, ButtonEventWritesItsMessageAndRecord)
{
    ASSERT_EQ(run("ButtonEvent(1,2,3,1,10,\"Go\",MyBtn)"), 0);
    // With seven arguments the field before the code is "1". The handler's name never travels to
    // the panel, only its code: MyBtn is the first handler and gets 14, written 'E.
    EXPECT_EQ(lines(), QStringList{"        iiPrintText 251,'1,\"O\",\"1\",'2,\"2\",'2,\"3\",'2,\"1\",'2,\"10\",'2,\"Go\",'2,\"1\",'2,'E,'3"});
    ASSERT_EQ(state.EventRecordCount, 1);
    // The code is followed by '4 because this button sends no data. __MyBtn__Code is the label
    // under which the code string is later stored.
    EXPECT_EQ(record(0), (HMIEventRecord{"'E,'4", "MyBtn", "MyBtn", HashLine, "__MyBtn__Code", 0, ""}));

    // Mode H: the press and release carry data; an empty handler sends an empty code.
    ASSERT_EQ(run("ButtonEvent(2,2,3,1,10,\"Up\",r5h,Pump) ButtonEvent(3,2,3,1,10,\"-\",,)"), 0);
    // Pump is the second handler, so it gets 15, written 'F. The mode r5h is sent in capitals, and
    // the message of button 3 follows on the same print line.
    EXPECT_TRUE(lines().value(1).contains("'2,\"R5H\",'2,'F,'3,'1,\"O\",\"3\",'2,\"2\""));
    EXPECT_TRUE(lines().value(1).endsWith("\"-\",'2,\"1\",'2,'3"));
    // The empty handler of button 3 adds no record, so the two come from MyBtn and Pump.
    ASSERT_EQ(state.EventRecordCount, 2);
    // A mode such as r5h makes the panel send a value, so the code is followed by '5, and the kind
    // tells the support code how to read it.
    EXPECT_EQ(record(1).CodeText, "'F,'5");
    EXPECT_EQ(record(1).Kind, Int8Extraction);
    // The handler is kept in capitals, which makes later lookups independent of case.
    EXPECT_EQ(record(1).Handler, "PUMP");

    // With eight arguments the seventh is read as the mode, so X is refused there and not taken
    // for a handler. 9x fails as a name because it begins with a digit.
    for (const auto& [text, message] : {
             std::pair<QString, QString>{"ButtonEvent(1,2,3,1,10,\"Go\",X,Y)", "Unknown MODE value X in the Hash function ButtonEvent"},
             {"ButtonEvent(1,2,3)", "Incorrect number of arguments in the Hash function ButtonEvent"},
             {"ButtonEvent(1,2,3,1,10,\"Go\",9x)", "9x is not a valid button event handler name, in the Hash function ButtonEvent"},
         }) {
        Doubles().errorBox.shown.clear();
        EXPECT_EQ(run(text), -1);
        EXPECT_EQ(errors(), QStringList{message});
    }
}

TEST_F(HmiEventsTest, CodesAreGivenByFirstUseUntilTheyRunOut)
{
    // A last argument of 0 asks for the next free code, and the first of these is 14.
    EXPECT_EQ(AllocateEventCode(state, "Pump", 0), QString(QChar(14)));
    // XPUMP contains PUMP but is a different handler; a search for part of a name would wrongly
    // hand back 14.
    EXPECT_EQ(AllocateEventCode(state, "XPUMP", 0), QString(QChar(15)));
    // Same handler in another case: the code is found again, and NewEventCode is false so that no
    // second record is made.
    EXPECT_EQ(AllocateEventCode(state, "pump", 0), QString(QChar(14)));
    EXPECT_FALSE(state.NewEventCode);
    // A fixed code comes from outside the free range, so Door does not use up one of the codes
    // from 14 on.
    EXPECT_EQ(AllocateEventCode(state, "Door", PanelEvent::Connect), QString(QChar(6)));
    // With 14 and 15 taken, this loop uses up the range to 254, 241 codes in all. Each handler is
    // named after the code it should get.
    for (int code = 16; code <= 254; ++code)
        ASSERT_EQ(AllocateEventCode(state, "H" + QString::number(code), 0), QString(QChar(code)));
    EXPECT_EQ(AllocateEventCode(state, "H125", 0), QString(QChar(125))); // the code of "}" is found again
    EXPECT_TRUE(errors().isEmpty());
    // An exhausted range gives an empty string as well as the message, and the caller has to check
    // for it.
    EXPECT_EQ(AllocateEventCode(state, "OneTooMany", 0), QString()); // the 242nd handler
    EXPECT_EQ(errors(), QStringList{"Sorry, you have exceeded the allowed number of hash command generated events."});

    // A button without a code would be dead: the line fails.
    EXPECT_EQ(run("ButtonEvent(1,2,3,1,10,\"Go\",Late)"), -1);
}

TEST_F(HmiEventsTest, ConnectAndClockHandlers)
{
    // Four functions leave three records: the second OldConnectEvent names the same handler and
    // adds nothing. Without an argument SetRTCEvent takes the built-in clock handler.
    ASSERT_EQ(run("OldConnectEvent(Conn) OldConnectEvent(Conn) SetRTCEvent() OldIntInputEvent(\"N?\",0,9,GotN)"), 0);
    ASSERT_EQ(state.EventRecordCount, 3);
    EXPECT_EQ(record(0).Label, "Conn0");
    EXPECT_EQ(record(0).CodeText, "'6,'4");
    EXPECT_EQ(record(1).Handler, BuiltInClockHandlerName());
    EXPECT_EQ(record(1).CodeText, "'7,'5");
    EXPECT_EQ(record(1).Comment, "   ; '05 because client sends data after the '05 and before the final '04");
    EXPECT_EQ(state.ClockHandlerName, BuiltInClockHandlerName());
    // GotN still receives 14, as the connect and clock events use their fixed codes 6 and 7.
    EXPECT_EQ(record(2).Kind, FloatExtraction);
    // Only the input function prints a message; the other calls just register handlers.
    EXPECT_EQ(lines(), QStringList{"        iiPrintText 251,'1,\"T\",\"N?\",'2,\"0\",'2,\"9\",'2,'E,'3"});

    // One handler per fixed code, and a handler keeps to one code.
    for (const auto& [text, start] : {
             // The expected texts are beginnings of messages. Clock is refused because the
             // built-in handler already holds the clock event, and GotN because it is tied to the
             // code of its input event.
             std::pair<QString, QString>{"OldConnectEvent(Other)", "The connect event already has the handler CONN"},
             {"ConnectEvent(GotN)", "GotN already handles another panel event"},
             {"SetRTCEvent(Clock)", "The clock event already has the handler"},
             {"SetRTCEvent(GotN)", "GotN already handles another panel event"},
             {"SetRTCEvent(a,b)", "Incorrect number of arguments in the Hash function SetRTCEvent"},
             {"OldConnectEvent(9x)", "9x is not a valid event handler name, in the Hash function ConnectEvent"},
         }) {
        Doubles().errorBox.shown.clear();
        EXPECT_EQ(run(text), -1) << text.toStdString();
        EXPECT_TRUE(errors().value(0).startsWith(start)) << errors().value(0).toStdString();
    }
    // None of the refused lines left a record behind.
    EXPECT_EQ(state.EventRecordCount, 3);
    // Names compare without case, and both connect functions share one handler, so this is a
    // repeat and not a conflict.
    EXPECT_EQ(run("ConnectEvent(conn)"), 0); // the same handler again
    EXPECT_EQ(state.EventRecordCount, 3);
}

TEST_F(HmiEventsTest, TheSupportCodeOfTheEvents)
{
    // A port other than 251 is chosen so that the generated COMRx instructions must carry it. The
    // three handlers cover a plain event, the built-in clock and a number entry.
    ASSERT_EQ(run("Port(252) ButtonEvent(1,2,3,1,10,\"Go\",Pump) SetRTCEvent() IntInputEvent(t:\"a\",ev:GotT)"), 0);
    // LaunchTask is inserted at the very top and shifts everything down by one, so the support
    // code starts at before + 1.
    const int before = out.Lines().size();
    EmitHashSupportCode(state, out);
    const QStringList all = lines();
    EXPECT_EQ(all.value(0), "        LaunchTask  __HMI_event_task    ;Inserted task to monitor for event codes from PanelTalk");
    const QStringList code = all.mid(before + 1);
    // The first Target is for no match; the rest stand in the order of the records, the same order
    // as the pointer table checked below. The two orders must agree, or a found code would branch
    // to another event's handler.
    const QStringList expected = {
        ";***************  Automatically inserted executable code **********************",
        ";Extract enduser's float input to W, True in X if they didn't hit cancel",
        "__HMI_ExtractFloat:",
        "        LoadX       '04    ;String terminator",
        "        aCOMRx_FindXInBuf 252    ;Get 0 if there's nothing before the '04 terminator",
        "        Push",
        "        RetIfZ    ;r/ user Cancelled, nothing more to do",
        "        aCOMRx_fGetNum  252,255    ;Extract the user's number",
        "        LoadX       T",
        "        Return",
        "",
        ";Task that looks out for event codes, extracts any enduser input and calls the user's event handler",
        "__HMI_delete_ev_char:",
        "        aCOMRx_ReadOne 252    ;flush one character from head of Rx buffer",
        "__HMI_event_task:",
        "        YieldTask",
        "        LoadX       4    ;Message terminator from PanelTalk",
        "        aCOMRx_FindXInBuf 252    ;Do we have a full message yet?",
        "        GoIfXEQ     255,__HMI_event_task    ;g/ no terminator present",
        "        NVSetPage   0",
        "        NVSetPtr    __HMI_Event_Ptr_Table    ;Got a complete. Prepare to look for a match in the event code table",
        "        aCOMRx_StrFind  252,1    ;Let COMRx_StrFind do the heavy lifting",
        "        Branch    ;Test which (if any) event code was found",
        "        Target      __HMI_delete_ev_char    ;No match. Go and flush one character off head of Rx buffer.",
        "",
        "        Target      __Pump",
        "        Target      ____In_tern_al_RTC_han_dl__er0",
        "        Target      __GotT",
        "",
        "__Pump:",
        "        GoSub       Pump",
        "        GoTo        __HMI_event_task",
        "____In_tern_al_RTC_han_dl__er0:",
        ";********** Event handler for SetRTC ****************",
        "        aCOMRx_fGetNum  252,2    ;Year",
    };
    EXPECT_EQ(code.mid(0, expected.size()), expected);
    EXPECT_TRUE(code.contains("        aCOMRx_fGetNum  252,1    ;WeekDayNumber"));
    // Only GotT reads its input through the shared routine. The clock handler fetches its numbers
    // itself, and Pump gets no data.
    EXPECT_EQ(code.count("        GoSub       __HMI_ExtractFloat"), 1);
    // The built-in handler's code is written in place under its label, so there is no user routine
    // to call.
    EXPECT_FALSE(code.contains("        GoSub       __In_tern_al_RTC_han_dl__er"));
    // The variable has to be defined only if W is wanted, so the check also passes when it is not.
    EXPECT_TRUE(code.contains("__HashSaveW:     defFLOAT    1") || !state.SaveWWanted);

    // These texts are kept in the state, apart from out. Pump has 'E with '4, the clock its fixed
    // '7, and GotT the next free code 'F.
    EXPECT_EQ(untagged(state.EventCodeStrings),
              (QStringList{"__Pump__Code: NV0Byte 'E,'4,0", "____In_tern_al_RTC_han_dl__er0__Code: NV0Byte '7,'5,0      ; '05 "
                                                           "because client sends data after the '05 and before the final '04",
                           "__GotT__Code: NV0Byte 'F,'5,0      ; '05 because client sends data after the '05 and before the final '04"}));
    EXPECT_EQ(untagged(state.EventPointerTable),
              (QStringList{"__HMI_Event_Ptr_Table:", "        NV0Ptr      __Pump__Code",
                           "        NV0Ptr      ____In_tern_al_RTC_han_dl__er0__Code", "        NV0Ptr      __GotT__Code",
                           "        NV0Byte 255,255 ;terminator"}));
    // The strings are tagged with the trace "#Hash" and not with the text of the user's line.
    EXPECT_EQ(state.EventCodeStrings.split("\r\n").value(0),
              AddLineTag("__Pump__Code: NV0Byte 'E,'4,0", HashLine, "#Hash", LineType::Preprocessor));

    // Written once per run.
    const int after = out.Lines().size();
    // A second call must add nothing, since repeated labels and variables would clash.
    EmitHashSupportCode(state, out);
    EXPECT_EQ(out.Lines().size(), after);
}

TEST_F(HmiEventsTest, NoEventsNoEventCode)
{
    // With only X wanted, the output is its variable and a blank line: no task is launched and
    // both NVEM0 texts stay empty.
    state.SaveXWanted = true;
    EmitHashSupportCode(state, out);
    EXPECT_EQ(lines(), (QStringList{"__HashSaveX:     defBYTE     1", ""}));
    EXPECT_TRUE(state.EventCodeStrings.isEmpty());
    EXPECT_TRUE(state.EventPointerTable.isEmpty());
}

TEST(AddressComInstructionTest, PortForms)
{
    // Port 251 leaves the instruction as it is. Another port gives the form starting with "a",
    // with the port as first operand: 12 turns "255" into "12,255", while an instruction without
    // operands gets the port alone.
    EXPECT_EQ(AddressComInstruction("COMRx_fGetNum 255", "251"), "COMRx_fGetNum 255");
    EXPECT_EQ(AddressComInstruction("COMRx_fGetNum 255", "12"), "aCOMRx_fGetNum  12,255");
    EXPECT_EQ(AddressComInstruction("COMRx_ReadOne", "3"), "aCOMRx_ReadOne 3");
}

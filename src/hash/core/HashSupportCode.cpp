// The run-time support code that hash-command lines rely on: the panel's event task with its
// targets, the extractors of typed numbers, the clock-setting block, the serial display driver
// and the definitions of the register save variables. Written once per run, in front of the
// program's NVEM0 line or else at its end.
#include "hash/core/AddressComInstruction.h"
#include "hash/core/HashGeneration.h"
#include "hash/core/HashViSiDriver.h"
#include "hash/core/HmiEvents.h"
#include "shell/core/text/LineTags.h"
#include "shell/core/text/NewLine.h"

#include <initializer_list>

namespace morva {

namespace {

const QString HashFile = QStringLiteral("#Hash");
const QString EventTask = QStringLiteral("__HMI_event_task");

// One generated line: a label in column 1, or an instruction after 8 blanks with its operand
// and comment.
struct Line {
    // The constructor must stay non-explicit because the tables below build lines from bare
    // braces: {} gives a blank line, {label} a label line, and an empty first element an
    // instruction or comment line.
    Line(QString label_ = {}, QString instruction_ = {}, QString operand_ = {}, QString comment_ = {})
        : label(std::move(label_)), instruction(std::move(instruction_)), operand(std::move(operand_)), comment(std::move(comment_))
    {
    }
    QString label;
    QString instruction;
    QString operand;
    QString comment;
};

// Lays out one line without a line end. A label wins over everything else, so an instruction given
// beside it would be lost.
QString text(const Line& line)
{
    if (!line.label.isEmpty())
        return line.label;
    QString result;
    if (!line.instruction.isEmpty()) {
        result = QStringLiteral("        ") + line.instruction;
        // Pads the instruction to 12 characters so that operands line up, with at least one blank
        // after long names. NVSetPtr has 8 characters and gets 4 blanks; LaunchTask has 10 and
        // gets 2.
        if (!line.operand.isEmpty())
            result += QString(qMax<qsizetype>(1, 12 - line.instruction.size()), u' ') + line.operand;
    }
    if (!line.comment.isEmpty())
        result += (result.isEmpty() ? QString() : QStringLiteral("    ")) + line.comment;
    return result;
}

void append(QString& to, std::initializer_list<Line> lines)
{
    for (const Line& line : lines)
        to += AddHashLineTag(text(line)) + NewLine;
}

// Builds the fixed start of the task. It loops on YieldTask until the receive buffer holds a
// terminator, then searches for the codes of the pointer table and branches on the result. The
// text ends inside the Branch's target list: its first Target handles no match, and writeEvents
// appends one more for each labelled record. The no-match routine stands directly above the task
// label, so after dropping one character control falls into the task and the search starts again.
QString eventTaskHead(const QString& port)
{
    QString head;
    append(head, {
        {},
        {{}, {}, {}, QStringLiteral(";Task that looks out for event codes, extracts any enduser input and calls the user's event handler")},
        {QStringLiteral("__HMI_delete_ev_char:")},
        {{}, AddressComInstruction(QStringLiteral("COMRx_ReadOne"), port), {}, QStringLiteral(";flush one character from head of Rx buffer")},
        {EventTask + u':'},
        {{}, QStringLiteral("YieldTask")},
        {{}, QStringLiteral("LoadX"), QStringLiteral("4"), QStringLiteral(";Message terminator from PanelTalk")},
        {{}, AddressComInstruction(QStringLiteral("COMRx_FindXInBuf"), port), {}, QStringLiteral(";Do we have a full message yet?")},
        {{}, QStringLiteral("GoIfXEQ"), QStringLiteral("255,") + EventTask, QStringLiteral(";g/ no terminator present")},
        {{}, QStringLiteral("NVSetPage"), QStringLiteral("0")},
        {{}, QStringLiteral("NVSetPtr"), QStringLiteral("__HMI_Event_Ptr_Table"),
         QStringLiteral(";Got a complete. Prepare to look for a match in the event code table")},
        {{}, AddressComInstruction(QStringLiteral("COMRx_StrFind 1"), port), {}, QStringLiteral(";Let COMRx_StrFind do the heavy lifting")},
        {{}, QStringLiteral("Branch"), {}, QStringLiteral(";Test which (if any) event code was found")},
        {{}, QStringLiteral("Target"), QStringLiteral("__HMI_delete_ev_char"),
         QStringLiteral(";No match. Go and flush one character off head of Rx buffer.")},
        {},
    });
    return head;
}

// Reads the clock fields in the order they arrive: year, month, day, hour, minutes, seconds,
// weekday. RTCPopHH, RTCPopMM and RTCPopSS serve first for the date and then for the time, so
// RTCWriteDate must come before the hour is popped, or the date would be overwritten.
QString clockBlock(const QString& port)
{
    auto getNum = [&port](int digits) { return AddressComInstruction(QStringLiteral("COMRx_fGetNum ") + QString::number(digits), port); };
    const Line fix{{}, QStringLiteral("Fix")};
    QString block;
    append(block, {
        {{}, {}, {}, QStringLiteral(";********** Event handler for SetRTC ****************")},
        {{}, getNum(2), {}, QStringLiteral(";Year")}, fix, {{}, QStringLiteral("RTCPopHH"), {}, QStringLiteral(";To hh/yy register")},
        {{}, getNum(2), {}, QStringLiteral(";Month")}, fix, {{}, QStringLiteral("RTCPopMM")},
        {{}, getNum(2), {}, QStringLiteral(";DayOfMonth")}, fix, {{}, QStringLiteral("RTCPopSS")},
        {},
        {{}, QStringLiteral("RTCWriteDate")},
        {},
        {{}, getNum(2), {}, QStringLiteral(";Hour")}, fix, {{}, QStringLiteral("RTCPopHH"), {}, QStringLiteral(";To hh/yy register")},
        {{}, getNum(2), {}, QStringLiteral(";Minutes")}, fix, {{}, QStringLiteral("RTCPopMM")},
        {{}, getNum(2), {}, QStringLiteral(";Seconds")}, fix, {{}, QStringLiteral("RTCPopSS")},
        {{}, getNum(1), {}, QStringLiteral(";WeekDayNumber")}, fix, {{}, QStringLiteral("RTCPopDN")},
        {},
        {{}, QStringLiteral("RTCWriteTime")},
        {{}, QStringLiteral("RTCWriteDN")},
        {},
    });
    return block;
}

// The test for a cancelled input comes before the conversion, so COMRx_fGetNum runs only when
// something stands before the terminator. X is loaded with T last, after the number has been read.
QString floatExtractor(const QString& port)
{
    QString routine;
    append(routine, {
        {{}, {}, {}, QStringLiteral(";Extract enduser's float input to W, True in X if they didn't hit cancel")},
        {QStringLiteral("__HMI_ExtractFloat:")},
        {{}, QStringLiteral("LoadX"), QStringLiteral("'04"), QStringLiteral(";String terminator")},
        {{}, AddressComInstruction(QStringLiteral("COMRx_FindXInBuf"), port), {},
         QStringLiteral(";Get 0 if there's nothing before the '04 terminator")},
        {{}, QStringLiteral("Push")},
        {{}, QStringLiteral("RetIfZ"), {}, QStringLiteral(";r/ user Cancelled, nothing more to do")},
        {{}, AddressComInstruction(QStringLiteral("COMRx_fGetNum 255"), port), {}, QStringLiteral(";Extract the user's number")},
        {{}, QStringLiteral("LoadX"), QStringLiteral("T")},
        {{}, QStringLiteral("Return")},
    });
    return routine;
}

QString int8Extractor(const QString& port)
{
    QString routine;
    append(routine, {
        {{}, {}, {}, QStringLiteral(";Extract enduser's Int8 input to X, via W")},
        {QStringLiteral("__HMI_ExtractInt8:")},
        {{}, QStringLiteral("LoadX"), QStringLiteral("'04"), QStringLiteral(";String terminator")},
        {{}, AddressComInstruction(QStringLiteral("COMRx_fGetNum 255"), port), {}, QStringLiteral(";Extract the user's number")},
        {{}, QStringLiteral("Fix")},
        {{}, QStringLiteral("Return")},
    });
    return routine;
}

// The event part: the task, its targets, the code strings and the pointer table.
void writeEvents(HashGenerationState& state)
{
    // Fills several texts in one pass over the records. The code strings and the pointer table
    // stay in the state, while the extractors, the task and its targets are joined into
    // InsertedCode at the end.
    const QString& port = state.HMIPort;
    state.EventTaskText += eventTaskHead(port);
    append(state.EventPointerTable, {{QStringLiteral("__HMI_Event_Ptr_Table:")}});

    for (qsizetype i = 0; i < state.EventRecordCount && i < state.EventRecords.size(); ++i) {
        const HMIEventRecord& r = state.EventRecords.at(i);
        // A labelled record adds its string, pointer, Target and label together. The nth pointer
        // must match the nth Target after the no-match one, since the branch goes by position;
        // adding one without the other would send later events to the wrong code.
        if (!r.Label.isEmpty()) {
            state.EventCodeStrings += AddLineTag(r.CodeLabel + QStringLiteral(": NV0Byte ") + r.CodeText + QStringLiteral(",0   ") + r.Comment,
                                                 r.SourceLine, HashFile, LineType::Preprocessor)
                + NewLine;
            state.EventPointerTable += AddLineTag(text({{}, QStringLiteral("NV0Ptr"), r.CodeLabel}), r.SourceLine, HashFile,
                                                  LineType::Preprocessor)
                + NewLine;
            append(state.EventTaskText, {{{}, QStringLiteral("Target"), QStringLiteral("__") + r.Label}});
            append(state.EventTargetsText, {{QStringLiteral("__") + r.Label + u':'}});
        }
        // Extraction comes before the handler call, so the user's handler finds the value already
        // in its register. The flag makes sure that the routine called here is written after the
        // loop.
        if (r.Kind == FloatExtraction) {
            append(state.EventTargetsText, {{{}, QStringLiteral("GoSub"), QStringLiteral("__HMI_ExtractFloat")}});
            state.FloatExtractorWanted = true;
        } else if (r.Kind == Int8Extraction) {
            append(state.EventTargetsText, {{{}, QStringLiteral("GoSub"), QStringLiteral("__HMI_ExtractInt8")}});
            state.Int8ExtractorWanted = true;
        }
        if (r.Handler == state.ClockHandlerName && !state.ClockBlockDone) {
            state.ClockBlockDone = true;
            state.EventTargetsText += clockBlock(port);
        }
        // The built-in clock handler gets no GoSub because the clock block does its work in place.
        // A user handler named as the clock handler is called after the block.
        if (!r.Handler.isEmpty() && r.Handler != BuiltInClockHandlerName())
            state.EventTargetsText += AddLineTag(text({{}, QStringLiteral("GoSub"), r.Handler}), r.SourceLine, HashFile,
                                                 LineType::HashCode)
                + NewLine;
        // Each record's code ends by jumping back to the task, or control would run on into the
        // next target.
        append(state.EventTargetsText, {{{}, QStringLiteral("GoTo"), EventTask}});
    }
    state.EventPointerTable += AddLineTag(QStringLiteral("        NV0Byte 255,255 ;terminator"), 0, QString(), LineType::Preprocessor)
        + NewLine;

    if (state.FloatExtractorWanted)
        state.InsertedCode += floatExtractor(port);
    if (state.Int8ExtractorWanted)
        state.InsertedCode += int8Extractor(port);
    append(state.TaskLaunchLines,
           {{{}, QStringLiteral("LaunchTask"), EventTask, QStringLiteral(";Inserted task to monitor for event codes from PanelTalk")}});
    // The task text ends with its Target list and must come before the target code, so that the
    // list stays attached to the Branch.
    state.InsertedCode += state.EventTaskText + NewLine + state.EventTargetsText + NewLine;
}

} // namespace

// Must run after the hash commands, since the flags and texts they leave in the state decide what
// is written. A second call in the same run returns 0 and writes nothing.
int EmitHashSupportCode(HashGenerationState& state, CodeSink& out)
{
    if (state.SupportCodeDone)
        return 0;
    state.SupportCodeDone = true;

    if (state.EventRecordCount > 0)
        writeEvents(state);
    AppendViSiDriverBlocks(state);

    // InsertedCode may already hold routines added by commands, such as the thermistor's
    // polynomial calculator, so the banner is put in front of the whole text. The save variables
    // are added afterwards and get no banner when they stand alone.
    if (!state.InsertedCode.isEmpty())
        state.InsertedCode = AddHashLineTag(QStringLiteral(";***************  Automatically inserted executable code **********************"))
            + NewLine + state.InsertedCode + NewLine;
    if (state.SaveXWanted)
        state.InsertedCode += AddHashLineTag(QStringLiteral("__HashSaveX:     defBYTE     1")) + NewLine;
    if (state.SaveYWanted)
        state.InsertedCode += AddHashLineTag(QStringLiteral("__HashSaveY:     defBYTE     1")) + NewLine;
    if (state.SaveWWanted)
        state.InsertedCode += AddHashLineTag(QStringLiteral("__HashSaveW:     defFLOAT    1")) + NewLine;

    // The launch lines go before the text already in the sink, the routines and variables after
    // it.
    out.PrependText(state.TaskLaunchLines);
    out.AppendText(state.InsertedCode + NewLine);
    return 0;
}

} // namespace morva

/*
 * Expands the functions of the HMI, trace and log commands into panel messages. Each command has a
 * table of functions; runHandler resets the per-line state, takes functions off the text, finds
 * each by its upper-cased name and lets runFunction call the generator its row names. The three
 * entry points differ only in table, output context and a few checks on the command. State kept
 * between lines decides whether the panel port may still change, whether tracing is on, and
 * whether the support code has been written, after which a function that needs more of it is
 * refused.
 */
#include "hash/core/HmiCommands.h"
#include "hash/core/HashArgToken.h"
#include "hash/core/HashCodeWriter.h"
#include "hash/core/HashScanners.h"
#include "hash/core/HmiDisplayEmitters.h"
#include "hash/core/HmiEvents.h"
#include "hash/core/HmiMessages.h"
#include "hash/core/RegisterPreservation.h"
#include "shell/core/services/ErrorBox.h"

#include <QHash>
#include <QList>

namespace morva {

namespace {

// Names the emitter that runFunction calls for a row. A new value needs its own case there,
// because a value without one reaches the final return and writes nothing.
enum class Generator {
    Port,
    Fixed,
    NameValue,
    Variants,
    Print,
    Custom,
    HexVar,
    HexDispX,
    UDispXFW,
    UDispXVW,
    FloatVar,
    FDispW,
    Enables,
    HBarOld,
    ButtonEvent,
    OldIntInputEvent,
    OldConnectEvent,
    SetRTCEvent,
    TraceOn,
    TraceOff,
    NewLineMessage,
};

// One function (or group of synonyms) of a command's table.
struct HmiFunction {
    HmiFunction(QStringList names_, Generator generator_, QString letter_ = {}, int count_ = -1, QString signatures_ = {},
                  qint32 funcContext_ = 0, bool clearsPort_ = true)
        : names(std::move(names_)), generator(generator_), letter(std::move(letter_)), count(count_),
          signatures(std::move(signatures_)), funcContext(funcContext_), clearsPort(clearsPort_)
    {
    }
    // All names of a row are synonyms and share its settings; case does not matter, as the index
    // stores them upper-cased.
    QStringList names;
    Generator generator;
    QString letter;          // for the generators that take one
    int count = -1;          // fixed fields; -1 any number
    QString signatures;      // name-value and variants; CR between variants
    qint32 funcContext = 0;
    // False leaves Port usable after the function; Port itself has it, so that it can be given
    // again.
    bool clearsPort = true;  // the function fixes the panel port
};

using FunctionTable = QList<HmiFunction>;

// The table is static because the index built from it keeps pointers to its rows; a temporary
// table would leave them dangling.
const FunctionTable& panelTable()
{
    // A row that leaves out trailing values gets the constructor's defaults: no letter, any number
    // of fields, no signatures, context 0 and port fixed. FGColorRGB shows two variants split by
    // the CR, one with r, g and b and one that adds a.
    static const FunctionTable table = {
        {{"Port"}, Generator::Port, {}, -1, {}, 0, false},
        {{"GetRTC"}, Generator::Fixed, "r", 0},
        {{"SetRTCEvent"}, Generator::SetRTCEvent},
        {{"ColourWheel", "ColorWheel", "ColourWheelEvent", "ColorWheelEvent"}, Generator::Variants, "o", -1,
         "ev[Uses05Terminator]:", 14},
        {{"Old_SpeakText"}, Generator::Fixed, "p", 4},
        {{"SpeakText"}, Generator::NameValue, "p", -1, "T:L:C:Q:", 52},
        {{"OldSpeakNumb"}, Generator::FloatVar, "q"},
        {{"SpeakNumb"}, Generator::NameValue, "q", -1, "N:L:C:Q:", 51},
        {{"Print", "Text"}, Generator::Print, "@", -1, {}, 61},
        {{"Custom1"}, Generator::Custom, "}", -1, {}, 18},
        {{"Cursor", "SetCursor"}, Generator::NameValue, "F", -1, "Y|R:X|C:", 16},
        {{"CursorRel", "MoveCursor"}, Generator::NameValue, "E", -1, "Y|R:X|C:", 17},
        {{"CLS"}, Generator::Fixed, "R", 0},
        {{"Reset"}, Generator::Variants, "S", -1, "i:b:", 47},
        {{"PushColours", "PushColors"}, Generator::Fixed, "G", 0},
        {{"PopColours", "PopColors"}, Generator::Fixed, "H", 0},
        {{"PopFGColour", "PopFGColor"}, Generator::Fixed, "I", 0},
        {{"PopBGColour", "PopBGColor"}, Generator::Fixed, "J", 0},
        {{"FGColorRGB", "FGColourRGB", "SetFGColor", "SetFGColour"}, Generator::Variants, "K", -1, "r:g:b:\rr:g:b:a:", 23},
        {{"BGColorRGB", "BGColourRGB", "SetBGColor", "SetBGColour"}, Generator::Variants, "L", -1, "r:g:b:\rr:g:b:a:", 10},
        {{"SetColours", "SetColors"}, Generator::Variants, "e", -1, "f:b:", 67},
        {{"HexVar"}, Generator::HexVar},
        {{"HexDispX"}, Generator::HexDispX},
        {{"uDispXFW"}, Generator::UDispXFW},
        {{"uDispXVW"}, Generator::UDispXVW},
        {{"FloatVar"}, Generator::FloatVar},
        {{"fDispW"}, Generator::FDispW},
        {{"Enables"}, Generator::Enables},
        {{"HideAllButtons"}, Generator::Fixed, "U", 0},
        {{"HBarOld"}, Generator::HBarOld, "Q"},
        {{"HBar"}, Generator::Variants, "Q", -1, "r|y:c|x:h:w:v:", 28},
        {{"OldConnectEvent"}, Generator::OldConnectEvent},
        {{"ConnectEvent"}, Generator::Variants, "6", -1, "!ev[IsConnectEvent]:", 15},
        {{"OldIntInputEvent"}, Generator::OldIntInputEvent},
        {{"IntInputEvent"}, Generator::Variants, "T", -1, "t|p:L<0>:h<999999999>:!ev[InputEvent]:", 33},
        {{"ButtonEvent"}, Generator::ButtonEvent},
        {{"ButtonEvent2"}, Generator::Variants, "P", -1,
         "ID:Y|R:X|C:H:W:T:M[ButEvMode2]:Z:LI:RI:PI:RF:RB:PF:PB:EV[ButEv2Ev]:V:", 11},
        {{"Test"}, Generator::Variants, "P", -1, "x:y:\rc:r:", 11},
        {{"ScreenWidthEvent"}, Generator::Variants, "V", -1, "c:ev:", 50},
        {{"Rulers"}, Generator::Fixed, "W", 0},
        {{"SetFont"}, Generator::Variants, "f", -1, "f:", 63},
        {{"SetImagePath"}, Generator::Variants, "N", -1, "!p:", 32},
        {{"SetBacklight"}, Generator::Variants, "d", -1, "h:m:md:od:p:", 64},
        {{"DrawImage"}, Generator::Variants, "b", -1,
         "!ID:i:y|r:x|c:z:RO:OX:OY:A:t:fg:\rID:!i:y|r:x|c:z:RO:OX:OY:A:t:fg:", 65},
        {{"SetBounds"}, Generator::Variants, "c", -1, "\ry|r:x|c:h:w:b:", 66},
        {{"FreezeScreen"}, Generator::Variants, "a", -1, "!v:", 62},
    };
    return table;
}

// The value functions that #HMI_TRACE and #HMI_LOG share; those that show X fix the port.
FunctionTable valueFunctions()
{
    // Returned by value, so the trace and log tables each hold their own copy of these rows. Port
    // is in neither table: their lines can fix the panel port but not set it.
    return {
        {{"Print", "Text"}, Generator::Print},
        {{"HexVar"}, Generator::HexVar, {}, -1, {}, 0, false},
        {{"HexDispX"}, Generator::HexDispX},
        {{"uDispXFW"}, Generator::UDispXFW},
        {{"uDispXVW"}, Generator::UDispXVW},
        {{"FloatVar"}, Generator::FloatVar, {}, -1, {}, 0, false},
        {{"fDispW"}, Generator::FDispW, {}, -1, {}, 0, false},
    };
}

const FunctionTable& traceTable()
{
    static const FunctionTable table = valueFunctions() + FunctionTable{
        {{"TraceOn"}, Generator::TraceOn, {}, -1, {}, 0, false},
        {{"TraceOff"}, Generator::TraceOff, {}, -1, {}, 0, false},
        {{"NL"}, Generator::NewLineMessage, {}, -1, {}, 0, false},
    };
    return table;
}

const FunctionTable& logTable()
{
    static const FunctionTable table = valueFunctions() + FunctionTable{
        {{"FileOpen"}, Generator::Fixed, "Y", 2, {}, 0, false},
        {{"NewFile"}, Generator::Fixed, "Z", 1, {}, 0, false},
        {{"LogWrite"}, Generator::Fixed, "A", 0, {}, 0, false},
        {{"HHMMSS"}, Generator::Fixed, "C", 0, {}, 0, false},
        {{"YYMMDD"}, Generator::Fixed, "D", 0, {}, 0, false},
    };
    return table;
}

// The entries of a table by upper-cased name.
using FunctionIndex = QHash<QString, const HmiFunction*>;

// Maps every synonym to its row. insert replaces an existing key, so if a name stood in two rows
// of a table the later row would win. The table must not change afterwards, as the values point
// into it.
FunctionIndex indexOf(const FunctionTable& table)
{
    FunctionIndex index;
    for (const HmiFunction& function : table) {
        for (const QString& name : function.names)
            index.insert(name.toUpper(), &function);
    }
    return index;
}

// The leading decimal number of a text, 0 when it has none.
qint64 leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
        negative = t.at(i++) == u'-';
    qint64 value = 0;
    // Stops once the value reaches 100000, so a long run of digits cannot overflow: 1234567 gives
    // 123456, which is still far outside a port's range. The first other character also ends the
    // number, so 12abc gives 12.
    for (; i < t.size() && t.at(i).isDigit() && value < 100000; ++i)
        value = value * 10 + t.at(i).digitValue();
    return negative ? -value : value;
}

// Sets the panel's port as long as no function has fixed it. Only the leading number is checked,
// and the text is stored trimmed but otherwise as written: 256 and -1 are refused, while a text
// without a leading number counts as 0 and passes.
int doPort(HashCodeWriter& out, const QString& arguments)
{
    HashGenerationState& state = out.State();
    if (!state.PanelPortChangeable) {
        ErrorBox(QStringLiteral("You cannot change the port for PanelTalk once a related hash function has been executed"));
        return -1;
    }
    QString text = arguments;
    if (SplitHashArguments(text, out.State().Args) != 1) {
        ErrorBox(QStringLiteral("Port hash function requires exactly one argument"));
        return -1;
    }
    const QString port = out.State().Args[0].trimmed();
    const qint64 number = leadingNumber(port);
    if (number < 0 || number > 255) {
        ErrorBox(QStringLiteral("Invalid port address in the Port hash function"));
        return -1;
    }
    state.HMIPort = port;
    return 0;
}

// Passes the row's settings on to the emitter; a negative result makes runHandler give up the
// line. name is the spelling taken from the source line, not the row's first synonym.
int runFunction(HashCodeWriter& out, const HmiFunction& f, const QString& name, const QString& arguments, qint32 context,
                qint32 sourceLine, const QString& fileTrace)
{
    switch (f.generator) {
    case Generator::Port:
        return doPort(out, arguments);
    case Generator::Fixed:
        return EmitFixedPanelMessage(out, f.letter, arguments, f.count, name, sourceLine, fileTrace);
    case Generator::NameValue:
        return EmitNameValuePanelMessage(out, f.letter, arguments, f.signatures, name, sourceLine, fileTrace, context,
                                         f.funcContext, true);
    case Generator::Variants:
        return EmitPanelMessageVariants(out, f.letter, arguments, f.signatures, name, sourceLine, fileTrace, context,
                                        f.funcContext);
    case Generator::Print:
        return EmitPrint(out, arguments, sourceLine, fileTrace, context);
    case Generator::Custom:
        return EmitTokenPanelMessage(out, f.letter, arguments, -1, name, sourceLine, fileTrace, context, f.funcContext, false);
    case Generator::HexVar:
        return EmitHexVar(out, arguments, sourceLine, fileTrace, context);
    case Generator::HexDispX:
        return EmitHexDispX(out, arguments, sourceLine, fileTrace, context);
    case Generator::UDispXFW:
        return EmitUDispXFW(out, arguments, sourceLine, fileTrace, context);
    case Generator::UDispXVW:
        return EmitUDispXVW(out, arguments, sourceLine, fileTrace, context);
    case Generator::FloatVar:
        // OldSpeakNumb is FloatVar spoken: the letter of context 3.
        return EmitFloatVar(out, arguments, sourceLine, fileTrace, f.letter == u"q" ? 3 : context);
    case Generator::FDispW:
        return EmitFDispW(out, arguments, sourceLine, fileTrace, context);
    case Generator::Enables:
        return EmitEnables(out, arguments, sourceLine, fileTrace);
    case Generator::HBarOld:
        return EmitHBarOld(out, f.letter, arguments, sourceLine, fileTrace);
    case Generator::ButtonEvent:
        return EmitButtonEvent(out, arguments, sourceLine, fileTrace);
    case Generator::OldIntInputEvent:
        return EmitOldIntInputEvent(out, arguments, sourceLine, fileTrace);
    case Generator::OldConnectEvent:
        return EmitOldConnectEvent(out, arguments, sourceLine, fileTrace);
    case Generator::SetRTCEvent:
        return EmitSetRTCEvent(out, arguments, sourceLine, fileTrace);
    case Generator::TraceOn:
        // Writes no code: runHandler reads the flag, so it takes effect from the next function on
        // the same line and holds for later trace lines until TraceOff.
        out.State().PanelTraceOn = true;
        return 0;
    case Generator::TraceOff:
        out.State().PanelTraceOn = false;
        return 0;
    case Generator::NewLineMessage:
        // The bytes 13 and 10 in hex, a carriage return and a line feed.
        return EmitRawPanelMessage(out, QStringLiteral("'D,'A"), sourceLine, fileTrace, context);
    }
    return 0;
}

// What the run-time support code must define for the lines so far.
struct SupportNeeds {
    // The size is enough, as only a change matters: a function that registers an event makes it
    // grow, say from 3 to 4.
    qsizetype registry = 0;
    bool saveX = false;
    bool saveY = false;
    bool saveW = false;

    static SupportNeeds of(const HashGenerationState& s)
    {
        return {s.EventRegistry.size(), s.SaveXWanted, s.SaveYWanted, s.SaveWWanted};
    }
    // Compares member by member, so a save flag that was already set counts as no change, and a
    // function that reuses that save variable is still accepted after the NVEM0 line.
    bool operator==(const SupportNeeds&) const = default;
};

enum class Command { Hmi, Trace, Log };

int runHandler(HashCodeWriter& out, QString& theText, qint32 sourceLine, const QString& fileTrace, Command command)
{
    // All three indexes are built once, on the first line of any of the commands, and kept for
    // later ones.
    static const FunctionIndex panel = indexOf(panelTable());
    static const FunctionIndex trace = indexOf(traceTable());
    static const FunctionIndex log = indexOf(logTable());
    const FunctionIndex& index = command == Command::Hmi ? panel : command == Command::Trace ? trace : log;
    const qint32 context = command == Command::Hmi ? HmiOutputContext
        : command == Command::Trace                ? HmiTraceContext
                                                   : HmiLogContext;

    HashGenerationState& state = out.State();
    // This state belongs to a single source line and is cleared before the first function, so
    // nothing saved or left open by the line before, even one that ended in a refusal, affects
    // this one. The port, the trace switch and the wanted save variables are left alone, since
    // they hold across lines.
    state.OpenPrintPrefix.clear();
    state.PrintMergeAddress.clear();
    state.XSaved = false;
    state.YSaved = false;
    state.WSaved = false;
    state.WRestoreDue = false;
    state.PanelByteCount = 0;

    while (!theText.isEmpty()) {
        QString arguments;
        const QString name = ExtractHashFunction(theText, arguments, out.State().EquSymbols());
        const QString upper = name.toUpper();
        // The function has already been taken off the text, so skipping it is enough. The test
        // comes before the lookup: with tracing off, an unknown name is passed over without a
        // message. TraceOn must get through, or tracing could not be turned on again.
        if (command == Command::Trace && upper != u"TRACEON" && upper != u"TRACEOFF" && !state.PanelTraceOn)
            continue;
        const HmiFunction* function = index.value(upper);
        if (!function) {
            // A marked name carries an error text instead of a function; what follows its first
            // character is the message to show.
            if (IsErrorMarked(name))
                ErrorBox(name.mid(1));
            else if (command == Command::Hmi)
                ErrorBox(QStringLiteral("This Hash function is either unknown or not permitted with this Hash command: ") + name);
            else
                ErrorBox(QStringLiteral("This Hash function is either unkown or not permitted with this Hash command: ") + name);
            return -1;
        }
        const SupportNeeds before = SupportNeeds::of(state);
        if (runFunction(out, *function, name, arguments, context, sourceLine, fileTrace) < 0)
            return -1;
        // Set only after success, but inside the loop, so Port is refused even later on the same
        // line.
        if (function->clearsPort)
            state.PanelPortChangeable = false;
        // Past the NVEM0 line the support code is written already: a new event would have no
        // entry in the event table and a new save variable no definition.
        if (state.SupportCodeDone && !(SupportNeeds::of(state) == before)) {
            ErrorBox(QStringLiteral("The Hash function ") + name
                     + QStringLiteral(" needs run-time support code, which has already been generated at the NVEM0 line. "
                                      "Please move this hash command in front of the NVEM0 line."));
            return -1;
        }
    }
    // Reached only when no function was refused. The restores come after the last function, so the
    // functions of a line can share one saved copy of a register.
    out.EndLine(sourceLine, fileTrace);
    HashRestoreX(out, sourceLine, fileTrace);
    HashRestoreWIfNecessary(out, sourceLine, fileTrace);
    return 0;
}

} // namespace

int doHashHMI(HashCodeWriter& out, QString& theText, qint32 sourceLine, const QString& fileTrace)
{
    return runHandler(out, theText, sourceLine, fileTrace, Command::Hmi);
}

int doHashHMITrace(HashCodeWriter& out, QString& theText, qint32 sourceLine, const QString& fileTrace)
{
    return runHandler(out, theText, sourceLine, fileTrace, Command::Trace);
}

int doHashHMILog(HashCodeWriter& out, QString& theText, qint32 sourceLine, const QString& fileTrace)
{
    return runHandler(out, theText, sourceLine, fileTrace, Command::Log);
}

} // namespace morva

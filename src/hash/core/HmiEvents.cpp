/*
 * Gives event handlers their codes, writes the panel controls that send those codes and records
 * what the event task needs to answer them. The registry in the generation state is one string
 * that maps upper-case handler names to one-character codes. Allocating or registering a code also
 * sets NewEventCode, and RecordHMIEvent adds a record only when that flag is true. So each emitter
 * must obtain its code first and record the event afterwards, with no other allocation in between.
 */
#include "hash/core/HmiEvents.h"
#include "hash/core/HashCodeWriter.h"
#include "hash/core/HashScanners.h"
#include "hash/core/HmiPrintItems.h"
#include "hash/core/PanelTalk.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/services/ErrorBox.h"

namespace morva {

namespace {

// Calls `visit(name, code)` for each entry of the registry ("NAME{c}" one after another) until
// it returns true.
template <typename Visit>
void forEachEntry(const QString& registry, Visit visit)
{
    qsizetype pos = 0;
    while (pos < registry.size()) {
        const qsizetype open = registry.indexOf(u'{', pos);
        // An entry needs its code and "}" after the "{"; a cut-off entry ends the walk.
        if (open < 0 || open + 2 >= registry.size())
            return;
        const QStringView name = QStringView(registry).mid(pos, open - pos);
        const int code = registry.at(open + 1).unicode();
        if (visit(name, code))
            return;
        // The code is skipped by position, so a code that is itself a brace does no harm. In
        // "START{c}STOP{d}" the brace is at 5 and the code at 6, and the next name starts at 8.
        pos = open + 3; // the code and "}"
    }
}

// Returns the name as registered, in upper case, or an empty string when no entry has the code.
QString findOwner(const QString& registry, int code)
{
    QString owner;
    forEachEntry(registry, [&](QStringView name, int entryCode) {
        if (entryCode != code)
            return false;
        owner = name.toString();
        return true;
    });
    return owner;
}

// Appends without looking for duplicates, so callers search the registry first. Raising the flag
// here is what lets the following RecordHMIEvent store its record.
void addEntry(HashGenerationState& state, const QString& name, int code)
{
    state.EventRegistry += name + u'{' + QChar(code) + u'}';
    state.NewEventCode = true;
}

int fail(const QString& message)
{
    ErrorBox(message);
    return -1;
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

QString incorrectCount(const QString& function)
{
    return QStringLiteral("Incorrect number of arguments in the Hash function ") + function;
}

QString badHandler(const QString& handler, const QString& function)
{
    return handler + QStringLiteral(" is not a valid event handler name, in the Hash function ") + function;
}

} // namespace

QString BuiltInClockHandlerName()
{
    return QStringLiteral("__In_tern_al_RTC_han_dl__er");
}

// Gives the code or -1. The name is compared in upper case, so Start and START are the same
// handler.
int RegisteredEventCode(const HashGenerationState& state, const QString& handler)
{
    const QString name = handler.toUpper();
    int found = -1;
    forEachEntry(state.EventRegistry, [&](QStringView entry, int code) {
        if (entry != name)
            return false;
        found = code;
        return true;
    });
    return found;
}

// Returns the code as a one-character string, or an empty string after the error message when the
// range is used up. A handler that is already registered keeps its code, whatever kind is asked
// for.
QString AllocateEventCode(HashGenerationState& state, const QString& handler, int kind)
{
    const QString name = handler.toUpper();
    const int existing = RegisteredEventCode(state, name);
    if (existing >= 0) {
        // Controls that share a handler send the same code, and the cleared flag keeps a second
        // record from being made for it.
        state.NewEventCode = false;
        return QString(QChar(existing));
    }
    if (kind == PanelEvent::Connect) {
        addEntry(state, name, PanelEvent::Connect);
        return QString(QChar(PanelEvent::Connect));
    }
    // Zero means that no code has been given out yet.
    if (state.NextEventCode == 0)
        state.NextEventCode = PanelEvent::FirstHandler;
    // The counter stays one past LastHandler from here on, so further new names are refused too,
    // while registered ones still get their code above.
    if (state.NextEventCode > PanelEvent::LastHandler) {
        ErrorBox(QStringLiteral("Sorry, you have exceeded the allowed number of hash command generated events."));
        state.NewEventCode = false;
        return QString();
    }
    const int code = state.NextEventCode++;
    addEntry(state, name, code);
    return QString(QChar(code));
}

// Each item carries a trailing comma, so the result can be put directly before the reply or end
// item. An empty code gives an empty string and leaves no stray comma.
QString EventCodeItems(const QString& code)
{
    QString items;
    for (const QChar c : code)
        items += HexByteItem(c.unicode()) + u',';
    return items;
}

void RecordHMIEvent(HashGenerationState& state, const QString& handler, const QString& label, qint32 kind,
                    const QString& codeItems, EventReply reply, qint32 sourceLine)
{
    // The flag belongs to the latest allocation or registration. For a handler seen before,
    // nothing is stored, so its first use decides the extraction, the reply and the label.
    if (!state.NewEventCode)
        return;
    HMIEventRecord record;
    record.CodeText = codeItems + HexByteItem(int(reply));
    record.Handler = handler;
    record.Label = label;
    record.SourceLine = sourceLine;
    // For the label Start this gives "__Start__Code".
    record.CodeLabel = QStringLiteral("__") + label + QStringLiteral("__Code");
    record.Kind = kind;
    if (reply == EventReply::Data)
        record.Comment = QStringLiteral("   ; '05 because client sends data after the '05 and before the final '04");
    // EventRecordCount, not the size of the list, tells how many records are valid. Existing slots
    // beyond the count are overwritten before the list grows.
    if (state.EventRecordCount < state.EventRecords.size())
        state.EventRecords[state.EventRecordCount] = record;
    else
        state.EventRecords.append(record);
    ++state.EventRecordCount;
}

// One counter serves all names and moves on with each call: with the counter at 7, Tick becomes
// Tick7 and the next name gets 8.
QString MakeUniqueName(HashGenerationState& state, const QString& name)
{
    return name + QString::number(state.UniqueNameCounter++);
}

// Ties a handler to one of the fixed codes, connect or clock. Returns an empty string on success
// and otherwise the message, which the caller shows; the registry is then unchanged.
QString RegisterFixedEvent(HashGenerationState& state, const QString& handler, int code, const QString& functionName)
{
    const QString name = handler.toUpper();
    const int existing = RegisteredEventCode(state, name);
    const QString what = code == PanelEvent::Connect ? QStringLiteral("connect") : QStringLiteral("clock");
    // Repeating the same pairing is accepted, but the cleared flag prevents a second record.
    if (existing == code) {
        state.NewEventCode = false;
        return QString();
    }
    // One handler answers one code, and one code has one handler: the event task would only
    // ever find the first of two equal code strings.
    if (existing >= 0)
        return handler + QStringLiteral(" already handles another panel event, so it cannot also handle the ") + what
            + QStringLiteral(" event, in the Hash function ") + functionName;
    const QString owner = findOwner(state.EventRegistry, code);
    if (!owner.isEmpty())
        return QStringLiteral("The ") + what + QStringLiteral(" event already has the handler ") + owner
            + QStringLiteral("; a program can have only one, in the Hash function ") + functionName;
    addEntry(state, name, code);
    return QString();
}

int EmitButtonEvent(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace)
{
    const QString function = QStringLiteral("ButtonEvent");
    QString text = arguments;
    HashArgArray& args = out.State().Args;
    const int count = SplitHashArguments(text, args);
    if (count != 7 && count != 8)
        return fail(incorrectCount(function));
    // With seven arguments there is no mode, so it is "1" and the handler comes seventh. With
    // eight, the mode is seventh and the handler last, and an empty mode also counts as "1".
    QString mode = QStringLiteral("1");
    QString handler = args[6];
    if (count == 8) {
        mode = args[6].toUpper();
        if (mode.isEmpty())
            mode = QStringLiteral("1");
        handler = args[7].toUpper();
        for (const QChar c : mode) {
            // Only letters are checked: I, R and H are accepted, and digits and other characters
            // pass. So "1h", made upper case above, is valid, while "1X" is refused.
            if (c >= u'A' && c <= u'Z' && c != u'I' && c != u'R' && c != u'H')
                return fail(QStringLiteral("Unknown MODE value ") + args[6] + QStringLiteral(" in the Hash function ButtonEvent"));
        }
    }
    const bool withData = mode.contains(u'H');
    if (!CheckLineLabel(handler).isEmpty())
        return fail(handler + QStringLiteral(" is not a valid button event handler name, in the Hash function ButtonEvent"));

    HashGenerationState& state = out.State();
    QString items;
    // A button with an empty handler gets no code and no record; its message then goes from the
    // mode field straight to the end byte.
    if (!handler.isEmpty()) {
        const QString code = AllocateEventCode(state, handler, -1);
        // A button without its code would be dead on the panel: the translation stops instead.
        if (code.isEmpty())
            return -1;
        items = EventCodeItems(code);
    }
    // The message is byte 1, the button letter, six quoted fields and the mode, each closed by
    // byte 2, then the code items and byte 3.
    QString list = HexByteItem(1) + u',' + quoted(QString(QChar(char(PanelLetter::Button)))) + u',';
    for (int i = 0; i < 6; ++i)
        list += quoted(args[i]) + u',' + HexByteItem(2) + u',';
    list += quoted(mode) + u',' + HexByteItem(2) + u',' + items + HexByteItem(3);
    doiiHMIPrintText(out, state.HMIPort, list, sourceLine, fileTrace);

    if (!handler.isEmpty()) {
        // H in the mode means that the panel sends data with the event, so an 8-bit value is
        // extracted and the reply asks for the data.
        if (withData)
            RecordHMIEvent(state, handler, handler, Int8Extraction, items, EventReply::Data, sourceLine);
        else
            RecordHMIEvent(state, handler, handler, NoExtraction, items, EventReply::NoData, sourceLine);
    }
    return 0;
}

int EmitOldIntInputEvent(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace)
{
    const QString function = QStringLiteral("IntInputEvent");
    QString text = arguments;
    HashArgArray& args = out.State().Args;
    if (SplitHashArguments(text, args) != 4)
        return fail(incorrectCount(function));
    const QString handler = args[3];
    if (!CheckLineLabel(handler).isEmpty())
        return fail(badHandler(handler, function));
    HashGenerationState& state = out.State();
    const QString code = AllocateEventCode(state, handler, -1);
    if (code.isEmpty())
        return -1;
    const QString items = EventCodeItems(code);
    QString list = HexByteItem(1) + u',' + quoted(QString(QChar(char(PanelLetter::IntegerInput)))) + u',';
    for (int i = 0; i < 3; ++i)
        list += quoted(args[i]) + u',' + HexByteItem(2) + u',';
    list += items + HexByteItem(3);
    doiiHMIPrintTextIfRequired(out, sourceLine, fileTrace);
    // The list starts with a comma because it continues a print line; the call before it makes
    // sure that there is one to continue.
    out.EmitCode(u',' + list, sourceLine, fileTrace);
    RecordHMIEvent(state, handler, handler, FloatExtraction, items, EventReply::Data, sourceLine);
    return 0;
}

// Writes no code to the output: the event exists only as a registry entry and a record.
int EmitOldConnectEvent(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString&)
{
    const QString function = QStringLiteral("ConnectEvent");
    QString text = arguments;
    HashArgArray& args = out.State().Args;
    if (SplitHashArguments(text, args) != 1)
        return fail(incorrectCount(function));
    const QString handler = args[0];
    if (!CheckLineLabel(handler).isEmpty())
        return fail(badHandler(handler, function));
    HashGenerationState& state = out.State();
    const QString refused = RegisterFixedEvent(state, handler, PanelEvent::Connect, QStringLiteral("OldConnectEvent"));
    if (!refused.isEmpty())
        return fail(refused);
    // The literal is the code text recorded for the event registered as PanelEvent::Connect, so
    // the two must stay in step.
    RecordHMIEvent(state, handler, MakeUniqueName(state, handler), NoExtraction, QStringLiteral("'6,"), EventReply::NoData,
                   sourceLine);
    return 0;
}

int EmitSetRTCEvent(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString&)
{
    const QString function = QStringLiteral("SetRTCEvent");
    QString text = arguments;
    HashArgArray& args = out.State().Args;
    const int count = SplitHashArguments(text, args);
    QString handler;
    if (count == 0)
        handler = BuiltInClockHandlerName();
    else if (count == 1)
        handler = args[0];
    else
        return fail(incorrectCount(function));
    HashGenerationState& state = out.State();
    const QString label = MakeUniqueName(state, handler);
    // The built-in name, used when no argument is given, skips the label check that a name from
    // the program must pass.
    if (handler != BuiltInClockHandlerName() && !CheckLineLabel(handler).isEmpty())
        return fail(badHandler(handler, QStringLiteral("RTCEvent")));
    const QString refused = RegisterFixedEvent(state, handler, PanelEvent::Clock, function);
    if (!refused.isEmpty())
        return fail(refused);
    // Set only by the first registration, so a repeated command with other letter case keeps the
    // first spelling.
    if (state.NewEventCode)
        state.ClockHandlerName = handler;
    RecordHMIEvent(state, handler, label, NoExtraction, QStringLiteral("'7,"), EventReply::Data, sourceLine);
    return 0;
}

} // namespace morva

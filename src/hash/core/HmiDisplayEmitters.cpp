/*
 * Generates the print code for panel messages that show a value or a text. A value emitter runs in
 * a fixed order: start item, argument check, the instruction that prints the value, end item. That
 * order is also the order of the bytes on the port, so no step can move. The split arguments pass
 * between the steps through the shared generation state, which also holds the port, the byte count
 * and the open print prefix. Token and raw messages add to the byte count and finish by checking
 * it, while value messages set it afresh at their end.
 */
#include "hash/core/HmiDisplayEmitters.h"
#include "hash/core/HashArgFactory.h"
#include "hash/core/HashArgSplitter.h"
#include "hash/core/HashCodeWriter.h"
#include "hash/core/HashScanners.h"
#include "hash/core/HmiMessages.h"
#include "hash/core/HmiPrintItems.h"
#include "hash/core/RegisterPreservation.h"
#include "shell/core/services/ErrorBox.h"

namespace morva {

namespace {

const QString Indent = QStringLiteral("        ");

// How a value message ends: '3 on the print line, or a print line of its own.
enum class End { Item, Line, WideLine };

// What a value emitter does, beyond its start item and its end.
struct ValueMessage {
    QString letter;
    bool usesXFirst = false; // X as the program left it, before the start item
    // The split must give exactly this number; there are no optional arguments.
    int argumentCount = 0;
    QString countMessage;
};

void writeStart(HashCodeWriter& out, const QString& letter, qint32 sourceLine, const QString& fileTrace)
{
    doiiHMIPrintText(out, out.State().HMIPort, HmiStartItem(letter), sourceLine, fileTrace);
}

// The start item, then the argument check: the split arguments, or -1 after the message.
int startValueMessage(HashCodeWriter& out, const ValueMessage& message, const QString& arguments, qint32 sourceLine,
                      const QString& fileTrace)
{
    // This has to come before writeStart, because the start item is itself generated print code.
    if (message.usesXFirst)
        HashUsesX(out, sourceLine, fileTrace);
    writeStart(out, message.letter, sourceLine, fileTrace);
    QString text = arguments;
    // The split fills the shared Args array, which the emitters read after this returns. On a
    // wrong count the start item has already been written, so the caller must give up the message
    // and pass the -1 on.
    if (SplitHashArguments(text, out.State().Args) != message.argumentCount) {
        ErrorBox(message.countMessage);
        return -1;
    }
    return 0;
}

// Closes a value message with byte 3. The Item form goes through doiiHMIPrintText, while the other
// two write a complete print line themselves and must then record which print is open.
void endValueMessage(HashCodeWriter& out, End end, qint32 sourceLine, const QString& fileTrace)
{
    HashGenerationState& state = out.State();
    const QString port = state.HMIPort;
    if (end == End::Item) {
        doiiHMIPrintText(out, port, HexByteItem(3), sourceLine, fileTrace);
    } else {
        // The two line forms differ only in the spaces after the instruction name: with port P,
        // WideLine gives "iiPrintText   P,'3" and Line gives "iiPrintText P,'3".
        const QString print = end == End::WideLine ? QStringLiteral("iiPrintText   ") : QStringLiteral("iiPrintText ");
        out.EmitLine(Indent + print + port + QStringLiteral(",'3"), sourceLine, fileTrace);
        // The recorded prefix has the single space in both cases, so after a WideLine end it is
        // not the literal start of the line just written.
        state.OpenPrintPrefix = QStringLiteral("iiPrintText ") + port;
    }
    // The count is set, not increased: whatever was counted before this message is dropped and
    // counting goes on from 1.
    state.PanelByteCount = 1;
}

void line(HashCodeWriter& out, const QString& text, qint32 sourceLine, const QString& fileTrace)
{
    out.EmitLine(Indent + text, sourceLine, fileTrace);
}

// The byte at an address printed as hexadecimal text.
void printByteInHex(HashCodeWriter& out, const QString& address, qint32 sourceLine, const QString& fileTrace)
{
    // X is saved first because Recall loads the byte into X, where iiHexPrintX then takes it from.
    HashSaveX(out, sourceLine, fileTrace);
    line(out, QStringLiteral("Recall ") + address, sourceLine, fileTrace);
    line(out, QStringLiteral("iiHexPrintX ") + out.State().HMIPort, sourceLine, fileTrace);
}

// Builds the instruction text without emitting it. Port P, width 7 and 6 decimals give
// "iifPrintWFW P,7,6".
QString floatPrint(HashCodeWriter& out, const QString& width, const QString& decimals)
{
    return QStringLiteral("iifPrintWFW ") + out.State().HMIPort + u',' + width + u',' + decimals;
}

} // namespace

QString ValueLetter(qint32 cmdContext, bool speech)
{
    switch (cmdContext) {
    case 1:
        return QStringLiteral("!");
    case 2:
        return QStringLiteral("B");
    case 3:
        // Without speech, context 3 leaves the switch and ends with "@", as an unlisted context
        // does.
        if (speech)
            return QStringLiteral("q");
        break;
    default:
        break;
    }
    return QStringLiteral("@");
}

int EmitHexVar(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext)
{
    const ValueMessage message{ValueLetter(cmdContext), false, 1,
                               QStringLiteral("The Hex function requires exactly one RAM address as its argument")};
    if (startValueMessage(out, message, arguments, sourceLine, fileTrace) < 0)
        return -1;
    printByteInHex(out, out.State().Args[0], sourceLine, fileTrace);
    endValueMessage(out, End::Item, sourceLine, fileTrace);
    return 0;
}

namespace {

// HexDispX, uDispXFW and uDispXVW: X as the program left it, printed by one instruction.
int emitXValue(HashCodeWriter& out, const QString& function, const QString& print, End end, const QString& arguments,
               qint32 sourceLine, const QString& fileTrace, qint32 cmdContext)
{
    // The function name serves only the error text. No argument is allowed, since the value is
    // already in X, and the shared Args array is not read afterwards.
    const ValueMessage message{ValueLetter(cmdContext), true, 0,
                               QStringLiteral("The ") + function + QStringLiteral(" hash function requires no argument")};
    if (startValueMessage(out, message, arguments, sourceLine, fileTrace) < 0)
        return -1;
    line(out, print + u' ' + out.State().HMIPort, sourceLine, fileTrace);
    endValueMessage(out, end, sourceLine, fileTrace);
    return 0;
}

} // namespace

int EmitHexDispX(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext)
{
    return emitXValue(out, QStringLiteral("HexDispX"), QStringLiteral("iiHexPrintX"), End::Item, arguments, sourceLine, fileTrace,
                      cmdContext);
}

int EmitUDispXFW(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext)
{
    return emitXValue(out, QStringLiteral("uDispXFW"), QStringLiteral("iiuPrintXFW"), End::WideLine, arguments, sourceLine,
                      fileTrace, cmdContext);
}

int EmitUDispXVW(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext)
{
    return emitXValue(out, QStringLiteral("uDispXVW"), QStringLiteral("iiuPrintXVW"), End::Line, arguments, sourceLine,
                      fileTrace, cmdContext);
}

// Differs from EmitHexVar in three ways: the letter is a fixed "X", so no command context is
// needed, HashUsesX runs before the start item, and the '3 gets a print line of its own.
int EmitEnables(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace)
{
    const ValueMessage message{QStringLiteral("X"), true, 1,
                               QStringLiteral("The Enables function requires exactly one RAM address as its argument")};
    if (startValueMessage(out, message, arguments, sourceLine, fileTrace) < 0)
        return -1;
    printByteInHex(out, out.State().Args[0], sourceLine, fileTrace);
    endValueMessage(out, End::Line, sourceLine, fileTrace);
    return 0;
}

int EmitFloatVar(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext)
{
    const ValueMessage message{
        ValueLetter(cmdContext, true), false, 3,
        QStringLiteral("The FloatVar hash function requires exactly three arguments: a float variable, the width and the number "
                       "of decimal places")};
    if (startValueMessage(out, message, arguments, sourceLine, fileTrace) < 0)
        return -1;
    const HashArgArray& args = out.State().Args;
    // The address and the finished print text are taken out of the shared array before more code
    // is generated, so the lines below no longer depend on what Args holds.
    const QString address = args[0];
    const QString print = floatPrint(out, args[1], args[2]);
    // W must be saved before fRecallW replaces it with the variable. For the arguments temp,7,2 on
    // port P the lines are "fRecallW    temp" and "iifPrintWFW P,7,2".
    HashSaveW(out, sourceLine, fileTrace);
    line(out, QStringLiteral("fRecallW    ") + address, sourceLine, fileTrace);
    line(out, print, sourceLine, fileTrace);
    endValueMessage(out, End::Line, sourceLine, fileTrace);
    return 0;
}

int EmitFDispW(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext)
{
    const ValueMessage message{ValueLetter(cmdContext, true), false, 2,
                               QStringLiteral("The fDispW hash function requires exactly two arguments")};
    if (startValueMessage(out, message, arguments, sourceLine, fileTrace) < 0)
        return -1;
    // The two arguments are the width and the decimals. There is no recall, so the instruction
    // prints what W holds when it runs.
    line(out, floatPrint(out, out.State().Args[0], out.State().Args[1]), sourceLine, fileTrace);
    endValueMessage(out, End::Line, sourceLine, fileTrace);
    return 0;
}

int EmitHBarOld(HashCodeWriter& out, const QString& letter, const QString& arguments, qint32 sourceLine,
                const QString& fileTrace)
{
    const ValueMessage message{letter, false, 5, QStringLiteral("The HBar and VBar functions require 5 arguments")};
    if (startValueMessage(out, message, arguments, sourceLine, fileTrace) < 0)
        return -1;
    // A copy, not a reference: the array is still read after several calls that write code, and
    // the copy keeps its texts whatever happens to the shared one.
    const HashArgArray args = out.State().Args;
    // The first four arguments are known at translation time and go out as quoted text, each
    // closed by byte 2. The fifth is a float variable, so it is recalled and printed at run time,
    // 7 wide with 6 decimals.
    for (int i = 0; i < 4; ++i)
        doiiHMIPrintText(out, out.State().HMIPort, u'"' + args[i] + QStringLiteral("\",") + HexByteItem(2), sourceLine, fileTrace);
    HashSaveW(out, sourceLine, fileTrace);
    line(out, QStringLiteral("fRecallW    ") + args[4], sourceLine, fileTrace);
    line(out, floatPrint(out, QStringLiteral("7"), QStringLiteral("6")), sourceLine, fileTrace);
    endValueMessage(out, End::Line, sourceLine, fileTrace);
    return 0;
}

int EmitTokenPanelMessage(HashCodeWriter& out, const QString& letter, const QString& arguments, int expectedCount,
                          const QString& functionName, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext,
                          qint32 funcContext, bool noSeparators)
{
    HashGenerationState& state = out.State();
    writeStart(out, letter, sourceLine, fileTrace);
    // Two bytes for the start item; the end byte is added after the loop, which together make the
    // 3 that EmitRawPanelMessage adds at once.
    state.PanelByteCount += 2;
    // A local array, so this function's own split leaves the shared Args alone while the tokens
    // emit their code.
    HashArgArray args;
    int maxCount = 0;
    QString list = arguments;
    const int count = New_ExtractStringArgumentsByCommas(list, args, maxCount, state.NameValueForm);
    // A negative count means the split failed, and args[0] then holds the error text instead of an
    // argument.
    if (count < 0) {
        ErrorBox(args[0] + QStringLiteral(" in ") + functionName);
        return -1;
    }
    if (count != expectedCount && expectedCount != -1) {
        ErrorBox(QStringLiteral("Incorrect number of arguments in the Hash function ") + functionName);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        QString text = args[i];
        // One argument may consist of several tokens. Each round makes a translator for the text
        // that is left and emits it, until the text is used up or a token returns an error
        // message.
        while (!text.isEmpty()) {
            const qsizetype before = text.size();
            HashArgTokenPtr token = New_MakeHashArgTranslator(text, cmdContext, funcContext, out.State().EquSymbols());
            const QString message = token->Emit(out, sourceLine, fileTrace);
            if (!message.isEmpty()) {
                ErrorBox(message + QStringLiteral(" in ") + functionName);
                return -1;
            }
            // A token that took nothing from the text would be made again without end, so the
            // argument is left here.
            if (text.size() == before)
                break;
        }
        // Byte 2 goes between arguments and not after the last: three arguments get two
        // separators. With no arguments the loop is skipped and the message is just its start and
        // end.
        if (i + 1 < count && !noSeparators)
            doiiHMIPrintText(out, state.HMIPort, HexByteItem(2), sourceLine, fileTrace);
    }
    doiiHMIPrintText(out, state.HMIPort, HexByteItem(3), sourceLine, fileTrace);
    state.PanelByteCount += 1;
    return CheckPanelByteCount(state);
}

int EmitPrint(HashCodeWriter& out, const QString& arguments, qint32 sourceLine, const QString& fileTrace, qint32 cmdContext)
{
    // The count of -1 lets Print take any number of arguments, and without separators their output
    // runs together as one text.
    return EmitTokenPanelMessage(out, ValueLetter(cmdContext), arguments, -1, QStringLiteral("Print"), sourceLine, fileTrace,
                                 cmdContext, 61, true);
}

int EmitRawPanelMessage(HashCodeWriter& out, const QString& dataList, qint32 sourceLine, const QString& fileTrace,
                        qint32 cmdContext)
{
    HashGenerationState& state = out.State();
    // The list is pasted in exactly as given and printed before its size is checked, so a failed
    // check comes after the output.
    doiiHMIPrintText(out, state.HMIPort, HmiStartItem(ValueLetter(cmdContext)) + u',' + dataList + u',' + HexByteItem(3),
                     sourceLine, fileTrace);
    state.PanelByteCount += 3;
    // The split serves only to count bytes. For "'D,'A" it gives two items; at one byte each the
    // count grows by 3 + 2 = 5.
    QString text = dataList;
    HashArgArray& args = out.State().Args;
    const int count = SplitHashArguments(text, args);
    for (int i = 0; i < count; ++i)
        state.PanelByteCount += PrintItemBytes(args[i]);
    return CheckPanelByteCount(state);
}

} // namespace morva

/*
 * Expands the functions on a #4D_VISI line into program lines that talk to a serial 4D display.
 * doHash4DVisi takes the functions off the text one at a time, looks each up in the table and
 * hands it to emitFunction, which checks the argument count and writes the instructions through
 * ViSiLines. Those lines call routines such as __4D_SendCharX that the driver generator writes
 * later, so the run's state collects flags for the driver parts that are wanted, plus the event
 * and NACK handlers. Port must come before the first function that sends, and all functions before
 * the driver is written.
 */
#include "hash/core/HashViSi.h"
#include "hash/core/HashCodeWriter.h"
#include "hash/core/HashOpenSerial.h"
#include "hash/core/HashScanners.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/LineTags.h"
#include "shell/core/text/NewLine.h"

namespace morva {

namespace {

enum class ViSiFunction { SetFormX, WriteObj, fWriteObj, fWriteObjW, bWriteObj, WriteObjX, WriteContrastX, ObjEvent, NackEvent };

struct FunctionEntry {
    // Must be all upper case, because the lookup compares it with the name after toUpper(); a
    // mixed-case entry would never match.
    const char16_t* upperName;
    const char* name;     // as messages write it
    ViSiFunction function;
    int count;            // its arguments
    const char* countMessage;
};

const FunctionEntry Functions[] = {
    {u"4D_SETFORMX", "4D_SetFormX", ViSiFunction::SetFormX, 0, "The 4D_SetFormX hash function should not have any arguments"},
    {u"4D_WRITEOBJ", "4D_WriteObj", ViSiFunction::WriteObj, 3, "The 4D_WriteObj hash function requires exactly 3 arguments"},
    {u"4D_FWRITEOBJ", "4D_fWriteObj", ViSiFunction::fWriteObj, 3, "The 4D_fWriteObj hash function requires exactly 3 arguments"},
    {u"4D_FWRITEOBJW", "4D_fWriteObjW", ViSiFunction::fWriteObjW, 2, "The 4D_fWriteObjW hash function requires exactly 2 arguments"},
    {u"4D_BWRITEOBJ", "4D_bWriteObj", ViSiFunction::bWriteObj, 3, "The 4D_bWriteObj hash function requires exactly 3 arguments"},
    {u"4D_WRITEOBJX", "4D_WriteObjX", ViSiFunction::WriteObjX, 2, "The 4D_WriteObjX hash function requires exactly 2 arguments"},
    {u"4D_WRITECONTRASTX", "4D_WriteContrastX", ViSiFunction::WriteContrastX, 0,
     "The 4D_WriteContrastX hash function requires zero arguments"},
    {u"4D_OBJEVENT", "4D_ObjEvent", ViSiFunction::ObjEvent, 3, "The 4D_ObjEvent hash function requires exactly 3 argument"},
    {u"4D_NACKEVENT", "4D_NackEvent", ViSiFunction::NackEvent, 1, "The 4D_NackEvent hash function requires exactly 1 argument"},
};

class ViSiLines {
public:
    ViSiLines(HashCodeWriter& out, qint32 sourceLine, const QString& fileTrace)
        : out_(out)
        , sourceLine_(sourceLine)
        , fileTrace_(fileTrace)
    {
    }
    // Eight blanks, the mnemonic, a tab, the operand and a tab and the comment where there is one.
    void line(const QString& mnemonic, const QString& operand, const QString& comment = QString())
    {
        QString text = QStringLiteral("        ") + mnemonic + u'\t' + operand;
        if (!comment.isEmpty())
            text += u'\t' + comment;
        out_.EmitLine(text, sourceLine_, fileTrace_);
    }
    // Sends the value in X, so a loadX or recall has to come right before it. The routine also
    // folds the byte into the running checksum.
    void send() { line(QStringLiteral("GoSub"), QStringLiteral("__4D_SendCharX")); }
    void loadX(const QString& value, const QString& comment = QString()) { line(QStringLiteral("LoadX"), value, comment); }
    void recall(const QString& variable, const QString& comment = QString()) { line(QStringLiteral("Recall"), variable, comment); }
    // The head of every message: wait for the transmitter, reset the checksum, send the command.
    void head(const QString& length, const QString& command)
    {
        // The length counts the whole message: 6 is command, type, index, two value bytes and
        // checksum, and 3 is command, one value and checksum. The wait routine uses it to see that
        // the transmit buffer has room.
        loadX(length, QStringLiteral(";Bytes in the message I want to send"));
        line(QStringLiteral("GoSub"), QStringLiteral("__4D_WaitForTxFlag"), QStringLiteral(";Wait for permission"));
        // Reset only after permission is granted: the checksum byte is shared, and another task
        // may still be sending its message until then.
        line(QStringLiteral("GoSub"), QStringLiteral("__4D_TxReset"));
        loadX(command);
        send();
    }
    // Must be the last send of a message, since it prints the XOR of all bytes sent since the
    // reset.
    void checksum() { line(QStringLiteral("GoSub"), QStringLiteral("__4D_SendCS")); }

private:
    HashCodeWriter& out_;
    qint32 sourceLine_;
    QString fileTrace_;
};

// The 4D_WriteObj value: a decimal number from 0 to 65535.
bool readWriteObjValue(const QString& text, uint& value)
{
    static const QString digits = QStringLiteral("0123456789");
    const QString t = text.trimmed();
    // Nine digits at most keep toUInt from overflowing: 999999999 still fits 32 bits, and the
    // range test below then refuses it.
    if (t.isEmpty() || t.size() > 9)
        return false;
    for (const QChar c : t)
        if (!digits.contains(c))
            return false;
    value = t.toUInt();
    return value <= 65535;
}

// Writes the lines of one function, or for the two event functions only records the handler in the
// state. Returns false after a message has been shown, which makes the caller give up the rest of
// the line.
bool emitFunction(HashCodeWriter& out, const FunctionEntry& entry, QString arguments, qint32 sourceLine, const QString& fileTrace)
{
    HashGenerationState& state = static_cast<HashGenerationState&>(out.State());
    const int count = SplitHashArguments(arguments, out.State().Args);
    // An empty list splits to no arguments; for the functions that take none, a blank list is right.
    const bool countOk = count == entry.count || (entry.count == 0 && count == 0);
    if (entry.function == ViSiFunction::SetFormX)
        state.ViSiSetFormWanted = true;
    else
        state.ViSiDriverWanted = true;
    // These two convert through __4D_RAM0 and __4D_RAM1, which the driver defines only when this
    // flag is set.
    if (entry.function == ViSiFunction::fWriteObj || entry.function == ViSiFunction::fWriteObjW)
        state.ViSiRamWanted = true;
    if (!countOk) {
        ErrorBox(QString::fromLatin1(entry.countMessage));
        return false;
    }
    const HashArgArray& args = out.State().Args;
    const QString type = args[0];
    const QString index = args[1];
    ViSiLines lines(out, sourceLine, fileTrace);
    const QString objectType = QStringLiteral(";Object type");
    const QString objectIndex = QStringLiteral(";Object Index");
    const QString sendX = QStringLiteral("__4D_SendCharX                ;X value");

    switch (entry.function) {
    case ViSiFunction::SetFormX:
        lines.line(QStringLiteral("GoSub"), QStringLiteral("__4D_SetFormX"));
        break;
    case ViSiFunction::WriteObj: {
        uint value = 0;
        if (!readWriteObjValue(args[2], value)) {
            // Chooses the message only: 70000 is too large, while abc converts to 0 and gets the
            // message about decimal numbers.
            const bool tooLarge = !args[2].trimmed().isEmpty() && args[2].trimmed().toULongLong() > 65535;
            ErrorBox(tooLarge ? QStringLiteral("The 4D_WriteObj hash function cannot send a value > 65535")
                              : QStringLiteral("The 4D_WriteObj hash function sends a decimal number from 0 to 65535, not ") + args[2]);
            return false;
        }
        lines.head(QStringLiteral("6"), QStringLiteral("'01"));
        lines.loadX(type);
        lines.send();
        lines.loadX(index);
        lines.send();
        // High byte first, each as a hex literal without padding: 1000 gives '3 for 1000 / 256 and
        // 'E8 for the remainder 232.
        lines.loadX(u'\'' + QString::number(value / 256, 16).toUpper());
        lines.send();
        lines.loadX(u'\'' + QString::number(value % 256, 16).toUpper());
        lines.send();
        lines.checksum();
        break;
    }
    case ViSiFunction::bWriteObj:
    case ViSiFunction::WriteObjX:
        lines.head(QStringLiteral("6"), QStringLiteral("'01"));
        lines.loadX(type, objectType);
        lines.send();
        lines.loadX(index, objectIndex);
        lines.send();
        // Both functions send a single byte of value, so the high byte is a constant 0.
        lines.loadX(QStringLiteral("0"), QStringLiteral(";MSbyte"));
        lines.send();
        if (entry.function == ViSiFunction::bWriteObj) {
            lines.recall(args[2], QStringLiteral(";LSbyte"));
            lines.send();
        } else {
            // No load before this send: the byte is the X the program had before the message,
            // uncovered again once the loaded values have been used up.
            lines.line(QStringLiteral("GoSub"), sendX);
        }
        lines.checksum();
        break;
    case ViSiFunction::fWriteObj:
    case ViSiFunction::fWriteObjW:
        lines.head(QStringLiteral("6"), QStringLiteral("'01"));
        lines.loadX(type);
        lines.send();
        lines.loadX(index);
        lines.send();
        // fWriteObj loads its variable into W first; fWriteObjW converts what W already holds.
        // Either way the two converted bytes are then sent, __4D_RAM0 in the high byte's place.
        if (entry.function == ViSiFunction::fWriteObj) {
            lines.line(QStringLiteral("fRecallW"), args[2]);
            lines.line(QStringLiteral("FixToMem16S"), QStringLiteral("__4D_RAM0"));
        } else {
            lines.line(QStringLiteral("FixToMem16S"), QStringLiteral("__4D_RAM0         ;Convert float to Int16 in RAM"));
        }
        lines.recall(QStringLiteral("__4D_RAM0"));
        lines.send();
        lines.recall(QStringLiteral("__4D_RAM1"));
        lines.send();
        lines.checksum();
        break;
    case ViSiFunction::WriteContrastX:
        lines.head(QStringLiteral("3"), QStringLiteral("'04"));
        lines.line(QStringLiteral("GoSub"), sendX);
        lines.checksum();
        break;
    case ViSiFunction::ObjEvent: {
        // The number ties the event's search string to its pointer: the first event gives
        // __4D_Ev_Str_0. The three lists must grow together and in the same order, because the
        // receiver uses the position of the string it finds to branch to the target.
        const QString n = QString::number(state.ViSiEventCount++);
        // The 2 is the count of the bytes that follow, type and index, which the receiver compares
        // with the two it got.
        state.ViSiSearchStrings += AddHashLineTag(QStringLiteral("__4D_Ev_Str_") + n + QStringLiteral(":\tNV0Byte\t2,") + type + u',' + index)
            + NewLine;
        state.ViSiEventPointers += AddHashLineTag(QStringLiteral("        NV0Ptr\t__4D_Ev_Str_") + n) + NewLine;
        state.ViSiEventTargets += AddHashLineTag(QStringLiteral("        Target\t") + args[2]) + NewLine;
        break;
    }
    case ViSiFunction::NackEvent:
        // An empty handler stands for none registered yet, both here and in the driver.
        if (!state.ViSiNackHandler.isEmpty()) {
            ErrorBox(QStringLiteral("The 4D_NackEvent hash function may only appear once"));
            return false;
        }
        state.ViSiNackHandler = args[0];
        break;
    }
    return true;
}

} // namespace

int doHash4DVisi(HashCodeWriter& out, QString& theText, qint32 sourceLine, const QString& fileTrace)
{
    HashGenerationState& state = static_cast<HashGenerationState&>(out.State());
    while (true) {
        if (theText.isEmpty()) {
            out.EndLine(sourceLine, fileTrace);
            return 0;
        }
        QString arguments;
        const QString name = ExtractHashFunction(theText, arguments, out.State().EquSymbols());
        const QString upper = name.toUpper();
        const FunctionEntry* entry = nullptr;
        for (const FunctionEntry& f : Functions)
            if (upper == QStringView(f.upperName))
                entry = &f;
        if (!entry && upper != u"PORT") {
            ShowHashFunctionRefusal(name);
            return -1;
        }
        // The driver is written once, at the program's NVEM0 line at the latest: a 4D function
        // after it would not be reflected there.
        if (state.SupportCodeDone) {
            ErrorBox(QStringLiteral("The hash function ") + name
                     + QStringLiteral(" must stand before the program's NVEM0 line, where the 4D display driver has been written"));
            return -1;
        }
        if (!entry) {
            // The port stands only in the driver, which is written once for the run, so a later
            // Port would redirect functions that have already been expanded.
            if (!state.ViSiPortChangeable) {
                ErrorBox(QStringLiteral("The 4D display's Port cannot be changed after ") + state.ViSiPortFixedBy
                         + QStringLiteral(" has used it. Put Port first."));
                return -1;
            }
            const QString port = ReadHashPortArgument(arguments);
            if (port.isEmpty())
                return -1;
            state.ViSiPort = port;
            continue;
        }
        // The event functions only register handlers, so Port may still follow them. The first
        // function of another kind fixes the port, and its name is kept for the message above.
        if (entry->function != ViSiFunction::ObjEvent && entry->function != ViSiFunction::NackEvent && state.ViSiPortChangeable) {
            state.ViSiPortChangeable = false;
            state.ViSiPortFixedBy = QString::fromLatin1(entry->name);
        }
        if (!emitFunction(out, *entry, arguments, sourceLine, fileTrace))
            return -1;
    }
}

} // namespace morva

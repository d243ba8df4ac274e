/*
 * Turns the argument text of a panel hash command into the print items of one panel message: the
 * start byte and letter, the fields with 02 between them, and 03. The signature form parses the
 * signature, fills its positions from the arguments, replaces the event handler with its code, and
 * then writes the positions in signature order. The port, the argument form and the running byte
 * count live in the writer's shared generation state. A mismatch with a signature restores the
 * state saved at the start, so the next signature can be tried.
 */
#include "hash/core/HmiMessages.h"
#include "hash/core/HashArgFactory.h"
#include "hash/core/HashArgSplitter.h"
#include "hash/core/HashCodeWriter.h"
#include "hash/core/HashScanners.h"
#include "hash/core/HmiEvents.h"
#include "hash/core/HmiPrintItems.h"
#include "hash/core/PanelTalk.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/NewLine.h"

#include <QList>

namespace morva {

namespace {

// One signature position with its rules and the text to send. `value` starts as the default and is
// replaced by an argument, while `given` is set only by a named argument, so a default never
// counts as a duplicate.
struct Position {
    QString names; // "|Y|R|"
    bool required = false;
    QString value;
    bool given = false;
    QString special;
};

// The text between `open` and `close` taken out of `piece` (without the brackets).
QString takeBracketed(QString& piece, QChar open, QChar close)
{
    // The first opening bracket pairs with the first closing one after it, so brackets do not
    // nest. If either is missing, the piece stays unchanged and the result is empty.
    const qsizetype from = piece.indexOf(open);
    if (from < 0)
        return QString();
    const qsizetype to = piece.indexOf(close, from + 1);
    if (to < 0)
        return QString();
    const QString inside = piece.mid(from + 1, to - from - 1);
    piece.remove(from, to - from + 1);
    return inside;
}

// For example "!Y|R<5>:EV:" gives a required position with names "|Y|R|" and value "5", then an
// optional position "|EV|".
QList<Position> readSignature(const QString& signature)
{
    QList<Position> positions;
    // The split comes before the brackets are read, so a default or special text cannot contain
    // ":".
    QStringList pieces = signature.split(u':');
    pieces.removeLast(); // every position ends in ":"
    for (QString piece : pieces) {
        Position p;
        if (piece.startsWith(u'!')) {
            p.required = true;
            piece.remove(0, 1);
        }
        p.value = takeBracketed(piece, u'<', u'>');
        p.special = takeBracketed(piece, u'[', u']');
        // The brackets must be gone by now, as the rest is taken as names. The outer bars make a
        // search for "|R|" match a whole name and not the end of "|COLOR|".
        p.names = u'|' + piece.toUpper() + u'|';
        positions.append(p);
    }
    return positions;
}

// "|Y|R|" becomes "Y or R"; skipping empty parts drops the ones made by the outer bars.
QString namesForClue(const QString& names)
{
    QStringList list = names.split(u'|', Qt::SkipEmptyParts);
    return list.join(QStringLiteral(" or "));
}

} // namespace

// The letter K gives '1,"K", which is two print items in one text. Callers therefore add 2 to the
// byte count.
QString HmiStartItem(const QString& letter)
{
    return HexByteItem(1) + QStringLiteral(",\"") + letter + u'"';
}

// Sends the arguments as quoted text fields without translating them. With no arguments, and a
// count that allows it, the message is just 01, the letter and 03.
int EmitFixedPanelMessage(HashCodeWriter& out, const QString& letter, const QString& arguments, int expectedCount,
                          const QString& functionName, qint32 sourceLine, const QString& fileTrace)
{
    HashGenerationState& state = out.State();
    doiiHMIPrintText(out, state.HMIPort, HmiStartItem(letter), sourceLine, fileTrace);
    state.PanelByteCount += 2;
    QString text = arguments;
    HashArgArray& args = out.State().Args;
    const int count = SplitHashArguments(text, args);
    if (count < 0 || (count != expectedCount && expectedCount != -1)) {
        ErrorBox(QStringLiteral("Incorrect number of arguments in the Hash function ") + functionName);
        return -1;
    }
    // Each field but the last carries its 02 separator in the same item, which adds one byte to
    // the count. Two fields ab and c add 2 + 1 and then 1.
    for (int i = 0; i < count; ++i) {
        const QString field = u'"' + args[i] + u'"';
        const bool last = i == count - 1;
        doiiHMIPrintText(out, state.HMIPort, last ? field : field + u',' + HexByteItem(2), sourceLine, fileTrace);
        state.PanelByteCount += PrintItemBytes(field) + (last ? 0 : 1);
    }
    doiiHMIPrintText(out, state.HMIPort, HexByteItem(3), sourceLine, fileTrace);
    state.PanelByteCount += 1;
    return CheckPanelByteCount(state);
}

// Works in stages: parse, match, check required positions, register the event, write, record the
// event. Failures found before the final byte count go back to the saved state, which also undoes
// items already written.
int EmitNameValuePanelMessage(HashCodeWriter& out, const QString& letter, const QString& arguments,
                              const QString& signature, const QString& functionName, qint32 sourceLine,
                              const QString& fileTrace, qint32 cmdContext, qint32 funcContext, bool showErrors)
{
    HashGenerationState& state = out.State();
    out.SaveGenerationState();
    auto failed = [&](const QString& message) {
        if (showErrors)
            ErrorBox(message);
        out.RestoreGenerationState();
        return -1;
    };

    // The event position is recognised only when EV is its sole name; an alias beside it would
    // make it an ordinary field.
    QList<Position> positions = readSignature(signature);
    qsizetype eventIndex = -1;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        if (positions.at(i).names == u"|EV|")
            eventIndex = i;
    }

    HashArgArray args;
    int maxCount = 0;
    QString list = arguments;
    // This call decides between the positional and the name:value form. On a negative count,
    // args[0] holds the error text instead of an argument.
    const int count = New_ExtractStringArgumentsByCommas(list, args, maxCount, state.NameValueForm);
    if (count < 0)
        return failed(args[0] + QStringLiteral(" in ") + functionName);

    if (state.NameValueForm) {
        for (int i = 0; i < count; ++i) {
            const QString& argument = args[i];
            // Only the first colon separates name and value, so a value may itself contain colons.
            const qsizetype colon = argument.indexOf(u':');
            if (colon < 0)
                return failed(QStringLiteral("The argument ") + argument + QStringLiteral(" in ") + functionName
                              + QStringLiteral(" is not a name-value pair. If one argument is specified as one, all must be"));
            const QString name = u'|' + argument.left(colon).trimmed().toUpper() + u'|';
            const QString value = argument.mid(colon + 1).trimmed();
            bool found = false;
            // The search does not stop at the first match: a name shared by several positions
            // fills all of them.
            for (Position& p : positions) {
                if (!p.names.contains(name))
                    continue;
                if (p.given)
                    return failed(QStringLiteral("You have listed argument named \"") + name + QStringLiteral("\" more than once in ")
                                  + functionName + QStringLiteral(". It can only be mentioned once."));
                // A named argument with nothing after its colon replaces the default with an empty
                // value, while an empty positional argument keeps the default.
                p.value = value;
                p.given = true;
                found = true;
            }
            if (!found)
                return failed(QStringLiteral("The argument name \"") + name + QStringLiteral("\" in ") + functionName
                              + QStringLiteral(" is not valid for this hash function"));
        }
    } else {
        // The positional form needs one argument for each position, so optional ones must still be
        // present as empty text between commas.
        if (count != positions.size())
            return failed(QStringLiteral("The number of comma-delimited arguments in ") + functionName
                          + QStringLiteral(". is not the required number. You need ") + QString::number(positions.size())
                          + QStringLiteral(", but you have ") + QString::number(count));
        for (int i = 0; i < count; ++i) {
            if (!args[i].isEmpty())
                positions[i].value = args[i];
        }
    }

    // Runs after matching, so a non-empty default satisfies a required position.
    for (const Position& p : positions) {
        if (p.required && p.value.isEmpty())
            return failed(QStringLiteral("In ") + functionName
                          + QStringLiteral(" you have omitted a required argument. Clue: In the Name Value Pair form of this "
                                           "function the missing argument is called ")
                          + namesForClue(p.names));
    }

    bool connect = false;
    for (const Position& p : positions)
        connect = connect || p.special == u"IsConnectEvent";

    QString handler;
    QString codeItems;
    // Without a handler no code is allocated, and `codeItems` stays empty, which later suppresses
    // the event record.
    if (eventIndex >= 0 && !positions.at(eventIndex).value.isEmpty()) {
        handler = positions.at(eventIndex).value;
        QString code;
        if (letter == u"6") {
            // One connect handler, and one that answers no other event.
            const QString refused = RegisterFixedEvent(state, handler, PanelEvent::Connect, functionName);
            if (!refused.isEmpty()) {
                ErrorBox(refused);
                out.RestoreGenerationState();
                return -1;
            }
            code = QString(QChar(PanelEvent::Connect));
        } else {
            code = AllocateEventCode(state, handler, 0);
        }
        if (code.isEmpty())
            return failed(QStringLiteral("I'm very sorry, but you have more events than I can handle. You may be able to "
                                         "re-arrange your program to free up some events. ")
                          + NewLine + QStringLiteral("Please report this to Morva Dazudovo."));
        codeItems = EventCodeItems(code);
        // The handler name must not reach the panel, so the position now holds the code as print
        // items, such as 'E, for code 14.
        positions[eventIndex].value = codeItems;
    }

    bool registered = false;
    if (!connect) {
        bool started = false;
        // The start item is written on the first call only. An empty item writes nothing else, so
        // it serves just to open the message.
        auto write = [&](const QString& item) {
            if (!started) {
                doiiHMIPrintText(out, state.HMIPort, HmiStartItem(letter), sourceLine, fileTrace);
                state.PanelByteCount += 2;
                started = true;
            }
            if (!item.isEmpty())
                doiiHMIPrintText(out, state.HMIPort, item, sourceLine, fileTrace);
        };
        for (qsizetype i = 0; i < positions.size(); ++i) {
            Position& p = positions[i];
            if (p.special == u"ButEv2Ev") {
                // For this treatment the first position and the event may not both be empty, since
                // one of them has to identify the button.
                const bool noEvent = eventIndex < 0 || positions.at(eventIndex).value.isEmpty();
                if (noEvent && positions.at(0).value.isEmpty())
                    return failed(QStringLiteral("In ") + functionName + QStringLiteral(" you may leave out ID or EV, but not both!"));
            } else if (p.special == u"Uses05Terminator" || p.special == u"InputEvent") {
                // These events reply with data, so they are recorded here and the flag stops the
                // later record without data. An InputEvent also asks for a float to be extracted
                // before its handler runs.
                if (!handler.isEmpty())
                    RecordHMIEvent(state, handler, handler, p.special == u"InputEvent" ? FloatExtraction : NoExtraction,
                                   codeItems, EventReply::Data, sourceLine);
                registered = true;
            }
            write(QString());
            if (i == eventIndex) {
                // The printing routine puts a comma before each item, so the trailing comma of the
                // code items has to go: 'E, is written as 'E.
                QString value = p.value;
                if (value.endsWith(u','))
                    value.chop(1);
                if (!value.isEmpty()) {
                    write(value);
                    state.PanelByteCount += int(value.size());
                }
            } else {
                QString value = p.value;
                while (!value.isEmpty()) {
                    QString piece;
                    QList<QString> pieces;
                    const QString lead = value.trimmed();
                    // A parenthesised group is split at its commas and each part is translated on
                    // its own; the outer loop then continues with the text left in `value`. Text
                    // without a leading parenthesis is taken whole.
                    if (lead.startsWith(u'(')) {
                        value = lead.mid(1);
                        piece = New_CloseParens(value);
                        if (IsErrorMarked(piece))
                            return failed(piece.mid(1));
                        // An error-marked result carries its mark in the first character, which is
                        // dropped before the message is shown.
                        HashArgArray parts;
                        int partMax = 0;
                        bool partForm = false;
                        const int parts_ = New_ExtractStringArgumentsByCommas(piece, parts, partMax, partForm);
                        for (int k = 0; k < parts_; ++k)
                            pieces.append(parts[k]);
                    } else {
                        pieces.append(value);
                        value.clear();
                    }
                    for (QString text : pieces) {
                        // One field can hold several tokens in a row, each shortening `text`. The
                        // size check ends the loop when a token takes nothing, which would
                        // otherwise repeat forever.
                        while (!text.isEmpty()) {
                            const qsizetype before = text.size();
                            HashArgTokenPtr token = New_MakeHashArgTranslator(text, cmdContext, funcContext, out.State().EquSymbols());
                            const QString message = token->Emit(out, sourceLine, fileTrace);
                            if (!message.isEmpty())
                                return failed(message + QStringLiteral(" in ") + functionName);
                            if (text.size() == before)
                                break;
                        }
                    }
                }
            }
            // The separator is written even when the field is empty, so later fields keep their
            // place: values a, empty and c give a, 02, 02, c.
            if (i + 1 < positions.size()) {
                write(HexByteItem(2));
                state.PanelByteCount += 1;
            }
        }
        write(HexByteItem(3));
        state.PanelByteCount += 1;
    }

    // Handles events that reply with the code alone. A connect event comes here without any
    // message having been written.
    if (!registered && !codeItems.isEmpty()) {
        if (connect)
            RecordHMIEvent(state, handler, handler, NoExtraction, QStringLiteral("'6,"), EventReply::NoData, sourceLine);
        else
            RecordHMIEvent(state, handler, handler, NoExtraction, codeItems, EventReply::NoData, sourceLine);
    }
    return CheckPanelByteCount(state);
}

int EmitPanelMessageVariants(HashCodeWriter& out, const QString& letter, const QString& arguments,
                             const QString& signatures, const QString& functionName, qint32 sourceLine,
                             const QString& fileTrace, qint32 cmdContext, qint32 funcContext)
{
    // Attempts run with errors hidden, because a mismatch is expected until the right signature is
    // reached. The order matters when arguments fit more than one signature.
    for (const QString& signature : signatures.split(u'\r')) {
        if (EmitNameValuePanelMessage(out, letter, arguments, signature, functionName, sourceLine, fileTrace, cmdContext,
                                      funcContext, false)
            == 0)
            return 0;
    }
    QString message = QStringLiteral("The arguments in the ") + functionName
        + QStringLiteral(" hash function do not match any of the allowed variations.");
    // The hint is added only for the bar graph letter, whose function name changed meaning.
    if (letter == QString(QChar(char(PanelLetter::BarGraph))))
        message += NewLine
            + QStringLiteral("Hint: The name HBar has been re-assigned to a shiny new version of the function. The old form is now "
                             "called HBarOld. ")
            + NewLine + QStringLiteral("If this is an older program, please change to HBarOld and it should work.");
    ErrorBox(message);
    return -1;
}

} // namespace morva

/*
 * Turns operand text into numbers and argument lists into bytes. EvaluateOperand resolves the text
 * through the symbol source, classifies it with kindOf, checks the kind against the caller's mask,
 * fetches the value from the symbol source or from literalOf, and passes it through inRange.
 * OperandValue folds that result into a single number, while ParseDataList and ParseStringToUV
 * evaluate their numeric items with it and hand messages back in the same string that otherwise
 * carries the result. DataListFault then interprets what ParseDataList returned.
 */
#include "instructions/core/OperandParsing.h"
#include "instructions/core/DecimalText.h"
#include "instructions/core/OperandSymbols.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/NumberConversions.h"

#include <cmath>

namespace morva {

namespace {

const QString Quote = QStringLiteral("\"");
// ParseDataList's refusals of a list that gives no byte.
const QString MissingItem = QStringLiteral("Missing argument or list item");
const QString MissingArgument = QStringLiteral("Missing argument");

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c)
{
    return isDigit(c) || (c >= u'A' && c <= u'F');
}

bool isNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || isDigit(c) || c == u'.';
}

bool isFloatWord(const QString& t)
{
    return t == u"INF" || t == u"+INF" || t == u"-INF" || t == u"INFINITY" || t == u"-INFINITY" || t == u"NAN";
}

// The kind of a trimmed, upper-cased text.
int kindOf(const QString& t)
{
    if (t.isEmpty())
        return KindEmpty;
    // The truth letters and the floating words are tested first because they would also pass as
    // names.
    if (t == u"T" || t == u"F")
        return KindTruth;
    if (isFloatWord(t))
        return KindFloat;
    const QChar h = t.at(0);
    const QStringView r = QStringView(t).mid(1);
    if (h == u'-') {
        // The rest after the sign is classified on its own, so a blank may follow the sign. A
        // negative whole number counts as KindFloat: a mask without that bit refuses "-5".
        const int k = kindOf(r.trimmed().toString());
        return k == KindDecimal || k == KindFloat ? KindFloat : KindInvalid;
    }
    if (h == u'\'') {
        if (r.isEmpty())
            return KindInvalid;
        for (QChar c : r)
            if (!isHexDigit(c))
                return KindInvalid;
        return KindHex;
    }
    if (isDigit(h)) {
        int points = 0;
        for (QChar c : r) {
            if (c == u'.')
                ++points;
            else if (!isDigit(c))
                return KindInvalid;
        }
        return points == 0 ? KindDecimal : points == 1 ? KindFloat : KindInvalid;
    }
    if (isNameStart(h)) {
        for (QChar c : r)
            if (!isNameChar(c))
                return KindInvalid;
        return KindName;
    }
    if (h == u'%') {
        if (r.isEmpty())
            return KindInvalid;
        for (QChar c : r)
            if (c != u'0' && c != u'1' && c != u' ')
                return KindInvalid;
        return KindBinary;
    }
    // What follows the "!" is not checked here; the symbol source's LabelValue gets the whole
    // text.
    if (h == u'!')
        return KindLabel;
    return KindInvalid;
}

OperandResult refused()
{
    return OperandResult{OperandResult::Refused, -1, false};
}

// The literal flag sets a written number apart from one that a symbol supplied, which OperandValue
// needs for negative values.
OperandResult literalValue(qint64 v)
{
    return OperandResult{OperandResult::Value, qint32(v), true};
}

// The value of a literal of the given kind; refused when it does not fit 32 bits.
OperandResult literalOf(int kind, const QString& s)
{
    switch (kind) {
    case KindDecimal: {
        qint64 v = 0;
        for (QChar c : s) {
            // Testing the limit at each digit keeps v from overflowing however long the text is.
            // The tighter signed limit follows after the loop, so 2147483647 passes and 2147483648
            // is refused.
            v = v * 10 + (c.unicode() - '0');
            if (v > 0xFFFFFFFFLL)
                return refused();
        }
        if (v > 0x7FFFFFFFLL)
            return refused();
        return literalValue(v);
    }
    case KindHex: {
        // Eight significant digits at most; the top bit set gives a negative value.
        quint64 v = 0;
        for (QChar c : QStringView(s).mid(1)) {
            v = v * 16 + quint64(isDigit(c) ? c.unicode() - '0' : c.unicode() - 'A' + 10);
            if (v > 0xFFFFFFFFULL)
                return refused();
        }
        // 'FFFF stays 65535, while 'FFFFFFFF becomes -1.
        return literalValue(qint32(quint32(v)));
    }
    case KindTruth:
        return literalValue(s == u"T" ? 255 : 0);
    case KindBinary: {
        // A blank takes back the doubling, so blanks only separate groups of digits.
        qint32 v = 0;
        // For "%10 1" v goes 1, 2, then 4 and back to 2 at the blank, and ends as 5.
        for (QChar c : QStringView(s).mid(1)) {
            v *= 2;
            if (v > 32767)
                return refused();
            if (c == u'1') {
                v += 1;
                if (v > 32767)
                    return refused();
            } else if (c == u' ') {
                v /= 2;
            }
        }
        return literalValue(v);
    }
    case KindFloat: {
        // The floating words have no whole-number value, also when written "- INF".
        QString word = s;
        word.remove(u' ');
        if (isFloatWord(word) || word == u"-NAN")
            return refused();
        const auto v = RoundToLong(LeadingDecimal(s, true));
        if (!v)
            return refused();
        return literalValue(*v);
    }
    default:
        return refused();
    }
}

// The range rules of the mask.
OperandResult inRange(OperandResult r, int mask)
{
    if (r.status != OperandResult::Value)
        return r;
    // Values 0 to 255 pass under every mask; each wider range needs one of the bits named for it.
    // A 16-bit number may be written signed or unsigned, so -1 and 65535 fall under the same rule.
    // Below -32768 or above 16777215 nothing passes.
    const qint64 v = r.value;
    bool allowed = false;
    if (v >= 0 && v <= 255)
        allowed = true;
    else if (v >= 256 && v <= 32767)
        allowed = mask & (MaskNvem0Range16 | MaskWide | MaskRange15);
    else if ((v >= -32768 && v <= -1) || (v >= 32768 && v <= 65535))
        allowed = mask & (int(MaskNvem0Range16) | int(MaskWide) | int(KindLabel));
    else if (v >= 65536 && v <= 16777215)
        allowed = mask & (int(MaskWide) | int(KindLabel));
    return allowed ? r : refused();
}

} // namespace

int TokenKind(const QString& text)
{
    return kindOf(text.trimmed().toUpper());
}

OperandResult EvaluateOperand(OperandSymbolSource& symbols, const QString& text, int kindMask, NameUse use)
{
    QString s = symbols.ResolveSymbol(text);
    // Without this mask bit an empty operand is refused: KindEmpty either misses the mask or ends
    // in the default branch of literalOf.
    if ((kindMask & MaskEmptyIsZero) && s.isEmpty())
        return literalValue(0);
    // One quoted character stands for its code. This has to come before the upper-casing below, or
    // "a" would give 65 instead of 97; left in its quotes, the text would be KindInvalid.
    if ((kindMask & (KindDecimal | KindHex | KindBinary)) && s.size() == 3 && s.at(0) == u'"' && s.at(2) == u'"')
        s = QString::number(s.at(1).unicode());
    s = s.trimmed().toUpper();
    const int k = kindOf(s);
    if (k == KindInvalid || (kindMask & k) == 0)
        return refused();

    OperandResult r;
    switch (k) {
    case KindName: {
        qint32 v = -1;
        if (kindMask & MaskNvem0Range16) {
            // An answer of -1 lets the ordinary symbols try the name next, while -2 ends the
            // evaluation at once.
            v = symbols.Nvem0LabelAddress(s);
            if (v == -2)
                return OperandResult{OperandResult::Nvem0Failed, -2, false};
        }
        if (v == -1) {
            v = symbols.SymbolValue(s, use);
            // The value -1 also ends here for a name that is defined as -1. ParseDataList tells
            // the two apart by asking UndefinedNameReported.
            if (v == -1)
                return OperandResult{OperandResult::Undefined, -1, false};
            if (v == -3)
                return OperandResult{OperandResult::BadDefinition, -3, false};
        }
        r = OperandResult{OperandResult::Value, v, false};
        break;
    }
    case KindLabel: {
        const qint32 v = symbols.LabelValue(s);
        if (v == -2)
            return OperandResult{OperandResult::UndefinedLabel, -2, false};
        r = OperandResult{OperandResult::Value, v, false};
        break;
    }
    default:
        r = literalOf(k, s);
        break;
    }
    // Values of names and labels obey the same range rules as literals; a kind that the mask
    // allows can still be refused for its size.
    return inRange(r, kindMask);
}

qint32 OperandValue(OperandSymbolSource& symbols, const QString& text, int kindMask)
{
    const OperandResult r = EvaluateOperand(symbols, text, kindMask);
    switch (r.status) {
    case OperandResult::Value:
        // A negative literal becomes -1, the same number as a refusal. A negative value from a
        // symbol comes back unchanged, so -2 and -3 can be values as well as failure codes;
        // callers that must tell them apart need EvaluateOperand.
        return r.literal && r.value < 0 ? -1 : r.value;
    case OperandResult::BadDefinition:
        return -3;
    case OperandResult::UndefinedLabel:
    case OperandResult::Nvem0Failed:
        return -2;
    case OperandResult::Refused:
    case OperandResult::Undefined:
        break;
    }
    return -1;
}

// Walks the list as a state machine and returns the number of bytes, one per character of bytes.
// It returns -2 with a message in bytes, or -3 without one, when bytes may still hold the items
// read so far. The list 1,"AB" gives 3. Since bytes is emptied before the list is read, the two
// must not be the same string.
int ParseDataList(OperandSymbolSource& symbols, QString& bytes, const QString& list)
{
    enum class St { Item, AfterItem, Text, Close };
    St st = St::Item;
    bytes.clear();
    const qsizetype n = list.size();
    qsizetype i = 0;
    auto fail = [&bytes](const QString& message) {
        bytes = message;
        return -2;
    };
    // A name that the symbol service has shown as undefined (a name defined as -1 is not one).
    auto undefinedAndReported = [&symbols](const OperandResult& v) {
        return v.status == OperandResult::Undefined && symbols.UndefinedNameReported();
    };
    // The item from i up to the next comma (or the end); i moves onto that comma.
    auto takeItem = [&]() {
        qsizetype comma = list.indexOf(u',', i);
        if (comma < 0)
            comma = n;
        const QString item = list.mid(i, comma - i);
        i = comma;
        return item;
    };

    while (true) {
        switch (st) {
        case St::Item: {
            if (i >= n)
                return fail(MissingItem);
            const QChar c = list.at(i);
            if (c == u' ' || c == u'\t') {
                ++i;
            } else if (c == u'"') {
                ++i;
                st = St::Text;
            } else if (c == u',') {
                return fail(QStringLiteral("Unexpected comma in list"));
            } else if (c == u'#') {
                ++i;
                const QString item = takeItem();
                const OperandResult v = EvaluateOperand(symbols, item, MaskUpTo24Bit, NameUse::DataListItem);
                if (undefinedAndReported(v))
                    return -3;
                // A negative value (or a bad definition) cannot be written as two bytes.
                if (!v.ok() || v.value < 0)
                    return fail(QStringLiteral("Invalid argument: ") + item);
                if (v.value >= 65536)
                    return fail(QStringLiteral("16-bit argument exceeds 65536: ") + item);
                // The high byte goes first: #258 gives the bytes 1 and 2.
                bytes.append(QChar(v.value / 256));
                bytes.append(QChar(v.value % 256));
                st = St::AfterItem;
            } else {
                const QString item = takeItem();
                const QString r = symbols.ResolveSymbol(item);
                if (r != item) {
                    // A "#EQU" symbol: its value as one byte, or else its text byte by byte.
                    const OperandResult v = EvaluateOperand(symbols, r, MaskByte, NameUse::DataListItem);
                    if (v.ok()) {
                        bytes.append(QChar(v.value));
                        st = St::AfterItem;
                    } else if (v.status == OperandResult::Refused || v.status == OperandResult::Undefined) {
                        // A symbol whose text is ABC, itself no defined name, gives the bytes 65,
                        // 66 and 67.
                        for (QChar ch : r)
                            bytes.append(QChar(ch.unicode() & 0xFF));
                        st = St::AfterItem;
                    }
                } else {
                    const OperandResult v = EvaluateOperand(symbols, item, MaskByte, NameUse::DataListItem);
                    if (v.status == OperandResult::BadDefinition || undefinedAndReported(v))
                        return -3;
                    if (!v.ok())
                        return fail(QStringLiteral("Invalid argument: ") + item);
                    bytes.append(QChar(v.value));
                    st = St::AfterItem;
                }
            }
            break;
        }
        case St::AfterItem:
            if (i >= n) {
                st = St::Close;
            } else if (list.at(i) == u',') {
                ++i;
                // Back in Item, the end of the list counts as a missing item, so "1," is refused.
                st = St::Item;
            } else {
                // An item always ends at a comma or at the end of the list.
                FatalInternalError(57);
                return -3;
            }
            break;
        case St::Text:
            if (i >= n)
                return fail(QStringLiteral("No closing ") + Quote);
            if (list.at(i) == u'"')
                st = St::Close;
            else
                bytes.append(QChar(list.at(i).unicode() & 0xFF));
            ++i;
            break;
        // Reached after a closing quote and, as the common way out, from AfterItem at the end of
        // the list. A quote directly after the closing one stands for a quote character and
        // reopens the text: "a""b" gives the three bytes a, " and b. A blank after the closing
        // quote is a syntax error.
        case St::Close:
            if (i >= n) {
                // Only a list such as "" gets here without a byte.
                if (bytes.isEmpty())
                    return fail(MissingArgument);
                return int(bytes.size());
            }
            if (list.at(i) == u'"') {
                ++i;
                bytes.append(u'"');
                st = St::Text;
            } else if (list.at(i) == u',') {
                st = St::AfterItem;
            } else {
                return fail(QStringLiteral("Syntax error in argument list, possibly missing comma"));
            }
            break;
        }
    }
}

// Picks the message for a ParseDataList result: no value when 1 to most bytes came out, an empty
// text for -3, the parser's own message for -2. The caller's message replaces the two "missing"
// texts, recognised by comparing strings, and also covers a list with too many bytes.
std::optional<QString> DataListFault(int n, const QString& bytes, int most, const QString& ownMessage)
{
    if (n >= 1 && n <= most)
        return std::nullopt;
    if (n == -3)
        return QString();
    if (n == -2 && bytes != MissingItem && bytes != MissingArgument)
        return bytes;
    return ownMessage;
}

// An index of -1 on entry means that the operand is the quoted text alone; otherwise it must also
// hold the index and a comma. On success operand becomes the bare text and 0 is returned; on
// failure it becomes the message and the result is -2.
int ParseStringToUV(OperandSymbolSource& symbols, QString& operand, int& length, int& index)
{
    if (index == -1) {
        // One lone quote is not a quoted text.
        if (operand.size() < 2 || !operand.startsWith(u'"') || !operand.endsWith(u'"')) {
            operand = QStringLiteral("You need a text string enclosed in ") + Quote + QStringLiteral("...") + Quote;
            return -2;
        }
        operand = operand.mid(1, operand.size() - 2);
        length = int(operand.size());
        return 0;
    }
    const qsizetype k = operand.indexOf(u',');
    const qsizetype q = operand.indexOf(u'"');
    // The comma must come before the first quote, so a comma inside the text is not taken as the
    // separator. With 5,"AB" the index becomes 5, the length 2 and the operand AB.
    if (k > 0 && q >= k) {
        const OperandResult v = EvaluateOperand(symbols, operand.left(k), MaskByteNoTruth);
        if (v.ok()) {
            index = v.value;
            QString text = operand.mid(q + 1);
            if (text.endsWith(u'"'))
                text.chop(1);
            length = int(text.size());
            operand = text;
            return 0;
        }
    }
    operand = QStringLiteral("The StringToUV instruction needs two arguments separated by a comma. The first must be an index into U")
        + QStringLiteral(" The second must be a text string inside ") + Quote + QStringLiteral("quotation marks") + Quote;
    return -2;
}

// Returns an empty text when the label is valid or there is none, and otherwise the message to
// show.
QString CheckLineLabel(const QString& text)
{
    QString h = text.toUpper();
    for (const QChar stop : {u':', u';', u'*'}) {
        // Cuts "loop: ;x" down to LOOP. A stop character in first place is not cut off, so it
        // fails the name check below.
        const qsizetype at = h.indexOf(stop);
        if (at > 0)
            h = h.left(at);
    }
    if (h.isEmpty())
        return QString();
    bool valid = h.at(0) == u'!' || isNameStart(h.at(0));
    for (qsizetype i = 1; valid && i < h.size(); ++i)
        valid = isNameChar(h.at(i));
    if (!valid)
        return text + QStringLiteral(" is not a valid line label.");
    // kindOf reads a lone T or F as a truth value, so an operand could not refer to such a label.
    if (h == u"T" || h == u"F")
        return QStringLiteral("You may not use ") + Quote + u'T' + Quote + QStringLiteral(" or ") + Quote + u'F' + Quote
            + QStringLiteral(" as a line label. They are reserved for the special values True and False.");
    return QString();
}

} // namespace morva

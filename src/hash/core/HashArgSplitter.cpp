/*
 * Splits an argument list at its outer commas in one pass over a private copy, the caller's text
 * being emptied at the start. At a bracket or an opening quote the scan hands its position to
 * readGroup or readQuoted, which return the contents and leave the position after the closing
 * character. These readers report failure as an error-marked text, from which the splitter takes
 * the message before it returns -1. The two public readers run the same code on the front of a
 * text.
 */
#include "hash/core/HashArgSplitter.h"
#include "hash/core/HashScanners.h"
#include "shell/core/text/TextBasics.h"

namespace morva {

namespace {

QString errorMarked(const QString& message)
{
    return QChar(HashErrorMark) + message;
}

// Reads a quoted string or group from `text` at `pos` (just after its opening character) and
// moves `pos` past it.
QString readQuoted(const QString& text, qsizetype& pos)
{
    QString contents;
    while (pos < text.size()) {
        const QChar c = text.at(pos++);
        if (c != u'"') {
            contents.append(c);
        } else if (pos < text.size() && text.at(pos) == u'"') {
            // A doubled quote is kept as two characters and does not end the string: from a""b",c
            // the contents are a""b and the position stops at the comma.
            contents.append(QStringLiteral("\"\""));
            ++pos;
        } else {
            return contents;
        }
    }
    return errorMarked(QStringLiteral("Mismatched quotes"));
}

QString readGroup(const QString& text, qsizetype& pos)
{
    QString contents;
    while (pos < text.size()) {
        const QChar c = text.at(pos++);
        if (c == u')')
            return contents;
        if (c == u'(' || c == u'"') {
            // The recursion pairs each inner bracket with its own close, and a string is read
            // whole, so a ")" inside quotes does not end the group.
            const QString inner = c == u'(' ? readGroup(text, pos) : readQuoted(text, pos);
            if (IsErrorMarked(inner))
                return inner;
            const QChar close = c == u'(' ? QChar(u')') : QChar(u'"');
            contents += c + inner + close;
        } else {
            contents.append(c);
        }
    }
    return errorMarked(QStringLiteral("Mismatched parenthesis"));
}

QString readFront(QString& text, QString (*reader)(const QString&, qsizetype&))
{
    qsizetype pos = 0;
    const QString result = reader(text, pos);
    text = IsErrorMarked(result) ? QString() : text.mid(pos);
    return result;
}

} // namespace

QString ReadQuotedArgument(QString& text)
{
    return readFront(text, readQuoted);
}

QString ReadParenthesisedArgument(QString& text)
{
    return readFront(text, readGroup);
}

int New_ExtractStringArgumentsByCommas(QString& args, std::span<QString> result, int& maxCount, bool& nameValueForm)
{
    const int upperBound = int(result.size()) - 1;
    if (maxCount == 0)
        maxCount = upperBound;
    // Never past the array, whatever the caller asks.
    const int limit = qMin(maxCount, int(result.size()));
    for (int i = 0; i < limit; ++i)
        result[i].clear();
    nameValueForm = false;

    const QString list = args;
    args.clear();
    if (list.trimmed().isEmpty()) {
        nameValueForm = true;
        return 0;
    }

    auto fail = [&result](const QString& message) {
        if (!result.empty())
            result[0] = message;
        return -1;
    };
    const QString tooMany = QStringLiteral("Too many arguments in hash function");

    int index = 0;
    // While started is false, blanks are dropped and a quote opens a string; marked means that a
    // colon may no longer follow in this argument.
    bool started = false;
    bool marked = false;
    qsizetype pos = 0;
    while (pos < list.size()) {
        const QChar c = list.at(pos++);
        if (c == u',') {
            if (index >= limit)
                return fail(tooMany);
            result[index] = RightTrimBlanks(result[index]);
            ++index;
            started = false;
            marked = false;
            continue;
        }
        if (c == u' ' && !started)
            continue;
        if (index >= limit)
            return fail(tooMany);
        QString& element = result[index];
        if (c == u':') {
            if (marked)
                return fail(QStringLiteral("Bad name-value pair syntax"));
            marked = true;
            nameValueForm = true;
            element.append(c);
        } else if (c == u'(') {
            started = true;
            marked = true;
            const QString group = readGroup(list, pos);
            if (IsErrorMarked(group))
                return fail(group.mid(1));
            element += u'(' + group + u')';
        } else if (c == u'"' && !started) {
            const QString quoted = readQuoted(list, pos);
            if (IsErrorMarked(quoted))
                return fail(quoted.mid(1));
            element = u'"' + quoted + u'"';
        } else {
            // After other text a quote is an ordinary character, so ab"c,d" splits at its comma
            // into ab"c and d".
            if (c == u'"')
                marked = true;
            else
                started = true;
            element.append(c);
        }
    }
    // A final comma opens one more, empty argument: with room for two, "a," returns 2 but "a,b,"
    // fails here.
    if (index >= limit)
        return fail(tooMany);
    result[index] = RightTrimBlanks(result[index]);
    return index + 1;
}

} // namespace morva

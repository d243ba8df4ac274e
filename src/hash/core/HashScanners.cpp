/*
 * Cuts hash lines into their parts: functions with argument lists, single arguments, quoted
 * strings, parenthesised text and plain text. The scanners consume their input, so a caller can go
 * on with what remains in the same variable. A list taken by ExtractHashFunction is still one
 * text, which SplitHashArguments then divides. Failures come back in the result itself, as a
 * marked message from the text scanners or as -1 with the message in the first slot from the
 * split.
 */
#include "hash/core/HashScanners.h"
#include "instructions/core/EquSymbols.h"
#include "shell/core/text/NewLine.h"

namespace morva {

namespace {

QString errorMarked(const QString& message)
{
    return QChar(HashErrorMark) + message;
}

bool isComment(QChar c)
{
    return c == u';' || c == u'*';
}

} // namespace

// Walks the trimmed text one character at a time and stops behind the first complete function.
// From "Foo(a(b),c) Bar(1)" it returns "Foo", sets arguments to "a(b),c" and leaves "Bar(1)" in
// text. The outer parentheses are dropped and the inner ones kept. Symbols are resolved in the
// arguments, not in the name. An empty name means that the text was blank or began with a comment.
QString ExtractHashFunction(QString& text, QString& arguments, const EquSymbolTable& symbols)
{
    enum class St { Start, Name, Args, Quoted, Nested, After };
    arguments.clear();
    const QString t = text.trimmed();
    QString name;
    St st = St::Start;
    int depth = 0;
    // Clearing the text as well keeps a caller that loops until it is empty from scanning the same
    // bad function again.
    auto fail = [&](const QString& reason) {
        text.clear();
        arguments.clear();
        return errorMarked(QStringLiteral("A Hash function is incorrectly specified.") + NewLine + reason);
    };

    qsizetype i = 0;
    bool stopped = false;
    for (; i < t.size() && !stopped; ++i) {
        const QChar c = t.at(i);
        switch (st) {
        case St::Start:
            if (c == u'(')
                return fail(QStringLiteral("Missing name before '('"));
            if (c == u')')
                return fail(QStringLiteral("Unexpected ')'"));
            if (c == u'"')
                return fail(QStringLiteral("Unexpected quotation mark"));
            if (isComment(c)) {
                text.clear();
                return QString();
            }
            name.append(c);
            st = St::Name;
            break;
        case St::Name:
            if (c == u'(') {
                depth = 1;
                st = St::Args;
            } else if (c == u')') {
                return fail(QStringLiteral("Unexpected ')' or missing '('"));
            } else if (c == u'"') {
                return fail(QStringLiteral("Unexpected quotation mark"));
            } else if (isComment(c)) {
                return fail(QStringLiteral("Unexpected comment marker"));
            } else {
                name.append(c);
            }
            break;
        // At this level a ";" or "*" outside quotes refuses the whole function, and a quotation
        // mark hides parentheses and comment characters until the next one.
        case St::Args:
            if (c == u'(') {
                ++depth;
                arguments.append(c);
                st = St::Nested;
            } else if (c == u')') {
                depth = 0;
                st = St::After;
            } else if (c == u'"') {
                arguments.append(c);
                st = St::Quoted;
            } else if (isComment(c)) {
                return fail(QStringLiteral("Unexpected comment marker"));
            } else {
                arguments.append(c);
            }
            break;
        case St::Quoted:
            arguments.append(c);
            if (c == u'"')
                st = St::Args;
            break;
        // Inside inner parentheses only the parentheses are examined: quotation marks and comment
        // characters pass as text. The outer "(" counts as depth 1, so coming back to 1 resumes
        // the normal rules.
        case St::Nested:
            arguments.append(c);
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                --depth;
                if (depth <= 1)
                    st = St::Args;
            }
            break;
        case St::After:
            if (c == u' ') {
                // skipped
            } else if (c == u',') {
                stopped = true;
            } else if (isComment(c)) {
                text.clear();
                arguments = symbols.Resolve(arguments);
                return name;
            } else {
                // The loop still increments i before it ends, so without this step the next
                // function would lose its first letter.
                --i; // put back: the next function starts here
                stopped = true;
            }
            break;
        }
    }

    if (!stopped) {
        switch (st) {
        case St::Start:
            text.clear();
            return QString();
        case St::Name:
            return fail(QStringLiteral("No argument list"));
        case St::Args:
        case St::Nested:
            return fail(QStringLiteral("Missing closing ')'"));
        case St::Quoted:
            return fail(QStringLiteral("Missing closing quote"));
        case St::After:
            break;
        }
    }
    text = t.mid(i);
    arguments = symbols.Resolve(arguments);
    return name;
}

// Divides a list at its commas and returns the number of arguments, 0 for a blank list. Commas and
// blanks inside quotes belong to the argument, and the quotes are removed. A doubled quote is
// refused, because the first one already closes the argument. Only the space counts as a blank, so
// a tab within a word stays part of it. The text is emptied even on failure.
int SplitHashArguments(QString& text, HashArgArray& args)
{
    enum class St { Between, Unquoted, Quoted, AfterQuote, AfterWord };
    for (QString& a : args)
        a.clear();
    const QString t = text.trimmed();
    text.clear();
    int index = 0;
    St st = St::Between;
    auto fail = [&args](const QString& reason) {
        for (QString& a : args)
            a.clear();
        args[0] = QStringLiteral("Bad argument in Hash function.") + NewLine + reason;
        return -1;
    };
    // Moves to the next slot; false when the array has no further slot.
    auto next = [&index]() {
        ++index;
        return index < HashArgSlots;
    };
    const QString tooMany = QStringLiteral("More than ") + QString::number(HashArgSlots) + QStringLiteral(" arguments");

    for (const QChar c : t) {
        const bool comma = c == u',';
        const bool quote = c == u'"';
        const bool blank = c == u' ';
        switch (st) {
        case St::Between:
            if (comma) {
                if (!next())
                    return fail(tooMany);
            } else if (quote) {
                st = St::Quoted;
            } else if (!blank) {
                args[index] = c;
                st = St::Unquoted;
            }
            break;
        case St::Unquoted:
            if (comma) {
                if (!next())
                    return fail(tooMany);
                st = St::Between;
            } else if (quote) {
                return fail(QStringLiteral("Unexpected quote"));
            } else if (blank) {
                // The blank ends the word and moves to the next slot at once, so the comma that
                // may follow must not move again. A closing quote works the same way.
                if (!next())
                    return fail(tooMany);
                st = St::AfterWord;
            } else {
                args[index].append(c);
            }
            break;
        case St::Quoted:
            if (quote) {
                if (!next())
                    return fail(tooMany);
                st = St::AfterQuote;
            } else {
                args[index].append(c);
            }
            break;
        case St::AfterQuote:
            if (comma)
                st = St::Between;
            else if (!blank)
                return fail(QStringLiteral("Unexpected character after closing quote"));
            break;
        case St::AfterWord:
            if (comma)
                st = St::Between;
            else if (!blank)
                return fail(QStringLiteral("Unexpected space character"));
            break;
        }
    }

    // The count depends on whether index has already moved on. After "a,b" it stands on the last
    // argument and 1 is added; after a closing quote it is already the count. A trailing comma
    // adds an empty argument, so "a," gives 2.
    switch (st) {
    case St::Between:
        return index > 0 ? index + 1 : 0;
    case St::Unquoted:
        return index + 1;
    case St::AfterQuote:
    case St::AfterWord:
        return index;
    case St::Quoted:
        break;
    }
    return fail(QStringLiteral("Expected a closing quote"));
}

// The caller must have checked that the text starts with a quote. Doubled quotes stay doubled in
// the result, so "a""b" followed by other text returns a""b and leaves that text. If the text runs
// out directly after a doubled quote, the contents are returned; any other missing end gives the
// marked message.
QString ExtractQuotedString(QString& text)
{
    QString contents;
    qsizetype i = 1; // the opening quote, unexamined
    bool lastWasQuote = false;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != u'"') {
            contents.append(c);
            lastWasQuote = false;
            ++i;
        } else if (i + 1 < text.size() && text.at(i + 1) == u'"') {
            contents.append(QStringLiteral("\"\""));
            lastWasQuote = true;
            i += 2;
        } else {
            // The closing quote: what follows it stays.
            text = text.mid(i + 1);
            return contents;
        }
    }
    text.clear();
    if (lastWasQuote)
        return contents;
    return errorMarked(QStringLiteral("Quotation marks don't match!"));
}

// Expects the text behind an opening parenthesis and returns what precedes its partner, which is
// dropped: "a(b)c) d" returns "a(b)c" and leaves " d". Quotation marks get no special treatment,
// so a parenthesis inside a string counts too.
QString New_CloseParens(QString& text)
{
    QString out;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (depth == 0) {
                text = text.mid(i + 1);
                return out;
            }
            --depth;
        }
        out.append(c);
    }
    text.clear();
    return errorMarked(QStringLiteral("New_CloseParens error. Ran out of Arg with unbalanced parens"));
}

// Splits in front of the first "b(" or "f(" in either case, even at the end of a longer word:
// "Tab(3)" gives "Ta" and leaves "b(3)". If the text starts with such a token, the result is empty
// and the text unchanged, so a looping caller must consume the token itself.
QString ExtractPlainText(QString& text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const QStringView front = QStringView(text).mid(i, 2);
        if (front.compare(u"B(", Qt::CaseInsensitive) == 0 || front.compare(u"F(", Qt::CaseInsensitive) == 0)
            break;
        ++i;
    }
    const QString plain = text.left(i);
    text = text.mid(i);
    return plain;
}

} // namespace morva

#include "shell/core/text/BoxText.h"

namespace morva {

namespace {

const QString Cut = QStringLiteral("...");

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A run cut to its first characters and "...". A run in quotes keeps its closing quote and what
// follows it (a full stop, a comma), so that the box still shows where the quoted text ends.
QString cutRun(QStringView run)
{
    QString out = run.left(BoxQuoteLength).toString() + Cut;
    const QChar first = run.front();
    if (first == u'"' || first == u'\'') {
        const qsizetype close = run.lastIndexOf(first);
        if (close >= BoxQuoteLength && run.size() - close <= 3)
            out += run.mid(close);
    }
    return out;
}

// The end of the line that starts at `start`: its CR or LF, or the end of the text.
qsizetype lineEnd(QStringView text, qsizetype start)
{
    const QChar* d = text.data();
    qsizetype end = start;
    while (end < text.size() && d[end] != u'\r' && d[end] != u'\n')
        ++end;
    return end;
}

// The line with its long runs without a blank cut.
QString cutLongRuns(QStringView line)
{
    QString out;
    const QChar* d = line.data();
    qsizetype i = 0;
    while (i < line.size()) {
        qsizetype end = i;
        while (end < line.size() && !isBlank(d[end]))
            ++end;
        const QStringView run = line.mid(i, end - i);
        if (run.size() > BoxQuoteLength) {
            out += cutRun(run);
        } else {
            out += run;
        }
        const qsizetype blanks = end;
        while (end < line.size() && isBlank(d[end]))
            ++end;
        out += line.mid(blanks, end - blanks);
        i = end;
    }
    return out;
}

} // namespace

QString LineForBox(const QString& line)
{
    if (line.size() <= BoxQuoteLength)
        return line;
    return line.left(BoxQuoteLength) + Cut;
}

QString TextForBox(const QString& text)
{
    // Nearly every box: nothing to cut, and the text is not copied.
    qsizetype longest = 0;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = lineEnd(text, start);
        longest = qMax(longest, end - start);
        start = end + 1;
    }
    if (longest <= BoxQuoteLength)
        return text;

    QString out;
    for (qsizetype start = 0; start <= text.size();) {
        const qsizetype end = lineEnd(text, start);
        const QStringView line = QStringView(text).mid(start, end - start);
        if (line.size() <= BoxQuoteLength) {
            out += line;
        } else {
            const QString cut = cutLongRuns(line);
            out += cut.size() > BoxMessageLineLength ? LineForBox(cut) : cut;
        }
        if (end >= text.size())
            break;
        out += text.at(end); // the line end, kept as it was
        start = end + 1;
    }
    return out;
}

} // namespace morva

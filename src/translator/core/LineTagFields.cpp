/*
 * Reads and writes the tag that follows the line tag mark in a source line. Both retyping
 * functions share one helper, which returns the line and, through a pointer, a problem text that
 * one of them shows and the other drops. The remaining functions build debugger name lines and
 * strip tabs or comments.
 */
#include "translator/core/LineTagFields.h"
#include "instructions/core/LineText.h"
#include "shell/core/services/Services.h"

#include <cstring>

namespace morva {

namespace {

void internalErrorBox(const QString& text)
{
    MsgBox(text, BoxCritical, QStringLiteral("This is probably fatal"));
}

} // namespace

namespace {

// The line with its type rewritten, or the reason why it is passed on unchanged.
QString retyped(const QString& line, QString* problem)
{
    const qsizetype mark = line.indexOf(QChar(LineTagMark));
    if (mark < 0) {
        if (!line.trimmed().isEmpty())
            *problem = QStringLiteral("Internal error 20140307-1: Unexpected untagged line in ChangeSomeTypeTagsToNVEM0. Please report to Morva");
        return line;
    }
    const qsizetype t = line.indexOf(QStringLiteral("T["), mark);
    if (t < 0) {
        *problem = QStringLiteral("Internal error 20140307-2: Missing tag in ChangeSomeTypeTagsToNVEM0. Please report to Morva");
        return line;
    }
    const qsizetype close = line.indexOf(u']', t + 2);
    // A type without its closing bracket passes unchanged and, unlike the two cases above, sets no
    // problem text.
    if (close < 0)
        return line;
    const QStringView type = QStringView(line).mid(t + 2, close - t - 2);
    if (type != u"1" && type != u"6" && type != u"7")
        return line;
    // Only the digits between the brackets are replaced: "T[6]" becomes "T[11]". Type 11 is not in
    // the list above, so a second run changes nothing.
    return line.left(t + 2) + QStringLiteral("11") + line.mid(close);
}

} // namespace

QString ChangeSomeTypeTagsToNVEM0(const QString& line)
{
    QString problem;
    const QString out = retyped(line, &problem);
    if (!problem.isEmpty())
        internalErrorBox(problem);
    return out;
}

QString RetypeAfterNvem0(const QString& line)
{
    QString problem;
    return retyped(line, &problem);
}

QString FormatNameListForDebug(const QString& list, LineType type)
{
    if (list.isEmpty())
        return QString();
    QString names = list;
    // The loop below needs an end for the last name too; without one, indexOf would give -1 and
    // start would fall back to 0 for ever.
    if (!names.endsWith(QChar(10)))
        names.append(QChar(10));
    const QString tail = QStringLiteral(" ;") + QChar(LineTagMark) + QStringLiteral("    T[") + QString::number(qint32(type))
        + QStringLiteral("]\r\n");
    QString out;
    qsizetype start = 0;
    while (start < names.size()) {
        const qsizetype end = names.indexOf(QChar(10), start);
        // The true argument cuts a name longer than 25 characters, which keeps the tags in one
        // column.
        out += names.mid(start, end - start).leftJustified(25, u' ', true) + tail;
        start = end + 1;
    }
    return out;
}

QString TabsToSpaces(const QString& text)
{
    QString t = text;
    t.replace(u'\t', u' ');
    return t;
}

QString StripTaggedComment(const QString& line)
{
    const qsizetype mark = line.indexOf(QChar(LineTagMark));
    if (mark < 1 || line.at(mark - 1) != u';')
        return StripComment(line);
    // The padding in front of the tag need not be read either; it is skipped four blanks at a
    // time.
    const char16_t* d = reinterpret_cast<const char16_t*>(line.constData());
    qsizetype end = mark - 1;
    constexpr quint64 fourBlanks = 0x0020002000200020ULL;
    while (end >= 4) {
        quint64 w;
        // All four 16-bit units are the same blank, so the comparison does not depend on byte
        // order; memcpy avoids an unaligned read.
        std::memcpy(&w, d + end - 4, sizeof w);
        if (w != fourBlanks)
            break;
        end -= 4;
    }
    while (end > 0 && d[end - 1] == u' ')
        --end;
    const QString text = StripComment(line.left(end));
    // An odd number of quotes means the cut fell inside a quoted text, where the ";" before the
    // mark need not start a comment, so the full line is read instead.
    return text.count(u'"') % 2 == 0 ? text : StripComment(line);
}

} // namespace morva

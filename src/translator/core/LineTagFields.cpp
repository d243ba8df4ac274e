#include "translator/core/LineTagFields.h"
#include "instructions/core/LineTags.h"
#include "instructions/core/LineText.h"
#include "shell/core/Services.h"

#include <cstring>
#include <limits>

namespace morva {

namespace {

// The digits (with a leading "-") from position i; empty when there are none.
qint64 readNumber(const QString& text, qsizetype i, bool* found)
{
    bool negative = false;
    if (i < text.size() && text.at(i) == u'-') {
        negative = true;
        ++i;
    }
    qint64 v = 0;
    bool any = false;
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9') {
        any = true;
        if (v <= std::numeric_limits<qint32>::max())
            v = v * 10 + (text.at(i).unicode() - '0');
        ++i;
    }
    *found = any;
    v = qMin<qint64>(v, std::numeric_limits<qint32>::max());
    return negative ? -v : v;
}

void internalErrorBox(const QString& text)
{
    MsgBox(text, vbCritical, QStringLiteral("This is probably fatal"));
}

} // namespace

QString StripLineTag(const QString& line)
{
    const qsizetype mark = line.indexOf(QChar(LineTagMark));
    if (mark < 0)
        return RightTrimBlanks(line);
    return RightTrimBlanks(line.left(qMax<qsizetype>(0, mark - 1)));
}

qint32 TagLineNumber(const QString& line)
{
    const qsizetype mark = line.indexOf(QChar(LineTagMark));
    if (mark < 0)
        return -1;
    const qsizetype l = line.indexOf(QStringLiteral("L["), mark);
    if (l < 0)
        return -1;
    bool found = false;
    const qint64 v = readNumber(line, l + 2, &found);
    return found ? qint32(v) : -1;
}

QString TagFileTrace(const QString& line)
{
    const qsizetype mark = line.indexOf(QChar(LineTagMark));
    if (mark < 0)
        return QString();
    const qsizetype gt = line.indexOf(u'>', mark);
    if (gt < 0)
        return QString();
    // The file field is the last field of the tag and ends with the line's last "]".
    qsizetype close = line.lastIndexOf(u']');
    if (close < gt)
        close = line.size();
    return line.mid(gt + 1, close - gt - 1);
}

QString ChangeSomeTypeTagsToNVEM0(const QString& line)
{
    const qsizetype mark = line.indexOf(QChar(LineTagMark));
    if (mark < 0) {
        if (!line.trimmed().isEmpty())
            internalErrorBox(QStringLiteral("Internal error 20140307-1: Unexpected untagged line in ChangeSomeTypeTagsToNVEM0. Please report to Morva"));
        return line;
    }
    const qsizetype t = line.indexOf(QStringLiteral("T["), mark);
    if (t < 0) {
        internalErrorBox(QStringLiteral("Internal error 20140307-2: Missing tag in ChangeSomeTypeTagsToNVEM0. Please report to Morva"));
        return line;
    }
    const qsizetype close = line.indexOf(u']', t + 2);
    if (close < 0)
        return line;
    const QString type = line.mid(t + 2, close - t - 2);
    if (type != u"1" && type != u"6" && type != u"7")
        return line;
    return line.left(t + 2) + QStringLiteral("11") + line.mid(close);
}

QString FormatNameListForDebug(const QString& list, qint32 type)
{
    if (list.isEmpty())
        return QString();
    QString names = list;
    if (!names.endsWith(QChar(10)))
        names.append(QChar(10));
    const QString tail = QStringLiteral(" ;") + QChar(LineTagMark) + QStringLiteral("    T[") + QString::number(type)
        + QStringLiteral("]\r\n");
    QString out;
    qsizetype start = 0;
    while (start < names.size()) {
        const qsizetype end = names.indexOf(QChar(10), start);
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
        std::memcpy(&w, d + end - 4, sizeof w);
        if (w != fourBlanks)
            break;
        end -= 4;
    }
    while (end > 0 && d[end - 1] == u' ')
        --end;
    const QString text = StripComment(line.left(end));
    return text.count(u'"') % 2 == 0 ? text : StripComment(line);
}

} // namespace morva

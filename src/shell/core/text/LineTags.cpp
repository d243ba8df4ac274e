/*
 * Writes source tags behind program lines and reads them back. The writers share one routine for
 * the fields, so a tag looks the same whether it ends a single string or grows a large buffer. The
 * readers look for the tag mark first and search for fields only from there, so brackets in the
 * program text are not taken for fields. Removing a tag relies on the ";" standing directly in
 * front of the mark.
 */
#include "shell/core/text/LineTags.h"
#include "shell/core/text/TextBasics.h"

#include <limits>

namespace morva {

namespace {

// The digits (with a leading "-") from position i, capped to 32 bits; found false without any.
qint64 readNumber(QStringView text, qsizetype i, bool* found)
{
    // A "-" without digits after it still leaves found false.
    bool negative = false;
    if (i < text.size() && text.at(i) == u'-') {
        negative = true;
        ++i;
    }
    qint64 v = 0;
    bool any = false;
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9') {
        any = true;
        // Once v passes the 32-bit maximum, further digits are skipped but not added. At most one
        // more step of ten follows the maximum, so the 64-bit value cannot overflow.
        if (v <= std::numeric_limits<qint32>::max())
            v = v * 10 + (text.at(i).unicode() - '0');
        ++i;
    }
    *found = any;
    v = qMin<qint64>(v, std::numeric_limits<qint32>::max());
    return negative ? -v : v;
}

} // namespace

void AppendTagFields(QString& out, qint32 lineNumber, const QString& file, LineType type)
{
    // ";", the mark and "L[" with at least six digits (a negative number keeps its sign in front
    // of them), "] T[", the type and "]  F[", made in place: the tag is written for every line.
    char16_t head[40];
    qsizetype n = 0;
    for (const char16_t c : {char16_t(u';'), LineTagMark, char16_t(u'L'), char16_t(u'[')})
        head[n++] = c;
    if (lineNumber < 0)
        head[n++] = u'-';
    // Digits come out lowest first and are popped from the end: 42 is stored as "24", gets four
    // zeros in front and becomes 000042. Ten digits are the most a 32-bit number needs, so this
    // array and head are large enough.
    char16_t digits[12];
    qsizetype count = 0;
    // Widening to 64 bits before qAbs keeps the smallest qint32 valid, and the count test makes 0
    // give one digit.
    for (quint64 v = quint64(qAbs(qint64(lineNumber))); v != 0 || count == 0; v /= 10)
        digits[count++] = char16_t(u'0' + v % 10);
    for (qsizetype k = count; k < 6; ++k)
        head[n++] = u'0';
    while (count > 0)
        head[n++] = digits[--count];
    for (const char c : {']', ' ', 'T', '['})
        head[n++] = char16_t(c);
    const qint32 t = qint32(type);
    // The number above has emptied digits, so count is 0 again here. The type is written without
    // leading zeros.
    for (quint32 v = quint32(t < 0 ? -qint64(t) : t); v != 0 || count == 0; v /= 10)
        digits[count++] = char16_t(u'0' + v % 10);
    if (t < 0)
        head[n++] = u'-';
    while (count > 0)
        head[n++] = digits[--count];
    for (const char c : {']', ' ', ' ', 'F', '['})
        head[n++] = char16_t(c);
    out.append(reinterpret_cast<const QChar*>(head), n);
    if (file.isEmpty())
        out += QLatin1String("BaseFile");
    else
        out += file;
    out += u']';
}

QString AddLineTag(const QString& line, qint32 lineNumber, const QString& file, LineType type)
{
    QString t = RightTrimBlanks(line);
    QString lineEnd;
    if (t.endsWith(QLatin1String("\r\n"))) {
        t.chop(2);
        lineEnd = QStringLiteral("\r\n");
    }
    // A second tag is never added, so a line can pass through here again and keep the position it
    // got first.
    if (t.contains(QChar(LineTagMark)))
        return t + lineEnd;
    QString out;
    out.reserve(t.size() + LineTagPadding(t.size()) + 40 + file.size());
    out += t;
    out += QString(LineTagPadding(t.size()), u' ');
    AppendTagFields(out, lineNumber, file, type);
    return out + lineEnd;
}

// The padding is counted from the text and not from out, which may already hold earlier lines. A
// text of 10 characters gets 240 blanks; one of 250 or more gets 3.
void AppendLineTag(QString& out, QStringView text, qint32 lineNumber, const QString& file, LineType type)
{
    out += text;
    out.resize(out.size() + LineTagPadding(text.size()), u' ');
    AppendTagFields(out, lineNumber, file, type);
}

QString AddHashLineTag(const QString& line)
{
    return AddLineTag(line, 0, QStringLiteral("#Hash"), LineType::HashGenerated);
}

qint32 LineTag::EditorLineNumber() const
{
    // A builder number counts from 1 and stays, while others count from 0 and go up by one: 42
    // gives 42 with type 6 but 43 with type 1. The largest qint32 is left alone because adding one
    // would overflow. Without a line field, and without a builder type, the result is 0.
    const bool builderLine = hasType && (type == qint32(LineType::BuilderComment) || type == qint32(LineType::BuilderSource));
    return builderLine || line == std::numeric_limits<qint32>::max() ? line : line + 1;
}

LineTag ReadLineTag(QStringView line)
{
    LineTag tag;
    const qsizetype mark = line.indexOf(QChar(LineTagMark));
    if (mark < 0) {
        tag.textEnd = line.size();
        return tag;
    }
    tag.tagged = true;
    // Steps back over the ";"; a mark at the very start of the line gives 0 and not -1.
    tag.textEnd = qMax<qsizetype>(0, mark - 1);
    bool found = false;
    if (const qsizetype l = line.indexOf(QLatin1String("L["), mark); l >= 0) {
        const qint64 v = readNumber(line, l + 2, &found);
        tag.hasLine = found;
        // The cast is safe because readNumber keeps the value within 32 bits.
        tag.line = found ? qint32(v) : -1;
    }
    if (const qsizetype t = line.indexOf(QLatin1String("T["), mark); t >= 0) {
        const qint64 v = readNumber(line, t + 2, &found);
        tag.hasType = found;
        tag.type = qint32(v);
    }
    if (const qsizetype f = line.indexOf(QLatin1String("F["), mark); f >= 0) {
        const qsizetype close = line.indexOf(u']', f + 2);
        // Without a closing "]" the field counts as absent, so no half-read name is returned.
        if (close >= 0) {
            tag.hasFile = true;
            tag.file = line.mid(f + 2, close - f - 2).toString();
        }
    }
    return tag;
}

// The result points into the caller's text and is valid only as long as that text is; StripLineTag
// returns a copy. Only spaces are trimmed, so a tab or a line end at the end stays.
QStringView StripLineTagView(QStringView line)
{
    const qsizetype mark = line.indexOf(QChar(LineTagMark));
    qsizetype end = mark < 0 ? line.size() : qMax<qsizetype>(0, mark - 1);
    while (end > 0 && line.at(end - 1) == u' ')
        --end;
    return line.left(end);
}

QString StripLineTag(const QString& line)
{
    return StripLineTagView(line).toString();
}

// Reads just this one field. A tag that holds -1 looks the same as a missing one here; ReadLineTag
// tells them apart through hasLine.
qint32 TagLineNumber(const QString& line)
{
    const qsizetype mark = line.indexOf(QChar(LineTagMark));
    if (mark < 0)
        return -1;
    const qsizetype l = line.indexOf(QLatin1String("L["), mark);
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
    // The last "]" stands before the ">" when the file field was cut off, as it may then be the
    // one of the type field. The trace then runs to the end of the line.
    if (close < gt)
        close = line.size();
    return line.mid(gt + 1, close - gt - 1);
}

// "a.mvt>defs.mvt>io.mvt" gives "defs.mvt>io.mvt"; without a ">" the result is empty.
QString IncludePartOfTrace(const QString& fileTrace)
{
    const qsizetype gt = fileTrace.indexOf(u'>');
    return gt < 0 ? QString() : fileTrace.mid(gt + 1);
}

} // namespace morva

#include "instructions/core/LineText.h"

namespace morva {

QString StripComment(const QString& line)
{
    QString out;
    StripCommentInto(line, out);
    return out;
}

void StripCommentInto(QStringView line, QString& out)
{
    enum class St { Normal, Blanks, Quoted };
    St st = St::Normal;
    // Written straight into a text of the line's length, which the result never passes.
    out.resize(line.size());
    QChar* const begin = out.data();
    QChar* d = begin;
    for (const QChar c : line) {
        if (st == St::Quoted) {
            *d++ = c;
            if (c == u'"')
                st = St::Normal;
            continue;
        }
        if (c == u' ' || c == u'\t') {
            if (st == St::Normal) {
                *d++ = u' ';
                st = St::Blanks;
            }
            continue;
        }
        if (c == u';' || c == u'*')
            break;
        *d++ = c;
        st = c == u'"' ? St::Quoted : St::Normal;
    }
    // Right-trimmed in place.
    while (d > begin && d[-1] == u' ')
        --d;
    out.truncate(d - begin);
}

QString SplitFirstToken(QString& line)
{
    // The line is cut in place: taking the front off a text of its own moves no characters.
    qsizetype end = line.size();
    while (end > 0 && line.at(end - 1) == u' ')
        --end;
    line.truncate(end);
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u' ' && !quoted) {
            const QString token = line.left(i);
            line.remove(0, i + 1);
            return token;
        }
    }
    const QString token = line;
    line.clear();
    return token;
}

} // namespace morva

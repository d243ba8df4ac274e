#include "instructions/core/LineText.h"

namespace morva {

QString StripComment(const QString& line)
{
    enum class St { Normal, Blanks, Quoted };
    St st = St::Normal;
    QString out;
    out.reserve(line.size());
    for (const QChar c : line) {
        if (st == St::Quoted) {
            out.append(c);
            if (c == u'"')
                st = St::Normal;
            continue;
        }
        if (c == u' ' || c == u'\t') {
            if (st == St::Normal) {
                out.append(u' ');
                st = St::Blanks;
            }
            continue;
        }
        if (c == u';' || c == u'*')
            break;
        out.append(c);
        st = c == u'"' ? St::Quoted : St::Normal;
    }
    return RightTrimBlanks(out);
}

QString SplitFirstToken(QString& line)
{
    line = RightTrimBlanks(line);
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u' ' && !quoted) {
            const QString token = line.left(i);
            line = line.mid(i + 1);
            return token;
        }
    }
    const QString token = line;
    line.clear();
    return token;
}

} // namespace morva

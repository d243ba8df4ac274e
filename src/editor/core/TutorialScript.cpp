/*
 * Cuts a script line into command and argument, then an argument into tokens or narrative text,
 * with no state kept between calls.
 */
#include "editor/core/TutorialScript.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/TextBasics.h"

namespace morva {

bool ParseScriptLine(const QString& raw, ScriptLine* line)
{
    QString text = raw;
    const qsizetype comment = text.indexOf(QLatin1String("/*"));
    if (comment >= 0)
        text.truncate(comment);
    text.replace(u'\t', u' ');
    text = TrimBlanks(text);
    // A blank or comment-only line returns before *line is written.
    if (text.isEmpty())
        return false;
    const qsizetype blank = text.indexOf(u' ');
    line->Command = blank < 0 ? text : text.left(blank);
    line->Argument = blank < 0 ? QString() : TrimBlanks(text.mid(blank + 1));
    return true;
}

QStringList ArgumentTokens(const QString& argument, int count)
{
    QStringList tokens;
    QString rest = TrimBlanks(argument);
    for (int i = 0; i < count; ++i) {
        // The last token keeps its inner blanks: "Demo 8 8 4" cut in 2 gives "Demo" and "8 8 4".
        if (i == count - 1) {
            tokens.append(rest);
            rest.clear();
            break;
        }
        const qsizetype blank = rest.indexOf(u' ');
        if (blank < 0) {
            tokens.append(rest);
            rest.clear();
        } else {
            tokens.append(rest.left(blank));
            rest = TrimBlanks(rest.mid(blank + 1));
        }
    }
    return tokens;
}

QString NarrativeText(const QString& argument)
{
    QString text = argument;
    if (text.startsWith(u'^'))
        text.remove(0, 1);
    // "Wait;" gives "Wait", so the next narrative line continues on the same row.
    if (text.endsWith(u';')) {
        text.chop(1);
        return text;
    }
    return text + NewLine;
}

} // namespace morva

#include "hash/core/HashLines.h"

#include <QLatin1StringView>

namespace morva {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

qsizetype skipBlanks(QStringView text, qsizetype from)
{
    while (from < text.size() && isBlank(text.at(from)))
        ++from;
    return from;
}

qsizetype firstBlank(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isBlank(text.at(i)))
            return i;
    }
    return -1;
}

} // namespace

HashLine ReadHashLine(QStringView line)
{
    HashLine read;

    // A hash command: the first non-blank character is "#". The command word follows it (blanks
    // between them allowed) up to the next blank.
    const qsizetype first = skipBlanks(line, 0);
    if (first < line.size() && line.at(first) == u'#') {
        QStringView rest = line.sliced(skipBlanks(line, first + 1));
        const qsizetype blank = firstBlank(rest);
        read.kind = HashLineKind::Command;
        read.command = blank < 0 ? rest : rest.left(blank);
        read.text = blank < 0 ? QStringView() : rest.sliced(blank + 1).trimmed();
        return read;
    }

    // NAME #EQU value: a word in column 1 (no comment), then "#EQU" alone or before a blank.
    if (!line.contains(u'#'))
        return read;
    const qsizetype blank = firstBlank(line);
    if (blank < 1)
        return read;
    const QStringView name = line.left(blank);
    if (name.startsWith(u';') || name.startsWith(u'*'))
        return read;
    const QStringView rest = line.sliced(blank + 1).trimmed();
    const QLatin1StringView equ("#EQU");
    if (rest.size() < equ.size() || rest.left(equ.size()).compare(equ, Qt::CaseInsensitive) != 0)
        return read;
    if (rest.size() > equ.size() && !isBlank(rest.at(equ.size())))
        return read;
    read.kind = HashLineKind::Equ;
    read.command = rest.sliced(1, equ.size() - 1);
    read.name = name;
    read.text = rest.sliced(qMin(rest.size(), equ.size() + 1)).trimmed();
    return read;
}

bool IsHashLine(QStringView line)
{
    return ReadHashLine(line).kind != HashLineKind::None;
}

} // namespace morva

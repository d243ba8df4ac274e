/*
 * Trimming moves indexes inward over the text and copies once at the end.
 */
#include "shell/core/text/TextBasics.h"

namespace morva {

QString RightTrimBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

QString TrimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    // Bounded by start, so a text of blanks alone gives an empty one.
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

int SafeAsc(const QString& text)
{
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

} // namespace morva

/*
 * Reads the tutorial index of a folder into entries of caption and file path. The text is first
 * cut into one flat list of fields, with commas and line ends as equal delimiters, and the fields
 * are then taken in pairs, name before caption. Pairs without a name, a caption or an existing
 * file are left out.
 */
#include "editor/core/MiniTutorialIndex.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileReadCheck.h"

namespace morva {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Past the comma or line end (CR LF as one) at the position, if one stands there.
qsizetype skipDelimiter(const QString& text, qsizetype pos)
{
    if (pos >= text.size())
        return pos;
    if (text.at(pos) == u',')
        return pos + 1;
    if (text.at(pos) == u'\r')
        return pos + 1 < text.size() && text.at(pos + 1) == u'\n' ? pos + 2 : pos + 1;
    if (text.at(pos) == u'\n')
        return pos + 1;
    return pos;
}

} // namespace

QStringList ReadIndexFields(const QString& text, bool* complete)
{
    QStringList fields;
    if (complete)
        *complete = true;
    qsizetype pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && isBlank(text.at(pos)))
            ++pos;
        if (pos < text.size() && text.at(pos) == u'"') {
            const qsizetype close = text.indexOf(u'"', pos + 1);
            // An unclosed quote ends the reading: the fields before it are kept, and the flag
            // tells the caller that the rest is missing.
            if (close < 0) {
                if (complete)
                    *complete = false;
                break;
            }
            fields.append(text.mid(pos + 1, close - pos - 1));
            // Anything between the closing quote and the delimiter is not part of the field.
            pos = close + 1;
            while (pos < text.size() && text.at(pos) != u',' && !isLineEnd(text.at(pos)))
                ++pos;
        } else {
            const qsizetype start = pos;
            while (pos < text.size() && text.at(pos) != u',' && !isLineEnd(text.at(pos)))
                ++pos;
            // Trailing blanks are cut from unquoted fields only; quoted ones keep theirs.
            qsizetype end = pos;
            while (end > start && isBlank(text.at(end - 1)))
                --end;
            fields.append(text.mid(start, end - start));
        }
        // Steps over one delimiter only, so "a,,b" gives three fields with an empty one between,
        // while "a," gives just one.
        pos = skipDelimiter(text, pos);
    }
    return fields;
}

TutorialIndex ReadTutorialIndex(const QString& folder)
{
    TutorialIndex index;
    const FileRead file = ReadWholeFile(LocalPath(folder + u'/' + TutorialIndexName), FileKind::Text);
    if (!file.read) {
        index.Refusal = file.refusal;
        return index;
    }
    const QString text = QString::fromLatin1(file.bytes);
    // An empty file counts as opened but not as available.
    index.Opened = true;
    index.Available = !text.isEmpty();

    const QStringList fields = ReadIndexFields(text);
    // The bound needs a caption after each name, so an odd last field is ignored.
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        const QString name = fields.at(i).trimmed();
        const QString caption = fields.at(i + 1);
        if (name.isEmpty() || caption.trimmed().isEmpty())
            continue;
        const QString path = LocalPath(folder + u'/' + fields.at(i));
        if (!FileExists(path))
            continue;
        index.Entries.append({caption, path});
    }
    return index;
}

} // namespace morva

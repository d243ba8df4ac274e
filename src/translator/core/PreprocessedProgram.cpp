#include "translator/core/PreprocessedProgram.h"
#include "instructions/core/LineText.h"
#include "translator/core/LineTagFields.h"

#include "shell/core/text/TextFileWriter.h"

namespace morva {

namespace {

QLatin1String lineEndText(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf:
        return QLatin1String("\r\n");
    case LineEnd::Lf:
        return QLatin1String("\n");
    case LineEnd::Cr:
        return QLatin1String("\r");
    default:
        return QLatin1String("");
    }
}

char16_t upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

bool wordAt(QStringView text, qsizetype i, const char* word)
{
    for (; *word; ++word, ++i) {
        if (i >= text.size() || upper(text.at(i).unicode()) != char16_t(*word))
            return false;
    }
    return true;
}

} // namespace

quint8 PreprocessedLine::HintsOf(QStringView text)
{
    quint8 hints = 0;
    const char16_t* const s = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i + 2 < n; ++i) {
        // Only 'E', 'D' and 'N' in either case start a word of interest ('e' | 0x20 is itself).
        const char16_t lower = s[i] | 0x20;
        if (lower != u'e' && lower != u'd' && lower != u'n')
            continue;
        if (lower == u'e' && wordAt(text, i, "EQU"))
            hints |= MayDefine;
        else if (lower == u'd' && wordAt(text, i, "DEF"))
            hints |= MayDefine;
        else if (lower == u'n' && wordAt(text, i, "NVEM0"))
            hints |= MayNameNvem0;
        if (hints == (MayDefine | MayNameNvem0))
            break;
    }
    return hints;
}

PreprocessedProgram PreprocessedProgram::AsWritten(const QStringList& lines)
{
    PreprocessedProgram program;
    program.lines_.reserve(lines.size());
    for (const QString& text : lines) {
        PreprocessedLine line;
        line.text = text;
        line.asWritten = true;
        line.hints = PreprocessedLine::MayDefine | PreprocessedLine::MayNameNvem0;
        program.lines_.append(line);
    }
    return program;
}

QString PreprocessedProgram::TaggedLine(int index) const
{
    const PreprocessedLine& line = lines_.at(index);
    if (line.asWritten)
        return line.text;
    QString out;
    out.reserve(qMax<qsizetype>(line.text.size() + 3, 250) + 40 + files_.at(line.file).size());
    AppendLineTag(out, line.text, line.sourceLine, files_.at(line.file), line.type);
    return out;
}

void PreprocessedProgram::AppendTaggedLine(QString& out, int index) const
{
    const PreprocessedLine& line = lines_.at(index);
    if (line.asWritten)
        out += line.text;
    else
        AppendLineTag(out, line.text, line.sourceLine, files_.at(line.file), line.type);
}

QString PreprocessedProgram::CodeText(int index) const
{
    const PreprocessedLine& line = lines_.at(index);
    if (line.asWritten)
        return StripTaggedComment(line.text);
    // The tag cannot end the text early unless the text leaves a quotation open.
    const QString code = StripComment(line.text);
    return code.count(u'"') % 2 == 0 ? code : StripComment(TaggedLine(index));
}

qint32 PreprocessedProgram::SourceLine(int index) const
{
    const PreprocessedLine& line = lines_.at(index);
    return line.asWritten ? TagLineNumber(line.text) : line.sourceLine;
}

QString PreprocessedProgram::IncludeTrace(int index) const
{
    const PreprocessedLine& line = lines_.at(index);
    return line.asWritten ? TagFileTrace(line.text) : IncludePartOfTrace(files_.at(line.file));
}

QStringList PreprocessedProgram::TaggedLines() const
{
    QStringList out;
    out.reserve(lines_.size());
    for (int i = 0; i < size(); ++i)
        out.append(TaggedLine(i));
    return out;
}

QString PreprocessedProgram::Text() const
{
    QString out;
    for (int i = 0; i < size(); ++i)
        out += TaggedLine(i) + lineEndText(lines_.at(i).end);
    return out;
}

bool PreprocessedProgram::WriteText(const QString& path) const
{
    // Written as it is made: the whole text is never held.
    TextFileWriter file(path);
    QString tag;
    for (const PreprocessedLine& line : lines_) {
        file.Append(line.text);
        if (!line.asWritten) {
            file.AppendFill(LineTagPadding(line.text.size()), ' ');
            tag.resize(0);
            AppendTagFields(tag, line.sourceLine, files_.at(line.file), line.type);
            file.Append(tag);
        }
        file.Append(lineEndText(line.end));
    }
    return file.Commit();
}

qint32 PreprocessedProgram::FileIndex(const QString& fileTrace)
{
    for (qsizetype i = files_.size() - 1; i >= 0; --i) {
        if (files_.at(i) == fileTrace)
            return qint32(i);
    }
    files_.append(fileTrace);
    return qint32(files_.size() - 1);
}

void PreprocessedProgram::Clear()
{
    lines_.clear();
    files_.clear();
}

} // namespace morva

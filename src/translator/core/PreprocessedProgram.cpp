/*
 * Stores the preprocessed program as line records and turns them back into text on demand. A line
 * kept as written has its tag inside its text, while any other line holds bare text plus the
 * source line, type and file index from which the tag is made. The readers therefore branch on
 * that kind first, and parse the tag or use the fields. File traces sit in one table per program,
 * so a record moved to another program needs its file index entered anew.
 */
#include "translator/core/PreprocessedProgram.h"
#include "instructions/core/LineText.h"
#include "translator/core/LineTagFields.h"

#include "shell/core/text/TextFileWriter.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        // A line without a line end adds nothing after its text.
        return QLatin1String("");
    }
}

// Folds just the ASCII letters, independent of the locale; other characters pass unchanged.
char16_t upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
}

// The word must be given in capitals, as only the text is folded. No word boundary is required, so
// "EQU" is also found inside "SEQUEL"; a match is a hint, not proof of a definition.
bool wordAt(QStringView text, qsizetype i, const char* word)
{
    for (; *word; ++word, ++i) {
        if (i >= text.size() || upper(text.at(i).unicode()) != char16_t(*word))
            return false;
    }
    return true;
}

} // namespace

// Gathers the quotation state, the tag mark and the word hints in one pass. Words inside
// quotations count too, so a hint may be set needlessly.
PreprocessedLine::TextScan PreprocessedLine::Scan(QStringView text)
{
    TextScan scan;
    const char16_t* const s = text.utf16();
    const qsizetype n = text.size();
    // Only 'E', 'D' and 'N' in either case start a word of interest ('e' | 0x20 is itself).
    const auto look = [&](qsizetype i) {
        const char16_t c = s[i];
        if (c == u'"') {
            scan.quoteOpen = !scan.quoteOpen;
            return;
        }
        if (c == LineTagMark) {
            scan.tagMark = true;
            return;
        }
        // The shortest word has three letters, so none can start in the last two characters. Once
        // both hints are set, further words add nothing. Quotes and tag marks are handled above
        // this test because they matter up to the last character.
        if (i + 2 >= n || scan.hints == (MayDefine | MayNameNvem0))
            return;
        const char16_t lower = c | 0x20;
        if (lower == u'e' && wordAt(text, i, "EQU"))
            scan.hints |= MayDefine;
        else if (lower == u'd' && wordAt(text, i, "DEF"))
            scan.hints |= MayDefine;
        else if (lower == u'n' && wordAt(text, i, "NVEM0"))
            scan.hints |= MayNameNvem0;
    };
    const auto candidate = [](char16_t c) {
        const char16_t lower = c | 0x20;
        return lower == u'e' || lower == u'd' || lower == u'n' || c == u'"' || c == LineTagMark;
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a time: only the characters that may matter are looked at one by one.
    const __m128i caseBit = _mm_set1_epi16(0x20);
    const __m128i e = _mm_set1_epi16(u'e');
    const __m128i d = _mm_set1_epi16(u'd');
    const __m128i nn = _mm_set1_epi16(u'n');
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i mark = _mm_set1_epi16(short(LineTagMark));
    for (; i + 8 <= n; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i lower = _mm_or_si128(chunk, caseBit);
        // Quote and mark are compared with the unfolded characters: folding would turn the control
        // character 0x02 into 0x22, the quote.
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(lower, e), _mm_cmpeq_epi16(lower, d)),
            _mm_or_si128(_mm_cmpeq_epi16(lower, nn), _mm_or_si128(_mm_cmpeq_epi16(chunk, quote), _mm_cmpeq_epi16(chunk, mark))));
        // Two bits for each character.
        for (unsigned bits = unsigned(_mm_movemask_epi8(hits)); bits != 0;) {
            // A hit on character 3 sets bits 6 and 7: the lowest is 6, half of it gives index 3,
            // and the mask clears both bits. A word may run past these eight characters, since
            // look() reads from the whole text.
            const int at = __builtin_ctz(bits);
            look(i + at / 2);
            bits &= ~(3u << at);
        }
    }
#endif
    // Takes the last characters, at most seven after the vector loop, or the whole text where SSE2
    // is absent.
    for (; i < n; ++i) {
        if (candidate(s[i]))
            look(i);
    }
    return scan;
}

PreprocessedProgram PreprocessedProgram::AsWritten(const QStringList& lines)
{
    PreprocessedProgram program;
    program.lines_.reserve(lines.size());
    for (const QString& text : lines) {
        PreprocessedLine line;
        line.text = text;
        line.asWritten = true;
        // The text is not scanned here, so both hints are set: a later search may look at a line
        // in vain but cannot skip one that matters.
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
    // Room for the padded text, the trace and the other fields; it affects speed, not the result.
    // A text of 100 characters with a trace of 20 reserves 250 + 40 + 20 = 310.
    out.reserve(qMax<qsizetype>(line.text.size() + 3, 250) + 40 + files_.at(line.file).size());
    AppendLineTag(out, line.text, line.sourceLine, files_.at(line.file), line.type);
    return out;
}

void PreprocessedProgram::AppendTaggedLine(QString& out, int index) const
{
    const PreprocessedLine& line = lines_.at(index);
    // The file index has no meaning for a line kept as written, so the file table must not be read
    // for it.
    if (line.asWritten)
        out += line.text;
    else
        AppendLineTag(out, line.text, line.sourceLine, files_.at(line.file), line.type);
}

QString PreprocessedProgram::CodeText(int index) const
{
    QString code;
    CodeTextInto(index, code);
    return code;
}

void PreprocessedProgram::CodeTextInto(int index, QString& out) const
{
    const PreprocessedLine& line = lines_.at(index);
    if (line.asWritten) {
        out = StripTaggedComment(line.text);
        return;
    }
    // The tag cannot end the text early unless the text leaves a quotation open.
    StripCommentInto(line.text, out);
    // The quotes are counted in the stripped code, so one that went away with the comment does not
    // matter. An odd count, as in NV0Byte "AB, means stripping again with the tag in place.
    if (out.count(u'"') % 2 != 0)
        out = StripComment(TaggedLine(index));
}

qint32 PreprocessedProgram::SourceLine(int index) const
{
    const PreprocessedLine& line = lines_.at(index);
    // A line kept as written has its number in the tag alone, which is parsed at each call.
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

// Must give the same text as Text(): the padding and the fields written here in two steps are
// together the tag that AppendLineTag adds there.
bool PreprocessedProgram::WriteText(const QString& path) const
{
    // Written as it is made: the whole text is never held.
    TextFileWriter file(path);
    QString tag;
    for (const PreprocessedLine& line : lines_) {
        file.Append(line.text);
        if (!line.asWritten) {
            file.AppendFill(LineTagPadding(line.text.size()), ' ');
            // The fields are appended to tag, so without this the tags of earlier lines would pile
            // up.
            tag.resize(0);
            AppendTagFields(tag, line.sourceLine, files_.at(line.file), line.type);
            file.Append(tag);
        }
        file.Append(lineEndText(line.end));
    }
    return file.Commit();
}

// Equal traces share one index, and a new one goes at the end, so indices already stored in lines
// stay valid. The search runs backwards, which finds a recently added file soonest.
qint32 PreprocessedProgram::FileIndex(const QString& fileTrace)
{
    for (qsizetype i = files_.size() - 1; i >= 0; --i) {
        if (files_.at(i) == fileTrace)
            return qint32(i);
    }
    files_.append(fileTrace);
    return qint32(files_.size() - 1);
}

// Both lists go together because the lines index into the files. An index that a caller has kept
// is stale afterwards.
void PreprocessedProgram::Clear()
{
    lines_.clear();
    files_.clear();
}

} // namespace morva

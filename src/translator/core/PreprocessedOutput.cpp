#include "translator/core/PreprocessedOutput.h"
#include "instructions/core/LineText.h"
#include "shell/core/text/LineTags.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/TextFiles.h"

#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morva {

namespace {

bool holdsLineEnd(QStringView text)
{
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a time: every line of the program is looked at.
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    for (; i + 8 <= n; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(chunk, cr), _mm_cmpeq_epi16(chunk, lf))) != 0)
            return true;
    }
#endif
    for (; i < n; ++i) {
        if (s[i] == u'\r' || s[i] == u'\n')
            return true;
    }
    return false;
}

} // namespace

PreprocessedOutput::PreprocessedOutput(HashGenerationState* hashState)
    : hash_(hashState)
{
}

qint32 PreprocessedOutput::fileIndex(const QString& fileTrace)
{
    if (lastFile_ < 0 || fileTrace != lastTrace_) {
        lastFile_ = program_.FileIndex(fileTrace);
        lastTrace_ = fileTrace;
    }
    return lastFile_;
}

void PreprocessedOutput::closePrintLine()
{
    if (hash_)
        hash_->PrintMergeAddress.clear();
}

void PreprocessedOutput::addRecord(const QString& text, qint32 sourceLine, const QString& fileTrace, LineType type,
                                   quint8 hints)
{
    PreprocessedLine line;
    line.text = text;
    line.sourceLine = sourceLine;
    line.includeLine = includeLine_;
    line.file = fileIndex(fileTrace);
    line.type = type;
    line.hints = hints;
    program_.Lines().append(std::move(line));
}

void PreprocessedOutput::addAsWritten(const QString& text, LineEnd end)
{
    PreprocessedLine line;
    line.text = text;
    line.asWritten = true;
    line.end = end;
    line.includeLine = includeLine_;
    // A line that leaves a quotation open reads on into its tag.
    line.hints = PreprocessedLine::HintsOf(text);
    if (text.count(u'"') % 2 != 0)
        line.hints |= PreprocessedLine::MayDefine | PreprocessedLine::MayNameNvem0;
    program_.Lines().append(std::move(line));
}

void PreprocessedOutput::AddTaggedLine(const QString& line, qint32 sourceLine, const QString& fileTrace, LineType lineType)
{
    if (open_.isEmpty() && !holdsLineEnd(line)) { // (a line handed out open keeps open_ filled)
        addWholeLine(line, sourceLine, fileTrace, lineType);
        return;
    }
    appendRaw(AddLineTag(line, sourceLine, fileTrace, lineType) + NewLine);
}

void PreprocessedOutput::addWholeLine(const QString& line, qint32 sourceLine, const QString& fileTrace, LineType lineType)
{
    QString text = RightTrimBlanks(line);
    // The line is looked through once.
    const PreprocessedLine::TextScan scan = PreprocessedLine::Scan(text);
    if (scan.tagMark) {
        addAsWritten(text, LineEnd::CrLf);
    } else {
        // A quotation left open reads on into the tag.
        addRecord(text, sourceLine, fileTrace, lineType,
                  scan.quoteOpen ? quint8(PreprocessedLine::MayDefine | PreprocessedLine::MayNameNvem0) : scan.hints);
    }
}

void PreprocessedOutput::AddLine(const QString& line, qint32 sourceLine, const QString& fileTrace, LineType lineType)
{
    if (line.isEmpty() || linePending_ || holdsLineEnd(line)) {
        EmitCode(line + NewLine, sourceLine, fileTrace, lineType);
        return;
    }
    // As EmitCode of a piece that ends with CR LF and does not start with one (the line holds no
    // line end: it is not looked through again).
    atLineStart_ = true;
    if (open_.isEmpty())
        addWholeLine(line, sourceLine, fileTrace, lineType);
    else
        AddTaggedLine(line, sourceLine, fileTrace, lineType);
    closePrintLine();
}

void PreprocessedOutput::EmitCode(const QString& codeLine, qint32 sourceLine, const QString& fileTrace, LineType lineType)
{
    QStringView piece = codeLine;
    const bool startsWithLineEnd = piece.startsWith(NewLine);
    if (linePending_ && startsWithLineEnd) {
        // The open line is tagged whole, with the position of the piece that opened it.
        reopen();
        const QString line = std::exchange(open_, QString());
        AddTaggedLine(line, pendingSource_, pendingTrace_, pendingType_);
        linePending_ = false;
        atLineStart_ = true;
    }
    if (atLineStart_ && startsWithLineEnd)
        piece = piece.mid(2);
    if (piece.isEmpty()) {
        // Nothing left to write: a bare line end at the start of a line makes no empty line.
        closePrintLine();
        return;
    }

    atLineStart_ = piece.endsWith(NewLine);
    if (atLineStart_) {
        AddTaggedLine(piece.chopped(2).toString(), sourceLine, fileTrace, lineType);
        linePending_ = false;
    } else {
        appendRaw(piece);
        // A line built from several pieces keeps the position of the piece that opened it.
        if (!linePending_) {
            pendingSource_ = sourceLine;
            pendingTrace_ = fileTrace;
            pendingType_ = lineType;
            linePending_ = true;
        }
    }
    closePrintLine();
}

void PreprocessedOutput::reopen()
{
    if (openTaken_) {
        program_.Lines().removeLast();
        openTaken_ = false;
    }
}

void PreprocessedOutput::appendRaw(QStringView text)
{
    if (text.isEmpty())
        return;
    // The open line was handed out as the last line; it is open again.
    reopen();
    open_ += text;
    takeCompleteLines(false);
}

void PreprocessedOutput::AppendText(const QString& text)
{
    appendRaw(text);
}

void PreprocessedOutput::takeCompleteLines(bool all)
{
    const qsizetype n = open_.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = open_.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        LineEnd end = c == u'\n' ? LineEnd::Lf : LineEnd::Cr;
        qsizetype next = i + 1;
        if (c == u'\r') {
            if (i + 1 == n && !all)
                break; // a CR LF may go on in the next piece
            if (i + 1 < n && open_.at(i + 1) == u'\n') {
                end = LineEnd::CrLf;
                next = i + 2;
            }
        }
        addAsWritten(open_.mid(start, i - start), end);
        start = next;
        i = next - 1;
    }
    open_.remove(0, start);
    if (all && !open_.isEmpty()) {
        addAsWritten(open_, LineEnd::None);
        openTaken_ = true;
    }
}

void PreprocessedOutput::PrependText(const QString& text)
{
    if (text.isEmpty())
        return;
    PreprocessedOutput front;
    front.includeLine_ = includeLine_;
    front.AppendText(text);
    reopen();
    if (!front.open_.isEmpty()) {
        // The text's last line goes on in the first line of the output.
        QString joined = front.open_;
        front.open_.clear();
        if (program_.isEmpty()) {
            open_.prepend(joined);
        } else {
            front.addAsWritten(joined + program_.TaggedLine(0), program_.at(0).end);
            program_.Lines().removeFirst();
        }
    }
    PrependLines(front);
}

void PreprocessedOutput::copyLines(const PreprocessedProgram& from, QList<PreprocessedLine>& to)
{
    for (const PreprocessedLine& line : from.Lines()) {
        PreprocessedLine copy = line;
        if (!copy.asWritten)
            copy.file = program_.FileIndex(from.File(line.file));
        to.append(std::move(copy));
    }
}

void PreprocessedOutput::PrependLines(const PreprocessedOutput& lines)
{
    if (lines.program_.isEmpty())
        return;
    QList<PreprocessedLine> joined;
    joined.reserve(lines.program_.size() + program_.size());
    copyLines(lines.program_, joined);
    // The program's own lines are moved, not copied.
    joined.append(std::move(program_.Lines()));
    program_.Lines() = std::move(joined);
}

void PreprocessedOutput::AppendLines(PreprocessedOutput& lines)
{
    if (!open_.isEmpty()) {
        appendRaw(lines.Text());
        return;
    }
    // No room is reserved first: a list that must grow for them grows by moving its lines,
    // where making room would copy each one.
    copyLines(lines.Program(), program_.Lines());
}

CodeSinkMark PreprocessedOutput::Mark()
{
    reopen();
    return CodeSinkMark{.lines = program_.size(),
                        .openText = open_,
                        .atLineStart = atLineStart_,
                        .linePending = linePending_,
                        .pendingSource = pendingSource_,
                        .pendingTrace = pendingTrace_,
                        .pendingType = pendingType_};
}

void PreprocessedOutput::CutBack(const CodeSinkMark& mark)
{
    reopen();
    if (mark.lines < program_.size())
        program_.Lines().resize(mark.lines);
    open_ = mark.openText;
    atLineStart_ = mark.atLineStart;
    linePending_ = mark.linePending;
    pendingSource_ = mark.pendingSource;
    pendingTrace_ = mark.pendingTrace;
    pendingType_ = mark.pendingType;
}

const PreprocessedProgram& PreprocessedOutput::Program()
{
    if (!openTaken_)
        takeCompleteLines(true);
    return program_;
}

void PreprocessedOutput::Clear(qsizetype expectedLines)
{
    program_.Clear();
    program_.Lines().reserve(expectedLines);
    open_.clear();
    openTaken_ = false;
    atLineStart_ = true;
    linePending_ = false;
    pendingSource_ = 0;
    pendingTrace_.clear();
    pendingType_ = LineType::Program;
    includeLine_ = -1;
    lastTrace_.clear();
    lastFile_ = -1;
}

} // namespace morva

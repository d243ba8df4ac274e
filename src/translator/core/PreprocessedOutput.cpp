#include "translator/core/PreprocessedOutput.h"
#include "instructions/core/LineTags.h"
#include "shell/core/NewLine.h"
#include "shell/core/TextFiles.h"

namespace morva {

PreprocessedOutput::PreprocessedOutput(HashGenerationState* hashState)
    : hash_(hashState)
{
}

void PreprocessedOutput::EmitCode(const QString& codeLine, qint32 sourceLine, const QString& fileTrace, qint32 lineType)
{
    QStringView piece = codeLine;
    const bool startsWithLineEnd = piece.startsWith(NewLine);
    if (linePending_ && startsWithLineEnd) {
        text_ += AddLineTag(QString(), pendingSource_, pendingTrace_, pendingType_) + NewLine;
        linePending_ = false;
        atLineStart_ = true;
    }
    if (atLineStart_ && startsWithLineEnd)
        piece = piece.mid(2);
    if (piece.isEmpty()) {
        // Nothing left to write: a bare line end at the start of a line makes no empty line.
        if (hash_)
            hash_->PrintMergeAddress.clear();
        return;
    }

    atLineStart_ = piece.endsWith(NewLine);
    if (atLineStart_) {
        text_ += AddLineTag(piece.chopped(2).toString(), sourceLine, fileTrace, lineType) + NewLine;
        linePending_ = false;
    } else {
        text_ += piece;
        // A line built from several pieces keeps the position of the piece that opened it.
        if (!linePending_) {
            pendingSource_ = sourceLine;
            pendingTrace_ = fileTrace;
            pendingType_ = lineType;
            linePending_ = true;
        }
    }
    if (hash_)
        hash_->PrintMergeAddress.clear();
}

QStringList PreprocessedOutput::Lines() const
{
    // As SplitTextLines: CR LF, LF or a lone CR ends a line; a final line end adds no line.
    QStringList lines;
    const qsizetype n = text_.size();
    qsizetype start = 0;
    qsizetype cr = text_.indexOf(u'\r');
    qsizetype lf = text_.indexOf(u'\n');
    while (start < n) {
        if (cr >= 0 && cr < start)
            cr = text_.indexOf(u'\r', start);
        if (lf >= 0 && lf < start)
            lf = text_.indexOf(u'\n', start);
        const qsizetype end = cr < 0 ? lf : lf < 0 ? cr : qMin(cr, lf);
        if (end < 0)
            break;
        lines.append(text_.mid(start, end - start));
        start = end + (end == cr && end + 1 < n && text_.at(end + 1) == u'\n' ? 2 : 1);
    }
    if (start < n)
        lines.append(text_.mid(start));
    return lines;
}

void PreprocessedOutput::Clear()
{
    text_.clear();
    atLineStart_ = true;
    linePending_ = false;
    pendingSource_ = 0;
    pendingTrace_.clear();
    pendingType_ = 0;
}

} // namespace morva

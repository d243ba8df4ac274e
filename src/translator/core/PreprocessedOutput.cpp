#include "translator/core/PreprocessedOutput.h"
#include "instructions/core/LineTags.h"
#include "shell/core/TextFiles.h"

namespace morva {

namespace {

const QString CrLf = QStringLiteral("\r\n");

} // namespace

PreprocessedOutput::PreprocessedOutput(HashGenerationState* hashState)
    : hash_(hashState)
{
}

void PreprocessedOutput::EmitCode(const QString& codeLine, qint32 sourceLine, const QString& fileTrace, qint32 lineType)
{
    QStringView piece = codeLine;
    const bool startsWithLineEnd = piece.startsWith(CrLf);
    if (linePending_ && startsWithLineEnd) {
        text_ += AddLineTag(QString(), pendingSource_, pendingTrace_, pendingType_) + CrLf;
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

    atLineStart_ = piece.endsWith(CrLf);
    if (atLineStart_) {
        text_ += AddLineTag(piece.chopped(2).toString(), sourceLine, fileTrace, lineType) + CrLf;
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
    return SplitTextLines(text_);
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

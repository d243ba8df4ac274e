#pragma once
// The preprocessed text as it is written: every line that ends gets its tag. EmitCode keeps an
// unfinished line open until a later piece that starts with CR LF finishes it, so generators can
// build one output line from several pieces.
#include "hash/core/HashGeneration.h"

#include <QString>
#include <QStringList>

namespace morva {

class PreprocessedOutput : public CodeSink {
public:
    // The panel print line of `hashState`, when given, is closed after every piece.
    explicit PreprocessedOutput(HashGenerationState* hashState = nullptr);

    // Appends a piece of output (EmitCode of the translator window).
    void EmitCode(const QString& codeLine, qint32 sourceLine, const QString& fileTrace, qint32 lineType) override;
    QString& WorkingText() override { return text_; }

    const QString& Text() const { return text_; }
    // The text as lines (a final CR LF adds no line).
    QStringList Lines() const;
    // Empties the text; the next piece starts a line.
    void Clear();

    bool AtLineStart() const { return atLineStart_; }
    bool LinePending() const { return linePending_; }

private:
    HashGenerationState* hash_ = nullptr;
    QString text_;
    bool atLineStart_ = true;
    bool linePending_ = false;
    qint32 pendingSource_ = 0;
    QString pendingTrace_;
    qint32 pendingType_ = 0;
};

} // namespace morva

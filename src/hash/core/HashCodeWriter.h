#pragma once
// What a hash-command generator writes through: the run's generation state and output, the
// generated-line helpers every generator uses, and the one backup slot that lets a generator try
// an argument pattern and undo it.
#include "hash/core/HashGeneration.h"

#include <QList>
#include <QString>

namespace morva {

class HashCodeWriter {
public:
    HashCodeWriter(HashGenerationState& state, CodeSink& out);

    HashGenerationState& State() { return state_; }
    CodeSink& Out() { return out_; }

    // EmitCode of the output, with the line type of code at the place of a hash line.
    void EmitCode(const QString& text, qint32 sourceLine, const QString& fileTrace,
                  LineType lineType = LineType::HashCode);
    // One complete line: a line break, the text, a line break.
    void EmitLine(const QString& line, qint32 sourceLine, const QString& fileTrace);
    // Ends the current output line (a bare line break).
    void EndLine(qint32 sourceLine, const QString& fileTrace);

    // Takes a snapshot of the generation state and the output into the backup slot (a second
    // snapshot replaces the first), and goes back to it. Going back cuts the output and the
    // growing texts of the state back to their lengths at the snapshot and restores the rest, so
    // nothing is copied whole.
    void SaveGenerationState();
    void RestoreGenerationState();

private:
    // The texts of the state that generators only ever append to.
    static QList<QString GenerationState::*> growingTexts();
    // Runs the step with the growing texts moved out of the state, then puts them back.
    template <typename Step>
    void withGrowingTextsAside(Step step);

    HashGenerationState& state_;
    CodeSink& out_;
    bool saved_ = false;
    GenerationState backup_;          // growing texts left empty
    QList<qsizetype> backupLengths_;  // their lengths instead
    CodeSinkMark backupMark_;
};

} // namespace morva

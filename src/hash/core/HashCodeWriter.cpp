/*
 * Passes generated text on to the run's output and keeps one snapshot of the generation state, so
 * that a generator can try something and undo it. Save and restore share a list of texts that only
 * grow: these are remembered by length and cut back, while the other fields are copied. The output
 * is rewound through a mark of its own.
 */
#include "hash/core/HashCodeWriter.h"
#include "shell/core/text/NewLine.h"

namespace morva {

HashCodeWriter::HashCodeWriter(HashGenerationState& state, CodeSink& out)
    : state_(state)
    , out_(out)
{
}

void HashCodeWriter::EmitCode(const QString& text, qint32 sourceLine, const QString& fileTrace, LineType lineType)
{
    out_.EmitCode(text, sourceLine, fileTrace, lineType);
}

void HashCodeWriter::EmitLine(const QString& line, qint32 sourceLine, const QString& fileTrace)
{
    out_.EmitCode(NewLine + line + NewLine, sourceLine, fileTrace, LineType::HashCode);
}

void HashCodeWriter::EndLine(qint32 sourceLine, const QString& fileTrace)
{
    out_.EmitCode(NewLine, sourceLine, fileTrace, LineType::HashCode);
}

// A text may stand here only while generators do nothing but append to it: undo just truncates, so
// one rewritten in place would keep its new characters.
QList<QString GenerationState::*> HashCodeWriter::growingTexts()
{
    return {&GenerationState::EventRegistry,    &GenerationState::EventTaskText,    &GenerationState::EventTargetsText,
            &GenerationState::TaskLaunchLines,  &GenerationState::InsertedCode,     &GenerationState::EventCodeStrings,
            &GenerationState::EventPointerTable, &GenerationState::GeneratedNvem0Data};
}

template <typename Step>
void HashCodeWriter::withGrowingTextsAside(Step step)
{
    const QList<QString GenerationState::*> texts = growingTexts();
    QList<QString> held;
    held.reserve(texts.size());
    for (QString GenerationState::*text : texts)
        held.append(std::move(state_.*text));
    step();
    for (qsizetype i = 0; i < texts.size(); ++i)
        state_.*texts.at(i) = std::move(held[i]);
}

void HashCodeWriter::SaveGenerationState()
{
    backupLengths_.clear();
    for (QString GenerationState::*text : growingTexts())
        backupLengths_.append((state_.*text).size());
    // The backup shares none of the growing texts, so appending to them later copies nothing.
    withGrowingTextsAside([this] { backup_ = state_; });
    backupMark_ = out_.Mark();
    saved_ = true;
}

void HashCodeWriter::RestoreGenerationState()
{
    // The slot stays filled after a restore, so several attempts can go back to the same snapshot.
    if (!saved_)
        return;
    const QList<QString GenerationState::*> texts = growingTexts();
    for (qsizetype i = 0; i < texts.size(); ++i)
        (state_.*texts.at(i)).truncate(backupLengths_.at(i));
    // The cast assigns the base part alone: what HashGenerationState adds, such as
    // UniqueLabelCounter, keeps its value, and no label is given out twice.
    withGrowingTextsAside([this] { static_cast<GenerationState&>(state_) = backup_; });
    out_.CutBack(backupMark_);
}

} // namespace morva

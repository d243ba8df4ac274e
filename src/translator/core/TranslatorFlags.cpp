/*
 * Forwards each call to the TranslatorState given at construction and holds no values of its own,
 * so changes made by the translator are seen at the next call. The notes of what a program uses
 * can only be set one by one; they stay set until both are forgotten together.
 */
#include "translator/core/TranslatorFlags.h"
#include "translator/core/TranslatorState.h"

namespace morva {

bool TranslatorStateFlags::UsesAnOut() const
{
    return state_.UsesAnOut;
}

bool TranslatorStateFlags::UsesOBCA() const
{
    return state_.UsesOBCA;
}

void TranslatorStateFlags::NoteUsesAnOut()
{
    state_.UsesAnOut = true;
}

void TranslatorStateFlags::NoteUsesOBCA()
{
    state_.UsesOBCA = true;
}

// UsesNvPopByte is not touched here: TranslateDocument clears it itself before the passes.
void TranslatorStateFlags::ForgetProgramUses()
{
    TranslatorState& t = state_;
    t.UsesAnOut = false;
    t.UsesOBCA = false;
}

void TranslatorStateFlags::SetErrorLineIndex(qint32 index)
{
    state_.ErrorLineIndex = index;
}

void TranslatorStateFlags::SetCurrentLineText(const QString& text)
{
    state_.CurrentLineText = text;
}

void TranslatorStateFlags::ClearEditorSymbolNames()
{
    state_.EditorSymbolNames.clear();
}

qint32 TranslatorStateFlags::ProgramMemoryTop() const
{
    return state_.ProgramMemoryTop;
}

bool TranslatorStateFlags::UsesNvPopByte() const
{
    return state_.UsesNvPopByte;
}

void TranslatorStateFlags::SetTimerLimit(int timers)
{
    state_.TimerLimit = timers;
}

} // namespace morva

#include "translator/core/TranslatorFlags.h"
#include "translator/core/TimerLimit.h"
#include "translator/core/TranslatorState.h"

namespace morva {

bool TranslatorStateFlags::UsesAnOut() const
{
    return TranslatorValues().UsesAnOut;
}

bool TranslatorStateFlags::UsesOBCA() const
{
    return TranslatorValues().UsesOBCA;
}

void TranslatorStateFlags::NoteUsesAnOut()
{
    TranslatorValues().UsesAnOut = true;
}

void TranslatorStateFlags::NoteUsesOBCA()
{
    TranslatorValues().UsesOBCA = true;
}

void TranslatorStateFlags::ForgetProgramUses()
{
    TranslatorState& t = TranslatorValues();
    t.UsesAnOut = false;
    t.UsesOBCA = false;
}

void TranslatorStateFlags::SetErrorLineIndex(qint32 index)
{
    TranslatorValues().ErrorLineIndex = index;
}

void TranslatorStateFlags::SetCurrentLineText(const QString& text)
{
    TranslatorValues().CurrentLineText = text;
}

void TranslatorStateFlags::ClearEditorSymbolNames()
{
    TranslatorValues().EditorSymbolNames.clear();
}

qint32 TranslatorStateFlags::ProgramMemoryTop() const
{
    return TranslatorValues().ProgramMemoryTop;
}

bool TranslatorStateFlags::UsesNvPopByte() const
{
    return TranslatorValues().UsesNvPopByte;
}

void TranslatorStateFlags::SetTimerLimit(int timers)
{
    morva::SetTimerLimit(timers);
}

} // namespace morva

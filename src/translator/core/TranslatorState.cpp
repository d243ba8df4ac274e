#include "translator/core/TranslatorState.h"

namespace morva {

TranslatorState& TranslatorValues()
{
    static TranslatorState state;
    return state;
}

void ResetTranslatorState()
{
    TranslatorValues() = TranslatorState();
}

bool UsesAnOut()
{
    return TranslatorValues().UsesAnOut;
}

bool UsesOBCA()
{
    return TranslatorValues().UsesOBCA;
}

void NoteUsesAnOut()
{
    TranslatorValues().UsesAnOut = true;
}

void NoteUsesOBCA()
{
    TranslatorValues().UsesOBCA = true;
}

void ForgetProgramUses()
{
    TranslatorState& t = TranslatorValues();
    t.UsesAnOut = false;
    t.UsesOBCA = false;
}

void SetErrorLineIndex(qint32 index)
{
    TranslatorValues().ErrorLineIndex = index;
}

void ClearEditorSymbolNames()
{
    TranslatorValues().EditorSymbolNames.clear();
}

qint32 ProgramMemoryTop()
{
    return TranslatorValues().ProgramMemoryTop;
}

void SetProgramMemoryTop(qint32 address)
{
    TranslatorValues().ProgramMemoryTop = address;
}

bool UsesNvPopByte()
{
    return TranslatorValues().UsesNvPopByte;
}

} // namespace morva

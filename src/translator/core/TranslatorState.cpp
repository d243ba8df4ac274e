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

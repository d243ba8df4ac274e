#include "translator/core/TranslatorState.h"
#include "shell/core/services/ErrorBox.h"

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

void LineErrorBox(const QString& message)
{
    ErrorBox(message, -1, TranslatorValues().CurrentLineText);
}

} // namespace morva

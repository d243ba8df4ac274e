#include "translator/core/TranslatorState.h"
#include "instructions/core/CurrentBoard.h"
#include "shell/core/services/ErrorBox.h"

namespace morva {

qint32 LabelValue(const TranslatorState& translator, const QString& name)
{
    const QString n = name.trimmed().toUpper();
    if (translator.EditorSymbolNames.contains(n))
        return 0;
    return translator.Labels.Find(n);
}

QString BoardName(const TranslatorState& translator)
{
    return translator.Board ? translator.Board->CurrentBoardName() : QString();
}

void LineErrorBox(const TranslatorState& translator, const QString& message)
{
    ErrorBox(message, -1, translator.CurrentLineText);
}

} // namespace morva

#include "translator/core/TranslatorState.h"
#include "instructions/core/CurrentBoard.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"

namespace morva {

qint32 LabelValue(const TranslatorState& translator, const QString& name)
{
    // The key is made once, in a text kept for the next look-up (one for every label operand).
    thread_local QString scratch;
    const QString& n = LabelTable::Key(name, scratch);
    if (translator.EditorSymbolNames.contains(n))
        return 0;
    return translator.Labels.FindKey(n);
}

void SetProgramMemoryPages(TranslatorState& translator, int pages)
{
    translator.ProgramMemoryTop = (pages == 0 ? 256 : pages) * 256 - 1;
}

void SetNvemChipUnits(TranslatorState& translator, int units)
{
    translator.NvemChipSize = units * 256;
}

QString BoardName(const TranslatorState& translator)
{
    return translator.Board ? translator.Board->CurrentBoardName() : QString();
}

void LineErrorBox(const TranslatorState& translator, const QString& message)
{
    ErrorBox(message, -1, translator.CurrentLineText);
}

bool OfferToAbandonTranslation(TranslatorState& translator)
{
    const int answer = MsgBox(QStringLiteral("Do you want to abandon this translation process?"), BoxQuestion | BoxYesNo,
                              QStringLiteral("Changed your mind then?"));
    // The translation may have ended while the box was up.
    if (answer != AnswerYes || !translator.TranslationActive)
        return false;
    translator.AbortRequested = true;
    translator.TranslationActive = false;
    return true;
}

} // namespace morva

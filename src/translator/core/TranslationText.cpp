/*
 * Keeps one slot number with its lines in the application state, so that a reader of that slot
 * gets the translated copy and readers of other slots get null.
 */
#include "translator/core/TranslationText.h"
#include "shell/core/AppState.h"

namespace morva {

void BeginTranslatedText(int slot, const QStringList& lines)
{
    TranslatorState& t = State().translator;
    t.TranslatedSlot = slot;
    t.TranslatedLines = lines;
}

void EndTranslatedText()
{
    TranslatorState& t = State().translator;
    t.TranslatedSlot = 0;
    t.TranslatedLines.clear();
}

const QStringList* TranslatedText(int slot)
{
    const TranslatorState& t = State().translator;
    // Slot 0 means no copy is held, so it must not match an idle TranslatedSlot of 0.
    if (slot <= 0 || t.TranslatedSlot != slot)
        return nullptr;
    return &t.TranslatedLines;
}

} // namespace morva

/*
 * Hands each lookup to the references it was built with; the qualified call picks the free
 * function, where the bare name would recurse.
 */
#include "translator/core/TranslatorSymbols.h"
#include "instructions/core/EquSymbols.h"
#include "translator/core/TranslatorState.h"

namespace morva {

QString TranslatorSymbolSource::ResolveSymbol(const QString& text)
{
    return symbols_.Resolve(text);
}

qint32 TranslatorSymbolSource::LabelValue(const QString& name)
{
    return ::morva::LabelValue(translator_, name);
}

} // namespace morva

#include "translator/core/TranslatorSymbols.h"
#include "hash/core/HashSymbols.h"
#include "translator/core/LabelTable.h"

namespace morva {

QString TranslatorSymbolSource::ResolveSymbol(const QString& text)
{
    return ::morva::ResolveSymbol(text);
}

qint32 TranslatorSymbolSource::LabelValue(const QString& name)
{
    return ::morva::LabelValue(name);
}

} // namespace morva

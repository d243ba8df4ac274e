#include "translator/core/TranslatorSymbols.h"
#include "hash/core/HashSymbols.h"

#include <typeinfo>

namespace morva {

QString TranslatorSymbolSource::ResolveSymbol(const QString& text)
{
    return ::morva::ResolveSymbol(text);
}

void InstallTranslatorSymbols()
{
    static TranslatorSymbolSource source;
    OperandSymbolSource& current = OperandSymbols();
    if (typeid(current) == typeid(DocumentSymbolSource))
        InstallOperandSymbols(&source);
}

} // namespace morva

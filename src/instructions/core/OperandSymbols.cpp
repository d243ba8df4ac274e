/*
 * Answers operand look-ups by forwarding names and NVEM0 labels to the document; texts come back
 * unchanged and every label gives -2, undefined.
 */
#include "instructions/core/OperandSymbols.h"

namespace morva {

QString DocumentSymbolSource::ResolveSymbol(const QString& text)
{
    return text;
}

qint32 DocumentSymbolSource::SymbolValue(const QString& name, NameUse use)
{
    return document_.SymbolValue(name, use);
}

qint32 DocumentSymbolSource::Nvem0LabelAddress(const QString& name)
{
    return document_.Nvem0LabelAddress(name);
}

qint32 DocumentSymbolSource::LabelValue(const QString&)
{
    return -2;
}

} // namespace morva

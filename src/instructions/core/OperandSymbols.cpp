#include "instructions/core/OperandSymbols.h"
#include "shell/core/AppState.h"
#include "shell/core/RequestCodes.h"
#include "shell/core/WindowRegistry.h"

namespace morva {

namespace {

// Request code of the active editor window, with the answer for "no document open".
qint32 askDocument(int code, const QString& name, qint32 noDocument)
{
    const int slot = State().editor.CurrentDocument;
    if (slot <= 0 || Windows().Document(slot) == nullptr)
        return noDocument;
    CallArgs args(2);
    args[1] = name;
    return Windows().CallDocument(slot, code, args);
}

} // namespace

QString DocumentSymbolSource::ResolveSymbol(const QString& text)
{
    return text;
}

qint32 DocumentSymbolSource::SymbolValue(const QString& name)
{
    return askDocument(RequestSymbolValue, name, -1);
}

qint32 DocumentSymbolSource::Nvem0LabelAddress(const QString& name)
{
    return askDocument(RequestNvem0LabelAddress, name, -1);
}

qint32 DocumentSymbolSource::LabelValue(const QString&)
{
    return -2;
}

} // namespace morva

/*
 * Sends the current document's window a symbol request, and answers false without sending when no
 * document is current or the registry has no window for it.
 */
#include "peripherals/io/core/DocumentSymbolReset.h"
#include "shell/core/AppState.h"
#include "shell/core/WindowRegistry.h"

namespace morva {

namespace {
constexpr int SymbolValueRequest = 5; // the editor window's SymbolValue
}

bool RegistryDocumentSymbolReset::ForgetDefinitions()
{
    const int slot = State().editor.CurrentDocument;
    if (slot <= 0 || Windows().Document(slot) == nullptr)
        return false;
    CallArgs args(1);
    Windows().CallDocument(slot, SymbolValueRequest, args);
    return true;
}

} // namespace morva

/*
 * Sends the current document a symbol-value request with its argument left unset; true means only
 * that the request was sent, whatever the document answered.
 */
#include "simulator/core/DocumentSymbolReset.h"
#include "shell/core/AppState.h"
#include "shell/core/RequestCodes.h"
#include "shell/core/WindowRegistry.h"

namespace morva {

bool RegistryDocumentSymbolReset::ForgetDefinitions()
{
    const int slot = State().editor.CurrentDocument;
    if (slot <= 0 || Windows().Document(slot) == nullptr)
        return false;
    CallArgs args(1);
    Windows().CallDocument(slot, RequestSymbolValue, args);
    return true;
}

} // namespace morva

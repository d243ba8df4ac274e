/*
 * Asks the current document for its NVEM0 table through the window registry and turns the numeric
 * answer into an Nvem0Data value.
 */
#include "peripherals/io/core/Nvem0Source.h"
#include "shell/core/AppState.h"
#include "shell/core/RequestCodes.h"
#include "shell/core/WindowRegistry.h"

namespace morva {

Nvem0Data RegistryNvem0Source::GetNvem0Data()
{
    const int slot = State().editor.CurrentDocument;
    // Slot 0 or below, or a slot without a document, is answered here and sends no request.
    if (slot <= 0 || Windows().Document(slot) == nullptr)
        return Nvem0Data::NoDocument;
    CallArgs args(3);
    switch (Windows().CallDocument(slot, RequestGetNvem0Data, args)) {
    case -2:
        return Nvem0Data::BuildFailed;
    case -1:
        return Nvem0Data::NoDirective;
    default:
        return Nvem0Data::Present;
    }
}

} // namespace morva

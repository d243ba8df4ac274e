/*
 * Carries a key in two hops: to the main window by name, then to a document window by slot.
 */
#include "shell/core/windows/KeyForwarding.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/WindowRegistry.h"

namespace morva {

bool ForwardKeyToEditor(WindowRegistry& windows, int keyCode, int shiftState)
{
    if (!windows.IsRegistered(MainWindowName))
        return false;
    CallArgs args{QString::number(keyCode), QString::number(shiftState)};
    return windows.CallForm(MainWindowName, MdiForwardShortcutKey, args) == 1;
}

int SendKeyToDocument(WindowRegistry& windows, int slot, CallArgs& args)
{
    if (slot == 0)
        return 0;
    // Any answer but 1, UserError included, becomes 0, so the key counts as not used.
    return windows.CallDocument(slot, DocumentShortcutKeyRequest, args) == 1 ? 1 : 0;
}

} // namespace morva

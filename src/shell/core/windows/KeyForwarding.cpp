#include "shell/core/windows/KeyForwarding.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/WindowRegistry.h"

namespace morva {

void ForwardKeyToEditor(WindowRegistry& windows, int keyCode, int shiftState)
{
    if (!windows.IsRegistered(MainWindowName))
        return;
    CallArgs args{QString::number(keyCode), QString::number(shiftState)};
    windows.CallForm(MainWindowName, MdiForwardShortcutKey, args);
}

void SendKeyToDocument(WindowRegistry& windows, int slot, CallArgs& args)
{
    if (slot == 0)
        return;
    windows.CallDocument(slot, DocumentShortcutKeyRequest, args);
}

} // namespace morva

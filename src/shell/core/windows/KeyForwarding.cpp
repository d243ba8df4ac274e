#include "shell/core/windows/KeyForwarding.h"
#include "shell/core/windows/ActiveDocument.h"
#include "shell/core/windows/WindowRegistry.h"

namespace morva {

void ForwardKeyToEditor(WindowRegistry& windows, int keyCode, int shiftState)
{
    const int slot = CurrentDocument();
    if (slot == 0)
        return;
    CallArgs args{QString::number(keyCode), QString::number(shiftState)};
    windows.CallDocument(slot, DocumentShortcutKeyRequest, args);
}

} // namespace morva

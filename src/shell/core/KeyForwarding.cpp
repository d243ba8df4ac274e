#include "shell/core/KeyForwarding.h"
#include "shell/core/AppState.h"
#include "shell/core/RequestCodes.h"
#include "shell/core/WindowRegistry.h"

namespace morva {

void ForwardKeyToEditor(WindowRegistry& windows, int keyCode, int shiftState)
{
    const int slot = State().editor.CurrentDocument;
    if (slot == 0)
        return;
    CallArgs args{QString::number(keyCode), QString::number(shiftState)};
    windows.CallDocument(slot, RequestHandleShortcutKey, args);
}

} // namespace morva

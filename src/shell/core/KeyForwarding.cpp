/*
 * Sends a key press to the editor window of the current slot as two decimal texts, key code first,
 * then shift state; with slot 0 the key is dropped.
 */
#include "shell/core/KeyForwarding.h"
#include "shell/core/RequestCodes.h"
#include "shell/core/WindowRegistry.h"
#include "shell/core/ActiveDocument.h"

namespace morva {

void ForwardKeyToEditor(WindowRegistry& windows, int keyCode, int shiftState)
{
    const int slot = CurrentDocument();
    if (slot == 0)
        return;
    CallArgs args{QString::number(keyCode), QString::number(shiftState)};
    windows.CallDocument(slot, RequestHandleShortcutKey, args);
}

} // namespace morva

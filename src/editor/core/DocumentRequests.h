#pragma once
// The requests of an editor window (frmNotePad), reached by its document slot.
#include "shell/core/windows/KeyForwarding.h"

namespace morva {

enum DocumentRequest : int {
    RequestLoadProgramImage = 0,   // args(1): the whole content of the image file
    RequestHandleShortcutKey = DocumentShortcutKeyRequest, // args(1) virtual key code, args(2) shift state; 1 when the key is a command
    RequestLinkStateChanged = 2,   // args(1): 0 disconnected, 1 running, 2 stopped, 3 connecting
    RequestGotoLine = 3,           // the line service, mode 3
    RequestParseCurrentLine = 4,   // the line service, mode 4
    RequestSymbolValue = 5,        // args(1): a name or request text
    RequestRefreshSymbols = 6,
    RequestNvem0LabelAddress = 7,  // args(1): a label name
    RequestGetNvem0Data = 8,       // out args(1): the message when there is no NVEM0 directive
    RequestOpenFileReadOnly = 9,   // args(1): a path; -1 when opened
    RequestGotoLabel = 10,         // args(1): a line number or a label
    RequestStepLine = 11,
    RequestResetSimulation = 12,
    RequestEnableEditorMenus = 13,
    RequestDisableEditorMenus = 14,
    RequestRunProgram = 15,
    RequestEndTutorialDocument = 17,
    RequestGotoNextTextLine = 31,  // the line service, mode 31
};

} // namespace morva

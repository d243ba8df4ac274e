#pragma once
// Shortcut keys pressed in a tool window go to the current editor window's request 1, so that
// run, step, translate and the window keys work wherever the focus is. The main window knows
// which editor window is current: the key goes to it first.
namespace morva {

class CallArgs;
class WindowRegistry;

// The request by which a document window, reached by its slot, takes a forwarded key.
inline constexpr int DocumentShortcutKeyRequest = 1;

// Key code and shift state (1 shift, 2 ctrl, 4 alt) as the editor's shortcut table reads them,
// to the main window, which hands them on to the current editor window. Before the main window
// is made and after it has gone the key goes nowhere. True when the key is one of the editor's
// commands and went to an editor window: the key is used up, and the window it was pressed in
// must not act on it again.
bool ForwardKeyToEditor(WindowRegistry& windows, int keyCode, int shiftState);

// The main window's part: the key (args(1) code, args(2) shift state) to the document window of
// the slot; nothing when the slot is 0. The document window's answer: 1 when the key selected
// one of its commands, else 0.
int SendKeyToDocument(WindowRegistry& windows, int slot, CallArgs& args);

} // namespace morva

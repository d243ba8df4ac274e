#pragma once
// Shortcut keys pressed in a tool window go to the current editor window's request 1, so that
// run, step, translate and the window keys work wherever the focus is.
namespace morva {

class WindowRegistry;

// The request by which a document window, reached by its slot, takes a forwarded key.
inline constexpr int DocumentShortcutKeyRequest = 1;

// Key code and shift state (1 shift, 2 ctrl, 4 alt) as the editor's shortcut table reads them,
// to the current editor window among the registry's.
void ForwardKeyToEditor(WindowRegistry& windows, int keyCode, int shiftState);

} // namespace morva

#pragma once
// The slot of the current editor window (0: none), the main window's active document: the
// editor sets it as its windows are activated and closed; the main window, key forwarding and
// operand reading send their requests to it. ResetActiveDocument() clears it (tests).
namespace morva {

int CurrentDocument();
void SetCurrentDocument(int slot);
void ResetActiveDocument();

} // namespace morva

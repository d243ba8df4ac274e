/*
 * The slot lives in one function-local static that starts at 0, so reading, setting and resetting
 * reach the same value.
 */
#include "shell/core/windows/ActiveDocument.h"

namespace morva {

namespace {

int& currentDocument()
{
    static int slot = 0;
    return slot;
}

} // namespace

int CurrentDocument()
{
    return currentDocument();
}

void SetCurrentDocument(int slot)
{
    currentDocument() = slot;
}

void ResetActiveDocument()
{
    currentDocument() = 0;
}

} // namespace morva

/*
 * Closes the current editor window, opens the given file afresh and translates it, stopping at the
 * first step that is cancelled or fails.
 */
#include "editor/ui/TranslateCommands.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/services/Services.h"

namespace morva {

void ReloadAndGo(DocumentList& documents, const QString& path)
{
    if (path.isEmpty())
        return;
    if (frmNotePad* current = documents.Current()) {
        if (!current->Kill())
            return;
    }
    DoEvents();
    if (OpenSourceFile(documents, path, false) == 0)
        return;
    // Asked again, since the window found above has been closed and its pointer must not be used.
    frmNotePad* opened = documents.Current();
    if (!opened)
        return;
    if (opened->Commands().BoardConnected())
        opened->Commands().TranslateAndGo();
    else
        opened->Commands().Translate(1);
}

} // namespace morva

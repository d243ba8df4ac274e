#include "editor/ui/TranslateCommands.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmNotePad.h"
#include "shell/core/services/Services.h"

namespace morva {

void ReloadAndGo(const QString& path)
{
    if (path.isEmpty())
        return;
    if (frmNotePad* current = Documents().Current()) {
        if (!current->Kill())
            return;
    }
    DoEvents();
    if (OpenSourceFile(path, false) == 0)
        return;
    frmNotePad* opened = Documents().Current();
    if (!opened)
        return;
    if (opened->Commands().BoardConnected())
        opened->Commands().TranslateAndGo();
    else
        opened->Commands().Translate(1);
}

} // namespace morva

#include "editor/ui/EditorParts.h"
#include "editor/core/PrintSettings.h"
#include "editor/core/RecentFiles.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/FileOpenSave.h"
#include "editor/ui/frmBuilder.h"
#include "editor/ui/frmMiniTute.h"
#include "editor/ui/frmNotePad.h"

#include <QAction>
#include <QMenu>

namespace morva {

void EditorDocumentHost::InitDocumentModule()
{
    ::morva::InitDocumentModule();
}

void EditorDocumentHost::InitPrintSettings()
{
    ::morva::InitPrintSettings();
}

int EditorDocumentHost::NewUntitledDocument()
{
    return ::morva::NewUntitledDocument();
}

int EditorDocumentHost::OpenSourceFile(const QString& path, bool readOnly)
{
    return ::morva::OpenSourceFile(path, readOnly);
}

void EditorDocumentHost::OpenWithDialog(const QString& initialFolder)
{
    ::morva::OpenWithDialog(initialFolder);
}

bool EditorDocumentHost::OpenDialogReadOnly() const
{
    return LastOpenDialogReadOnly();
}

bool EditorDocumentHost::AnyDocumentOpen() const
{
    return Documents().AnyDocumentOpen();
}

void EditorDocumentHost::AddRecentFile(const QString& path)
{
    ::morva::AddRecentFile(path);
}

void EditorDocumentHost::ApplyBlindFileRule(int slot)
{
    ::morva::ApplyBlindFileRule(slot);
}

void EditorDocumentHost::ForbidClose(int slot)
{
    if (frmNotePad* window = Documents().Document(slot))
        window->Document().Fields().NoClose = QStringLiteral("T");
}

void EditorDocumentHost::DisableMiniTutorials(int slot)
{
    frmNotePad* window = Documents().Document(slot);
    if (window && window->mnuH_MiniTute)
        window->mnuH_MiniTute->setEnabled(false);
}

void EditorDocumentHost::ToggleToolbar()
{
    ::morva::ToggleToolbar(nullptr);
}

bool EditorDocumentHost::AskToCloseAll()
{
    // The program is ending: a running mini tutorial ends with it, so its files do not refuse.
    const QList<int> open = Documents().OpenSlots();
    for (int slot : open) {
        frmNotePad* window = Documents().Document(slot);
        if (window && !window->AskCloseQuestion(true)) {
            for (int other : open) {
                if (frmNotePad* asked = Documents().Document(other))
                    asked->ForgetCloseAnswer();
            }
            return false;
        }
    }
    EndMiniTutorialForQuit();
    return true;
}

void EditorDocumentHost::DeleteTempFolder()
{
    ::morva::DeleteTempFolder();
}

void EditorBuilder::StartBuild(const QString& scriptPath)
{
    ::morva::StartBuild(scriptPath);
}

void EditorBuilder::BuildWithDialog()
{
    ::morva::BuildWithDialog();
}

} // namespace morva

/*
 * Passes the requests of the rest of the program on to the document list and to the free functions
 * that work on it. Documents are named by slot number, and a slot without a window is ignored
 * where a window is changed here. Closing everything is the one operation with logic of its own:
 * every window has to agree before the program may end.
 */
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
    documents_.InitDocumentModule();
}

void EditorDocumentHost::InitPrintSettings()
{
    documents_.InitPrintSettings();
}

int EditorDocumentHost::NewUntitledDocument()
{
    return documents_.NewUntitledDocument();
}

int EditorDocumentHost::OpenSourceFile(const QString& path, bool readOnly, const QString& shown)
{
    // The leading :: reaches the free function; the plain name would find this method, which hides
    // it.
    return ::morva::OpenSourceFile(documents_, path, readOnly, shown);
}

void EditorDocumentHost::OpenWithDialog(const QString& initialFolder)
{
    ::morva::OpenWithDialog(documents_, initialFolder);
}

bool EditorDocumentHost::OpenDialogReadOnly() const
{
    return documents_.Values().OpenDialogReadOnly;
}

bool EditorDocumentHost::AnyDocumentOpen() const
{
    return documents_.AnyDocumentOpen();
}

int EditorDocumentHost::CurrentDocument() const
{
    return documents_.CurrentDocument();
}

// Without the :: in the body this method would call itself without end, since both take the same
// argument.
void EditorDocumentHost::AddRecentFile(const QString& path)
{
    ::morva::AddRecentFile(path);
}

void EditorDocumentHost::ApplyBlindFileRule(int slot)
{
    ::morva::ApplyBlindFileRule(documents_, slot);
}

void EditorDocumentHost::ForbidClose(int slot)
{
    // The mark is a field of the document, so it lasts as long as the document does and not just
    // for this call.
    if (frmNotePad* window = documents_.Document(slot))
        window->Document().Fields().NoClose = QStringLiteral("T");
}

void EditorDocumentHost::DisableMiniTutorials(int slot)
{
    frmNotePad* window = documents_.Document(slot);
    if (window && window->mnuH_MiniTute)
        window->mnuH_MiniTute->setEnabled(false);
}

void EditorDocumentHost::ToggleToolbar()
{
    documents_.ToggleToolbar(nullptr);
}

bool EditorDocumentHost::AskToCloseAll()
{
    // The program is ending: a running mini tutorial ends with it, so its files do not refuse.
    const QList<int> open = documents_.OpenSlots();
    // One refusal ends the asking: if the second of three windows refuses, the third is never
    // asked.
    for (int slot : open) {
        frmNotePad* window = documents_.Document(slot);
        if (window && !window->AskCloseQuestion(true)) {
            // Every window forgets its answer, also those not yet asked, so that an earlier
            // consent does not count at a later close.
            for (int other : open) {
                if (frmNotePad* asked = documents_.Document(other))
                    asked->ForgetCloseAnswer();
            }
            return false;
        }
    }
    // Ended only once all windows have agreed: after a refusal the program goes on, and so does
    // the tutorial.
    if (MiniTutorial* tutorial = documents_.Tutorial())
        tutorial->EndForQuit();
    return true;
}

void EditorDocumentHost::DeleteTempFolder()
{
    ::morva::DeleteTempFolder();
}

bool EditorDocumentHost::OpeningFile() const
{
    return documents_.OpeningFile();
}

void EditorDocumentHost::AfterOpening(std::function<void()> action)
{
    // The action is handed over by move, so what it captured goes to the list without a copy made
    // here.
    documents_.AfterOpening(std::move(action));
}

void EditorBuilder::StartBuild(const QString& scriptPath)
{
    ::morva::StartBuild(documents_, scriptPath);
}

void EditorBuilder::BuildWithDialog()
{
    ::morva::BuildWithDialog(documents_);
}

} // namespace morva

#include "editor/ui/FileOpenSave.h"
#include "editor/core/DocumentFields.h"
#include "editor/core/DocumentPaths.h"
#include "editor/core/DocumentRequests.h"
#include "editor/core/RecentFiles.h"
#include "editor/ui/DocumentList.h"
#include "editor/ui/EditorControl.h"
#include "editor/ui/EditorDialogs.h"
#include "editor/ui/frmBuilder.h"
#include "editor/ui/frmNotePad.h"
#include "instructions/core/MemoryLabels.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/ResolvedFilePath.h"
#include "shell/core/text/SourceFileGate.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/windows/RequestCodes.h"
#include "shell/core/windows/WindowRegistry.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

namespace morva {

namespace {

// The hourglass while a file is read or written.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The system's description or the refusal alone ("No such file or directory") does not say
// which file.
void showUnableToSave(const QString& path, const QString& why)
{
    ShowErrorMessage(QStringLiteral("Unable to save ") + QDir::toNativeSeparators(path) + NewLine + why);
}

// True when an open editor window other than the slot to skip holds the file, under this name or
// another that leads to it now.
bool inWindowElsewhere(const DocumentList& documents, const QString& path, int skipSlot)
{
    for (int slot : documents.OpenSlots()) {
        if (slot == skipSlot)
            continue;
        const frmNotePad* window = documents.Document(slot);
        if (window && SameFilePath(window->Document().Fields().Path, path))
            return true;
    }
    return false;
}

} // namespace

int OpenSourceFile(DocumentList& documents, const QString& requested, bool readOnly, const QString& shown)
{
    const QString path = SourcePathForOpen(requested);
    // The name as the user gave it, with the extension that was added to it.
    const QString named = shown.isEmpty() || !path.startsWith(requested) ? path : shown + path.mid(requested.size());
    if (IsFileOpenElsewhere(documents, path, -1)) {
        ErrorBox(OpenTwiceMessage);
        return 0;
    }
    // Until this returns (its waits and boxes too, and then the half-made window), a close of the
    // main window waits for it: nothing closes under the open or the command that asked for it. The
    // file's place in the list is held meanwhile: an open of it by any road (by this name or
    // another) while this one waits is refused as a second window on one file.
    const DocumentList::Opening opening(documents, path);
    // A file that another copy writes into this moment is never read half-written, and a save of it
    // that a run did not finish is asked about before it is read.
    SourceFileGate gate(path, named, [](bool waiting) {
        if (waiting)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
    if (!gate.Pass(SourceFileGate::Reader::Opening)) {
        MsgBox(gate.Refusal(), BoxExclamation, QStringLiteral("Morva32"));
        return 0;
    }
    // The waits let everything through: a window may have been given the file meanwhile by a road
    // that is no open (a Save As).
    if (inWindowElsewhere(documents, path, -1)) {
        ErrorBox(OpenTwiceMessage);
        return 0;
    }
    int slot = 0;
    frmNotePad* window = nullptr;
    FileRead file;
    {
        BusyCursor busy;
        slot = documents.AllocateDocumentSlot();
        documents.SetCurrentDocument(slot);
        window = documents.Document(slot);
        WriteStartupLog(QStringLiteral("About to .FileOpen ") + QString::number(path.size()) + QStringLiteral(" >")
                        + path + u'<');
        file = window->Text1->ReadFile(path, named);
    }
    gate.Release();
    if (!file.read) {
        if (file.refusal.isEmpty()) {
            // A file that could not be read: the prepared window stays, empty and untitled.
            window->ShowDocument();
            MsgBox(QStringLiteral("Unable to open file ") + path + QStringLiteral(" Please try File>Open"), BoxOkOnly,
                   QStringLiteral("Morva32"));
        } else {
            // A file refused before it was opened (no ordinary file, too large, not Latin-1): the
            // window prepared for it goes again, with its slot, so no stray empty window is left.
            documents.FreeDocumentSlot(slot);
            delete window;
            MsgBox(file.refusal, BoxExclamation, QStringLiteral("Morva32"));
        }
        return 0;
    }

    WriteStartupLog(QStringLiteral("Done .FileOpen"));
    window->Text1->SetReadOnly(readOnly);
    documents.ApplyEditorFont(slot);
    window->SetTag(QString::number(slot));
    window->Document().Fields().Path = ResolvedFilePath(path);
    window->setWindowTitle(CaptionForPath(window->Document().Fields().Path));
    window->ShowDocument();
    if (!file.note.isEmpty())
        MsgBox(file.note, BoxInformation, QStringLiteral("Morva32"));

    // A source that is itself named ".b1n" has no companion image.
    const QString imagePath = ImagePathFor(path);
    if (!SameFilePath(imagePath, path)) {
        const FileRead image = ReadWholeFile(imagePath, FileKind::BoardImage);
        if (image.read) {
            CallArgs args;
            args[1] = QString::fromLatin1(image.bytes);
            Windows().CallDocument(slot, RequestLoadProgramImage, args);
        } else if (!image.refusal.isEmpty()) {
            MsgBox(image.refusal, BoxExclamation, QStringLiteral("Morva32"));
        }
    }
    return -1;
}

void OpenWithDialog(DocumentList& documents, const QString& initialFolder)
{
    bool readOnly = false;
    const QString path =
        documents.Dialogs().OpenFile(documents.MainWindow(), initialFolder, QStringLiteral("*.MVT"), &readOnly);
    if (!path.isEmpty()) {
        documents.Values().OpenDialogReadOnly = readOnly;
        if (OpenSourceFile(documents, path, readOnly) == -1) {
            AddRecentFile(path);
            documents.SymbolLabels().ClearSpareArrays();
            documents.SymbolLabels().ClearSymbolLabels();
            ApplyBlindFileRule(documents, documents.CurrentDocument());
        }
    }
    documents.UpdateStatusBar();
}

void ApplyBlindFileRule(DocumentList& documents, int slot)
{
    frmNotePad* window = documents.Document(slot);
    if (!window)
        return;
    // The box is the open's last step: a close meanwhile waits until it is answered.
    const DocumentList::Opening opening(documents);
    if (window->Text1->GetLine(0).toUpper().contains(QLatin1String("BLIND FILE"))) {
        window->Text1->SetReadOnly(true);
        MsgBox(BlindFileMessage, BoxOkOnly, QStringLiteral("Blind File"));
        window->mnuFTranslate->setEnabled(false);
    } else {
        // The read-only tick of the dialog stays in force.
        window->mnuFTranslate->setEnabled(true);
    }
}

QString AskSaveAsName(const DocumentList& documents, SavedPathRule written)
{
    // The dialog cannot know the extension that saving adds, so the question about replacing
    // is asked here, about the file that will really be written.
    for (;;) {
        const QString chosen = documents.Dialogs().SaveFile(documents.MainWindow());
        if (chosen.isEmpty())
            return chosen;
        const QString path = written(WithoutStar(chosen));
        const QString replaced = FileReplacedBySave(path);
        // A name that leads to a device, a named pipe, a socket or a folder is refused before
        // anything is asked about replacing it: the dialog comes again.
        const QString target = replaced.isEmpty() ? path : replaced;
        if (const QString refusal = FileWriteRefusal(target); !refusal.isEmpty()) {
            showUnableToSave(target, refusal);
            continue;
        }
        // Without a source of that name, the image and listings another program left under it
        // would still be replaced.
        QStringList files = replaced.isEmpty() ? CompanionFilesReplacedBySave(path) : QStringList{replaced};
        if (files.isEmpty())
            return chosen;
        for (QString& file : files)
            file = QDir::toNativeSeparators(file);
        const QString question = files.size() == 1 ? ReplaceFileQuestion.arg(files.first())
                                                   : ReplaceFilesQuestion.arg(files.join(NewLine));
        if (MsgBox(question, BoxYesNo | BoxExclamation, ReplaceFileTitle) == AnswerYes) {
            // A name that differs only in case replaces the file it was asked about, so that one
            // program, not two, owns the image and listing files beside it.
            return replaced.isEmpty() || replaced == path ? chosen : replaced;
        }
    }
}

int SaveDocumentAs(frmNotePad* window, const QString& requested)
{
    int& saveFailed = window->List().Values().SaveFailed;
    const QString path = SourcePathForSave(WithoutStar(requested));
    // A merged build's first save over an existing file asks first; declining saves nothing.
    if (!MayReplaceMergedFile(window, path)) {
        saveFailed = -1;
        return saveFailed;
    }
    QString error;
    bool written = false;
    {
        BusyCursor busy;
        written = window->Text1->SaveFile(path, true, &error);
    }
    if (!written) {
        showUnableToSave(path, error);
        saveFailed = -1;
    } else {
        window->Document().Fields().Path = ResolvedFilePath(path);
        window->setWindowTitle(CaptionForPath(window->Document().Fields().Path));
        saveFailed = 0;
        // Characters typed since the last save that the file could not hold.
        ShowReplacedCharacters(window->Text1->TakeTypedReplacements());
    }
    return saveFailed;
}

void ShowReplacedCharacters(const QString& characters)
{
    if (characters.isEmpty())
        return;
    QStringList each;
    for (const char32_t code : characters.toUcs4())
        each << QString::fromUcs4(&code, 1);
    MsgBox(ReplacedCharactersMessage.arg(each.join(u' ')), BoxOkOnly | BoxExclamation, ReplacedCharactersTitle);
}

int IsFileOpenElsewhere(const DocumentList& documents, const QString& path, int skipSlot)
{
    if (inWindowElsewhere(documents, path, skipSlot))
        return -1;
    for (const QString& opening : documents.FilesOpening()) {
        if (SameFilePath(opening, path))
            return -1;
    }
    return 0;
}

void DeleteTempFolder()
{
    RemoveTempFolder();
}

} // namespace morva

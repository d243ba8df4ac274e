#include "editor/core/EditorDocument.h"
#include "editor/core/DocumentPaths.h"
#include "editor/core/ImageFiles.h"
#include "editor/core/StatusBarTexts.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/NewLine.h"
#include "translator/core/TranslatorState.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace morva {

namespace {

// True when the file could be written: it is there and may be written, or it is not there and
// its folder may be written.
bool mayWrite(const QString& path)
{
    const QFileInfo file(path);
    const QString probe = file.exists() ? path : file.absolutePath();
    return ::access(QFile::encodeName(probe).constData(), file.exists() ? W_OK : W_OK | X_OK) == 0;
}

} // namespace

EditorDocument::EditorDocument(DocumentText& text, DocumentWindow& window, MemoryLabels& labels,
                               const TargetBoard& board, TranslatorState& translator)
    : text_(text)
    , window_(window)
    , labels_(labels)
    , board_(board)
    , symbols_(host_, labels_, translator)
{
}

bool EditorDocument::IsUntitled() const
{
    return IsUntitledDocument(fields_, window_.Caption());
}

bool EditorDocument::ApplyChange(bool modified)
{
    QString caption = window_.Caption();
    const bool kept = ApplyChangeEvent(fields_, caption, modified);
    window_.SetCaption(caption);
    return kept;
}

void EditorDocument::BackToSavedText()
{
    window_.SetCaption(WithoutStar(window_.Caption()));
    fields_.ChangedSinceSave = QStringLiteral("F");
}

void EditorDocument::KeepImage(const QByteArray& image, int dialect)
{
    fields_.ImageStale = false;
    fields_.ImageUnwritten = true;
    fields_.BoardImage = image;
    fields_.ImageDialect = dialect;
    fields_.ImageReserved = 0;
}

bool EditorDocument::LoadStoredImage(const QByteArray& content)
{
    const StoredImage read = ReadStoredImage(content);
    fields_.ImageStale = read.stale;
    fields_.BoardImage = read.image;
    if (!read.recognised)
        return false;
    fields_.ImageReserved = read.reserved;
    fields_.ImageDialect = read.dialect;
    return true;
}

bool EditorDocument::WriteImageFile(const QString& sourcePath) const
{
    return morva::WriteImageFile(sourcePath, fields_.BoardImage, fields_.ImageStale, fields_.ImageDialect);
}

void EditorDocument::writeImageFile(const QString& sourcePath)
{
    if (WriteImageFile(sourcePath))
        fields_.ImageUnwritten = false;
}

// ---- saving ----

EditorDocument::SaveResult EditorDocument::SaveUnder(const QString& chosenPath)
{
    const QString target = SourcePathForSave(WithoutStar(chosenPath));
    // A name another window holds would be overwritten under that window.
    if (window_.OpenElsewhere(target)) {
        ErrorBox(SaveElsewhereMessage);
        return SaveResult::HeldElsewhere;
    }
    if (!window_.WriteSource(target))
        return SaveResult::NotWritten;
    text_.MarkSaved();
    fields_.ChangedSinceSave = QStringLiteral("F");
    writeImageFile(target);
    return SaveResult::Saved;
}

bool EditorDocument::Save()
{
    const QString path = IsUntitled() ? window_.AskSaveAsName() : FilePath();
    return !path.isEmpty() && SaveUnder(path) == SaveResult::Saved;
}

// ---- closing ----

bool EditorDocument::QueryClose(bool running, bool programEnding)
{
    WriteStartupLog(QStringLiteral("T0"));
    if (running)
        return false;
    // A translation reads the open documents while it lets events through: none closes under it.
    // The user may abandon it, as at its progress box, and close again once it has stopped.
    TranslatorState& translator = symbols_.Translator();
    if (translator.TranslatorRunning) {
        if (translator.TranslationActive)
            OfferToAbandonTranslation(translator);
        return false;
    }
    if (FlagSet(fields_.NoClose) && !programEnding) {
        MsgBox(NoCloseMessage, BoxExclamation, NoCloseTitle);
        return false;
    }

    bool closes = true;
    if (text_.Modified() || FlagSet(fields_.ChangedSinceSave)) {
        WriteStartupLog(QStringLiteral("T1"));
        const QString text = QStringLiteral("The text in [") + window_.Caption()
            + QStringLiteral("] has changed or has been translated since it was last saved.") + NewLine
            + QStringLiteral("Do you want to save the changes?");
        const int answer = MsgBox(text, BoxYesNoCancel | BoxExclamation, window_.MainWindowCaption());
        if (answer == AnswerCancel)
            closes = false;
        else if (answer == AnswerYes)
            closes = Save(); // saved, the window may yet stay open (another document cancels a quit)
    } else if (fields_.ImageStale || fields_.ImageUnwritten) {
        // The image file follows the saved source: a translation made since the last save reaches it.
        WriteStartupLog(QStringLiteral("T2"));
        if (!IsUntitled())
            writeImageFile(fields_.Path);
    }
    WriteStartupLog(QStringLiteral("T3"));
    return closes;
}

// ---- auto-backup ----

void EditorDocument::AutoBackupTick(double intervalMinutes, bool running)
{
    if (countdown_.Tick(intervalMinutes, running))
        WriteAutoBackup();
}

void EditorDocument::WriteAutoBackup()
{
    const QString kept = window_.MainWindowCaption();
    window_.SetMainWindowCaption(ModeAutoBack);

    const bool untitled = IsUntitled();
    const QString target = BackupPathFor(untitled ? QString() : fields_.Path, Slot(), AutoBackupFolder());
    bool go = true;
    if (untitled)
        go = EnsureFolder(AutoBackupFolder(), QStringLiteral(" untitled backup file"), QStringLiteral("100202-4"));
    else if (SameFilePath(target, fields_.Path))
        go = false; // the document's own file is never a backup
    if (go) {
        // A backup that may not be written (a read-only file, a folder that may not be written,
        // a name that leads to a device, a named pipe or a folder) is skipped without a message.
        // Nothing is made to find that out: a backup that then fails leaves no empty file.
        go = FileWriteRefusal(target).isEmpty() && mayWrite(target);
    }
    if (go) {
        const bool modified = text_.Modified();
        fields_.BackingUp = true;
        QString error;
        // A backup that fails (a full disk) is told once a run, not at every backup of every window.
        const QString told = QStringLiteral("|auto-backup write failed|");
        if (!text_.WriteCopy(target, &error) && !State().shell.ReportedPurposes.contains(told)) {
            State().shell.ReportedPurposes += told;
            // A refusal names the file itself; the system's reason does not.
            MsgBox(error.startsWith(target) ? error : target + NewLine + error, BoxExclamation, QStringLiteral("Morva32"));
        }
        text_.SetModified(modified);
        fields_.BackingUp = false;
    }

    window_.SetMainWindowCaption(kept);
}

void EditorDocument::ToggleBookmarkAtCaret()
{
    fields_.TogglingBreakpoint = true;
    text_.ToggleBookmark(text_.CaretLine());
    fields_.TogglingBreakpoint = false;
}

QStringList EditorDocument::Lines() const
{
    return text_.Lines();
}

void EditorDocument::MarkRewrittenByTranslation()
{
    // The translator read a copy: the text and its saved state stay as they were. The
    // simulation context is built again before the next step.
    fields_.ContextStale = true;
}

} // namespace morva

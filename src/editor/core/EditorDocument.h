#pragma once
// One editor document apart from the window that shows it: its file, its fields (the dialect,
// the board image as bytes with its dialect and stale mark, the change marks and the tutorial
// lock), its text as the editor control serves it (lines, caret, highlight, bookmarks), and its
// symbol services; saving it, the question asked when its window closes, and its auto-backup.
// The translator reads it as a TranslatedDocument; the window is reached only through
// DocumentWindow, boxes through the shell's message services.
#include "editor/core/AutoBackupSchedule.h"
#include "editor/core/DocumentFields.h"
#include "editor/core/DocumentText.h"
#include "editor/core/DocumentWindow.h"
#include "editor/core/ProgramRunFlag.h"
#include "editor/core/SimulationContext.h"
#include "instructions/core/CurrentBoard.h"
#include "instructions/core/MemoryLabels.h"
#include "translator/core/DocumentSymbols.h"
#include "translator/core/EditorLink.h"

namespace morva {

inline const QString SaveElsewhereMessage = QStringLiteral(
    "A file of that name is open in another window. You may not save to that name from this window.");
inline const QString NoCloseMessage = QStringLiteral("You cannot close a file that was opened by a Mini Tutorial");
inline const QString NoCloseTitle = QStringLiteral("No can do!");

class EditorDocument : public TranslatedDocument {
public:
    // The document's definitions label the data memory and the inputs and outputs in labels;
    // board gives the dialect in force and the linked board's.
    EditorDocument(DocumentText& text, DocumentWindow& window, MemoryLabels& labels, const TargetBoard& board,
                   TranslatorState& translator);
    EditorDocument(const EditorDocument&) = delete;
    EditorDocument& operator=(const EditorDocument&) = delete;

    // The simulator's run flag, which a definition the translator refuses ends; null: none.
    void SetRunFlag(ProgramRunFlag* run) { run_ = run; }

    DocumentFields& Fields() { return fields_; }
    const DocumentFields& Fields() const { return fields_; }
    DocumentText& Text() { return text_; }
    const DocumentText& Text() const { return text_; }

    // Never saved, or handed back to the user untitled: saving asks for a name.
    bool IsUntitled() const;

    // The editor control's change event: the caption's "*" follows the modified flag, and an
    // edit marks the image, the simulation context and the save state stale. The modified flag
    // the control keeps.
    bool ApplyChange(bool modified);
    // Undo or redo brought the text back to what was saved: no "*", nothing changed since the
    // save (the image stays as stale as it was).
    void BackToSavedText();

    // A translation succeeded: its image, no longer stale, translated with the dialect.
    void KeepImage(const QByteArray& image, int dialect);
    // The image, its stale mark and its dialect from the content of an image file. False when
    // the content is not an image this program reads: the image is then empty and the dialect
    // stays.
    bool LoadStoredImage(const QByteArray& content);
    // The companion image file of the source file; false when it could not be written.
    bool WriteImageFile(const QString& sourcePath) const;

    // ---- saving ----
    enum class SaveResult { Saved, HeldElsewhere, NotWritten };
    // Saves the text under the name as chosen (".MVT" added to a name without extension),
    // unless another window holds that file (a box says so). Saved: the document has that file,
    // nothing counts as changed since, and the image file beside it follows the image.
    SaveResult SaveUnder(const QString& chosenPath);
    // File > Save: under the document's file, or under a name asked for when it is untitled.
    // False when nothing was saved (the name dialog cancelled, another window holds the file,
    // the write failed).
    bool Save();

    // ---- closing ----
    // The question asked before the window closes. True when it may close:
    // - never while a program runs (no box) or for a mini tutorial's file (a box says so),
    //   unless the program is ending: the tutorial ends with it;
    // - never while a translation or a preprocessor run goes on (the translation reads the open
    //   documents): during the translation proper the user is asked whether to abandon it;
    // - edited since the save: "save the changes?" Yes saves (Save), No closes as it is, Cancel
    //   keeps the window; a Yes whose save failed keeps it too;
    // - unedited, with an image newer than its image file: the image file is written.
    // The start-up log records the steps (T0 to T3).
    bool QueryClose(bool running, bool programEnding = false);

    // ---- auto-backup ----
    // One tick of the window's one-second timer: the countdown runs (BackupCountdown) and the
    // backup is written when it says so.
    void AutoBackupTick(double intervalMinutes, bool running);
    // Writes the backup file (beside the file, or in the auto-backup folder while untitled)
    // without touching the file, the caption, the modified flag or the undo history; the main
    // window shows "AUTOBACK" meanwhile. A place that cannot be written is skipped silently; a
    // failed write shows the system's description.
    void WriteAutoBackup();
    const BackupCountdown& Countdown() const { return countdown_; }

    // The bookmark of the caret's line toggled; a breakpoint mark is no edit.
    void ToggleBookmarkAtCaret();

    // The line that carries the label (any case): -1 none, -2 several; an empty name empties
    // the label cache.
    qint32 LineOfLabel(const QString& name) { return symbols_.LineOfLabel(name); }
    // The symbol part of a rebuild of the simulation context: the label cache and the
    // definition table emptied, the symbol names cleared, the NVEM0 table marked not built.
    void ResetSymbols() { symbols_.ResetContext(); }
    // The document's simulation context, rebuilt here and by the simulator's run.
    SimulationContext& Context() { return context_; }
    // The memory and I/O labels the document's definitions write.
    MemoryLabels& SymbolLabels() { return labels_; }
    // The dialect in force and the dialect of the linked board.
    const TargetBoard& Board() const { return board_; }
    // The NVEM0 table is built again at its next use.
    void MarkNvem0NotBuilt() { symbols_.Nvem0().MarkNotBuilt(); }
    bool ContextStale() const { return fields_.ContextStale; }
    void ClearContextStale() { fields_.ContextStale = false; }

    // TranslatedDocument
    int Slot() const override { return window_.Slot(); }
    QString Caption() const override { return window_.Caption(); }
    QString FilePath() const override { return fields_.Path; }
    QStringList Lines() const override;
    int LineCount() const override { return text_.LineCount(); }
    void SelectLine(int line) override { text_.SelectLine(line, true); }
    void MarkRewrittenByTranslation() override;
    DocumentSymbols& Symbols() override { return symbols_; }
    void RebuildSimulationContext() override { context_.Rebuild(); }

private:
    // The document as its symbol services call back into it.
    class SymbolHost : public DocumentServiceHost {
    public:
        explicit SymbolHost(EditorDocument& document) : document_(document) {}
        int Slot() const override { return document_.Slot(); }
        int LineCount() const override { return document_.text_.LineCount(); }
        QString LineText(int index) const override { return document_.text_.LineText(index); }
        int CaretLine() const override { return document_.text_.CaretLine(); }
        void GoToLine(int index) override { document_.text_.GoToLine(index); }
        void SelectLine(int line) override { document_.SelectLine(line); }
        void RebuildSimulationContext() override { document_.RebuildSimulationContext(); }
        void UpdateStatusBar() override { document_.window_.UpdateStatusBar(); }
        void SetEditingEnabled(bool enabled) override { document_.window_.SetEditingEnabled(enabled); }
        void StopRun() override
        {
            if (document_.run_)
                document_.run_->SetIsRunning(0);
        }

    private:
        EditorDocument& document_;
    };

    // The image file beside the source, marked written when it was.
    void writeImageFile(const QString& sourcePath);

    DocumentText& text_;
    DocumentWindow& window_;
    MemoryLabels& labels_;
    const TargetBoard& board_;
    ProgramRunFlag* run_ = nullptr;
    DocumentFields fields_;
    BackupCountdown countdown_;
    SymbolHost host_{*this};
    DocumentSymbols symbols_;
    SimulationContext context_{symbols_, labels_};
};

} // namespace morva

#pragma once
// The list of open editor windows by slot (Documents), which of them is current, new untitled
// windows, and the process-wide editor settings every window applies: the insert mode and the
// editor font with its dialog. Also the main window's status fields and mode caption, kept up to
// date with the active editor window.
//
// The list works with any workspace: the main window hands over its QMdiArea with Attach. The
// status fields are the main window's labels named "labelInsert" and "labelPosition"; the mode
// word is the main window's caption.
#include "editor/core/DocumentRunFactory.h"
#include "editor/core/DocumentSlots.h"
#include "editor/core/DocumentCommands.h"
#include "editor/core/ProgramRunFlag.h"
#include "editor/core/TutorialFlags.h"
#include "editor/core/EditorMenuWindows.h"
#include "editor/core/EditorState.h"
#include "editor/core/PrintSettings.h"
#include "editor/core/QuickTourOffer.h"
#include "editor/ui/SearchInEditor.h"
#include "shell/core/settings/EditorSettings.h"
#include "shell/core/startup/ProgramRun.h"

#include <QList>
#include <QStringList>
#include <QMdiArea>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QWidget;

namespace morva {

class BuilderDialogs;
class EditorDialogs;
class InstructionSet;
class MemoryLabels;
class MiniTutorial;
class TargetBoard;
struct TranslatorState;
class frmNotePad;
class UnhandledCommands;

// Made once by the program (and by each test that needs one) and handed to the parts that open,
// find or close editor windows; every window it opens is handed the list that made it.
class DocumentList {
public:
    DocumentList() = default;
    DocumentList(const DocumentList&) = delete;
    DocumentList& operator=(const DocumentList&) = delete;

    // The workspace that new editor windows open in.
    void Attach(QMdiArea* workspace);
    QMdiArea* Workspace() const { return workspace_; }
    // The main window (the workspace's window); null without a workspace.
    QWidget* MainWindow() const;

    // What makes the simulator's run of every window opened from now on; null: none.
    void SetRunFactory(DocumentRunFactory* factory) { runFactory_ = factory; }
    // What the commands of every window opened from now on call beside the editor.
    void SetCommandParts(const DocumentCommandParts& parts) { commandParts_ = parts; }
    // The memory and I/O labels that the windows' definitions write and their commands clear, the
    // board with the dialect in force, and the instruction set whose vocabulary colours the
    // windows' text and answers keyword help; handed over before the first window opens.
    void SetInstructionSet(MemoryLabels* labels, const TargetBoard* board, const InstructionSet* instructions)
    {
        labels_ = labels;
        board_ = board;
        instructions_ = instructions;
    }
    MemoryLabels& SymbolLabels() const;
    // The translator's values and label table that the windows' documents translate with;
    // handed over before the first window opens.
    void SetTranslatorState(TranslatorState* translator) { translator_ = translator; }
    TranslatorState& Translator() const
    {
        Q_ASSERT(translator_);
        return *translator_;
    }
    const TargetBoard& Board() const
    {
        Q_ASSERT(board_);
        return *board_;
    }
    const InstructionSet& Instructions() const
    {
        Q_ASSERT(instructions_);
        return *instructions_;
    }
    // The simulator's run flag, read by the windows and handed to every document opened from
    // now on; null: nothing runs.
    void SetRunFlag(ProgramRunFlag* run) { run_ = run; }
    // What the tutorial player tells the windows; null: no tutorial plays.
    void SetTutorialStatus(const TutorialStatus* tutorial) { tutorial_ = tutorial; }
    // The mini tutorial that the windows make way for; null: none.
    void SetMiniTutorial(MiniTutorial* tutorial) { miniTutorial_ = tutorial; }
    MiniTutorial* Tutorial() const { return miniTutorial_; }
    // The common dialogs of the windows and of the project builder; handed over before the first
    // window opens.
    void SetDialogs(EditorDialogs* dialogs) { dialogs_ = dialogs; }
    EditorDialogs& Dialogs() const
    {
        Q_ASSERT(dialogs_);
        return *dialogs_;
    }
    void SetBuilderDialogs(BuilderDialogs* dialogs) { builderDialogs_ = dialogs; }
    BuilderDialogs& BuildDialogs() const
    {
        Q_ASSERT(builderDialogs_);
        return *builderDialogs_;
    }
    // -1 while the simulator runs the program, else 0.
    int IsRunning() const { return run_ ? run_->IsRunning() : 0; }
    // The typing mode and the project builder's latest build, and the editor font and auto-backup
    // interval that every window applies.
    EditorState& Values() { return values_; }
    EditorPreferenceValues& Preferences() { return preferences_; }
    // Ends the run: the flag back to 0.
    void StopRun()
    {
        if (run_)
            run_->SetIsRunning(0);
    }
    bool TutorialRunning() const { return tutorial_ && tutorial_->TutorialRunning(); }
    // The windows above the editor that the menus of every window opened from now on reach.
    void SetMenuWindows(const EditorMenuWindows& windows) { menuWindows_ = windows; }
    // The program's run (its command line, its end), handed to every editor window and the
    // tutorial window; none: no switch given and never ending.
    void SetProgramRun(const ProgramRun* run) { programRun_ = run; }
    const ProgramRun* ProgramRunOf() const { return programRun_; }
    // Told of what every window opened from now on has nothing to run for; null: no one.
    void SetUnhandledCommands(UnhandledCommands* observer) { unhandled_ = observer; }

    // A slot for a new editor window, with its window created and loaded, its run made and its
    // Tag set. The first slot ever made becomes the current document.
    int AllocateDocumentSlot();
    // Marks the slot free. When it was the current document, the most recently active other
    // open window becomes current, or none (0).
    void FreeDocumentSlot(int slot);

    bool AnyDocumentOpen() const { return slots_.AnyInUse(); }

    // A source file is opening (OpenSourceFile, from its first step to its return, and the
    // blind-file rule's box that follows it): the open may let events through meanwhile (its
    // wait for another copy's save, its boxes), and its window is half made.
    bool OpeningFile() const { return opening_ > 0; }
    // Runs the action once no file is opening: queued when the outermost open returns, so that
    // its caller has gone on before it runs; at once when none is opening.
    void AfterOpening(std::function<void()> action);
    // Marks an open from its start to its end; opens may nest (a request that opens a file
    // while another opens). An open of a file holds the file's place in the list until it ends:
    // while it waits (for another copy's save, for a box), no other road gives the file a window.
    class Opening {
    public:
        explicit Opening(DocumentList& documents, const QString& file = QString())
            : documents_(documents)
            , file_(file)
        {
            ++documents_.opening_;
            if (!file.isEmpty())
                documents_.filesOpening_.append(file);
        }
        ~Opening() { documents_.openingEnded(file_); }
        Opening(const Opening&) = delete;
        Opening& operator=(const Opening&) = delete;

    private:
        DocumentList& documents_;
        QString file_;
    };
    // The files whose opens are under way (each by the path it was asked for).
    const QStringList& FilesOpening() const { return filesOpening_; }
    // True when an open window holds edits not yet saved.
    bool AnyUnsavedDocument() const;

    // The window in an open slot; null for a free slot or one outside the list.
    frmNotePad* Document(int slot) const;
    // The slot of the current editor window, the one the main window, tool-window keys, the
    // translator and the tutorial act on: the window last activated; 0 when none is open.
    int CurrentDocument() const { return current_; }
    void SetCurrentDocument(int slot) { current_ = slot; }
    // The window of CurrentDocument; null when there is none.
    frmNotePad* Current() const;
    // The workspace's active editor window; null when there is none.
    frmNotePad* Active() const;
    QList<int> OpenSlots() const { return slots_.SlotsInUse(); }
    int SlotCount() const { return slots_.Count(); }

    // Forgets every slot, the current document, the editor's values and preferences, the last
    // search, the workspace, the run factory, the commands' parts, the menus' windows, the
    // unhandled-commands observer, the run flag, the tutorial's flags, the mini tutorial, the
    // labels, the board and the translator's values (tests). The dialogs stay.
    void Reset();

    // The main window's own caption, its mode word: a workspace that shows a maximised child's
    // caption after it (" - [" caption "]") is read without that part.
    QString MainCaption() const;
    void SetMainCaption(const QString& caption);

    // A new, empty, shown editor window captioned "Untitled:" and its slot number; returns the slot.
    int NewUntitledDocument();

    // Rewrites the mode field, the position field and the main window's mode caption from the
    // active editor window; blanks both fields when no editor window is open.
    void UpdateStatusBar();
    // Shows a note after the caret position in the status bar, until the next update.
    void AddStatusNote(const QString& note);
    // The quick tour the welcome window offers, as the editor windows' menus read it.
    QuickTourOffer& TourOffer() { return tourOffer_; }
    // The last Find or Replace of any window, which Search > Repeat repeats; none before.
    std::optional<SearchRequest>& LastSearch() { return lastSearch_; }
    // The page settings of the program's printing; start-up sets them.
    const PrintSettings& PageSettings() const { return pageSettings_; }
    void InitPrintSettings() { pageSettings_ = StartupPrintSettings(); }
    // The document module's start: typing inserts.
    void InitDocumentModule() { values_.InsertMode = true; }
    // Flips the insert mode and refreshes the status bar.
    void ToggleInsertMode();

    // Applies the editor font (strikethrough included) to the window of the slot and allows column
    // selection in it.
    void ApplyEditorFont(int slot);
    // The editor font dialog (fixed-pitch fonts, no effects), starting from the active window's
    // font; a confirmed choice becomes the editor font. Cancel changes nothing.
    void ChooseEditorFont();

    // Edit > Clear All on the active window: select everything, then delete the selection.
    void ClearAllText();
    // Flips automatic wrapping of the active window's editor control.
    void ToggleAutoWrap();
    // Shows the main window's tool bar strip when it is hidden and hides it otherwise; the given
    // Toolbar item and every other one of the main window and its editor windows take its
    // visibility as their check mark.
    void ToggleToolbar(QAction* item);

private:
    void openingEnded(const QString& file);

    QPointer<QMdiArea> workspace_;
    DocumentRunFactory* runFactory_ = nullptr;
    DocumentCommandParts commandParts_;
    MemoryLabels* labels_ = nullptr;
    const TargetBoard* board_ = nullptr;
    const InstructionSet* instructions_ = nullptr;
    TranslatorState* translator_ = nullptr;
    ProgramRunFlag* run_ = nullptr;
    const TutorialStatus* tutorial_ = nullptr;
    MiniTutorial* miniTutorial_ = nullptr;
    EditorDialogs* dialogs_ = nullptr;
    BuilderDialogs* builderDialogs_ = nullptr;
    EditorMenuWindows menuWindows_;
    const ProgramRun* programRun_ = nullptr;
    UnhandledCommands* unhandled_ = nullptr;
    DocumentSlots slots_;
    int current_ = 0;
    EditorState values_;
    EditorPreferenceValues preferences_;
    PrintSettings pageSettings_;
    QuickTourOffer tourOffer_;
    std::optional<SearchRequest> lastSearch_;
    QList<QPointer<frmNotePad>> windows_; // index 0 is slot 1
    int opening_ = 0;
    QStringList filesOpening_;
    QList<std::function<void()>> afterOpening_;
};


// The description of a failed operation in a box with the program's title.
void ShowErrorMessage(const QString& description);

} // namespace morva

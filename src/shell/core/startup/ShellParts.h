#pragma once
// What the main window, its start-up and its shutdown need of the subsystems above the shell.
// Each interface is implemented by the subsystem that serves it and handed to the main window
// once, when the program starts (app/main.cpp).
#include <QList>
#include <QString>

#include <functional>

namespace morva {

class EditorPreferenceStore;

// The editor's documents and the editor-wide services the main window starts and calls.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;
    // The document module's start (typing inserts) and the printer set-up's start.
    virtual void InitDocumentModule() = 0;
    virtual void InitPrintSettings() = 0;
    // A new untitled editor window; its slot.
    virtual int NewUntitledDocument() = 0;
    // Opens a source file in a new editor window: -1 when it opened, else 0 (the editor has
    // reported why, naming the file as `shown` when given: the name as the user typed it).
    virtual int OpenSourceFile(const QString& path, bool readOnly, const QString& shown = QString()) = 0;
    // File > Open with its dialog, starting in the folder.
    virtual void OpenWithDialog(const QString& initialFolder) = 0;
    // Whether the File > Open dialog's read-only box was ticked at its last use.
    virtual bool OpenDialogReadOnly() const = 0;
    virtual bool AnyDocumentOpen() const = 0;
    // The slot of the current editor window; 0 when none is open.
    virtual int CurrentDocument() const = 0;
    // Enters the file into the recent-file list.
    virtual void AddRecentFile(const QString& path) = 0;
    // File > Open's blind-file rule on the window of the slot.
    virtual void ApplyBlindFileRule(int slot) = 0;
    // The window of the slot may not be closed by the user (a mini tutorial's file).
    virtual void ForbidClose(int slot) = 0;
    // The window's Mini tutorials menu is disabled.
    virtual void DisableMiniTutorials(int slot) = 0;
    // Shows or hides the main window's tool bar.
    virtual void ToggleToolbar() = 0;
    // The program is ending: every open document asks its close question before any window
    // closes. True when all agreed: the windows then close without asking again, and a running
    // mini tutorial ends (its files do not refuse). False when one was cancelled: every window
    // stays open and asks again at its next close.
    virtual bool AskToCloseAll() = 0;
    // Removes the temporary folder.
    virtual void DeleteTempFolder() = 0;
    // A source file is opening: its window is half made until the open returns, and the open
    // may let events through meanwhile (its wait for another copy's save, a box, the dialect's
    // notice).
    virtual bool OpeningFile() const = 0;
    // Runs the action once no file is opening any more: after the open has returned and its
    // caller has gone on (from the event loop), or at once when none is opening.
    virtual void AfterOpening(std::function<void()> action) = 0;
};

// The instruction set: the dialect in force and the symbol names of a program.
class InstructionSetHost {
public:
    virtual ~InstructionSetHost() = default;
    // Puts a dialect in force and builds its vocabulary.
    virtual void SelectDialect(int dialect) = 0;
    // Whether a dialect's vocabulary has been built.
    virtual bool VocabularyBuilt() const = 0;
    // Puts "anything goes" (-1) in force, also when its vocabulary is built already.
    virtual void SelectDefaultDialect() = 0;
    // Forgets the symbol names of the inputs, outputs and data memory, and the spare arrays
    // kept with them.
    virtual void ClearSymbolLabels() = 0;
    virtual void ClearSpareArrays() = 0;
};

// The project builder.
class BuildRequests {
public:
    virtual ~BuildRequests() = default;
    // The build script goes to the build window, which runs the build.
    virtual void StartBuild(const QString& scriptPath) = 0;
    // File > Build with its dialog.
    virtual void BuildWithDialog() = 0;
};

// The simulator and its windows.
class SimulatorHost {
public:
    virtual ~SimulatorHost() = default;
    // The task queue's records 0 to MaxTaskIndex are made.
    virtual void CreateTaskQueue() = 0;
    // The quadrature counter's shared cells and its rate box "1000".
    virtual void CreateQuadratureCells() = 0;
    // Loads a window without showing it (its load handler runs).
    virtual void LoadWindow(const QString& window) = 0;
    // Shutdown unloads the I/O window, then the analog window, before the documents close.
    virtual void UnloadIOWindow() = 0;
    virtual void UnloadAnalogWindow() = 0;
};

// A window that start-up loads without showing it: its registered name and the name the start-up
// log gives it.
struct LoadedWindow {
    QString name;
    QString logName;
};

// The Board Type window's list of board types, built at start-up before the settings are read.
class BoardTypeList {
public:
    virtual ~BoardTypeList() = default;
    virtual void BuildBoardTypeList() = 0;
};

// The Module (communications) window opens the board's port at the end of start-up.
class BoardPortOpener {
public:
    virtual ~BoardPortOpener() = default;
    virtual void OpenBoardPort() = 0;
};

class ProgramPlugins;
class QuickTourPlayer;
class SettingsFile;
class WindowArrangement;

// The parts handed to the main window when it is made; every pointer must be given.
struct ShellParts {
    DocumentHost* documents = nullptr;
    InstructionSetHost* instructions = nullptr;
    BuildRequests* builder = nullptr;
    SimulatorHost* simulator = nullptr;
    // The simulator's windows that start-up loads, in order; app/ names them.
    QList<LoadedWindow> loadedWindows;
    BoardTypeList* boardTypes = nullptr;
    BoardPortOpener* boardPort = nullptr;
    // The shell's own services: the settings file and the simulator windows' arrangement.
    SettingsFile* settings = nullptr;
    WindowArrangement* arrangement = nullptr;
    // The editor's font and auto-backup interval, read and written with the [EDITOR] section.
    EditorPreferenceStore* editorPreferences = nullptr;
    // The program's plugins (the version check's page fetch).
    ProgramPlugins* plugins = nullptr;
    // The player of the quick tour the welcome window offers; none: the offer does nothing.
    QuickTourPlayer* quickTour = nullptr;
};

} // namespace morva

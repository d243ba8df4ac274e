#pragma once
// Routines of other subsystems that the main window calls. Those subsystems build on the shell,
// so the shell cannot call them by name: each subsystem's routine is installed into its slot
// here when the program starts (app/main.cpp). An empty slot is a subsystem not built yet, and
// the call then does the least the main window relies on (said at each slot).
#include <QString>
#include <QStringList>
#include <functional>

namespace morva {

struct ShellRoutines {
    // Instruction set: put a dialect in force and build its vocabulary.
    // Not built: CurrentDialect := d.
    std::function<void(int dialect)> SelectDialect;
    // Instruction set: forget the symbol names of the inputs, outputs and data memory, and the
    // spare arrays kept with them. Not built: nothing.
    std::function<void()> ClearSymbolLabels;
    std::function<void()> ClearSpareArrays;

    // Editor: the document module's start (typing inserts). Not built: InsertMode := true.
    std::function<void()> InitDocumentModule;
    // Printing: the printer set-up's start. Not built: nothing.
    std::function<void()> InitPrintSettings;
    // Editor: a new untitled editor window; its slot. Not built: the main window's stand-in
    // window.
    std::function<int()> NewUntitledDocument;
    // Editor: opens a source file in a new editor window; -1 when it opened, else 0, the
    // routine reporting its own errors. Not built: the main window's stand-in window.
    std::function<int(const QString& path, bool readOnly)> OpenSourceFile;
    // Editor: File > Open with its dialog. Not built: nothing.
    std::function<void(const QString& initialFolder)> OpenWithDialog;
    // Editor: whether the File > Open dialog's read-only box was ticked at its last use.
    // Not built: false.
    std::function<bool()> OpenDialogReadOnly;
    // Editor: whether any editor window is open. Not built: the main window's stand-in windows.
    std::function<bool()> AnyDocumentOpen;
    // Editor: removes the temporary folder. Not built: RemoveTempFolder().
    std::function<void()> DeleteTempFolder;
    // Editor: enters the file into the recent-file list. Not built: nothing.
    std::function<void(const QString& path)> AddRecentFile;
    // Editor: File > Open's blind-file rule on the window of the slot. Not built: nothing.
    std::function<void(int slot)> ApplyBlindFileRule;
    // Editor: the window of the slot may not be closed by the user (its lblNoClose "T").
    // Not built: nothing.
    std::function<void(int slot)> ForbidClose;
    // Editor: the window's Mini tutorials menu is disabled. Not built: nothing.
    std::function<void(int slot)> DisableMiniTutorials;
    // Editor: shows or hides the main window's tool bar. Not built: nothing.
    std::function<void()> ToggleToolbar;

    // Builder: the build script path goes to the build window's file-name label, which runs
    // the build. Not built: the request is kept in StandInBuildRequests().
    std::function<void(const QString& scriptPath)> StartBuild;
    // Builder: File > Build with its dialog. Not built: nothing.
    std::function<void()> BuildWithDialog;

    // Simulator: the task queue's records 0 to MaxTaskIndex are made. Not built: nothing.
    std::function<void()> CreateTaskQueue;
    // Simulated devices: the quadrature counter's shared cells and its rate box "1000".
    // Not built: nothing.
    std::function<void()> CreateQuadratureCells;
    // Any subsystem: load a window without showing it (its load handler runs), and unload it.
    // Not built: nothing (a stand-in window stands registered already).
    std::function<void(const QString& window)> LoadWindow;
    std::function<void(const QString& window)> UnloadWindow;
};

// The slots in force; the program fills them once at start-up.
ShellRoutines& Routines();
// Empties every slot (tests) and forgets the stand-in build requests.
void ResetRoutines();

// The calls, each through its slot or, when the slot is empty, its stand-in. The editor-window
// calls have no stand-in here: the main window provides one.
namespace routines {

void SelectDialect(int dialect);
void ClearSymbolLabels();
void ClearSpareArrays();
void InitDocumentModule();
void InitPrintSettings();
void OpenWithDialog(const QString& initialFolder);
bool OpenDialogReadOnly();
void DeleteTempFolder();
void AddRecentFile(const QString& path);
void ApplyBlindFileRule(int slot);
void ForbidClose(int slot);
void DisableMiniTutorials(int slot);
void ToggleToolbar();
void StartBuild(const QString& scriptPath);
void BuildWithDialog();
void CreateTaskQueue();
void CreateQuadratureCells();
void LoadWindow(const QString& window);
void UnloadWindow(const QString& window);

} // namespace routines

// The build requests that reached no builder, oldest first.
QStringList& StandInBuildRequests();

} // namespace morva

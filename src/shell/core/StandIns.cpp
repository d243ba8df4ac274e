/*
 * Holds one table of replaceable routines and forwards each call to its slot. The wrappers share a
 * helper that reports whether the slot was filled; those with a fallback act on a false answer,
 * and the others ignore it, which makes an empty slot a call without effect. Slots have to be
 * filled before the first call that needs them, since a fallback taken earlier is not repeated
 * later.
 */
#include "shell/core/StandIns.h"
#include "shell/core/AppState.h"
#include "shell/core/Folders.h"

namespace morva {

// Made at the first call, so it can be used from other static initialisers; the reference is
// writable, and callers install their routines through it.
ShellRoutines& Routines()
{
    static ShellRoutines routines;
    return routines;
}

QStringList& StandInBuildRequests()
{
    static QStringList requests;
    return requests;
}

void ResetRoutines()
{
    // The table is overwritten in place, so references to it obtained earlier stay valid and see
    // the empty slots.
    Routines() = ShellRoutines();
    StandInBuildRequests().clear();
}

namespace routines {

namespace {

// True means that the slot was filled and ran, not that the routine succeeded; what it returns is
// discarded.
template <typename F, typename... Args>
bool call(const std::function<F>& slot, Args&&... args)
{
    if (!slot)
        return false;
    slot(std::forward<Args>(args)...);
    return true;
}

} // namespace

void SelectDialect(int dialect)
{
    // CurrentDialect is set here only for an empty slot; an installed routine has to set it
    // itself.
    if (!call(Routines().SelectDialect, dialect))
        State().instructions.CurrentDialect = dialect;
}

void ClearSymbolLabels() { call(Routines().ClearSymbolLabels); }
void ClearSpareArrays() { call(Routines().ClearSpareArrays); }

void InitDocumentModule()
{
    if (!call(Routines().InitDocumentModule))
        State().editor.InsertMode = true;
}

void InitPrintSettings() { call(Routines().InitPrintSettings); }
void OpenWithDialog(const QString& initialFolder) { call(Routines().OpenWithDialog, initialFolder); }

bool OpenDialogReadOnly()
{
    // This slot returns a value, which the helper would discard, so it is tested and called
    // directly.
    return Routines().OpenDialogReadOnly ? Routines().OpenDialogReadOnly() : false;
}

void DeleteTempFolder()
{
    if (!call(Routines().DeleteTempFolder))
        RemoveTempFolder();
}

void AddRecentFile(const QString& path) { call(Routines().AddRecentFile, path); }
void ApplyBlindFileRule(int slot) { call(Routines().ApplyBlindFileRule, slot); }
void ForbidClose(int slot) { call(Routines().ForbidClose, slot); }
void DisableMiniTutorials(int slot) { call(Routines().DisableMiniTutorials, slot); }
void ToggleToolbar() { call(Routines().ToggleToolbar); }

void StartBuild(const QString& scriptPath)
{
    if (!call(Routines().StartBuild, scriptPath))
        StandInBuildRequests().append(scriptPath);
}

void BuildWithDialog() { call(Routines().BuildWithDialog); }
void CreateTaskQueue() { call(Routines().CreateTaskQueue); }
void CreateQuadratureCells() { call(Routines().CreateQuadratureCells); }
void LoadWindow(const QString& window) { call(Routines().LoadWindow, window); }
void UnloadWindow(const QString& window) { call(Routines().UnloadWindow, window); }

} // namespace routines

} // namespace morva

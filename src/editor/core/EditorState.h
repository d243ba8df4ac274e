#pragma once
// The editor's own values: whether a program runs, the typing mode, the tutorials and the
// project builder's latest build. Other subsystems read and change them through the functions
// below; EditorValues() is for the editor's own files (and tests). ResetEditorState() restores
// the start-up values (tests).
#include <QString>

namespace morva {

struct EditorState {
    int IsRunning = 0;       // -1 while Run>Go executes the program
    bool InsertMode = true;
    bool TutorialRunning = false;
    bool HoldIOPanelRebuild = false;
    // The project builder: the script of the latest build started (Rebuild builds it again), -1
    // while a build runs silently, and the answer to the trace question of the latest build that
    // asked it (-1 yes).
    QString LastBuildScript;
    int SilentRebuild = 0;
    int IncludeSourceTrace = 0;
};

EditorState& EditorValues();
void ResetEditorState();

// Run > Go: -1 while the simulator executes the program, else 0.
int IsRunning();
void SetIsRunning(int running);
// A mini tutorial is playing.
bool TutorialRunning();
// The tutorial player holds the I/O window's panel rebuild while it changes documents.
bool HoldIOPanelRebuild();

} // namespace morva

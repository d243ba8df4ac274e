#pragma once
// The editor's own values: the typing mode, the project builder's latest build, the File > Open
// dialog's read-only tick, the outcome of the latest save and whether a refused tutorial index was
// reported. The document
// list holds them (DocumentList::Values) and hands them to the builder. The run flag belongs to
// the simulator's run control (ProgramRunFlag), the tutorial's flags to the tutorial player
// (TutorialFlags): app/ hands both over.
#include <QString>

namespace morva {

struct EditorState {
    bool InsertMode = true;
    // The project builder: the script of the latest build started (Rebuild builds it again), -1
    // while a build runs silently, and the answer to the trace question of the latest build that
    // asked it (-1 yes).
    QString LastBuildScript;
    int SilentRebuild = 0;
    int IncludeSourceTrace = 0;
    // Whether the File > Open dialog's read-only box was ticked at its last confirmed use.
    bool OpenDialogReadOnly = false;
    // The latest save as file: -1 when the write failed, 0 when it succeeded.
    int SaveFailed = 0;
    // Every editor window reads the tutorial index for its menu: a refused one is reported once.
    bool TutorialIndexRefusalShown = false;
};

} // namespace morva

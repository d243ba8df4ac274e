#pragma once
// What the step routine and the task queue keep per document: the record of the line about
// to execute, which line it holds and which line ran last, the BRANCH and TARGET bookkeeping,
// and the document's task mode.
#include "shell/core/windows/CallArgs.h"

namespace morva {

// The task queue's state per document.
enum TaskMode : int {
    TasksNone = 0,     // no task launched
    TasksLaunched = 1, // tasks launched (or a RUNTASKS pass finished), the queue not running
    TasksRunning = 2,  // the queue runs
};

struct DocumentRunState {
    LineRecord record;
    int ParsedLine = -1;      // the line whose parse the record holds; -1 none
    int ExecutedLine = -1;    // the line the last step executed
    bool TargetAllowed = false; // a TARGET line may execute now
    int BranchLine = -1;      // the BRANCH being resolved
    QString SavedLineNumber;  // element 1 before the executor ran
    int LastOutcome = 0;

    int Mode = TasksNone;
    int CurrentTask = -1;     // the running task; -1 between two passes
    int RunTasksLine = 0;     // the line of the RUNTASKS that started the queue

    // The highlight was moved from outside (Reset, Set Next) while the line executed: the
    // step leaves it there.
    bool MovedDuringStep = false;
};

} // namespace morva

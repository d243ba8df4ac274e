#pragma once
// The simulator's run of one editor document, as the editor's Run menu and requests reach it:
// the Run commands, the source line service and the single step of the requests, and the
// rebuild of the simulation context. The simulator serves it; while none is handed over the
// editor's commands answer that nothing ran, and the window records the call.
#include "shell/core/windows/CallArgs.h"

namespace morva {

// The Run menu's commands.
enum class RunCommand {
    Go,             // from the highlighted line until a breakpoint, the end or Break
    Step,           // the highlighted line once
    StepSubroutine, // a step that enters a subroutine runs on until it has returned
    Break,          // Break while running, else the breakpoint of the caret's line toggled
    Reset,          // the simulation reset, the highlight on line 0
    Restart,        // Reset and Go
    SetNext,        // the highlight to the caret's line
};

class DocumentRun {
public:
    virtual ~DocumentRun() = default;
    virtual void Run(RunCommand command) = 0;
    // The source line service in one of its modes (the editor's requests 3, 4, 10 and 31).
    virtual int LineService(int mode, CallArgs& record) = 0;
    // One step, not running (the editor's request 11).
    virtual int StepLine() = 0;
    // The whole rebuild of the simulation context, the document's symbols included.
    virtual void RebuildSimulationContext() = 0;
    // Run > Permanent memory: what the permanent store's recall reports, 0 OK, 1 Old, 2 No data.
    virtual void SetPermRecallMode(int mode) = 0;
    // A Shift+click or Shift caret move in the editor: the highlight to the caret's line.
    virtual void HighlightCaretLine() = 0;
    // A key reached the editor control.
    virtual void KeyPressed() = 0;
    // Whether the simulated program is inside the task queue (the status bar says so).
    virtual bool InTaskQueue() const = 0;
};

} // namespace morva

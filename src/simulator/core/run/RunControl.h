#pragma once
// Run control of one simulated document: the Run menu's commands (Go, Step, Step Subroutine,
// Breakpoint and Break, Reset, Restart, Set Next, the permanent-memory mode), the run loops that
// repeat steps on the program's one thread, the rebuild of the simulation context and the
// editor's hooks (Shift+click moves the highlight, a key beeps while running). Each editor
// document has one; its window calls these and shows what RunWindow is told.
#include "simulator/core/document/DocumentRunState.h"
#include "simulator/core/document/SimulatedDocument.h"
#include "simulator/core/run/SimulatorCore.h"
#include "simulator/core/run/SourceLineService.h"
#include "simulator/core/run/StepRoutine.h"

namespace morva {

class RunControl {
public:
    // runner: what executes the lines; the simulator's executor when null.
    RunControl(SimulatorCore& core, SimulatedDocument& document, RunWindow& window,
               InstructionRunner* runner = nullptr);
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // F5: runs from the highlight until a step fails, reaches a breakpoint or the end, or Break.
    void Go();
    // F8: executes the highlighted line once.
    void Step();
    // Shift+F8: a step that enters a subroutine runs on until the subroutine has returned.
    void StepSubroutine();
    // F9: Break while running, else toggles the breakpoint of the caret's line.
    void BreakOrToggleBreakpoint();
    // Ctrl+F7: empties the task queue, rebuilds the context, resets the simulated peripherals
    // and the processor and puts the highlight on line 0. A run goes on from there.
    void Reset();
    // Shift+F5: Reset and Go, when not running.
    void Restart();
    // Ctrl+F9: the highlight to the caret's line.
    void SetNext();
    // Shift+click or a Shift caret move in the editor: the highlight to the caret's line.
    void HighlightCaretLine();
    // Run > Permanent memory: 0 OK, 1 Old, 2 No data.
    void SetPermRecallMode(int mode);
    // A key reached the editor: a beep while running.
    void KeyPressed();

    // Resets the document's symbols and simulation state, and the task queue.
    void RebuildSimulationContext();
    // Empties the task queue; a queue that was in use stops the run and tells the user.
    void ResetTaskQueue();

    // The editor's request 11 and the tutorial: one step, not running.
    int StepLine() { return steps_.ExecuteCurrentLine(StepMode::Single); }

    SourceLineService& Lines() { return lines_; }
    StepRoutine& Steps() { return steps_; }
    DocumentRunState& RunState() { return state_; }

private:
    // Go's and Step Subroutine's end of a run: not running, status and editing back.
    void stopRunning();
    // The highlight moved from outside: a line in the executor ends its wait and stays.
    void highlightMovedFromOutside();

    SimulatorCore& core_;
    SimulatedDocument& document_;
    RunWindow& window_;
    DocumentRunState state_;
    SourceLineService lines_;
    StepRoutine steps_;
};

} // namespace morva

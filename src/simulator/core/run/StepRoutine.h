#pragma once
// The step routine of a simulated document: executes the highlighted line once, handing it to
// the instruction executor or, for the task instructions, to the task queue, and moves the
// highlight by the outcome (the next line, a labelled line, the n-th TARGET after a BRANCH, the
// line after a return address). Errors are shown in the common error box.
#include "instructions/core/CurrentBoard.h"
#include "simulator/core/clock/EventPacer.h"
#include "simulator/core/document/DocumentRunState.h"
#include "simulator/core/document/SimulatedDocument.h"
#include "simulator/core/instructions/InstructionExecutor.h"
#include "simulator/core/run/RunFlag.h"
#include "simulator/core/run/SourceLineService.h"
#include "simulator/core/run/TaskQueue.h"

namespace morva {

// The results of a step; any non-zero result stops a run. After a return that lands on a
// bookmarked line the result is that line's number instead.
enum StepResult : int {
    StepDone = 0,
    StepAtBookmark = 1, // the highlight moved onto a breakpoint
    StepPastEnd = 2,    // the program has no further line
    StepFailed = -2,    // an error was shown
};

// Whether the step runs inside Go (the past-the-end message shows, and the event loop is left
// to the run's own pacing) or alone (Step, the editor's request).
enum class StepMode { Single = 0, Running = 1 };

class StepRoutine {
public:
    StepRoutine(DocumentRunState& state, SimulatedDocument& document, SourceLineService& lines,
                InstructionRunner& executor, TaskQueue& tasks, ProcessorState& processor, RunWindow& window,
                EventPacer& pacer, RunFlag& run, const TargetBoard& board);
    StepRoutine(const StepRoutine&) = delete;
    StepRoutine& operator=(const StepRoutine&) = delete;

    int ExecuteCurrentLine(StepMode mode);

    // True while the highlighted line is in the executor (a wait inside it lets the event loop
    // run).
    bool InExecutor() const { return executor_.Executing(); }

private:
    // Shows the message of a failed parse or a hash line; false when the step must end.
    bool parsedAsCode(int parseResult);
    int branch();
    void tail(StepMode mode, bool keepParsedLine);

    DocumentRunState& state_;
    SimulatedDocument& document_;
    SourceLineService& lines_;
    InstructionRunner& executor_;
    TaskQueue& tasks_;
    ProcessorState& processor_;
    RunWindow& window_;
    EventPacer& pacer_;
    RunFlag& run_;
    const TargetBoard& board_;
};

// The message of a line whose first field is "#".
QString HashLineMessage();
void ShowHashLineMessage();

} // namespace morva

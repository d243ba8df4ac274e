/*
 * Runs the document's program line by line, either continuously, one line at a time, or until a
 * subroutine has returned. The loops here last as long as the shared run flag is nonzero and let
 * the event loop in at intervals, so Break, Reset or Set Next can arrive while a loop is still on
 * the call stack. Those requests therefore act through the flag and the wait markers, which the
 * loop or the waiting instruction looks at next. A stale simulation context is rebuilt before the
 * first line executes.
 */
#include "simulator/core/run/RunControl.h"
#include "shell/core/services/Services.h"

namespace morva {

// A null runner selects the core's own executor.
RunControl::RunControl(SimulatorCore& core, SimulatedDocument& document, RunWindow& window,
                       InstructionRunner* runner)
    : core_(core)
    , document_(document)
    , window_(window)
    , lines_(document, core.Ports().translator)
    , steps_(state_, document, lines_, runner ? *runner : core.Executor(), core.Tasks(), core.Processor(), window,
             core.Pacer(), core.Ports().run, core.Ports().target)
{
}

void RunControl::stopRunning()
{
    // The flag is cleared first because the status bar shows "RUN" for as long as it is set.
    core_.Ports().run.SetIsRunning(0);
    window_.UpdateStatusBar();
    window_.SetEditingEnabled(true);
}

void RunControl::Go()
{
    if (core_.Ports().run.IsRunning() != 0) {
        window_.FocusEditor();
        return;
    }
    // Set before the rebuild on purpose: if the rebuild has to reset the task queue,
    // ResetTaskQueue() clears the flag again and the loop below never starts.
    core_.Ports().run.SetIsRunning(-1);
    window_.UpdateStatusBar();
    window_.SetEditingEnabled(false);
    window_.ShowBreakCaption(true);
    if (document_.ContextStale()) {
        RebuildSimulationContext();
        document_.ClearContextStale();
    }
    window_.ShowNotInBoard(true);
    core_.Processor().LoggedReturns = 0;

    EventPacer& pacer = core_.Pacer();
    pacer.Restart();
    while (core_.Ports().run.IsRunning() != 0) {
        // The event loop runs about every 10 ms, not every line; a Break it delivers lets the
        // line of this pass execute.
        if (pacer.Due()) {
            // The editor does not take the focus while the countdown window of PAUSE is showing.
            if (!core_.Ports().pause.PauseVisible())
                window_.FocusEditor();
            pacer.Yield();
        }
        if (steps_.ExecuteCurrentLine(StepMode::Running) != StepDone)
            stopRunning();
    }

    window_.ShowNotInBoard(false);
    window_.ShowBreakCaption(false);
    window_.SetEditingEnabled(core_.Ports().run.IsRunning() == 0);
    window_.FocusEditor();
}

void RunControl::Step()
{
    if (core_.Ports().run.IsRunning() == 0) {
        window_.ShowNotInBoard(true);
        if (document_.ContextStale()) {
            RebuildSimulationContext();
            document_.ClearContextStale();
        }
        window_.SetEditingEnabled(false);
        steps_.ExecuteCurrentLine(StepMode::Single);
        window_.SetEditingEnabled(true);
        window_.ShowNotInBoard(false);
    }
    if (!core_.Ports().pause.PauseVisible())
        window_.FocusEditor();
}

void RunControl::StepSubroutine()
{
    if (core_.Ports().run.IsRunning() != 0) {
        window_.FocusEditor();
        return;
    }
    if (document_.ContextStale()) {
        RebuildSimulationContext();
        document_.ClearContextStale();
    }
    ProcessorState& processor = core_.Processor();
    const int depth = processor.GosubDepth;
    steps_.ExecuteCurrentLine(StepMode::Running);
    // Only a line that deepened the nesting starts the loop; any other line is a plain single
    // step. From depth 1 a call gives 2, nested calls may reach 3 or more, and the run stops when
    // the depth is 1 again.
    if (processor.GosubDepth > depth) {
        core_.Ports().run.SetIsRunning(-1);
        window_.UpdateStatusBar();
        window_.SetEditingEnabled(false);
        EventPacer& pacer = core_.Pacer();
        pacer.Restart();
        while (core_.Ports().run.IsRunning() != 0) {
            pacer.YieldIfDue();
            if (steps_.ExecuteCurrentLine(StepMode::Running) != StepDone || processor.GosubDepth == depth)
                stopRunning();
        }
    }
    window_.FocusEditor();
}

void RunControl::BreakOrToggleBreakpoint()
{
    if (core_.Ports().run.IsRunning() != 0)
        stopRunning();
    else
        document_.ToggleBookmarkAtCaret();
    window_.FocusEditor();
}

void RunControl::Reset()
{
    LineRecord reset;
    reset[FieldMnemonic] = QStringLiteral("RESET");
    // The result is ignored, so this call shows no message, unlike ResetTaskQueue().
    core_.Tasks().ExecuteTaskInstruction(reset, state_, document_);
    core_.Processor().RunForeverMode = false;
    RebuildSimulationContext();
    core_.Ports().serial.Reset();
    PeripheralResets& resets = core_.Ports().resets;
    resets.Reset(Peripheral::UV);
    resets.Reset(Peripheral::Quadrature);
    core_.Registers().ResetProcessor();
    for (Peripheral peripheral : {Peripheral::DataMemory, Peripheral::Timers, Peripheral::IO, Peripheral::FloatingPoint,
                                  Peripheral::Display})
        resets.Reset(peripheral);
    document_.MarkNvem0NotBuilt();
    resets.Reset(Peripheral::Nvem);
    document_.GoToLine(0);
    document_.SetHighlightedLine(0);
    highlightMovedFromOutside();
    window_.FocusEditor();
}

void RunControl::Restart()
{
    if (core_.Ports().run.IsRunning() == 0) {
        LineRecord reset;
        reset[FieldMnemonic] = QStringLiteral("RESET");
        core_.Tasks().ExecuteTaskInstruction(reset, state_, document_);
        RebuildSimulationContext();
        Reset();
        // Go() returns only when the run has ended, so the focus call below comes after the whole
        // run.
        Go();
    }
    window_.FocusEditor();
}

void RunControl::SetNext()
{
    HighlightCaretLine();
    window_.FocusEditor();
}

void RunControl::HighlightCaretLine()
{
    document_.SetHighlightedLine(document_.CaretLine());
    highlightMovedFromOutside();
}

void RunControl::highlightMovedFromOutside()
{
    // With no instruction executing there is no wait to end.
    if (!steps_.InExecutor())
        return;
    state_.MovedDuringStep = true;
    core_.Processor().EndWaitRequested = true;
}

void RunControl::SetPermRecallMode(int mode)
{
    core_.Processor().PermRecallMode = mode;
    // Any mode is stored, but only 0 to 2 are passed to the window to show.
    if (mode >= 0 && mode <= 2)
        window_.ShowPermRecallMode(mode);
}

void RunControl::KeyPressed()
{
    if (core_.Ports().run.IsRunning() != 0)
        Beep();
}

void RunControl::RebuildSimulationContext()
{
    // Callers clear the stale mark themselves. The task queue comes last, and its reset may stop a
    // run in progress.
    core_.Processor().TimeScale = 1;
    document_.ResetSymbols();
    core_.Ports().translator.ClearEditorSymbolNames();
    core_.Ports().labels.ClearSymbolLabels();
    core_.Ports().memory.LabelRows();
    core_.Ports().translator.ForgetProgramUses();
    ResetTaskQueue();
}

void RunControl::ResetTaskQueue()
{
    // A made-up line holding only the mnemonic drives the same code as a RESET in the program.
    LineRecord reset;
    reset[FieldMnemonic] = QStringLiteral("RESET");
    if (core_.Tasks().ExecuteTaskInstruction(reset, state_, document_) == TasksNone)
        return;
    // The run is stopped before the message appears, and also when the tutorial suppresses it.
    core_.Ports().run.SetIsRunning(0);
    window_.UpdateStatusBar();
    if (!core_.Ports().tutorial.TutorialRunning())
        MsgBox(QStringLiteral("Due to editing the task queue had to be reset. You will need to restart your program "
                              "from the top."),
               BoxExclamation | BoxOkOnly, QStringLiteral("Task queue reset!"));
    window_.SetEditingEnabled(true);
}

} // namespace morva

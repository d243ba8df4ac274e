/*
 * Executes the highlighted line once, then moves the highlight by the outcome and parses the line
 * reached, so that the record is ready for the next step. ParsedLine names the line the record
 * describes, and -1 forces a new parse. TargetAllowed carries a branch's permission into the
 * following step. Element 1 serves in turn as line number, jump target and message, so it must be
 * read or saved before the next call overwrites it.
 */
#include "simulator/core/run/StepRoutine.h"
#include "instructions/core/Dialects.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"
#include "translator/core/SourceLineParsing.h"

namespace morva {

namespace {

constexpr int MaxBranchNumber = 127;

bool taskInstructionsAllowed(const TargetBoard& board)
{
    const int dialect = board.CurrentDialect();
    return dialect >= 16 || dialect == AnythingGoes;
}

// The whole number at the start of a text (0 when there is none).
int wholeNumber(const QString& text)
{
    return int(RoundToLong(Val(text)).value_or(0));
}

} // namespace

QString HashLineMessage()
{
    return QStringLiteral("Hash functions cannot be simulated. Sorry.") + NewLine
        + QStringLiteral(" You can use the menu File>Pre-process to ") + NewLine
        + QStringLiteral("get the file where Hash commands have been converted ") + NewLine
        + QStringLiteral("to regular Morva instructions. That file can be simulated.");
}

void ShowHashLineMessage()
{
    ErrorBox(HashLineMessage());
}

StepRoutine::StepRoutine(DocumentRunState& state, SimulatedDocument& document, SourceLineService& lines,
                         InstructionRunner& executor, TaskQueue& tasks, ProcessorState& processor,
                         RunWindow& window, EventPacer& pacer, RunFlag& run, const TargetBoard& board)
    : state_(state)
    , document_(document)
    , lines_(lines)
    , executor_(executor)
    , tasks_(tasks)
    , processor_(processor)
    , window_(window)
    , pacer_(pacer)
    , run_(run)
    , board_(board)
{
}

// Results other than a bad label or a hash line pass, including a remark's. On failure ParsedLine
// becomes -1, so the next step reads the line again and sees any correction.
bool StepRoutine::parsedAsCode(int parseResult)
{
    if (parseResult == BadLabelResult)
        ErrorBox(state_.record.at(FieldLine));
    else if (parseResult == LoneHashResult)
        ShowHashLineMessage();
    else
        return true;
    state_.ParsedLine = -1;
    return false;
}

int StepRoutine::ExecuteCurrentLine(StepMode mode)
{
    // A line is executing already (a wait inside it let the event loop run): no second one.
    if (executor_.Executing()) {
        Beep();
        return StepFailed;
    }

    LineRecord& record = state_.record;
    int result = StepDone;
    int line = document_.HighlightedLine();
    if (line < 0) {
        line = 0;
        document_.SetHighlightedLine(line);
    }
    document_.SelectLine(line, false);

    // The record prepared when the line became current is used unless the highlight was moved
    // from outside, the line runs again, or its text changed since.
    const QString text = lines_.LineText(line);
    const bool parseAgain = line != state_.ParsedLine || (line == state_.ExecutedLine && !text.isEmpty())
        || text != record.at(FieldRawText);
    if (parseAgain) {
        // A new parse covers a highlight moved by hand, where starting on a TARGET is permitted. A
        // line reached by falling through uses the prepared record and does not get this
        // permission.
        state_.TargetAllowed = true;
        if (!parsedAsCode(lines_.ParseCurrentLine(record)))
            return StepFailed;
        if (record.at(FieldLabel).isEmpty() && record.at(FieldMnemonic).isEmpty())
            lines_.GotoLine(record); // element 1 holds the line's own number
    }

    const QString mnemonic = record.at(FieldMnemonic).toUpper();
    if (mnemonic == QLatin1String("TARGET") && !state_.TargetAllowed) {
        ErrorBox(QStringLiteral("There's a problem with this TARGET line. ")
                 + QStringLiteral("The only time an TARGET line may be executed is directly after a BRANCH ")
                 + QStringLiteral("or if you have manually moved cursor to that line."));
        // Noting the line as executed makes a second step on it parse again, which then permits
        // the TARGET.
        state_.ExecutedLine = line;
        return StepFailed;
    }
    // The permission lasts for one step; only a branch or a new parse gives it again.
    state_.TargetAllowed = false;
    state_.ExecutedLine = line;

    if (TaskQueue::IsTaskInstruction(mnemonic)) {
        if (!taskInstructionsAllowed(board_)) {
            ErrorBox(QStringLiteral("TaskWeaver instructions may not be used in dialects earlier than 16"));
            return StepFailed;
        }
        state_.LastOutcome = tasks_.ExecuteTaskInstruction(record, state_, document_);
    } else {
        // The executor may overwrite element 1 with a target or message, so the line number is
        // saved for the waiting case below.
        state_.SavedLineNumber = record.at(FieldLine);
        // Cleared directly before the call, so that only a move made while the executor runs
        // counts.
        state_.MovedDuringStep = false;
        state_.LastOutcome = executor_.ExecuteInstruction(record);
        if (state_.MovedDuringStep) {
            // Reset or Set Next put the highlight elsewhere while the line executed: it stays
            // there, and the next step reads that line afresh.
            state_.MovedDuringStep = false;
            // Only an error message is still used here; a jump target is dropped, since following
            // it would undo the user's move.
            if (state_.LastOutcome == OutcomeError && !record.at(FieldLine).isEmpty()) {
                ErrorBox(record.at(FieldLine));
                result = StepFailed;
            }
            tail(mode, false);
            return result;
        }
        if (state_.LastOutcome == OutcomeWait) {
            // A waiting instruction is handed to the task queue as a REYIELD on its own line, and
            // the queue's outcome replaces the executor's below.
            record[FieldLine] = state_.SavedLineNumber;
            record[FieldMnemonic] = QStringLiteral("REYIELD");
            state_.LastOutcome = tasks_.ExecuteTaskInstruction(record, state_, document_);
        } else {
            // The instruction has finished, so the next line starts afresh: 1 inside the queue, 0
            // outside. A waiting instruction does not pass here, which keeps its step state from
            // being overwritten.
            record[FieldStepState] = QString::number(processor_.InTaskQueue() ? StepFirstRun : StepOutsideQueue);
        }
    }

    switch (state_.LastOutcome) {
    case OutcomeError:
        result = StepFailed;
        if (!record.at(FieldLine).isEmpty())
            ErrorBox(record.at(FieldLine));
        break;
    case OutcomeNext: {
        // An empty element 1 leads to the next line of code, while "LOOP" leads to the line with
        // that label.
        const int moved = lines_.GotoLine(record);
        if (moved == GotoBadLabel) {
            ErrorBox(record.at(FieldLine));
            state_.ParsedLine = -1;
            return StepFailed;
        }
        if (moved == GotoPastEnd) {
            // A single step reports the end through its result alone.
            if (mode == StepMode::Running)
                ErrorBox(record.at(FieldLine));
            state_.ParsedLine = -1;
            return StepPastEnd;
        }
        // Works because GotoMoved and GotoBookmark have the same numbers as StepDone and
        // StepAtBookmark; keep the two enums in step.
        result = moved;
        if (!parsedAsCode(lines_.ParseCurrentLine(record)))
            return StepFailed;
        break;
    }
    case OutcomeBranch: {
        const int branched = branch();
        if (branched != StepDone)
            return branched;
        break;
    }
    case OutcomeReturn: {
        record[FieldLine] = QString::number(wholeNumber(record.at(FieldLine)) + 1);
        const int moved = lines_.GotoLine(record);
        if (moved == GotoBadLabel || moved == GotoPastEnd) {
            ErrorBox(record.at(FieldLine));
            // A return that leads nowhere clears the run flag itself, and its message is shown for
            // a single step too.
            run_.SetIsRunning(0);
            state_.ParsedLine = -1;
            return StepFailed;
        }
        if (!parsedAsCode(lines_.ParseCurrentLine(record)))
            return StepFailed;
        if (moved == GotoBookmark)
            result = document_.CaretLine();
        break;
    }
    case -1:
        FatalInternalError(45);
        break;
    default:
        break; // the highlight stays
    }
    tail(mode, true);
    return result;
}

// Walks n + 1 lines holding a mnemonic, all of which must be TARGET, and leaves the highlight on
// the last one. With n = 2 the loop runs for k = 0, 1 and 2 and ends on the third TARGET; with n =
// 0 it ends on the first. Any other instruction in between makes the branch fail.
int StepRoutine::branch()
{
    LineRecord& record = state_.record;
    const int n = wholeNumber(record.at(FieldLine));
    state_.BranchLine = state_.ExecutedLine; // the BRANCH line itself, however it became current
    // Checked before any move, so the highlight is still on the BRANCH line when the number is
    // refused.
    if (n < 0 || n > MaxBranchNumber) {
        ErrorBox(QStringLiteral("The branch number in X must be between 0 and 127. You have an illegal value"));
        state_.ParsedLine = -1;
        return StepFailed;
    }

    bool allTargets = true;
    for (int k = 0; k <= n && allTargets; ++k) {
        // The next line with a mnemonic (label-only lines are passed over).
        bool found = false;
        while (!found) {
            // Parsing writes the line's own number into element 1. Without clearing it, GotoLine
            // would return to the same label-only line and this loop would not end.
            record[FieldLine].clear();
            const int moved = lines_.GotoLine(record);
            if (moved == GotoPastEnd || moved == GotoBadLabel)
                break;
            if (!parsedAsCode(lines_.ParseCurrentLine(record)))
                return StepFailed;
            found = !record.at(FieldMnemonic).isEmpty();
        }
        // found is false when the search ran past the end, so too short a list fails like a wrong
        // instruction.
        allTargets = found && record.at(FieldMnemonic).toUpper() == QLatin1String("TARGET");
    }
    if (allTargets) {
        // The next step uses the record already parsed here, so it needs this permission to run
        // the TARGET.
        state_.TargetAllowed = true;
        return StepDone;
    }

    // The search has moved the highlight, so it is put back on the BRANCH line. The record still
    // holds the fields of the last line examined, which is why ParsedLine is set to -1 below.
    record[FieldLine] = QString::number(state_.BranchLine);
    lines_.GotoLine(record);
    ErrorBox(QStringLiteral(
        "The BRANCH command doesn't point to a TARGET line or you have an invalid command inside the TARGET list"));
    state_.ParsedLine = -1;
    return StepFailed;
}

// Common end of a step that reached its outcome. keepParsedLine is true when the record may serve
// the next step, and false after a move from outside, when it still describes the line that was
// executed.
void StepRoutine::tail(StepMode mode, bool keepParsedLine)
{
    const int caret = document_.CaretLine();
    state_.ParsedLine = keepParsedLine ? caret : -1;
    document_.SelectLine(caret, true);
    document_.ShowHighlightedLine();
    window_.LetTutorialFollow();
    // A run lets the event loop in by its own pacing; a single step lets it in once.
    if (mode == StepMode::Single)
        pacer_.Yield();
}

} // namespace morva

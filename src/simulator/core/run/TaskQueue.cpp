/*
 * Carries out the task instructions on a line record that is both input and output: a handler
 * leaves the line to go on at in element FieldLine and answers OutcomeNext, or leaves a message
 * there and answers OutcomeError. Launching fills a slot, and RUNTASKS or RUNTASKSFOREVER resumes
 * the first slot in use. From then on yielding, waiting and killing update the current slot and
 * hand over through switchTask. The document's mode goes from TasksNone to TasksLaunched to
 * TasksRunning and falls back to TasksLaunched when a pass ends, so the order of these
 * instructions in the program matters.
 */
#include "simulator/core/run/TaskQueue.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/NewLine.h"
#include "simulator/core/run/SimulatorCodes.h"

namespace morva {

namespace {

const QString MessedUpMessage = QStringLiteral(
    "The task queue has been messed up. This is probably because you have stopped the program and edited out a "
    "yielding instruction. You will have to restart your program.");

// Overwrites the line number with the message, so a handler that still needs the number must read
// it first.
int fail(LineRecord& record, const QString& message)
{
    record[FieldLine] = message;
    return OutcomeError;
}

int lineNumber(const LineRecord& record)
{
    return record.at(FieldLine).toInt();
}

} // namespace

TaskQueue::TaskQueue(ProcessorState& processor, RegisterWindowModel& registers, OperandSymbolSource& symbols)
    : processor_(processor), registers_(registers), symbols_(symbols)
{
}

// The comparison is case sensitive. RESET and REYIELD answer false here although
// ExecuteTaskInstruction carries them out.
bool TaskQueue::IsTaskInstruction(const QString& m)
{
    return m == QLatin1String("LAUNCHTASK") || m == QLatin1String("YIELDTASK") || m == QLatin1String("KILLTASK")
        || m == QLatin1String("RUNTASKS") || m == QLatin1String("RUNTASKSFOREVER")
        || m == QLatin1String("LAUNCHTASKX") || m == QLatin1String("LAUNCHTASKJ");
}

int TaskQueue::ExecuteTaskInstruction(LineRecord& record, DocumentRunState& run, SimulatedDocument& document)
{
    const QString name = record.at(FieldMnemonic).toUpper();
    const QString operand = record.at(FieldOperand);

    if (name == QLatin1String("RESET")) {
        // The answer is a task mode here, not an outcome code, so it must be read before the mode
        // is overwritten.
        const int former = run.Mode;
        slots_.fill(TaskRecord());
        run.Mode = TasksNone;
        processor_.SetInTaskQueue(false);
        return former;
    }

    if (name == QLatin1String("LAUNCHTASK")) {
        QString label = operand;
        qint16 j = 0;
        const qsizetype comma = operand.indexOf(u',');
        // The first comma splits the operand: "POLL,5" has it at 4 and gives the label "POLL" and
        // the J text "5", while "POLL," has it at the last position and is refused. Without a
        // comma J stays 0.
        if (comma >= 0) {
            if (comma == operand.size() - 1)
                return fail(record, QStringLiteral("The J argument is missing off the LaunchTask instruction"));
            label = operand.left(comma);
            const qint32 value = OperandValue(symbols_, operand.mid(comma + 1), MaskByte);
            if (value < 0)
                return fail(record, QStringLiteral("The J argument is invalid"));
            j = qint16(value);
        }
        return launch(record, run, document, label, j);
    }
    if (name == QLatin1String("LAUNCHTASKX")) {
        if (operand.contains(u','))
            return fail(record,
                        QStringLiteral("LaunchTaskX can only have a single argument, namely the task address."));
        // Popped only after the comma test, so that an operand refused there leaves the registers
        // as they were.
        const qint16 j = registers_.PopX();
        return launch(record, run, document, operand, j);
    }
    if (name == QLatin1String("LAUNCHTASKJ")) {
        if (!processor_.InTaskQueue())
            return fail(record, QStringLiteral("LaunchTaskJ can only be executed from inside a TaskWeaver task"));
        if (operand.contains(u','))
            return fail(record,
                        QStringLiteral("LaunchTaskJ can only have a single argument, namely the task address."));
        // The new task inherits the J of the task that launches it. CurrentTask is -1 when none
        // holds the processor, which would be no valid slot index, so J then comes from the
        // processor.
        const qint16 j = run.CurrentTask >= 0 ? slots_[size_t(run.CurrentTask)].J : processor_.JRegister();
        return launch(record, run, document, operand, j);
    }
    if (name == QLatin1String("YIELDTASK"))
        return yieldTask(record, run);
    if (name == QLatin1String("KILLTASK"))
        return killTask(record, run);
    if (name == QLatin1String("RUNTASKS"))
        return runTasks(record, run, false);
    if (name == QLatin1String("RUNTASKSFOREVER"))
        return runTasks(record, run, true);
    if (name == QLatin1String("REYIELD"))
        return reyield(record, run);
    return -1;
}

int TaskQueue::launch(LineRecord& record, DocumentRunState& run, SimulatedDocument& document, const QString& label,
                      qint16 j)
{
    const QString refusal = CheckLineLabel(label);
    if (!refusal.isEmpty())
        return fail(record, refusal);

    // The caret is restored right after the lookup and before its result is tested, so a label
    // that is refused leaves it in place too.
    const int caret = document.CaretLine();
    const qint32 line = document.LineOfLabel(label);
    document.GoToLine(caret);
    // -1 means not found and other negative numbers mean a duplicate, so this test has to come
    // before the general one.
    if (line == -1)
        return fail(record, label.toUpper() + QStringLiteral(" is not used anywhere as a program line label."));
    if (line < 0)
        return fail(record, QStringLiteral("The label ") + label.toUpper() + QStringLiteral(" is defined more than once"));

    // The lowest free slot is taken, and slot order is turn order. With slots 0 and 2 in use and
    // task 2 running, a new task lands in slot 1 and waits for the next round; in slot 3 it would
    // still run in this one.
    for (TaskRecord& slot : slots_) {
        if (slot.InUse)
            continue;
        slot.InUse = true;
        slot.LaunchLine = record.at(FieldLine);
        slot.J = j;
        slot.ResumeLine = QString::number(line);
        slot.TimeMark = 0;
        slot.State = StepFirstRun;
        record[FieldLine].clear();
        if (run.Mode == TasksNone)
            run.Mode = TasksLaunched;
        return OutcomeNext;
    }
    return fail(record, QStringLiteral("The TaskWeaver task queue is full. You can have a maximum of ")
                            + QString::number(MaxTaskIndex + 1) + QStringLiteral(" tasks in the queue."));
}

int TaskQueue::yieldTask(LineRecord& record, DocumentRunState& run)
{
    if (run.Mode != TasksRunning)
        return fail(record, QStringLiteral("You cannot execute a YieldTask when not doing RunTasksForever"));
    if (run.CurrentTask < 0)
        return fail(record, MessedUpMessage);
    TaskRecord& task = slots_[size_t(run.CurrentTask)];
    task.ResumeLine = QString::number(lineNumber(record) + 1);
    task.TimeMark = processor_.TimeMark;
    task.State = StepFirstRun;
    if (!depthCheck(record))
        return OutcomeError;
    return switchTask(record, run);
}

int TaskQueue::killTask(LineRecord& record, DocumentRunState& run)
{
    if (run.Mode != TasksRunning)
        return fail(record, QStringLiteral("You cannot execute a KILLTASK when not doing RunTasks"));
    if (run.CurrentTask < 0)
        return fail(record, MessedUpMessage);
    // The current task is left out of the count, because the last task may not be killed in an
    // endless run and its slot must then stay as it is.
    bool othersInUse = false;
    for (int i = 0; i <= MaxTaskIndex; ++i)
        othersInUse = othersInUse || (i != run.CurrentTask && slots_[size_t(i)].InUse);
    TaskRecord& task = slots_[size_t(run.CurrentTask)];
    if (othersInUse) {
        task = TaskRecord();
        if (!depthCheck(record))
            return OutcomeError;
        return switchTask(record, run);
    }
    if (processor_.RunForeverMode)
        return fail(record, QStringLiteral("You can't kill all tasks when in RunTasksForever"));
    task = TaskRecord();
    if (!depthCheck(record))
        return OutcomeError;
    run.CurrentTask = -1;
    processor_.TaskQueueNow = processor_.StTicks;
    endPass(record, run);
    // Must follow endPass, which sets TasksLaunched; no slot is in use any more.
    run.Mode = TasksNone;
    return OutcomeNext;
}

int TaskQueue::runTasks(LineRecord& record, DocumentRunState& run, bool endless)
{
    if (endless)
        processor_.RunForeverMode = true;
    int first = -1;
    for (int i = 0; i <= MaxTaskIndex && first < 0; ++i)
        if (slots_[size_t(i)].InUse)
            first = i;
    switch (run.Mode) {
    case TasksRunning:
        return fail(record, QStringLiteral("You can't do a RunTasks when already in the middle of a RunTasks.")
                                + NewLine + NewLine
                                + QStringLiteral("Hint: Have you repositioned the cursor in such a way as to repeat a "
                                                 "Runtasks?"));
    case TasksLaunched:
        if (first >= 0) {
            // Read before resume replaces the element with the task's line; endPass needs it to
            // find the way back.
            run.RunTasksLine = lineNumber(record);
            processor_.TaskQueueNow = processor_.StTicks;
            processor_.SetInTaskQueue(true);
            // RUNTASKS may itself stand in a subroutine, so tasks are measured against this depth,
            // not against 0. Started at depth 1, a task may yield at depth 1 but not at 2.
            processor_.TaskGosubBase = processor_.GosubDepth;
            run.CurrentTask = first;
            resume(first, record);
            run.Mode = TasksRunning;
            return OutcomeNext;
        }
        break; // no task left in use: as with none launched
    default:
        break;
    }
    if (processor_.RunForeverMode)
        return fail(record, QStringLiteral("You can't do RunTasksForever when there are no tasks."));
    record[FieldLine].clear();
    return OutcomeNext;
}

// Unlike yieldTask it keeps the same line and the step state from the record, so the waiting
// instruction itself is taken up again at the task's next turn.
int TaskQueue::reyield(LineRecord& record, DocumentRunState& run)
{
    switch (run.Mode) {
    case TasksNone:
        return fail(record, MessedUpMessage);
    case TasksLaunched:
        FatalInternalError(60);
        record[FieldLine].clear();
        return OutcomeError;
    default:
        break;
    }
    if (run.CurrentTask < 0)
        return fail(record, MessedUpMessage);
    TaskRecord& task = slots_[size_t(run.CurrentTask)];
    task.TimeMark = processor_.TimeMark;
    task.State = qint16(record.at(FieldStepState).toInt());
    task.ResumeLine = record.at(FieldLine);
    if (!depthCheck(record))
        return OutcomeError;
    return switchTask(record, run);
}

// Searches upwards from the slot after the current one. In an endless run the search starts again
// at slot 0, so a single task in slot 3 is found by the second round and resumes itself; if that
// round finds nothing either, the run fails.
int TaskQueue::switchTask(LineRecord& record, DocumentRunState& run)
{
    bool wrapped = false;
    for (;;) {
        for (int i = run.CurrentTask + 1; i <= MaxTaskIndex; ++i) {
            if (slots_[size_t(i)].InUse) {
                run.CurrentTask = i;
                resume(i, record);
                return OutcomeNext;
            }
        }
        run.CurrentTask = -1;
        processor_.TaskQueueNow = processor_.StTicks;
        processor_.SetInTaskQueue(true);
        if (!processor_.RunForeverMode) {
            endPass(record, run);
            return OutcomeNext;
        }
        // The round robin wraps; a queue with no task in use cannot go on.
        if (wrapped)
            return fail(record, MessedUpMessage);
        wrapped = true;
    }
}

// Sends the program to the line after its RUNTASKS, from 12 to 13 for example. The slots are kept,
// so the next RUNTASKS resumes each task where it left off.
void TaskQueue::endPass(LineRecord& record, DocumentRunState& run)
{
    record[FieldLine] = QString::number(run.RunTasksLine + 1);
    processor_.SetInTaskQueue(false);
    run.Mode = TasksLaunched;
}

// On return the record holds the task's line and step state, and the registers have its J and time
// mark.
void TaskQueue::resume(int index, LineRecord& record)
{
    const TaskRecord& task = slots_[size_t(index)];
    record[FieldLine] = QString::number(task.J);
    record[FieldStepState] = QString::number(task.TimeMark);
    registers_.SetTaskContext(task.J, task.TimeMark);
    record[FieldStepState] = QString::number(task.State);
    record[FieldLine] = task.ResumeLine;
    processor_.InstructionsSinceYield = 0;
}

bool TaskQueue::depthCheck(LineRecord& record) const
{
    if (processor_.TaskGosubBase == processor_.GosubDepth)
        return true;
    record[FieldLine] = QStringLiteral("You must not let a task yield while inside a subroutine called by the task code");
    return false;
}

} // namespace morva

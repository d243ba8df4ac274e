#pragma once
// The cooperative task queue: a program launches up to 32 tasks (a line label and a J value
// each) and runs them round robin, once over the queue (RUNTASKS) or endlessly
// (RUNTASKSFOREVER). A task runs until it yields (YIELDTASK), is killed (KILLTASK) or meets an
// instruction that must wait, which the step routine hands back as "REYIELD". The slots are
// shared by every document; the task mode, the running task and the RUNTASKS line are the
// document's own.
#include "simulator/core/document/DocumentRunState.h"
#include "simulator/core/document/SimulatedDocument.h"
#include "simulator/core/run/ProcessorState.h"
#include "simulator/core/run/RegisterWindowModel.h"

#include <QString>
#include <array>

namespace morva {

struct TaskRecord {
    bool InUse = false;
    QString LaunchLine;   // the launching line's number
    qint16 J = 0;
    QString ResumeLine;   // the line the task goes on at
    qint32 TimeMark = 0;  // the task's own time mark
    qint16 State = 0;     // the step state it resumes with
};

class TaskQueue {
public:
    static constexpr int MaxTaskIndex = 31;

    // Operands of the task instructions are read through `symbols`.
    TaskQueue(ProcessorState& processor, RegisterWindowModel& registers, OperandSymbolSource& symbols);
    TaskQueue(const TaskQueue&) = delete;
    TaskQueue& operator=(const TaskQueue&) = delete;

    // True for the instructions the queue executes (upper case): LAUNCHTASK, LAUNCHTASKX,
    // LAUNCHTASKJ, YIELDTASK, KILLTASK, RUNTASKS, RUNTASKSFOREVER.
    static bool IsTaskInstruction(const QString& upperMnemonic);

    // Element 3 names the instruction (any case), element 1 is its line, element 4 the operand,
    // element 6 the step state. 0: go on at element 1 (empty: the next line holding code, a
    // number: that line); -2: message in element 1. "RESET" empties the queue and answers the
    // task mode it had; any other name answers -1.
    int ExecuteTaskInstruction(LineRecord& record, DocumentRunState& run, SimulatedDocument& document);

    const TaskRecord& Slot(int index) const { return slots_[size_t(index)]; }
    // Every record empty, as the program makes them at start-up.
    void Create() { slots_.fill(TaskRecord()); }

private:
    int launch(LineRecord& record, DocumentRunState& run, SimulatedDocument& document, const QString& label,
               qint16 j);
    int yieldTask(LineRecord& record, DocumentRunState& run);
    int killTask(LineRecord& record, DocumentRunState& run);
    int runTasks(LineRecord& record, DocumentRunState& run, bool endless);
    int reyield(LineRecord& record, DocumentRunState& run);
    // Gives the processor to the next task, or ends the pass.
    int switchTask(LineRecord& record, DocumentRunState& run);
    void resume(int task, LineRecord& record);
    bool depthCheck(LineRecord& record) const;
    void endPass(LineRecord& record, DocumentRunState& run);

    ProcessorState& processor_;
    RegisterWindowModel& registers_;
    OperandSymbolSource& symbols_;
    std::array<TaskRecord, MaxTaskIndex + 1> slots_;
};

} // namespace morva

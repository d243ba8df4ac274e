// The task queue, driven through the real step routine: launching, the round robin of RUNTASKS
// and RUNTASKSFOREVER, waits that yield, and the refusals.
#include "simulator/SimulatorTestSupport.h"

namespace morva::test {
namespace {

// Runs TaskWeaver programs through the step routine and checks in which order tasks take their
// turns, what a slot keeps, and which misuse is refused. LAUNCHTASK fills slots, RUNTASKS or
// RUNTASKSFOREVER enters the queue, and YIELDTASK or a waiting instruction passes control to the
// next task. These task instructions do not show up in runner.lines, so the expected lists hold
// only the ordinary lines between them. The queue, its mode and the current task outlive a single
// program, which is why tests that run several programs reset or reload in between.
class TaskQueueTest : public DocumentTest {
protected:
    // Three tasks that each yield twice; the main line runs the queue twice.
    static QStringList threeTasks(const QString& runner)
    {
        return {
            QStringLiteral(" LAUNCHTASK T0"),   // 0
            QStringLiteral(" LAUNCHTASK T1,1"), // 1
            QStringLiteral(" LAUNCHTASK T2,2"), // 2
            QStringLiteral(" ") + runner,       // 3
            QStringLiteral(" LOADI 9"),         // 4
            QStringLiteral(" ") + runner,       // 5
            QStringLiteral(" LOADI 8"),         // 6
            QStringLiteral("T0 INCX"),          // 7
            QStringLiteral(" YIELDTASK"),       // 8
            QStringLiteral(" INCX"),            // 9
            QStringLiteral(" YIELDTASK"),       // 10
            QStringLiteral("T1 INCX"),          // 11
            QStringLiteral(" YIELDTASK"),       // 12
            QStringLiteral(" INCX"),            // 13
            QStringLiteral(" YIELDTASK"),       // 14
            QStringLiteral("T2 INCX"),          // 15
            QStringLiteral(" YIELDTASK"),       // 16
            QStringLiteral(" INCX"),            // 17
            QStringLiteral(" YIELDTASK"),       // 18
        };
    }

    // The J register each executed line saw.
    QList<int> js;

    // Notes J before handing the line to the real executor, so the instructions keep their effect
    // and an entry of js belongs to the same position in runner.lines.
    void recordJ()
    {
        runner.script = [this](LineRecord& r) {
            js.append(core.Processor().JRegister());
            return core.Executor().ExecuteInstruction(r);
        };
    }
};

TEST_F(TaskQueueTest, RunTasksRunsEachTaskOnceThenGoesOnAndResumesThemLater)
{
    Load(threeTasks(QStringLiteral("RUNTASKS")));
    recordJ();
    StepUntilExecuted(8);
    EXPECT_EQ(runner.lines, (QList<int>{7, 11, 15, 4, 9, 13, 17, 6}));
    EXPECT_EQ(js, (QList<int>{0, 1, 2, 2, 0, 1, 2, 2}));
    EXPECT_TRUE(ErrorBoxes().isEmpty());
    EXPECT_FALSE(core.Processor().InTaskQueue()) << "a finished pass leaves the queue";
    EXPECT_EQ(run.RunState().Mode, TasksLaunched);
}

TEST_F(TaskQueueTest, RunTasksForeverWrapsToTheFirstTask)
{
    Load(threeTasks(QStringLiteral("RUNTASKSFOREVER")));
    StepUntilExecuted(6);
    EXPECT_EQ(runner.lines, (QList<int>{7, 11, 15, 9, 13, 17}));
    EXPECT_TRUE(core.Processor().InTaskQueue());
    EXPECT_TRUE(ErrorBoxes().isEmpty());
}

TEST_F(TaskQueueTest, TheThirtyThirdLaunchFindsTheQueueFull)
{
    // All launches name the same label. That is no duplicate: each one takes a slot of its own,
    // and 32 of them fill the queue.
    QStringList program;
    for (int i = 0; i < 33; ++i)
        program.append(QStringLiteral(" LAUNCHTASK Work"));
    program.append(QStringLiteral("Work INCX"));
    Load(program);
    for (int i = 0; i < 33; ++i)
        run.Step();
    EXPECT_EQ(ErrorBoxes(), QStringList{QStringLiteral(
                                "The TaskWeaver task queue is full. You can have a maximum of 32 tasks in the queue.")});
    // Index 32 is the 33rd launch. A refused launch keeps the highlight, so it could be tried
    // again.
    EXPECT_EQ(document.highlight, 32);
    EXPECT_TRUE(core.Tasks().Slot(TaskQueue::MaxTaskIndex).InUse);
}

TEST_F(TaskQueueTest, AWaitingInstructionYieldsAndRunsAgainWhenResumed)
{
    Load({QStringLiteral(" LAUNCHTASK Waits"), QStringLiteral(" LAUNCHTASK Other"),
          QStringLiteral(" RUNTASKSFOREVER"), QStringLiteral("Waits WAITON 3"), QStringLiteral(" YIELDTASK"),
          QStringLiteral("Other INCX"), QStringLiteral(" YIELDTASK")});
    QStringList states;
    // Plays an instruction that has to wait once. On its first run WAITON sees step state 1,
    // stores StepStillWaiting and returns OutcomeWait; when its turn comes again it sees 2 and
    // finishes like any other line.
    runner.script = [&](LineRecord& r) {
        states.append(r.at(FieldStepState));
        if (r.at(FieldMnemonic) == QLatin1String("WAITON") && r.at(FieldStepState) != QLatin1String("2")) {
            r[FieldStepState] = QString::number(StepStillWaiting);
            return int(OutcomeWait);
        }
        r[FieldLine].clear();
        return int(OutcomeNext);
    };
    StepUntilExecuted(3);
    EXPECT_EQ(runner.lines, (QList<int>{3, 5, 3}));
    EXPECT_EQ(states, (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}));
    run.Step();
    EXPECT_EQ(document.highlight, 4) << "after the wait the task goes on";
    EXPECT_TRUE(ErrorBoxes().isEmpty());
}

TEST_F(TaskQueueTest, ATaskMayNotYieldInsideASubroutine)
{
    Load({QStringLiteral(" LAUNCHTASK T0"), QStringLiteral(" RUNTASKSFOREVER"), QStringLiteral("T0 GOSUB Sub"),
          QStringLiteral(" YIELDTASK"), QStringLiteral("Sub YIELDTASK")});
    runner.script = [&](LineRecord& r) {
        ++core.Processor().GosubDepth; // the call
        r[FieldLine] = QStringLiteral("Sub");
        return int(OutcomeNext);
    };
    StepUntilExecuted(1);
    run.Step();
    EXPECT_EQ(ErrorBoxes(), QStringList{QStringLiteral(
                                "You must not let a task yield while inside a subroutine called by the task code")});
    EXPECT_EQ(document.highlight, 4);
}

TEST_F(TaskQueueTest, KillingTheLastTaskEndsAPassButNotAForeverQueue)
{
    Load({QStringLiteral(" LAUNCHTASK T0"), QStringLiteral(" RUNTASKS"), QStringLiteral(" LOADI 1"),
          QStringLiteral("T0 KILLTASK")});
    for (int i = 0; i < 3; ++i)
        run.Step();
    EXPECT_EQ(document.highlight, 2);
    EXPECT_EQ(run.RunState().Mode, TasksNone);
    EXPECT_FALSE(core.Tasks().Slot(0).InUse);

    // Reset clears the run but leaves the program text, so changing one line is enough for the
    // second half.
    run.Reset();
    document.lines[1] = QStringLiteral(" RUNTASKSFOREVER");
    for (int i = 0; i < 3; ++i)
        run.Step();
    EXPECT_EQ(ErrorBoxes(), QStringList{QStringLiteral("You can't kill all tasks when in RunTasksForever")});
    // The refused kill changes nothing: the task keeps its slot and the highlight stays on the
    // KILLTASK line.
    EXPECT_TRUE(core.Tasks().Slot(0).InUse);
    EXPECT_EQ(document.highlight, 3);
}

// A short program that must be refused, with the exact text of the single box it may raise.
struct RefusalCase {
    // Printed when the check fails, to tell the cases apart.
    const char* why;
    QStringList program;
    // How many steps it takes until the refused instruction has run; the steps before it must stay
    // silent.
    int steps;
    const char* message;
};

TEST_F(TaskQueueTest, Refusals)
{
    // An operand stops at the first blank, so "Loop, 5" is read as "Loop," and gets the same
    // message as a missing J. In the last case the steps are the launch, the RUNTASKS that enters
    // the task, and the second RUNTASKS inside it.
    const RefusalCase cases[] = {
        {"a J that is no byte", {" LAUNCHTASK Loop,300", "Loop INCX"}, 1, "The J argument is invalid"},
        {"a comma without J", {" LAUNCHTASK Loop,", "Loop INCX"}, 1,
         "The J argument is missing off the LaunchTask instruction"},
        {"the operand ends at a blank", {" LAUNCHTASK Loop, 5", "Loop INCX"}, 1,
         "The J argument is missing off the LaunchTask instruction"},
        {"a label no line carries", {" LAUNCHTASK Nowhere", "Loop INCX"}, 1,
         "NOWHERE is not used anywhere as a program line label."},
        {"a label on two lines", {" LAUNCHTASK Loop", "Loop INCX", "loop INCX"}, 1,
         "The label LOOP is defined more than once"},
        {"LaunchTaskX takes one argument", {" LAUNCHTASKX Loop,1", "Loop INCX"}, 1,
         "LaunchTaskX can only have a single argument, namely the task address."},
        {"LaunchTaskJ outside a task", {" LAUNCHTASKJ Loop", "Loop INCX"}, 1,
         "LaunchTaskJ can only be executed from inside a TaskWeaver task"},
        {"yield outside the queue", {" YIELDTASK"}, 1, "You cannot execute a YieldTask when not doing RunTasksForever"},
        {"kill outside the queue", {" KILLTASK"}, 1, "You cannot execute a KILLTASK when not doing RunTasks"},
        {"forever with no task", {" RUNTASKSFOREVER"}, 1, "You can't do RunTasksForever when there are no tasks."},
        {"a second RunTasks", {" LAUNCHTASK Loop", " RUNTASKS", "Loop RUNTASKS"}, 3,
         "You can't do a RunTasks when already in the middle of a RunTasks.\r\n\r\nHint: Have you repositioned the "
         "cursor in such a way as to repeat a Runtasks?"},
    };
    for (const RefusalCase& c : cases) {
        // Tasks launched by the case before would otherwise still be queued and change the answer
        // of cases such as "forever with no task".
        run.Reset();
        Load(c.program);
        Doubles().errorBox.shown.clear();
        for (int i = 0; i < c.steps; ++i)
            run.Step();
        EXPECT_EQ(ErrorBoxes(), QStringList{QString::fromLatin1(c.message)}) << c.why;
    }
}

TEST_F(TaskQueueTest, LaunchingALabelOnLineZeroWorksAndRunTasksWithoutTasksGoesOn)
{
    Load({QStringLiteral("Top LAUNCHTASKX Top"), QStringLiteral(" RUNTASKS")});
    core.Processor().X() = 7;
    core.Processor().Y() = 3;
    run.Step();
    EXPECT_TRUE(ErrorBoxes().isEmpty());
    EXPECT_EQ(core.Tasks().Slot(0).ResumeLine, QStringLiteral("0"));
    EXPECT_EQ(core.Tasks().Slot(0).J, 7) << "J from X, which is popped";
    // J took the 7 from X, and the pop moved the 3 from Y up into X.
    EXPECT_EQ(core.Processor().X(), 3);

    // Unlike RUNTASKSFOREVER, which is refused on an empty queue, RUNTASKS then simply has nothing
    // to do.
    run.Reset();
    Load({QStringLiteral(" RUNTASKS"), QStringLiteral(" INCX")});
    run.Step();
    EXPECT_TRUE(ErrorBoxes().isEmpty());
    EXPECT_EQ(document.highlight, 1);
}

TEST_F(TaskQueueTest, AForeverQueueWithNoTaskLeftSaysItIsMessedUp)
{
    Load({QStringLiteral(" LAUNCHTASK T0"), QStringLiteral(" RUNTASKSFOREVER"), QStringLiteral("T0 YIELDTASK")});
    run.Step();
    run.Step();
    // Nothing the program can do empties a running queue; an edit can.
    DocumentRunState& state = run.RunState();
    // Kept so that it can be put back once the reset has emptied the queue.
    const int current = state.CurrentTask;
    LineRecord reset;
    reset[FieldMnemonic] = QStringLiteral("RESET");
    core.Tasks().ExecuteTaskInstruction(reset, state, document);
    // The state again claims a running queue while no slot is in use. The YIELDTASK of the next
    // step then finds no task to pass control to.
    state.Mode = TasksRunning;
    state.CurrentTask = current;
    run.Step();
    ASSERT_EQ(ErrorBoxes().size(), 1);
    EXPECT_TRUE(ErrorBoxes().at(0).startsWith(QStringLiteral("The task queue has been messed up.")));
}

TEST_F(TaskQueueTest, EditingWhileTheQueueRunsResetsItWithAWarning)
{
    Load(threeTasks(QStringLiteral("RUNTASKSFOREVER")));
    StepUntilExecuted(2);
    // Marks the document as edited. The next Step notices it, resets the queue, warns and clears
    // the mark.
    document.stale = true;
    run.Step();
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.at(0).title, QStringLiteral("Task queue reset!"));
    EXPECT_EQ(Doubles().messages.boxes.at(0).style, BoxExclamation);
    EXPECT_FALSE(document.stale);
    EXPECT_FALSE(core.Tasks().Slot(0).InUse);

    // During a tutorial the box is not shown.
    Load(threeTasks(QStringLiteral("RUNTASKSFOREVER")));
    // Drops the lines of the first program, so that the second run is counted from zero.
    runner.lines.clear();
    StepUntilExecuted(2);
    ports.tutorial.running = true;
    run.RebuildSimulationContext();
    // Still the one box from the first half: the rebuild during the tutorial added none.
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
}

} // namespace
} // namespace morva::test

// Run control: Go, Break, Step Subroutine, Reset, Restart and Set Next, with the event loop and
// the clock of the test doubles.
#include "display/core/LcdRequests.h"
#include "support/SessionTranslator.h"
#include "peripherals/devices/core/FloatRequests.h"
#include "peripherals/devices/core/QuadratureCounter.h"
#include "peripherals/devices/core/UVRequests.h"
#include "peripherals/io/core/DataMemoryRequests.h"
#include "peripherals/io/core/DigitalIORequests.h"
#include "peripherals/io/core/NvemRequests.h"
#include "peripherals/io/core/TimerRequests.h"
#include "simulator/SimulatorTestSupport.h"
#include "support/PeripheralStandIns.h"
#include "translator/core/TranslatorState.h"

namespace morva::test {
namespace {

// Drives Go, Step, Reset and their relatives over a small in-memory document and checks them
// through what the doubles record: the line indexes executed, the highlight, the window's calls,
// the beeps and the error boxes. A script on the runner can replace the execution of a line, and a
// hook on the event loop lets a test act as the user in the middle of a run. The highlight marks
// the line to execute next, so most tests set or read it around a command. The last test builds
// its own core, because it needs ports that log the order in which Reset reaches them.
QStringList program(int count, const QString& text = QStringLiteral(" INCX"))
{
    QStringList all;
    for (int i = 0; i < count; ++i)
        all.append(text);
    return all;
}

class RunControlTest : public DocumentTest {
protected:
    // Every line takes 4 ms, so the event loop runs every third line.
    void slowLines()
    {
        runner.script = [this](LineRecord& r) {
            Doubles().clock.Advance(4);
            return core.Executor().ExecuteInstruction(r);
        };
    }
    // The action runs at the n-th pass of the event loop (from 1).
    void atPump(int n, std::function<void()> action)
    {
        // The hook outlives this call, so n and the action are captured by value. The equality
        // makes the action run once, although passes go on being counted.
        Doubles().pump.onPump = [this, n, action] {
            if (++pumps == n)
                action();
        };
    }
    // Counts passes only once atPump has installed its hook, and is not set back, so use atPump
    // once per test.
    int pumps = 0;
};

TEST_F(RunControlTest, GoStopsBeforeABreakpointButRunsTheOneItStartsOn)
{
    Load(program(6));
    document.bookmarks = {0, 3};
    run.Go();
    EXPECT_EQ(runner.lines, (QList<int>{0, 1, 2}));
    EXPECT_EQ(document.highlight, 3);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(ErrorBoxes().isEmpty());
    EXPECT_EQ(window.breakCaptions, (QList<bool>{true, false}));
    EXPECT_EQ(window.notInBoard, (QList<bool>{true, false}));
    EXPECT_EQ(window.editing, (QList<bool>{false, true, true}));

    run.Go();
    // The runner's list accumulates over both runs, so the second Go contributed 3, 4 and 5.
    EXPECT_EQ(runner.lines, (QList<int>{0, 1, 2, 3, 4, 5})) << "Go from the breakpoint runs it";
}

TEST_F(RunControlTest, BreakLetsOneMoreLineExecute)
{
    Load(program(100));
    slowLines();
    // Stays negative if the second pass never comes, which the ASSERT below turns into a clear
    // failure.
    int executedAtBreak = -1;
    atPump(2, [&] {
        executedAtBreak = int(runner.lines.size());
        run.BreakOrToggleBreakpoint();
    });
    run.Go();
    ASSERT_GT(executedAtBreak, 0);
    // If three lines had run at Break, index 3 still executes and the highlight ends on 4.
    EXPECT_EQ(runner.lines.size(), executedAtBreak + 1);
    EXPECT_EQ(document.highlight, executedAtBreak + 1) << "the highlight rests on the next line";
    EXPECT_FALSE(Running());
    EXPECT_EQ(pumps, 2) << "the event loop runs by time, not every line";
    EXPECT_TRUE(document.bookmarks.isEmpty()) << "Break while running sets no breakpoint";
}

TEST_F(RunControlTest, ResetWhileGoRunsStartsAgainFromTheTop)
{
    Load(program(8));
    document.bookmarks = {6};
    slowLines();
    atPump(2, [&] { run.Reset(); });
    run.Go();
    EXPECT_EQ(runner.lines, (QList<int>{0, 1, 2, 0, 1, 2, 3, 4, 5}));
    // The three increments before the reset are lost and the six after it count; without the reset
    // X would be 9.
    EXPECT_EQ(core.Processor().X(), 6) << "the registers were reset";
    EXPECT_EQ(document.highlight, 6);
}

TEST_F(RunControlTest, ResetOrSetNextDuringAWaitLeavesTheHighlightWhereTheyPutIt)
{
    // A wait inside the line lets the event loop run, and the user moves the highlight.
    const auto duringAWait = [this](std::function<void()> userAction) {
        runner.script = [this, userAction](LineRecord& r) {
            userAction();
            EXPECT_TRUE(core.Processor().EndWaitRequested) << "the wait is told to end";
            // An empty line field with OutcomeNext asks for the following line, so the step would
            // move the highlight from 2 to 3 if the user's action did not take precedence.
            r[FieldLine].clear();
            // The script serves a single line, so the next Step goes without a simulated wait.
            runner.script = nullptr;
            return int(OutcomeNext);
        };
    };
    Load(program(6));
    document.highlight = 2;
    duringAWait([this] { run.Reset(); });
    run.Step();
    EXPECT_EQ(document.highlight, 0);
    run.Step();
    EXPECT_EQ(runner.lines, (QList<int>{2, 0}));
    EXPECT_EQ(document.highlight, 1);

    duringAWait([this] {
        document.caret = 4;
        run.SetNext();
    });
    run.Step();
    EXPECT_EQ(document.highlight, 4);
    run.Step();
    EXPECT_EQ(runner.lines, (QList<int>{2, 0, 1, 4}));
}

TEST_F(RunControlTest, DuringAWaitGoStepRestartAndASecondStepAreRefused)
{
    Load(program(4));
    int nested = 0;
    runner.script = [&](LineRecord& r) {
        // The commands below are called from within the outer Step, while its line is still
        // executing.
        ports.run.SetIsRunning(-1); // the wait holds the run flag
        run.Go();
        run.Step();
        run.Restart();
        // StepLine is called directly because its result shows the refusal.
        nested = run.StepLine();
        // The flag is lowered before the line ends, as at the end of a wait, so the outer step can
        // finish and move the highlight to 1.
        ports.run.SetIsRunning(0);
        r[FieldLine].clear();
        return int(OutcomeNext);
    };
    run.Step();
    EXPECT_EQ(runner.lines, QList<int>{0});
    EXPECT_EQ(nested, StepFailed);
    EXPECT_EQ(Doubles().sounds.beeps, 1);
    EXPECT_EQ(document.highlight, 1);
}

TEST_F(RunControlTest, StepSubroutineRunsTheCalledSubroutineToItsReturn)
{
    Load({QStringLiteral(" GOSUB Sub"), QStringLiteral(" INCX"), QStringLiteral("Sub INCX"),
          QStringLiteral(" RETURN")});
    // GOSUB and RETURN are played here with the processor's own return stack, leaving the other
    // mnemonics to the real executor.
    runner.script = [this](LineRecord& r) {
        ProcessorState& p = core.Processor();
        const QString m = r.at(FieldMnemonic);
        if (m == QLatin1String("GOSUB")) {
            // The record's line field is saved before the next statement overwrites it with the
            // target label. The depth rises after the store and falls before the read in RETURN,
            // so both use the same entry.
            p.ReturnEntry(p.GosubDepth++) = r.at(FieldLine);
            r[FieldLine] = QStringLiteral("Sub");
            return int(OutcomeNext);
        }
        if (m == QLatin1String("RETURN")) {
            r[FieldLine] = p.ReturnEntry(--p.GosubDepth);
            return int(OutcomeReturn);
        }
        return core.Executor().ExecuteInstruction(r);
    };
    run.StepSubroutine();
    EXPECT_EQ(runner.lines, (QList<int>{0, 2, 3}));
    EXPECT_EQ(document.highlight, 1);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(window.breakCaptions.isEmpty()) << "no Break caption and no banner";
    EXPECT_TRUE(window.notInBoard.isEmpty());

    // A line that calls nothing is a single step; after an edit the context is rebuilt first.
    document.stale = true;
    run.StepSubroutine();
    EXPECT_EQ(runner.lines, (QList<int>{0, 2, 3, 1}));
    EXPECT_EQ(document.symbolResets, 1);
    EXPECT_FALSE(document.stale);
}

TEST_F(RunControlTest, GoAfterAnEditRebuildsTheContextFirst)
{
    Load(program(2));
    // Leftovers of an earlier context. They are checked inside the script, before the first line
    // executes, so a rebuild that came later would fail.
    core.Processor().TimeScale = 40;
    test::SessionTranslator().UsesOBCA = true;
    document.stale = true;
    runner.script = [this](LineRecord& r) {
        EXPECT_EQ(core.Processor().TimeScale, 1);
        EXPECT_FALSE(test::SessionTranslator().UsesOBCA);
        return core.Executor().ExecuteInstruction(r);
    };
    run.Go();
    // Two lines run but the symbols are reset once, since the rebuild clears the stale mark.
    EXPECT_EQ(document.symbolResets, 1);
    EXPECT_FALSE(document.stale);
    EXPECT_EQ(runner.lines.size(), 2);
}

TEST_F(RunControlTest, WhileRunningStepAndRestartOnlyFocusAndKeysBeep)
{
    Load(program(3));
    // Raises the run flag without any run behind it, so each command sees only the flag.
    ports.run.SetIsRunning(-1);
    run.Step();
    run.Restart();
    run.StepSubroutine();
    EXPECT_TRUE(runner.lines.isEmpty());
    EXPECT_EQ(window.focuses, 3);
    run.KeyPressed();
    EXPECT_EQ(Doubles().sounds.beeps, 1);

    ports.pause.visible = true;
    run.Step();
    EXPECT_EQ(window.focuses, 3) << "the pause countdown keeps the focus";

    // With the flag down a key press is silent, so the count stays at 1.
    ports.run.SetIsRunning(0);
    run.KeyPressed();
    EXPECT_EQ(Doubles().sounds.beeps, 1);
}

TEST_F(RunControlTest, RestartResetsAndRunsFromTheTop)
{
    Load(program(3));
    document.highlight = 2;
    core.Processor().X() = 50;
    run.Restart();
    EXPECT_EQ(runner.lines, (QList<int>{0, 1, 2}));
    // X goes from 50 to 0 by the reset and then up by three increments; without the reset it would
    // be at least 51.
    EXPECT_EQ(core.Processor().X(), 3);
    EXPECT_EQ(ErrorBoxes(), QStringList{PastEndMessage()});
}

TEST_F(RunControlTest, BreakpointsTogglesAtTheCaretWhenStopped)
{
    Load(program(3));
    document.caret = 2;
    // The same command as Break in a running program; with the run flag down it works on the
    // caret's line, adding the bookmark first and removing it the second time.
    run.BreakOrToggleBreakpoint();
    EXPECT_EQ(document.bookmarks, QSet<int>{2});
    run.BreakOrToggleBreakpoint();
    EXPECT_TRUE(document.bookmarks.isEmpty());
}

TEST_F(RunControlTest, PermanentMemoryModeIsSharedWithTheExecutor)
{
    run.SetPermRecallMode(2);
    // One call must reach both the processor state, which execution reads, and the window, which
    // is told the mode.
    EXPECT_EQ(core.Processor().PermRecallMode, 2);
    EXPECT_EQ(window.permModes, QList<int>{2});
}

// Reset's order, with every party writing into one log.
class LoggingParties : public RtcClock, public StandInSerialPort {
public:
    void SetClockFromPc() override { log.append(QStringLiteral("frmVP")); }
    void Reset() override { log.append(QStringLiteral("serial")); }
    // The one log of the test: windows and document hold references to it, so this object must be
    // declared before them and outlive them.
    QStringList log;
};

class LoggingWindow : public CallFormTarget {
public:
    LoggingWindow(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}
    int CallForm(int code, CallArgs&) override
    {
        // Writes the name and the call code, such as "frmUV 0", so the expected list checks the
        // code as well as the order.
        log_.append(name_ + QStringLiteral(" ") + QString::number(code));
        return 0;
    }

private:
    QString name_;
    QStringList& log_;
};

class LoggingDocument : public MemoryDocument {
public:
    explicit LoggingDocument(QStringList& log) : MemoryDocument(program(3)), log_(log) {}
    void ResetSymbols() override
    {
        log_.append(QStringLiteral("symbols"));
        // The base class still does its own reset; the override only adds the log entry ahead of
        // it.
        MemoryDocument::ResetSymbols();
    }
    void MarkNvem0NotBuilt() override { log_.append(QStringLiteral("nvem0")); }

private:
    QStringList& log_;
};

TEST(RunControlReset, ResetsInItsOrderAndPutsTheHighlightOnLineZero)
{
    // The objects are declared in order of dependence: later ones are built from earlier ones and
    // are destroyed before them.
    StandInPorts standIns;
    LoggingParties parties;
    StandInFloatVariableRefresh floats;
    RegistryDocumentSymbolReset symbols;
    DataMemory memory(floats, symbols, standIns.operandSymbols, standIns.labels);
    SimulatorCore core(WithPorts(standIns.Ports(memory),
                                 {.clock = &parties, .serial = &parties, .documentSymbols = &symbols}));
    LoggingDocument document(parties.log);
    RecordingRunWindow window;
    RunControl run(core, document, window);

    // The windows are registered by address, so each has its own allocation that does not move
    // when the vector grows.
    std::vector<std::unique_ptr<LoggingWindow>> windows;
    // The registration order differs from the order expected below, so the log reflects Reset's
    // sequence and not this list's. frmAnalog is registered but must not appear in the log.
    for (const QString& name : {UVWindowName, QuadratureWindowName, DataMemoryWindowName,
                                TimersWindowName, IOWindowName, FloatingPointWindowName,
                                DisplayWindowName, NvemWindowName, QStringLiteral("frmAnalog")}) {
        windows.push_back(std::make_unique<LoggingWindow>(name, parties.log));
        Windows().Register(name, windows.back().get());
    }

    document.highlight = 2;
    document.caret = 2;
    core.Processor().RunForeverMode = true;
    core.Processor().X() = 9;
    // Drops whatever building and registering may have logged, so that the comparison covers Reset
    // alone.
    parties.log.clear();
    run.Reset();
    // "frmVP" has no code behind it because it comes from the clock port and not from a window
    // call.
    EXPECT_EQ(parties.log, (QStringList{"symbols", "serial", "frmUV 0", "frmOBQC 0", "frmVP", "frmDataMem 0",
                                        "frmTimers 0", "frmIOsim 0", "frmFPoint 0", "frmLCD 0", "nvem0", "frmNVEM 0"}));
    EXPECT_EQ(document.highlight, 0);
    EXPECT_EQ(document.caret, 0);
    EXPECT_FALSE(core.Processor().RunForeverMode);
    EXPECT_EQ(core.Processor().X(), 0);
}

} // namespace
} // namespace morva::test

// The step routine: how the highlight moves after a line, and what it refuses.
#include "simulator/SimulatorTestSupport.h"

namespace morva::test {
namespace {

class StepRoutineTest : public DocumentTest {};

TEST_F(StepRoutineTest, WithNoHighlightLineZeroExecutesAndTheNextCodeLineIsPrepared)
{
    Load({QStringLiteral("Start LOADX 7"), QStringLiteral("; note"), QString(), QStringLiteral(" INCX")});
    run.Step();
    EXPECT_EQ(runner.lines, QList<int>{0});
    EXPECT_EQ(core.Processor().X(), 7);
    EXPECT_EQ(document.highlight, 3);
    // The record is filled before its line runs: it already names INCX while X is still 7.
    EXPECT_EQ(run.RunState().record.at(FieldMnemonic), QStringLiteral("INCX"));
    run.Step();
    EXPECT_EQ(core.Processor().X(), 8);
}

TEST_F(StepRoutineTest, PastTheEndAStepStaysSilentAndGoStopsWithTheMessage)
{
    Load({QStringLiteral(" LOADX 1"), QStringLiteral(" INCX"), QStringLiteral("; the end")});
    document.highlight = 1;
    run.Step();
    EXPECT_EQ(document.highlight, 1);
    EXPECT_TRUE(ErrorBoxes().isEmpty());
    run.Step();
    EXPECT_EQ(core.Processor().X(), 2) << "a further Step executes the last line again";
    EXPECT_EQ(document.highlight, 1);

    // Go runs the last line once more, but where Step stays quiet it reports the end and stops
    // running.
    run.Go();
    EXPECT_EQ(core.Processor().X(), 3);
    EXPECT_EQ(ErrorBoxes(), QStringList{PastEndMessage()});
    EXPECT_FALSE(Running());
    EXPECT_EQ(window.editing.last(), true);
}

TEST_F(StepRoutineTest, LabelOnlyAndCommentLinesMoveOnWithoutTime)
{
    Load({QStringLiteral("Here"), QStringLiteral(" INCX")});
    run.Step();
    EXPECT_EQ(document.highlight, 1);
    // A line with only a label uses up a step but no timer tick, and X at 0 shows that INCX has
    // not run yet.
    EXPECT_EQ(ports.timerTicks, 0);
    EXPECT_EQ(core.Processor().X(), 0);

    // Set Next onto a comment line: the step moves to the next code line.
    Load({QStringLiteral(" INCX"), QStringLiteral("; comment"), QStringLiteral(" DECX")});
    document.caret = 1;
    run.SetNext();
    run.Step();
    EXPECT_EQ(document.highlight, 2);
    // X would be 1 or -1 if the same step had also run INCX or DECX; it only moves the highlight.
    EXPECT_EQ(core.Processor().X(), 0);
}

TEST_F(StepRoutineTest, ALineEditedWhileStoppedIsReadAgain)
{
    Load({QStringLiteral(" LOADX 5"), QStringLiteral(" INCX")});
    run.Step();
    document.lines[1] = QStringLiteral(" DECX");
    run.Step();
    EXPECT_EQ(core.Processor().X(), 4);
}

TEST_F(StepRoutineTest, BadLabelsAndHashLinesAreRefused)
{
    // The first line has a colon with no name in front of it, which is what makes the label bad.
    Load({QStringLiteral(": INCX"), QStringLiteral("# HMI stuff")});
    run.Step();
    EXPECT_EQ(ErrorBoxes(), QStringList{QStringLiteral("Bad label")});
    EXPECT_EQ(document.highlight, 0);
    EXPECT_TRUE(runner.lines.isEmpty());

    document.caret = 1;
    run.SetNext();
    run.Step();
    // The box from the bad label is still in the list, so only the last one is compared.
    EXPECT_EQ(ErrorBoxes().last(), HashLineMessage());
    EXPECT_TRUE(runner.lines.isEmpty());
}

// Every line that the preprocessor expands as a hash line, stepped or run, stops with the message
// that points to the pre-processed file, and the executor never sees it: a hash command whatever
// its indent (blanks or tabs), and NAME #EQU value. A "#" in a comment is no hash line, nor is a
// hash command after a label (the translator refuses that line as an unknown instruction).
TEST_F(StepRoutineTest, EveryLineThePreprocessorExpandsIsAHashLine)
{
    // One source line and whether the step routine must treat it as a hash line.
    const struct {
        QString line;
        bool hashLine;
    } cases[] = {
        {QStringLiteral("#HMI Cls()"), true},
        {QStringLiteral(" #HMI Cls()"), true},
        {QStringLiteral("        #HMI Cls() Print(\"Oven ready\")"), true},
        {QStringLiteral("\t#HMI_DISP Cls()"), true},
        {QStringLiteral("# HMI stuff"), true},
        {QStringLiteral(" \t # HMI stuff"), true},
        {QStringLiteral("#IF T()"), true},
        {QStringLiteral("  #ELSEIF F()"), true},
        {QStringLiteral("\t#else"), true},
        {QStringLiteral("#ENDIF"), true},
        {QStringLiteral("    #Include File(\"Oven.inc\")"), true},
        {QStringLiteral("#TESTING123"), true},
        {QStringLiteral("\t#THERMISTOR Params(10000, 3950, 25)"), true},
        {QStringLiteral(" #HMI_TRACE On()"), true},
        {QStringLiteral("#HMI_LOG Open(\"T\", 0) ; note"), true},
        {QStringLiteral("  #OPEN_SERIAL Port(1)"), true},
        {QStringLiteral("#4D_VISI Port(2)"), true},
        {QStringLiteral("Model #EQU 2"), true},
        {QStringLiteral("Model: #EQU 2 ; the oven's model"), true},
        {QStringLiteral("Model\t#equ\t\"Oven 2\""), true},
        {QStringLiteral(" INCX ; #HMI Cls()"), false},
        {QStringLiteral("Start: #HMI Cls()"), false},
    };
    for (const auto& c : cases) {
        // Each line is tried both ways, because Step and Go must refuse it alike.
        for (const bool go : {false, true}) {
            const std::string what = c.line.toStdString() + (go ? " by Go" : " by Step");
            // The runs share one fixture, so lines and boxes left by the run before would spoil
            // the checks below.
            runner.lines.clear();
            Doubles().errorBox.shown.clear();
            // The line under test sits between two INCX lines: index 0 must run first, and index 1
            // tells whether the tested line reached the executor.
            Load({QStringLiteral(" INCX"), c.line, QStringLiteral(" INCX")});
            if (go) {
                run.Go();
            } else {
                run.Step();
                run.Step();
            }
            EXPECT_FALSE(Running()) << what;
            if (c.hashLine) {
                EXPECT_FALSE(ErrorBoxes().isEmpty()) << what;
                // The number of boxes is left open; what counts is that there is at least one and
                // that none carries another text.
                for (const QString& box : ErrorBoxes())
                    EXPECT_EQ(box.toStdString(), HashLineMessage().toStdString()) << what;
                EXPECT_EQ(runner.lines, QList<int>{0}) << what;
            } else {
                // Other boxes are allowed here: Go runs past the end after the last INCX, and the
                // hash command after a label is refused as an unknown instruction.
                EXPECT_FALSE(ErrorBoxes().contains(HashLineMessage())) << what;
                EXPECT_TRUE(runner.lines.contains(1)) << what;
            }
        }
    }
}

TEST_F(StepRoutineTest, ATargetRunsOnlyAfterABranchOrAMovedHighlight)
{
    // Replaces the real execution: an empty FieldLine with OutcomeNext means "go on with the
    // following line", so no line in this test jumps.
    runner.script = [](LineRecord& r) {
        r[FieldLine].clear();
        return int(OutcomeNext);
    };
    Load({QStringLiteral(" INCX"), QStringLiteral(" TARGET L1"), QStringLiteral(" INCX")});
    run.Step();
    run.Step();
    EXPECT_EQ(ErrorBoxes(), QStringList{QStringLiteral(
                                "There's a problem with this TARGET line. The only time an TARGET line may be executed "
                                "is directly after a BRANCH or if you have manually moved cursor to that line.")});
    EXPECT_EQ(runner.lines, QList<int>{0});

    // The same TARGET is now accepted, because SetNext put the highlight there by hand.
    document.caret = 1;
    run.SetNext();
    run.Step();
    EXPECT_EQ(runner.lines, (QList<int>{0, 1}));
    EXPECT_EQ(document.highlight, 2);
}

// One branch number with its expected result: the line the highlight ends on and the refusal text,
// or a null error when the branch is accepted.
struct BranchCase {
    int n;
    int highlight;
    const char* error;
};

TEST_F(StepRoutineTest, BranchCountsTargetLinesOverCommentsAndLabels)
{
    const BranchCase cases[] = {
        {0, 3, nullptr},
        {1, 4, nullptr},
        {2, 0, "The BRANCH command doesn't point to a TARGET line or you have an invalid command inside the TARGET list"},
        {128, 0, "The branch number in X must be between 0 and 127. You have an illegal value"},
        {-1, 0, "The branch number in X must be between 0 and 127. You have an illegal value"},
    };
    for (const BranchCase& c : cases) {
        Load({QStringLiteral(" BRANCH"), QStringLiteral("; the table"), QStringLiteral("Table"),
              QStringLiteral(" TARGET First"), QStringLiteral(" TARGET Second"), QStringLiteral(" INCX")});
        Doubles().errorBox.shown.clear();
        runner.lines.clear();
        runner.script = [&](LineRecord& r) {
            if (r.at(FieldMnemonic) == QLatin1String("BRANCH")) {
                // The scripted BRANCH hands its number over in FieldLine, the element that holds a
                // label or a line number for other outcomes.
                r[FieldLine] = QString::number(c.n);
                return int(OutcomeBranch);
            }
            r[FieldLine].clear();
            return int(OutcomeNext);
        };
        run.Step();
        EXPECT_EQ(document.highlight, c.highlight) << c.n;
        if (c.error) {
            EXPECT_EQ(ErrorBoxes(), QStringList{QString::fromLatin1(c.error)}) << c.n;
            continue;
        }
        EXPECT_TRUE(ErrorBoxes().isEmpty()) << c.n;
        run.Step();
        EXPECT_EQ(runner.lines, (QList<int>{0, c.highlight})) << "the TARGET it lands on executes next";
    }
}

TEST_F(StepRoutineTest, AJumpToALabelOnTwoLinesStopsGo)
{
    // The two labels differ only in case. They still count as one name, which the message gives in
    // capitals.
    Load({QStringLiteral(" GOTO Twice"), QStringLiteral("Twice INCX"), QStringLiteral("twice INCX")});
    runner.script = [](LineRecord& r) {
        r[FieldLine] = QStringLiteral("Twice");
        return int(OutcomeNext);
    };
    run.Go();
    EXPECT_FALSE(Running());
    ASSERT_EQ(ErrorBoxes().size(), 1);
    EXPECT_TRUE(ErrorBoxes().at(0).startsWith(QStringLiteral("The label TWICE is defined more than once.")));
    // The highlight stays on the GOTO, the line that could not be carried out.
    EXPECT_EQ(document.highlight, 0);
}

TEST_F(StepRoutineTest, AReturnGoesOnAfterTheLineItNames)
{
    Load({QStringLiteral(" RETURN"), QStringLiteral(" INCX"), QStringLiteral(" INCX"), QStringLiteral(" RETURN")});
    document.bookmarks = {2};
    runner.script = [](LineRecord& r) {
        const bool isReturn = r.at(FieldMnemonic) == QLatin1String("RETURN");
        r[FieldLine] = isReturn ? (r.at(FieldLine) == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("3"))
                                : QString();
        return int(isReturn ? OutcomeReturn : OutcomeNext);
    };
    const int result = run.Steps().ExecuteCurrentLine(StepMode::Running);
    EXPECT_EQ(result, 2) << "onto a breakpoint: the line's number";
    EXPECT_EQ(document.highlight, 2);

    document.caret = 3;
    run.SetNext();
    // ExecuteCurrentLine is called without Go, so the running state is set by hand; otherwise the
    // last check could not show that the failure clears it.
    ports.run.SetIsRunning(-1);
    EXPECT_EQ(run.Steps().ExecuteCurrentLine(StepMode::Running), StepFailed);
    EXPECT_EQ(ErrorBoxes(), QStringList{PastEndMessage()});
    EXPECT_FALSE(Running());
}

TEST_F(StepRoutineTest, TaskInstructionsNeedDialect16)
{
    // 15 is the last dialect that refuses the instruction, 16 the first that takes it, and
    // AnythingGoes must take it as well.
    for (int dialect : {15, 16, AnythingGoes}) {
        SelectDialectWithWindows(dialect);
        Load({QStringLiteral(" RUNTASKS"), QStringLiteral(" INCX")});
        Doubles().errorBox.shown.clear();
        run.Step();
        if (dialect == 15) {
            EXPECT_EQ(ErrorBoxes(),
                      QStringList{QStringLiteral("TaskWeaver instructions may not be used in dialects earlier than 16")});
            EXPECT_EQ(document.highlight, 0);
        } else {
            EXPECT_TRUE(ErrorBoxes().isEmpty()) << dialect;
            EXPECT_EQ(document.highlight, 1) << "no task launched: the next line";
        }
    }
}

} // namespace
} // namespace morva::test

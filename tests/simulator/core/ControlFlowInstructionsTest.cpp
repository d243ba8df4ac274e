// Jumps, subroutine calls and returns, the X tests and comparisons, BRANCH and its forms, and
// SUSPEND and RESUME through the data memory.
#include "shell/core/startup/Folders.h"
#include "simulator/SimulatorTestSupport.h"
#include "simulator/core/instructions/InstructionRoutines.h"

#include <QFile>

namespace morva::test {
namespace {

// Checks how control-flow instructions report where the program goes next: most tests hand one
// instruction to the real executor through Execute, then read the outcome code, the line field of
// the record, the four stack registers and the call depth. A taken jump leaves its target in the
// line field, a refusal leaves its message there, and an untaken test leaves the field empty.
// GoogleTest builds a new fixture for each test but not for each round of a loop, so the
// table-driven tests set their registers again every round. The SUSPEND and RESUME round trip
// steps a loaded document instead, because the resulting line shows there as the highlight.
class ControlFlowTest : public SimulatorTest {
protected:
    ProcessorState& p() { return core.Processor(); }
};

TEST_F(ControlFlowTest, NestedGosubsUpToTheStackSizeAndItsMessage)
{
    struct Case {
        int requested;
        int allowed;
    };
    // A request of 1 is granted as 2, while 4 and 6 are granted as asked, so the checks below use
    // the allowed size and not the requested one.
    for (const Case c : {Case{4, 4}, Case{1, 2}, Case{6, 6}}) {
        // Size 5 matches none of the requested sizes, which makes the next call a real change and
        // lets each case start with an empty stack.
        p().SetSubStackSize(5); // a change always empties the stack
        p().SetSubStackSize(c.requested);
        for (int n = 0; n < c.allowed; ++n) {
            ASSERT_EQ(Execute("GOSUB", "Sub", QString::number(10 + n)), OutcomeNext) << c.requested;
            EXPECT_EQ(record.at(FieldLine), QStringLiteral("Sub"));
        }
        // The text is the depth, then the size. Once the loop has filled the stack the two agree,
        // so the case that requests 1 reads "2 / 2".
        EXPECT_EQ(core.Registers().Texts().stack,
                  QString::number(c.allowed) + QStringLiteral(" / ") + QString::number(c.allowed));
        EXPECT_EQ(Execute("GOSUB", "Sub"), OutcomeError);
        EXPECT_EQ(record.at(FieldLine),
                  QStringLiteral("Sorry, you have more than the ") + QString::number(c.allowed)
                      + QStringLiteral(" nested GOSUBS allowed.\r\n You will need to alter your program for fewer "
                                       "nested calls.\r\n Or, perhaps you have repeatedly started running with F5 "
                                       "after breaks from within a subroutine? Starting with Shift+F5 clears the "
                                       "GOSUB counter (S in the register window)."));
        // The refused call must leave no entry behind, or the depth would pass the size.
        EXPECT_EQ(p().GosubDepth, c.allowed);
    }
}

TEST_F(ControlFlowTest, ReturnsGoOnAfterTheCallingLine)
{
    // The third argument is the number of the calling line, which GOSUB keeps as the return entry.
    // The entries come back last in, first out: 9, then 5.
    Execute("GOSUB", "A", "5");
    Execute("GOSUB", "B", "9");
    EXPECT_EQ(Execute("RETURN"), OutcomeReturn);
    EXPECT_EQ(record.at(FieldLine), QStringLiteral("9"));
    EXPECT_EQ(Execute("RETURN"), OutcomeReturn);
    EXPECT_EQ(record.at(FieldLine), QStringLiteral("5"));

    // Two calls and two returns have emptied the stack, so a third return is refused. The
    // lower-case spelling also shows that mnemonics are matched without regard to case.
    EXPECT_EQ(Execute("return"), OutcomeError);
    EXPECT_EQ(record.at(FieldLine), QStringLiteral("Attempting to do a return but nowhere to return to. This probably "
                                                   "means you did not do a GoSub before the return"));
}

TEST_F(ControlFlowTest, ATaskReturnsOnlyFromCallsItMadeItself)
{
    Execute("GOSUB", "Outer", "3");
    p().SetInTaskQueue(true);
    p().TaskGosubBase = p().GosubDepth;
    EXPECT_EQ(Execute("RETURN"), OutcomeError);
    EXPECT_EQ(record.at(FieldLine), QStringLiteral("The RETURN did not have a corresponding GoSub executed within the task."));

    Execute("GOSUB", "Inner", "20");
    EXPECT_EQ(Execute("RETURN"), OutcomeReturn);
    EXPECT_EQ(record.at(FieldLine), QStringLiteral("20"));
}

TEST_F(ControlFlowTest, XTestsPopBeforeTheyAct)
{
    struct Case {
        const char* mnemonic;
        int x;
        int outcome;
        const char* line; // element 1 afterwards
    };
    const Case cases[] = {
        {"GOIFZ", 0, OutcomeNext, "L"},     {"GOIFF", 3, OutcomeNext, ""},
        {"GOIFNZ", 2, OutcomeNext, "L"},    {"GOIFT", 0, OutcomeNext, ""},
        {"GOSUBIFZ", 0, OutcomeNext, "L"},  {"GOSUBIFT", 0, OutcomeNext, ""},
        {"RETIFNZ", 2, OutcomeReturn, "7"}, {"RETIFNZ", 0, OutcomeNext, ""},
        {"RETIFZ", 0, OutcomeReturn, "7"},
    };
    for (const Case& c : cases) {
        p().SetSubStackSize(10); // empties the return stack
        // Moving from 10 to 9 is a change whatever the size was before, so no return entry of the
        // previous case is left.
        p().SetSubStackSize(9);
        // Gives the RETIF forms an entry to return to, which is why a taken one answers "7".
        Execute("GOSUB", "Sub", "7");
        SetStack(c.x, 11, 12, 13);
        const bool isReturn = QByteArray(c.mnemonic).startsWith("RET");
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), isReturn ? QString() : QStringLiteral("L")), c.outcome)
            << c.mnemonic << " " << c.x;
        EXPECT_EQ(record.at(FieldLine), QString::fromLatin1(c.line)) << c.mnemonic << " " << c.x;
        // X is popped whether or not the test holds: the others move down and T keeps a copy of
        // its value, so 0, 11, 12, 13 becomes 11, 12, 13, 13.
        EXPECT_EQ(Stack(), (QList<int>{11, 12, 13, 13})) << c.mnemonic;
    }
}

TEST_F(ControlFlowTest, GoIfXPopsAndGosubIfXKeepsX)
{
    struct Case {
        const char* mnemonic;
        const char* operand;
        int x;
        const char* line;
        QList<int> stack;
        int depth;
    };
    const Case cases[] = {
        {"GOIFXGT", "5,L", 7, "L", {1, 2, 3, 3}, 0},
        {"GOIFXGT", "5,L", 5, "", {1, 2, 3, 3}, 0},
        {"GOIFXLE", "'05,L", 5, "L", {1, 2, 3, 3}, 0},
        {"GOIFXNE", "7,L", 7, "", {1, 2, 3, 3}, 0},
        {"GOSUBIFXGT", "5,L", 7, "L", {7, 1, 2, 3}, 1},
        {"GOSUBIFXEQ", "5,L", 7, "", {7, 1, 2, 3}, 0},
        {"GOSUBIFXGE", "T,L", 255, "L", {255, 1, 2, 3}, 1},
    };
    for (const Case& c : cases) {
        p().SetSubStackSize(7);
        p().SetSubStackSize(6);
        SetStack(c.x, 1, 2, 3);
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeNext) << c.mnemonic;
        EXPECT_EQ(record.at(FieldLine), QString::fromLatin1(c.line)) << c.mnemonic << " " << c.x;
        // With X at 7 above 1, 2, 3, the GOIFX forms leave 1, 2, 3, 3 even when they do not jump,
        // and the GOSUBIFX forms leave 7, 1, 2, 3 even when they do.
        EXPECT_EQ(Stack(), c.stack) << c.mnemonic << " " << c.x;
        // The depth grows only when the call is taken: GOSUBIFXGT with 7 against 5 gives 1,
        // GOSUBIFXEQ with the same numbers gives 0.
        EXPECT_EQ(p().GosubDepth, c.depth) << c.mnemonic;
    }
}

TEST_F(ControlFlowTest, CompareWithXRefusesBeforeItPops)
{
    struct Case {
        const char* mnemonic;
        const char* operand;
        const char* message;
    };
    // The value 300, a missing part on either side of the comma and T as a label are each refused.
    // The messages that name the instruction repeat it in the spelling the caller used.
    const Case cases[] = {
        {"GoIfXEq", "300,L",
         "GoIfXEq requires two arguments separated by comma. The first must be a value to compare with X. The second "
         "must be a target line label."},
        {"GOIFXEQ", "5", "GOIFXEQ instruction should have two arguments."},
        {"GOIFXEQ", ",L", "GOIFXEQ instruction should have two arguments."},
        {"GOSUBIFXLT", "5,", "GOSUBIFXLT instruction should have two arguments."},
        {"GOIFXEQ", "5,T", "You may not use"},
    };
    for (const Case& c : cases) {
        SetStack(1, 2, 3, 4);
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeError);
        EXPECT_TRUE(record.at(FieldLine).startsWith(QString::fromLatin1(c.message))) << record.at(FieldLine).toStdString();
        // The operand is checked before X is taken, so a refusal leaves the stack as it was.
        EXPECT_EQ(Stack(), (QList<int>{1, 2, 3, 4})) << c.mnemonic << " " << c.operand;
    }
}

TEST_F(ControlFlowTest, TestXYPushesTheTruthOfOldXAgainstOldY)
{
    struct Case {
        const char* mnemonic;
        int x;
        int y;
        int result;
    };
    const Case cases[] = {
        {"TESTXEQY", 9, 9, 255}, {"TESTXEQY", 9, 8, 0},  {"TESTXNEY", 9, 8, 255}, {"TESTXLTY", 3, 8, 255},
        {"TESTXLTY", 8, 3, 0},   {"TESTXGTY", 8, 3, 255}, {"TESTXLEY", 3, 3, 255}, {"TESTXGEY", 2, 3, 0},
    };
    for (const Case& c : cases) {
        SetStack(c.x, c.y, 30, 40);
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic)), OutcomeNext);
        // The result is pushed above both operands, which stay in place, and the old T drops off.
        // TESTXLTY with 3 and 8 turns 3, 8, 30, 40 into 255, 3, 8, 30.
        EXPECT_EQ(Stack(), (QList<int>{c.result, c.x, c.y, 30})) << c.mnemonic << " " << c.x << "," << c.y;
    }
}

TEST_F(ControlFlowTest, BranchFormsNameTheTargetNumber)
{
    memory.StoreByte(40, 6);
    struct Case {
        const char* mnemonic;
        const char* operand;
        bool inQueue;
        int outcome;
        const char* line;
    };
    // X holds 3, R holds 2, J holds 5 and cell 40 holds 6, so the number in the line field tells
    // which source a form has read.
    const Case cases[] = {
        {"BRANCH", "", false, OutcomeBranch, "3"},
        {"BRANCHR", "", false, OutcomeBranch, "2"},
        {"BRANCHJ", "", true, OutcomeBranch, "5"},
        {"BRANCHJ", "", false, OutcomeError, "BranchJ cannot be executed outside of a TaskWeaver task"},
        {"BRANCHM", "40", false, OutcomeBranch, "6"},
        {"BRANCHM", "250", false, OutcomeError, "The memory location 250 does not exist"},
    };
    for (const Case& c : cases) {
        SetStack(3, 4, 5, 6);
        p().R() = 2;
        p().JRegister() = 5;
        // Set in each round, because the BRANCHJ case that runs inside the queue would otherwise
        // leave the flag on for the refusal that follows it.
        p().SetInTaskQueue(c.inQueue);
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), c.outcome) << c.mnemonic;
        EXPECT_TRUE(record.at(FieldLine).startsWith(QString::fromLatin1(c.line))) << c.mnemonic;
        // Plain BRANCH takes its number from X and pops it. The other forms, and the refusals,
        // leave the stack alone.
        const bool popped = c.outcome == OutcomeBranch && QByteArray(c.mnemonic) == "BRANCH";
        EXPECT_EQ(Stack(), popped ? (QList<int>{4, 5, 6, 6}) : (QList<int>{3, 4, 5, 6})) << c.mnemonic;
    }
}

TEST_F(ControlFlowTest, AJumpWithoutDestinationShowsTheExample)
{
    EXPECT_EQ(Execute("goto"), OutcomeError);
    EXPECT_EQ(record.at(FieldLine), QStringLiteral("goto must name a destination, e.g.:\r\n     goto    DestinationLine\r\n"
                                                   "                            ^^^^^"));
    // T is refused as a label here too, as it is after the comma of a comparison.
    EXPECT_EQ(Execute("GOIFSIM", "T"), OutcomeError);
    EXPECT_TRUE(record.at(FieldLine).startsWith(QStringLiteral("You may not use")));
}

TEST_F(ControlFlowTest, OnlyTheFirstReturnsOfARunAreLogged)
{
    const QString log = StartupLogFolder() + QStringLiteral("Log.Log");
    p().LoggedReturns = MaxLoggedReturns - 1;
    for (const char* line : {"4", "8"}) {
        Execute("GOSUB", "Sub", QString::fromLatin1(line));
        Execute("RETURN");
    }
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Returning to line 4")));
    EXPECT_FALSE(text.contains(QStringLiteral("Returning to line 8")));

    core.Registers().ResetProcessor();
    EXPECT_EQ(p().LoggedReturns, 0) << "Reset starts the count again";
}

// SUSPEND keeps its line in two bytes and returns; RESUME goes on after the kept line.
class SuspendResumeTest : public DocumentTest {};

TEST_F(SuspendResumeTest, SuspendReturnsAndResumeGoesOnAfterTheSuspendLine)
{
    QStringList program;
    for (int i = 0; i < 16; ++i)
        program.append(QStringLiteral(" INCX"));
    program[5] = QStringLiteral(" GOSUB Sub");
    program[6] = QStringLiteral(" RESUME 30");
    program[11] = QStringLiteral("Sub INCX");
    program[12] = QStringLiteral(" SUSPEND 30");
    Load(program);
    document.highlight = 5;
    run.Step(); // GOSUB
    run.Step(); // Sub
    run.Step(); // SUSPEND
    EXPECT_EQ(memory.Cell(30), 0);
    EXPECT_EQ(memory.Cell(31), 12);
    EXPECT_EQ(document.highlight, 6) << "back after the GOSUB line";
    run.Step(); // RESUME
    EXPECT_EQ(document.highlight, 13) << "after the SUSPEND line";
    EXPECT_TRUE(ErrorBoxes().isEmpty());

    memory.StoreByte(31, 0);
    document.highlight = 6;
    run.Step();
    EXPECT_EQ(document.highlight, 7) << "nothing suspended: the next line";
}

TEST_F(ControlFlowTest, SuspendAndResumeRefusals)
{
    EXPECT_EQ(Execute("SUSPEND", "249", "300"), OutcomeError);
    EXPECT_TRUE(record.at(FieldLine).startsWith(QStringLiteral("You have attempted to store data in data memory that doesn't exist.")));
    EXPECT_EQ(memory.Cell(249), 1) << "the first byte stays written";
    // RESUME reads the same pair of cells, so it fails on 250 as well.
    EXPECT_EQ(Execute("RESUME", "249"), OutcomeError);
    EXPECT_TRUE(record.at(FieldLine).startsWith(QStringLiteral("You have attempted to recall data from memory that doesn't exist.")));
    // The operand is valid this time, but no GOSUB came before it. The line is stored before the
    // return is tried, so cell 11 holds 12 despite the error.
    EXPECT_EQ(Execute("SUSPEND", "10", "12"), OutcomeError) << "stored, then nowhere to return to";
    EXPECT_EQ(memory.Cell(11), 12);
    EXPECT_TRUE(record.at(FieldLine).startsWith(QStringLiteral("Attempting to do a SUSPEND but nowhere to return to.")));
}

} // namespace
} // namespace morva::test

// The executor's frame: what it refuses before an instruction runs, the time an instruction
// takes, the order in which families are found, and re-entry.
#include "instructions/core/CurrentBoard.h"
#include "support/SessionTranslator.h"
#include "instructions/core/FakeSymbols.h"
#include "shell/core/text/NewLine.h"
#include "simulator/SimulatorTestSupport.h"
#include "simulator/core/instructions/InstructionFamilies.h"
#include "simulator/core/run/SimulatorState.h"
#include "translator/core/TranslatorState.h"

namespace morva::test {
namespace {

class ExecutorFrameTest : public SimulatorTest {
protected:
    // The base class and the view member are both constructed before this body runs, so the core
    // exists and the address it is handed belongs to a live object.
    ExecutorFrameTest() : SimulatorTest(16) { core.Registers().AttachView(&view); }

    // A running total since the fixture was built, not a difference, so a test that runs several
    // lines compares it with their sum.
    long long ticks() const { return ports.timerTicks; }

    // Its change counter accumulates, so a test that counts redraws sets it to zero first.
    FakeRegisterView view;
};

TEST_F(ExecutorFrameTest, ALabelOnlyLineGoesOnWithoutTimePassing)
{
    // Cleared so that a notification from the fixture's set-up cannot be mistaken for one caused
    // by the line under test.
    view.changes = 0;
    // The field starts non-empty so that the check for an empty string proves the executor cleared
    // it and did not merely leave it alone.
    record[FieldLine] = QStringLiteral("12");
    record[FieldLabel] = QStringLiteral("Here");
    EXPECT_EQ(core.Executor().ExecuteInstruction(record), OutcomeNext);
    EXPECT_EQ(record.at(FieldLine), QString()) << "empty: the next line, not line 12 again";
    EXPECT_EQ(ticks(), 0);
    EXPECT_EQ(ports.quadratureSteps, 0);
    EXPECT_EQ(view.changes, 0);
}

TEST_F(ExecutorFrameTest, RefusesWhatTheDialectDoesNotKnowBeforeAnyTime)
{
    // Belongs to the two unknown-mnemonic messages; the refusals of known names carry their own
    // text without it.
    const QString hint = NewLine + NewLine + QStringLiteral("Hint: Check dialect settings.");
    // The spellings vary on purpose. The message for an unknown name repeats it as typed but
    // without the NOJ: prefix, while the mask input and indexed semaphore refusals are found in
    // lower case as well as upper case.
    const struct {
        const char* mnemonic;
        QString message;
    } cases[] = {
        {"Frobnicate", QStringLiteral("The instruction Frobnicate is unknown.") + hint},
        {"NOJ:Frob", QStringLiteral("The instruction Frob is unknown.") + hint},
        {"inputm", QStringLiteral("The only form of mask input is INPUTFM plus INPUTOM for dialects 12 or later")},
        {"INPUTKM", QStringLiteral("The only form of mask input is INPUTFM plus INPUTOM for dialects 12 or later")},
        {"iasj:isets", QStringLiteral("You can't combine indexed semaphore instructions with IasJ")},
        {"IASJ:IRECALLS", QStringLiteral("You can't combine indexed semaphore instructions with IasJ")},
        {"MarkTime", QStringLiteral("The instruction MarkTime can only be executed while running the task queue.")},
    };
    for (const auto& c : cases) {
        // All cases share one record, so each message also has to replace the one left by the case
        // before.
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic)), OutcomeError) << c.mnemonic;
        EXPECT_EQ(record.at(FieldLine), c.message) << c.mnemonic;
    }
    // Checked once after the loop: a single refusal that let time pass would leave a total above
    // zero. This is what separates these errors from those of an instruction that was accepted and
    // then failed.
    EXPECT_EQ(ticks(), 0);
    EXPECT_EQ(ports.pulseTicks, 0);
    EXPECT_EQ(ports.quadratureSteps, 0);
}

TEST_F(ExecutorFrameTest, EveryAcceptedInstructionTicksOnceEvenWhenItFails)
{
    EXPECT_EQ(Execute("INCX"), OutcomeNext);
    EXPECT_EQ(Execute("LOADI", "300"), OutcomeError);
    EXPECT_EQ(Execute("GOTO"), OutcomeError) << "no destination";
    // One success and two failures raised by the instructions themselves give 3: a failure does
    // not take the tick back.
    EXPECT_EQ(ticks(), 3);
    EXPECT_EQ(ports.pulseTicks, 3);
    EXPECT_EQ(ports.quadratureSteps, 3);
    // The port adds up the seconds it is given, so three instructions must come to three times the
    // time of one.
    EXPECT_DOUBLE_EQ(ports.quadratureSeconds, 3 * ProcessorState::SecondsPerInstruction);
}

// A record executed again keeps what the executor found for its mnemonic, only while that holds:
// the same mnemonic, the same executor and the same vocabulary.
TEST_F(ExecutorFrameTest, ARecordRunAgainIsLookedUpAfreshWhenItsLookUpNoLongerHolds)
{
    // One record serves all the runs below, because what the executor found travels with the
    // record; a fresh record per run would look everything up anew and prove nothing.
    LineRecord line;
    // The line field is reset because the previous run wrote its result there. The executor is a
    // parameter so that the same record can be handed to a second core.
    const auto run = [&line](InstructionExecutor& executor, const char* mnemonic) {
        line[FieldLine] = QStringLiteral("0");
        line[FieldMnemonic] = QString::fromLatin1(mnemonic);
        return executor.ExecuteInstruction(line);
    };
    // A reference into the register file, so x follows each run without being read again.
    const qint16& x = core.Processor().Register(RegX);
    ASSERT_EQ(run(core.Executor(), "IncX"), OutcomeNext);
    // The second run can use the kept look-up; x reaching 2 shows that the instruction really ran
    // again.
    ASSERT_EQ(run(core.Executor(), "IncX"), OutcomeNext);
    EXPECT_EQ(x, 2);
    ASSERT_EQ(run(core.Executor(), "DecX"), OutcomeNext) << "another mnemonic in the same record";
    EXPECT_EQ(x, 1);

    {
        // The second core shares the memory but has registers of its own: its X goes from 0 to 1
        // while the first core's X stays at 1.
        StandInPorts otherPorts;
        SimulatorCore other(otherPorts.Ports(memory));
        ASSERT_EQ(run(other.Executor(), "IncX"), OutcomeNext) << "another executor";
        EXPECT_EQ(other.Processor().Register(RegX), 1);
        // Back to the first core while the other still exists. A look-up kept from the other
        // executor would change the wrong X; here the first core's X must go from 1 to 0.
        ASSERT_EQ(run(core.Executor(), "DecX"), OutcomeNext);
    }
    EXPECT_EQ(x, 0);

    // TSPRESET belongs to dialects 14 to 19.
    ASSERT_EQ(run(core.Executor(), "TSPRESET"), OutcomeNext);
    // Record, mnemonic and executor all stay the same, so the changed vocabulary is the one thing
    // that can make the kept look-up invalid.
    SelectDialectWithWindows(20);
    EXPECT_EQ(run(core.Executor(), "TSPRESET"), OutcomeError) << "another vocabulary";
    EXPECT_TRUE(line.at(FieldLine).startsWith(QStringLiteral("The instruction TSPRESET is unknown.")));
}

// A line is decoded once and kept by its text: a mnemonic edited where it stands, within a
// family too, is decoded again.
TEST_F(ExecutorFrameTest, AMnemonicEditedInPlaceIsDecodedAgain)
{
    // Starts at 5, so two increments give 7 and the decrement after the edit gives 6; a stale
    // decoding would give 8.
    memory.StoreByte(20, 5);
    LineRecord line;
    line[FieldMnemonic] = QStringLiteral("IncM");
    line[FieldOperand] = QStringLiteral("20");
    // Resets the line field alone. The mnemonic and operand stay as the test left them, so the
    // runs differ just by the edits made between them.
    const auto run = [this, &line] {
        line[FieldLine] = QStringLiteral("0");
        return core.Executor().ExecuteInstruction(line);
    };
    ASSERT_EQ(run(), OutcomeNext);
    ASSERT_EQ(run(), OutcomeNext);
    EXPECT_EQ(memory.Cell(20), 7);
    line[FieldMnemonic].replace(0, 3, QStringLiteral("Dec")); // the same text, changed in place
    ASSERT_EQ(run(), OutcomeNext);
    EXPECT_EQ(memory.Cell(20), 6) << "DECM, not the INCM decoded before";
    line[FieldMnemonic] = QStringLiteral("SetS");
    line[FieldOperand] = QStringLiteral("3"); // byte 0, bit 3
    ASSERT_EQ(run(), OutcomeNext) << "another family";
    // Bit 3 is worth 1 << 3 = 8, and the exact comparison also shows that no other bit of byte 0
    // is set.
    EXPECT_EQ(memory.Cell(0), 8);
    line[FieldMnemonic].replace(0, 3, QStringLiteral("Clr"));
    ASSERT_EQ(run(), OutcomeNext);
    EXPECT_EQ(memory.Cell(0), 0) << "CLRS, not the SETS decoded before";
    line[FieldMnemonic] = QStringLiteral("GoIfST");
    line[FieldOperand] = QStringLiteral("3,There");
    ASSERT_EQ(run(), OutcomeNext);
    EXPECT_EQ(line.at(FieldLine), QString()) << "the bit is clear: no jump";
    // Index 5 is the final T, so the name becomes GoIfSF with its length unchanged. Bit 3 was
    // cleared above, so the opposite test now holds and the label is returned.
    line[FieldMnemonic].replace(5, 1, u'F');
    ASSERT_EQ(run(), OutcomeNext);
    EXPECT_EQ(line.at(FieldLine), QStringLiteral("There")) << "GOIFSF jumps";
}

// A number operand is read once and kept with the line: edited where it stands, it is read again.
TEST_F(ExecutorFrameTest, ANumberOperandEditedInPlaceIsReadAgain)
{
    // The four cells hold different values, so the number recalled tells which address was used.
    memory.StoreByte(20, 7);
    memory.StoreByte(21, 9);
    memory.StoreByte(33, 4);
    memory.StoreByte(17, 6);
    LineRecord line;
    line[FieldMnemonic] = QStringLiteral("Recall");
    line[FieldOperand] = QStringLiteral("20");
    // EXPECT is used in here because an ASSERT contains a plain return, which does not compile in
    // a function that returns a value.
    const auto recalled = [this, &line] {
        line[FieldLine] = QStringLiteral("0");
        EXPECT_EQ(core.Executor().ExecuteInstruction(line), OutcomeNext);
        return int(core.Processor().Register(RegX));
    };
    EXPECT_EQ(recalled(), 7);
    EXPECT_EQ(recalled(), 7);
    line[FieldOperand].replace(1, 1, u'1');
    EXPECT_EQ(recalled(), 9) << "20 edited to 21";
    line[FieldOperand] = QStringLiteral("'21"); // hex: 33
    // The digits are the same as in the decimal operand before. Getting 4 from cell 33, and not 9
    // from cell 21, shows that the quote mark counts in the comparison with the kept text.
    EXPECT_EQ(recalled(), 4);
    line[FieldOperand].replace(1, 1, u'1');
    EXPECT_EQ(recalled(), 6) << "'21 edited to '11 (17)";
}

// The parts of a split operand are kept with the line too: an edit to either part is read.
TEST_F(ExecutorFrameTest, APartOfASplitOperandEditedInPlaceIsReadAgain)
{
    LineRecord line;
    line[FieldMnemonic] = QStringLiteral("SetMem");
    line[FieldOperand] = QStringLiteral("21,5");
    // Runs the record as it stands and shows the executor's message if the outcome is not the
    // expected one.
    const auto run = [this, &line] {
        line[FieldLine] = QStringLiteral("0");
        EXPECT_EQ(core.Executor().ExecuteInstruction(line), OutcomeNext) << line.at(FieldLine).toStdString();
    };
    const auto byte = [this](int a) { return memory.RecallByte(a).value; };
    run();
    run();
    EXPECT_EQ(byte(21), 5);
    // In "21,5" index 3 is the value, so the operand becomes "21,6" with the address untouched.
    line[FieldOperand].replace(3, 1, u'6');
    run();
    EXPECT_EQ(byte(21), 6) << "the value edited";
    // Index 1 is the second digit of the address, so "21,6" becomes "22,6". Cell 21 must keep its
    // 6, since the store now goes elsewhere.
    line[FieldOperand].replace(1, 1, u'2');
    run();
    EXPECT_EQ(byte(22), 6) << "the address edited";
    EXPECT_EQ(byte(21), 6);
    line[FieldOperand] = QStringLiteral("'16,'16"); // both parts one text: 22 into 22
    run();
    EXPECT_EQ(byte(22), 22);
    // Index 6 is the last digit of the second part. The parts held equal text until now, so a
    // reader that kept one result for both would miss this edit or apply it to the address too.
    line[FieldOperand].replace(6, 1, u'0');
    run();
    EXPECT_EQ(byte(22), 16) << "'16,'10: only the value edited";

    // The first part of a three-part operand, the second read with the same text.
    memory.StoreByte(30, 30);
    LineRecord compare;
    compare[FieldMnemonic] = QStringLiteral("GoIfMEQ");
    // Cell 30 was given the value 30, so the same text serves once as an address and once as the
    // value compared, and the jump is taken.
    compare[FieldOperand] = QStringLiteral("30,30,Target");
    compare[FieldLine] = QStringLiteral("0");
    ASSERT_EQ(core.Executor().ExecuteInstruction(compare), OutcomeNext) << compare.at(FieldLine).toStdString();
    EXPECT_EQ(compare.at(FieldLine), QStringLiteral("Target"));
    compare[FieldOperand].replace(4, 1, u'1'); // 30,31: the byte is not 31
    compare[FieldLine] = QStringLiteral("0");
    ASSERT_EQ(core.Executor().ExecuteInstruction(compare), OutcomeNext);
    EXPECT_EQ(compare.at(FieldLine), QString());
}

TEST_F(ExecutorFrameTest, RedrawsTheRegistersOnlyAfterANormalEnd)
{
    view.changes = 0;
    Execute("INCX");
    EXPECT_EQ(view.changes, 1);
    // The count stays at 1: a line that ends in an error does not notify the view.
    Execute("LOADI", "300");
    EXPECT_EQ(view.changes, 1);
}

TEST_F(ExecutorFrameTest, AnIndexedFormRunsAsItsPlainFormAndAPrefixIsNoted)
{
    core.Processor().I() = 2;
    EXPECT_EQ(Execute("iOutput", "5"), OutcomeNext);
    EXPECT_FALSE(core.Processor().Flags().NOJFlag);
    EXPECT_EQ(Execute("NOJ:OUTPUT", "5"), OutcomeNext);
    EXPECT_TRUE(core.Processor().Flags().NOJFlag);
    // The comparison covers order and number of calls, so an extra write would fail it as well.
    const QList<QPair<QString, int>> writes{{"WriteOutput", 7}, {"WriteOutput", 5}};
    EXPECT_EQ(ports.io.calls, writes) << "the index applies to the indexed form only";
}

TEST_F(ExecutorFrameTest, InsideTheTaskQueueTheInstructionAfterThe255thIsRefused)
{
    SelectDialectWithWindows(AnythingGoes);
    core.Processor().SetInTaskQueue(true);
    // The count starts at zero, so all 255 pass and the next line is refused. ASSERT stops at the
    // first failure, because the later checks depend on the exact count.
    for (int n = 1; n <= 255; ++n)
        ASSERT_EQ(Execute("INCX"), OutcomeNext) << n;
    EXPECT_EQ(Execute("INCX"), OutcomeError);
    EXPECT_EQ(record.at(FieldLine),
              QStringLiteral("The task has exceeded the allowed limit of 256 instructions executed before Yielding"));
    // A refusal does not reset the count, so even the instruction that would clear it is turned
    // away. The tick total stays at 255: the limit is checked before time passes.
    EXPECT_EQ(Execute("ClrInstCount"), OutcomeError) << "every further one fails too";
    EXPECT_EQ(ticks(), 255);

    // Set by hand to a value below the limit, since no instruction can lower the count once the
    // limit is reached.
    core.Processor().InstructionsSinceYield = 10;
    EXPECT_EQ(Execute("ClrInstCount"), OutcomeNext);
    EXPECT_EQ(core.Processor().InstructionsSinceYield, 0);

    core.Processor().SetInTaskQueue(false);
    // 300 is above the limit, yet the line is accepted, because the limit applies in the task
    // queue; the count goes back to 0 instead of to 301.
    core.Processor().InstructionsSinceYield = 300;
    EXPECT_EQ(Execute("INCX"), OutcomeNext) << "outside the queue the count starts again";
    EXPECT_EQ(core.Processor().InstructionsSinceYield, 0);
}

TEST_F(ExecutorFrameTest, CounterInstructionsApplyTheBoardRule)
{
    // Analog outputs are marked as in use first. The counter instruction then passes on the
    // default board and records its own use in the session's translator state.
    test::SessionTranslator().UsesAnOut = true;
    EXPECT_EQ(Execute("OBCA_Clr"), OutcomeNext);
    EXPECT_TRUE(test::SessionTranslator().UsesOBCA);

    // Just the board name changes between the two runs, so the refusal comes from the rule for
    // this board. The name is given in lower case with a suffix and is still recognised.
    ports.target.SetCurrentBoardName(QStringLiteral("kex730-b"));
    EXPECT_EQ(Execute("OBCA_Clr"), OutcomeError);
    EXPECT_TRUE(record.at(FieldLine).startsWith(QStringLiteral("With an Kex730 you may not have AnOutA/AnoutB")));
}

// Lets a test run code in the middle of an instruction: the executor ticks the timers while a line
// executes, and the tick calls back into the test.
class NestingTimers : public StandInPorts {
public:
    void TickTimers() override
    {
        // Calling an empty std::function throws, so a tick before the test has set its callback
        // has to pass quietly.
        if (nested)
            nested();
    }
    std::function<void()> nested;
};

TEST_F(ExecutorFrameTest, OperandNamesAreLookedUpInTheSourceTheSimulatorWasHanded)
{
    FakeSymbols symbols;
    symbols.hashEqu = {{"SEVEN", "7"}};
    symbols.symbols = {{"LIMIT", 40}};
    const SimulatorPorts p = ports.Ports(memory);
    // Just the symbol source is replaced; memory and the other ports are still the fixture's.
    SimulatorCore own(WithPorts(p, {.symbols = &symbols}));

    // One operand for each way of reading: an "#EQU" name, a symbol typed in another case than it
    // is stored, and a plain number.
    const struct {
        const char* operand;
        int x;
    } cases[] = {{"SEVEN", 7}, {"Limit", 40}, {"9", 9}};
    for (const auto& c : cases) {
        LineRecord line;
        line[FieldMnemonic] = QStringLiteral("LOADX");
        line[FieldOperand] = QString::fromLatin1(c.operand);
        EXPECT_EQ(own.Executor().ExecuteInstruction(line), OutcomeNext) << c.operand;
        EXPECT_EQ(own.Processor().X(), c.x) << c.operand;
    }
    // The symbol source was asked once, in upper case: SEVEN was settled by the "#EQU" table and 9
    // by being a number.
    EXPECT_EQ(symbols.asked, QStringList{"LIMIT"});
    // The stand-in of the other core knows no "#EQU" symbols.
    EXPECT_EQ(Execute("LOADI", "SEVEN"), OutcomeError);
}

TEST_F(ExecutorFrameTest, ASecondLineWhileOneExecutesIsRefusedWithABeep)
{
    NestingTimers timers;
    const SimulatorPorts p = ports.Ports(memory);
    SimulatorPorts withTimers = WithPorts(p, {.timers = &timers});
    // Built after the timers object it points to, so it is also destroyed before it.
    SimulatorCore nesting(withTimers);

    int nestedOutcome = 0;
    LineRecord inner;
    inner[FieldMnemonic] = QStringLiteral("INCX");
    // Captures by reference and runs while the outer line executes. If the inner line were
    // accepted it would tick the timers and arrive here again without end, so the refusal also
    // stops a recursion.
    timers.nested = [&] {
        EXPECT_TRUE(nesting.Executor().Executing());
        nestedOutcome = nesting.Executor().ExecuteInstruction(inner);
    };
    nesting.Processor().X() = 1;
    LineRecord outer;
    outer[FieldMnemonic] = QStringLiteral("INCX");
    EXPECT_EQ(nesting.Executor().ExecuteInstruction(outer), OutcomeNext);
    EXPECT_EQ(nestedOutcome, OutcomeError);
    // The refusal leaves no message in the inner record; the beep and the outcome are the only
    // signs of it.
    EXPECT_EQ(inner.at(FieldLine), QString());
    EXPECT_EQ(Doubles().sounds.beeps, 1);
    EXPECT_EQ(nesting.Processor().X(), 2) << "only the outer line ran";
    // The mark has to be taken back when the outer line ends, or later lines would be refused too.
    EXPECT_FALSE(nesting.Executor().Executing());
}

struct FamilyCase {
    const char* mnemonic;
    InstructionFamily family;
};

// A plain TEST, since classification needs the mnemonic alone and no simulator. Many names fit
// more than one rule, so the table pins which rule is tried first: TSPRAZED_ contains RAZED_ and
// still belongs to Tsp. Moving a rule can change the family of such names without any error.
TEST(InstructionFamilies, FirstMatchInTheOrderOfTheRules)
{
    using F = InstructionFamily;
    const FamilyCase cases[] = {
        {"LOADI", F::Registers},          {"ADD", F::Registers},
        {"CLRINSTCOUNT", F::Executor},    {"KBEEPON", F::DataMemory},
        {"KBEEP", F::Devices},            {"NEXLOSTOP", F::Devices},         // exact names before NEXLO
        {"NEXLOMASTER", F::Network},      {"NEXLOFOO", F::Network},
        {"GOIFRTCEVENT", F::RealTimeClock}, {"RTCSETTIME", F::RealTimeClock},
        {"FIXTOU", F::FloatingPoint},     {"FADD", F::FloatingPoint},        // the F rule
        {"FSTTIMESINCE", F::SimulatedTime}, {"FPAUSE", F::Unknown},          // excluded from the F rule
        {"FGOIFZ", F::FloatingPoint},     {"FTESTWEQQ", F::FloatingPoint},   // second table
        {"FGOIFFOO", F::Unknown},         {"FRAZED_X", F::FloatingPoint},    // F before RAZED_
        {"OBCA_FSET", F::AnalogBoardRule}, {"TSPGETBYTEL", F::Tsp},          // OBCA_ before F
        {"TSPRAZED_", F::Tsp},            {"RAZED_CLS", F::Display},
        {"XRAZED_Y", F::Display},         {"WAITFORLCD", F::Display},
        {"VADA_START", F::Ignored},       {"ANOUTN", F::Analog},
        {"ANINK", F::Unknown},            {"GOTO", F::ControlFlow},
        {"PLQMODE", F::Devices},          {"NOSUCH", F::Unknown},
    };
    for (const FamilyCase& c : cases)
        EXPECT_EQ(ClassifyMnemonic(QString::fromLatin1(c.mnemonic)).family, c.family) << c.mnemonic;
}

TEST_F(ExecutorFrameTest, AcceptedSilentlyOrUnknownByPrefix)
{
    SelectDialectWithWindows(AnythingGoes);
    // Belongs to the ignored family: the outcome is a normal end and the empty line field means
    // neither a message nor a jump.
    EXPECT_EQ(Execute("VADA_Start"), OutcomeNext);
    EXPECT_EQ(record.at(FieldLine), QString());
}

} // namespace
} // namespace morva::test

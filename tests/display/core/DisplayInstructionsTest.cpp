// The display instructions against the display model, the U and V registers, the data memory and
// the non-volatile memory: the copies in U, the register stack, the refusals and the outcomes,
// the type result passed on, and WAITFORLCD in the task queue.
#include "display/core/LcdModel.h"
#include "instructions/core/ControllerFloat.h"
#include "simulator/SimulatorTestSupport.h"
#include "simulator/core/instructions/DisplayInstructions.h"
#include "support/PeripheralStandIns.h"

namespace morva::test {
namespace {

// Connects a SimulatorCore to a real LcdModel, so the tests read display cells and registers
// directly. Cursor, stack and display contents carry over between calls within a test, which makes
// the order of the steps part of the expectations.
class DisplayInstructionsTest : public testing::Test {
protected:
    DisplayInstructionsTest() { SelectDialectWithWindows(AnythingGoes); }

    // Runs one instruction through the executor on a fresh record, so nothing is left over from
    // the call before. The record is a member because the instruction writes its answer into it,
    // and Message() reads that afterwards.
    int Execute(const QString& mnemonic, const QString& operand = QString(), int stepState = StepOutsideQueue)
    {
        record = LineRecord();
        record[FieldLine] = QStringLiteral("0");
        record[FieldMnemonic] = mnemonic;
        record[FieldOperand] = operand;
        record[FieldOperandText] = operand;
        record[FieldStepState] = QString::number(stepState);
        return core.Executor().ExecuteInstruction(record);
    }
    // FieldLine goes in as "0" and comes back holding the error text, or empty when there is
    // nothing to report.
    QString Message() const { return record.at(FieldLine); }
    ProcessorState& p() { return core.Processor(); }
    void SetStack(int x, int y, int z, int t)
    {
        p().X() = qint16(x);
        p().Y() = qint16(y);
        p().Z() = qint16(z);
        p().T() = qint16(t);
    }
    QList<int> Stack() { return {p().X(), p().Y(), p().Z(), p().T()}; }
    // Cells are numbered straight through the rows, 20 to a row, so row 1, column 7 is cell 27.
    QByteArray Shown(int from, int count) const
    {
        QByteArray b;
        for (int i = from; i < from + count; ++i)
            b.append(char(lcd.Cell(i).code));
        return b;
    }
    SimulatorPorts Ports()
    {
        const SimulatorPorts s = ports.Ports(memory, uv, nv);
        return WithPorts(s, {.display = &lcd});
    }

    StandInFloatVariableRefresh floats;
    RegistryDocumentSymbolReset documentSymbols;
    StandInPorts ports;
    DataMemory memory{floats, documentSymbols, ports.operandSymbols, ports.labels};
    UVRegisters uv;
    RegistryNvem0Source nvem0;
    NvMemory nv{nvem0};
    LcdModel lcd;
    // Ports() runs while the fixture is still being built and uses ports, memory, uv, nv and lcd,
    // so they all have to be declared above this line.
    SimulatorCore core{Ports()};
    LineRecord record;
};

TEST_F(DisplayInstructionsTest, TextsAndCharactersAreShownAndCopiedIntoU)
{
    SetStack(65, 2, 3, 4);
    EXPECT_EQ(Execute("RAZED_CHARX"), OutcomeNext);
    EXPECT_EQ(Shown(0, 1), QByteArray("A"));
    EXPECT_EQ(uv.ReadU(0, 1), QByteArray("A"));
    EXPECT_EQ(uv.GetV(), 1);
    // Popping X moves the others down and leaves T doubled.
    EXPECT_EQ(Stack(), (QList<int>{2, 3, 4, 4}));

    // Quoted text and numeric codes can be mixed, and 13 becomes a fourth byte. It is stored in a
    // cell like any character, and the text starts at cell 1, where the character before it left
    // the cursor.
    EXPECT_EQ(Execute("RAZED_TEXT", "\"ABC\",13"), OutcomeNext);
    EXPECT_EQ(Shown(1, 4), QByteArray("ABC\r"));
    EXPECT_EQ(uv.ReadU(0, 4), QByteArray("ABC\r"));
    EXPECT_EQ(uv.GetV(), 4);

    EXPECT_EQ(Execute("RAZED_SPCLCHAR", "223"), OutcomeNext);
    EXPECT_EQ(lcd.Cell(5).code, 223);

    const QString tooLong = QStringLiteral("Invalid argument! You may display from 1 to 20 bytes in the RAZED_Text instruction");
    // The first text has 21 letters, one above the limit, and the empty operand falls below the
    // minimum of one. Mnemonics are matched without regard to case, as the two spellings of SETCUR
    // show.
    const struct {
        const char* mnemonic;
        const char* operand;
        QString message;
    } refusals[] = {
        {"RAZED_TEXT", "\"ABCDEFGHIJKLMNOPQRSTU\"", tooLong},
        {"RAZED_TEXT", "", tooLong},
        {"RAZED_SPCLCHAR", "256", QStringLiteral("Not a valid character code")},
        {"RAZED_SetCur", "1", QStringLiteral("RAZED_SetCur instruction should have two arguments.")},
        {"RAZED_SETCUR", "1,300", QStringLiteral("RAZED_SetCur requires two arguments separated by comma. These are "
                                                 "Row and Column, both counting from 0")},
        {"RAZED_TYPE", "x", QStringLiteral("Invalid argument!")},
        {"RAZED_FDISPW", "10,1", QStringLiteral("The maximum number of character positions allowed in RAZED_fDispW is 9")},
        {"RAZED_FDISPW", "5,-1", QStringLiteral("RAZED_fDispW require two arguments separated by comma. The first must "
                                                "be the total number of characters. The second must be the maxiumum "
                                                "number of decimal places.")},
        {"RAZED_NVTEXT", "20", QStringLiteral("The RAZED_NVText accessed a string that is longer than the permitted 20 bytes.")},
    };
    for (const auto& r : refusals) {
        // Earlier text is still on the display, so a refusal is checked against the cells just
        // before it and not against blanks.
        const QByteArray before = Shown(0, 32);
        EXPECT_EQ(Execute(r.mnemonic, r.operand), OutcomeError) << r.mnemonic << " " << r.operand;
        EXPECT_EQ(Message(), r.message) << r.mnemonic << " " << r.operand;
        EXPECT_EQ(Shown(0, 32), before) << "nothing displayed: " << r.mnemonic;
    }
}

TEST_F(DisplayInstructionsTest, NumbersInTheFormatsOfThePrintInstructions)
{
    // The signed forms read 200 as a byte, 200 - 256 = -56. The fixed-width forms pad on the left,
    // to four places when signed and three when unsigned, while the variable-width forms do not
    // pad.
    const struct {
        const char* mnemonic;
        int x;
        QByteArray shown;
    } xCases[] = {
        {"RAZED_HEXDISPX", 10, "0A"},
        {"RAZED_SDECDISPXFW", 200, " -56"},
        {"RAZED_SDECDISPXVW", 200, "-56"},
        {"RAZED_UDECDISPXFW", 5, "  5"},
        {"RAZED_UDECDISPXVW", 200, "200"},
    };
    for (const auto& c : xCases) {
        // Clearing also brings the cursor back to cell 0, where each result is read.
        lcd.Clear();
        SetStack(c.x, 1, 2, 3);
        EXPECT_EQ(Execute(c.mnemonic), OutcomeNext) << c.mnemonic;
        EXPECT_EQ(Shown(0, c.shown.size()), c.shown) << c.mnemonic;
        EXPECT_EQ(Stack(), (QList<int>{1, 2, 3, 3})) << c.mnemonic;
    }

    lcd.Clear();
    ports.floats.w = QStringLiteral("-3.14159");
    // Six places with two decimals: "-3.14" takes five, so one space is put in front.
    EXPECT_EQ(Execute("RAZED_FDISPW", "6,2"), OutcomeNext);
    EXPECT_EQ(Shown(0, 6), QByteArray(" -3.14"));
}

TEST_F(DisplayInstructionsTest, TheCursorMembers)
{
    EXPECT_EQ(Execute("RAZED_TYPE", "5"), OutcomeNext);
    EXPECT_EQ(uv.ReadU(0, 1), QByteArray(1, char(5)));
    EXPECT_EQ(Execute("RAZED_SETCUR", "1,5"), OutcomeNext);
    EXPECT_EQ(lcd.CursorRow(), 1);
    EXPECT_EQ(lcd.CursorColumn(), 5);
    EXPECT_EQ(uv.ReadU(0, 2), QByteArray("\x01\x05", 2));

    // X is the column and Y the row. Both are popped, and T = 40 fills the places they free.
    SetStack(7, 1, 30, 40);
    EXPECT_EQ(Execute("RAZED_SETCURYX"), OutcomeNext);
    EXPECT_EQ(lcd.CursorRow(), 1);
    EXPECT_EQ(lcd.CursorColumn(), 7);
    EXPECT_EQ(Stack(), (QList<int>{30, 40, 40, 40}));
    EXPECT_EQ(Execute("RAZED_CURBLINK"), OutcomeNext);

    SetStack(11, 12, 13, 14);
    EXPECT_EQ(Execute("RAZED_GETCURYX"), OutcomeNext);
    // The row is pushed first and the column second, so the column ends up in X, and the old Z and
    // T drop off the stack.
    EXPECT_EQ(Stack(), (QList<int>{7, 1, 11, 12}));
    // U receives row, column and, after CURBLINK, a 2. The explicit length is needed because the
    // last byte is zero and would otherwise end the string.
    EXPECT_EQ(uv.ReadU(0, 4), QByteArray("\x01\x07\x02\x00", 4));

    EXPECT_EQ(Execute("RAZED_CURON"), OutcomeNext);
    EXPECT_EQ(lcd.CursorMode(), 1);
    EXPECT_EQ(Execute("RAZED_CUROFF"), OutcomeNext);
    EXPECT_EQ(lcd.CursorMode(), 0);

    // The bar starts at the cursor, row 1, column 7, which is cell 27. A value of 12 gives two
    // cells of 5 and one of 2, and with Y at 20 the fourth cell holds an underscore.
    SetStack(12, 20, 0, 0);
    EXPECT_EQ(Execute("RAZED_HGRAPH"), OutcomeNext);
    EXPECT_EQ(Shown(27, 4), QByteArray("\x05\x05\x02_"));
    EXPECT_EQ(Stack(), (QList<int>{0, 0, 0, 0}));
    EXPECT_EQ(Execute("RAZED_CLS"), OutcomeNext);
    EXPECT_EQ(Shown(27, 4), QByteArray("    "));

    // No label called Somewhere is defined in this test, yet the operand is accepted.
    for (const char* accepted : {"RAZED_GOIFBUSY", "RAZED_GOIFIDLE", "RAZED_WAITIDLE", "RAZED_DIM"}) {
        EXPECT_EQ(Execute(accepted, "Somewhere"), OutcomeNext) << accepted;
        EXPECT_EQ(Message(), QString()) << "never a jump: " << accepted;
    }
}

TEST_F(DisplayInstructionsTest, AnUnsupportedTypeEndsTheDisplayMembersWithItsReason)
{
    // The failed type is remembered: CHARX and TEXT do their work and then still end with its
    // reason, until a supported type is set.
    EXPECT_EQ(Execute("RAZED_TYPE", "6"), OutcomeError);
    EXPECT_EQ(Message(), QString()) << "the display's own box has told";
    EXPECT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(uv.ReadU(0, 1), QByteArray(1, char(6))) << "copied before the request";

    const QString reason = QStringLiteral("That LCD type does not exist or is not supported.");
    SetStack(66, 0, 0, 0);
    EXPECT_EQ(Execute("RAZED_CHARX"), OutcomeError);
    EXPECT_EQ(Message(), reason);
    EXPECT_EQ(lcd.Cell(0).code, 'B') << "the text is shown all the same";
    EXPECT_EQ(p().X(), 0) << "and the stack popped";
    EXPECT_EQ(Execute("RAZED_TEXT", "\"x\""), OutcomeError);
    EXPECT_EQ(Message(), reason);
    // The members that end with 0 stay so.
    EXPECT_EQ(Execute("RAZED_CLS"), OutcomeNext);
    // CLS and SETCUR do not pass the remembered failure on.
    EXPECT_EQ(Execute("RAZED_SETCUR", "0,1"), OutcomeNext);
    // A supported type clears the failure, so the CHARX after it succeeds again.
    EXPECT_EQ(Execute("RAZED_TYPE", "2"), OutcomeNext);
    EXPECT_EQ(Execute("RAZED_CHARX"), OutcomeNext);
}

TEST_F(DisplayInstructionsTest, NonVolatileTextsAndCustomCharacters)
{
    // The NVTEXT operand counts from this pointer, and the record length of 3 decides how many
    // bytes are shown.
    ASSERT_TRUE(nv.SetPointer(100).ok());
    ASSERT_TRUE(nv.SetRecLen(3).ok());
    ASSERT_TRUE(nv.WriteNvAtPointer(19, "XYZ").ok());
    EXPECT_EQ(Execute("RAZED_NVTEXT", "19"), OutcomeNext);
    EXPECT_EQ(Shown(0, 3), QByteArray("XYZ"));
    EXPECT_EQ(uv.ReadU(0, 3), QByteArray("XYZ"));

    QByteArray glyphs;
    // Values of 0 to 31 stay within the five dots of a row.
    for (int i = 0; i < 64; ++i)
        glyphs.append(char(i % 32));
    // These 64 bytes start at the pointer and overwrite XYZ at offset 19, so the text has to be
    // shown before this step. GCRAM then takes 100 as an address of its own, the same place the
    // pointer names.
    ASSERT_TRUE(nv.WriteNvAtPointer(0, glyphs).ok());
    // The map is opened first so that its closing can be observed.
    lcd.ClickCharacterMap();
    EXPECT_EQ(Execute("RAZED_GCRAM", "100"), OutcomeNext);
    EXPECT_FALSE(lcd.MapViewActive()) << "the request closes the map";
    EXPECT_EQ(lcd.CustomCharacterData(), glyphs);
    EXPECT_EQ(ports.floats.WText(), FloatDisplayText(100)) << "W takes the pointer";

    // 70000 is above 65535, the largest 16-bit value. The refusal is told in the error box, which
    // is why the message stays empty.
    EXPECT_EQ(Execute("RAZED_GCRAM", "70000"), OutcomeError);
    EXPECT_EQ(Message(), QString());
    ASSERT_FALSE(Doubles().errorBox.shown.isEmpty());
    EXPECT_EQ(Doubles().errorBox.shown.last().text, QStringLiteral("70000 is not a valid NVEM pointer"));
}

TEST_F(DisplayInstructionsTest, VisibilityClockTextsAndWaitForLcd)
{
    SetStack(5, 6, 7, 8);
    EXPECT_EQ(Execute("RAZED_RUT"), OutcomeNext);
    EXPECT_EQ(Stack(), (QList<int>{0, 5, 6, 7})) << "the hidden display gives 0";

    // The first three values are year, month and day. For the week, 31 is binary 11111, so the
    // first five days show their letters and the last two a dash, and 2, counted from zero, puts
    // the third in capitals.
    ports.rtc.Registers().staging = RtcStaging{25, 12, 31, 2, 31, false};
    EXPECT_EQ(Execute("RAZED_DATE"), OutcomeNext);
    EXPECT_EQ(Shown(0, 8), QByteArray("25/12/31"));
    EXPECT_EQ(Execute("RAZED_DM"), OutcomeNext);
    // The date filled cells 0 to 7, so the days follow from cell 8.
    EXPECT_EQ(Shown(8, 7), QByteArray("mtWtf--"));

    // WAITFORLCD as the family sees it; the simulated display is never busy.
    const SimulatorPorts s = Ports();
    // Calls the display family directly, without the executor. Each call starts with a new record,
    // so the state to resume from is passed in by hand. The step state is written back into the
    // record, where the test reads it.
    const auto waitForLcd = [&](int stepState) {
        record = LineRecord();
        record[FieldStepState] = QString::number(stepState);
        InstructionCall call{record, ports.operandSymbols, "0", "WAITFORLCD", "WAITFORLCD"};
        return ExecuteDisplayInstruction(call, p(), s);
    };
    EXPECT_EQ(waitForLcd(StepOutsideQueue), OutcomeNext) << "outside the queue nothing happens";
    EXPECT_EQ(waitForLcd(StepFirstRun), OutcomeWait) << "inside it the task yields once";
    EXPECT_EQ(record.at(FieldStepState).toInt(), StepStillWaiting);
    EXPECT_EQ(waitForLcd(StepStillWaiting), OutcomeNext);

    // A name after RAZED that is no member.
    record = LineRecord();
    // Going past the executor brings the unknown name to the family's own check, which writes its
    // message into the record.
    InstructionCall other{record, ports.operandSymbols, "0", "RAZED_NONSUCH", "RAZED_NONSUCH"};
    EXPECT_EQ(ExecuteDisplayInstruction(other, p(), s), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("Not a valid RAZED instruction"));
}

} // namespace
} // namespace morva::test

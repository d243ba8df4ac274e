// The data-memory instructions against the data memory: loads and stores with their refusals,
// SETMEM, counting, the byte jumps and returns, the shadow copies, the key beep and the
// definition lines.
#include "instructions/core/MemoryLabels.h"
#include "support/CurrentTestDocument.h"
#include "simulator/SimulatorTestSupport.h"

namespace morva::test {
namespace {

// Each test runs instructions one at a time through Execute and then reads three places: the
// returned outcome, the registers or data memory, and the record's FieldLine, where a step leaves
// its text.
class DataMemoryInstructionsTest : public SimulatorTest {
protected:
    ProcessorState& p() { return core.Processor(); }
    // ASSERT_TRUE returns from Poke alone, not from the calling test, so after a failed store the
    // test runs on with the old byte. The macro also needs a function returning void, so Poke
    // cannot hand back a result.
    void Poke(int address, int value) { ASSERT_TRUE(memory.StoreByte(address, value).ok()); }
    // The same field carries an error text, a jump label or a return line, depending on the
    // instruction. Read it before the next Execute, which writes it again.
    QString Message() const { return record.at(FieldLine); }
};

const QString InvalidValue =
    QStringLiteral("The argument value (or symbol) in this instruction is not a valid value for the instruction.");

TEST_F(DataMemoryInstructionsTest, RecallAndStore)
{
    Poke(10, 7);
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Execute("RECALL", "10"), OutcomeNext);
    // A recall pushes: 7 enters X, the others move one place up and the old T, 4, is lost.
    EXPECT_EQ(Stack(), (QList<int>{7, 1, 2, 3}));

    p().I() = 12;
    Poke(12, 99);
    EXPECT_EQ(Execute("IRECALL"), OutcomeNext) << "the indexed form addresses I itself";
    EXPECT_EQ(p().X(), 99);

    SetStack(5, 6, 7, 8);
    EXPECT_EQ(Execute("STORE", "20"), OutcomeNext);
    EXPECT_EQ(memory.Cell(20), 5);
    // A store pops X. T keeps its value as the stack drops, which is why 8 stands twice.
    EXPECT_EQ(Stack(), (QList<int>{6, 7, 8, 8}));

    // Inside the task queue J is added, unless the line says NOJ:.
    p().SetInTaskQueue(true);
    // With J at 3 the operand 20 means address 23. Cell 20 still holds the 5 from the earlier
    // store, so the NOJ: line below has to replace it with 42 to pass.
    p().JRegister() = 3;
    SetStack(41, 0, 0, 0);
    Execute("STORE", "20");
    EXPECT_EQ(memory.Cell(23), 41);
    SetStack(42, 0, 0, 0);
    Execute("NOJ:STORE", "20");
    EXPECT_EQ(memory.Cell(20), 42);
}

TEST_F(DataMemoryInstructionsTest, RefusalsLeaveMemoryAndRegisters)
{
    // x is loaded into X before the step. message needs to be no more than the beginning of the
    // expected text.
    struct Case {
        const char* mnemonic;
        const char* operand;
        int x;
        QString message;
    };
    // Two kinds of bad address are kept apart: 300 is no byte value and is refused as an argument,
    // while 250 is a possible byte value but names no existing cell. The last STORE has a good
    // address and fails on X = 300 instead.
    const Case cases[] = {
        {"STORE", "300", 5, InvalidValue},
        {"STORE", "", 5, QStringLiteral("You have forgotten to provide an address for this instruction to access.")},
        {"RECALL", "T", 5,
         QStringLiteral("You can't use \"T\" or \"F\" as a name for an address. They are reserved for special Boolean "
                        "values True and False")},
        {"STORE", "250", 5,
         QStringLiteral("The memory location 250 does not exist\r\n\r\nTip: The data memory window will automatically "
                        "adjust to your board when you connect to the board.")},
        {"STORE", "20", 300, QStringLiteral("You can't set data memory to 300")},
        {"SETMEM", "5,300",  0,
         QStringLiteral("SetMem requires two arguments separated by comma. The first must be a memory location. The "
                        "second must be a numeric value 0-255.")},
        {"SetMem", "5", 0, QStringLiteral("SetMem instruction should have two arguments.")},
        {"INCM", "251", 0, QStringLiteral("The memory location 251 does not exist")},
    };
    for (const Case& c : cases) {
        SetStack(c.x, 1, 2, 3);
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeError) << c.mnemonic;
        EXPECT_TRUE(Message().startsWith(c.message)) << c.mnemonic << " " << c.operand << ": " << Message().toStdString();
        // Comparing all four registers catches both slips: a refused STORE that still pops and a
        // refused RECALL that still pushes.
        EXPECT_EQ(Stack(), (QList<int>{c.x, 1, 2, 3})) << c.mnemonic << " " << c.operand;
        // Cell 20 is the target of the STORE with X = 300. The check relies on memory starting at
        // 0 and on no case writing there.
        EXPECT_EQ(memory.Cell(20), 0);
    }
}

TEST_F(DataMemoryInstructionsTest, SetMemAndCounting)
{
    // The apostrophe marks a hex number: '7F is 7 * 16 + 15 = 127.
    EXPECT_EQ(Execute("SETMEM", "5,'7F"), OutcomeNext);
    EXPECT_EQ(memory.Cell(5), 127);
    p().I() = 2;
    Execute("ISETMEM", "5,9");
    EXPECT_EQ(memory.Cell(7), 9) << "the address takes the index";

    // R starts at 1 so that a count which cleared the carry would be noticed after the loop.
    p().R() = 1;
    struct Case {
        const char* mnemonic;
        int before;
        int after;
    };
    for (const Case& c : {Case{"DECM", 0, 255}, Case{"INCM", 255, 0}, Case{"INCM", 7, 8}, Case{"DECM", 7, 6}}) {
        Poke(30, c.before);
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QStringLiteral("30")), OutcomeNext);
        EXPECT_EQ(memory.Cell(30), c.after) << c.mnemonic << " " << c.before;
    }
    EXPECT_EQ(p().R(), 1) << "the carry stays";
}

TEST_F(DataMemoryInstructionsTest, ByteJumps)
{
    struct Case {
        const char* mnemonic;
        const char* operand;
        int byte;
        const char* line; // element 1: the label, or empty for the next line
        int written;      // the byte afterwards
    };
    // The decrementing jumps test the byte after the decrement: 1 becomes 0 and falls through, 5
    // becomes 4 and jumps, and 0 wraps to 255, which is not zero, so DMGNZ jumps. The comparisons
    // are tried at equality, where GOIFMGT and GOIFMLT must fall through but GOIFMGE must jump.
    const Case cases[] = {
        {"DECMGOIFNZ", "12,LOOP", 1, "", 0},   {"DECMGOIFNZ", "12,LOOP", 5, "LOOP", 4},
        {"DMGNZ", "12,LOOP", 0, "LOOP", 255},  {"GOIFMGT", "12,10,BIG", 11, "BIG", 11},
        {"GOIFMGT", "12,10,BIG", 10, "", 10},  {"GOIFMGE", "12,10,BIG", 10, "BIG", 10},
        {"GOIFMEQ", "12,'0A,BIG", 10, "BIG", 10}, {"GOIFMNE", "12,10,BIG", 10, "", 10},
        {"GOIFMLE", "12,10,BIG", 9, "BIG", 9}, {"GOIFMLT", "12,10,BIG", 10, "", 10},
        {"GOIFMZ", "12,L", 0, "L", 0},         {"GOIFMF", "12,L", 0, "L", 0},
        {"GOIFMNZ", "12,L", 0, "", 0},         {"GOIFMT", "12,L", 3, "L", 3},
        {"GOSUBIFMT", "12,SUB", 3, "SUB", 3},  {"GOSUBIFMZ", "12,SUB", 3, "", 3},
    };
    for (const Case& c : cases) {
        Poke(12, c.byte);
        // The depth is read anew for each case because a call that was taken stays open and raises
        // the level for the cases after it.
        const int depth = p().GosubDepth;
        // A jump taken and a jump passed over both give OutcomeNext. What tells them apart is the
        // label left in FieldLine, checked on the next line.
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeNext) << c.mnemonic;
        EXPECT_EQ(Message(), QString::fromLatin1(c.line)) << c.mnemonic << " " << c.byte;
        EXPECT_EQ(memory.Cell(12), c.written) << c.mnemonic;
        // A call counts as made when the mnemonic is a GOSUB form and a label is expected; *c.line
        // is zero for the empty string.
        const bool called = QByteArray(c.mnemonic).startsWith("GOSUB") && *c.line;
        EXPECT_EQ(p().GosubDepth, depth + (called ? 1 : 0)) << c.mnemonic;
    }
}

TEST_F(DataMemoryInstructionsTest, ByteJumpRefusals)
{
    test::SetCurrentDocument(0); // names are undefined
    // The text begins with a space because the mnemonic is put in front of it, spelled as the line
    // has it.
    const QString three = QStringLiteral(
        " requires three arguments separated by comma. The first must be a memory location. The second must be a value "
        "0-255. The third must be a target line label.");
    struct Case {
        const char* mnemonic;
        const char* operand;
        QString message;
    };
    // An empty argument counts as a missing one, so "3," and "4,,L" get the argument-count
    // message. X9 and 300 fail as values and get the usage text, while 251 is a valid number and
    // fails later, for want of such a cell.
    const Case cases[] = {
        {"GOIFMZ", "3,", QStringLiteral("GOIFMZ instruction should have two arguments.")},
        {"GoIfMZ", "X9,L",
         QStringLiteral("GoIfMZ requires two arguments separated by comma. The first must be a memory location to "
                        "test. The second must be a target line label.")},
        {"DecMGoIfNZ", "300,L",
         QStringLiteral("DecMGoIfNZ requires two arguments separated by comma. The first must be a memory location to "
                        "decrement. The second must be a target line label.")},
        {"GOIFMGT", "4,10", QStringLiteral("GOIFMGT instruction should have three arguments.")},
        {"GOIFMGT", "4,,L", QStringLiteral("GOIFMGT instruction should have three arguments.")},
        // An address or constant that does not evaluate is refused rather than read as -1.
        {"GoIfMGt", "X9,10,L", QStringLiteral("GoIfMGt") + three},
        {"GOIFMLT", "4,300,L", QStringLiteral("GOIFMLT") + three},
        {"GOIFMEQ", "251,1,L", QStringLiteral("The memory location 251 does not exist")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeError) << c.mnemonic;
        EXPECT_TRUE(Message().startsWith(c.message)) << c.mnemonic << " " << c.operand << ": " << Message().toStdString();
    }
    // -1 plus an index of 1 would have read byte 0.
    p().I() = 1;
    // Reading byte 0 would have given OutcomeNext whether or not the jump was taken, so the error
    // outcome alone proves that the bad name was caught before the index was added.
    EXPECT_EQ(Execute("IGOIFMLT", "X9,5,L"), OutcomeError);
}

TEST_F(DataMemoryInstructionsTest, ByteReturns)
{
    struct Case {
        const char* mnemonic;
        int byte;
        int outcome;
        int written;
    };
    // The DECM forms decrement first and test the result: DECMRETIFZ returns when 1 becomes 0 and
    // goes on when 2 becomes 1, and DECMRETIFNZ does the reverse. The byte is written back in
    // either case.
    const Case cases[] = {
        {"RETIFMZ", 0, OutcomeReturn, 0},    {"RETIFMF", 4, OutcomeNext, 4},    {"RETIFMNZ", 4, OutcomeReturn, 4},
        {"RETIFMT", 0, OutcomeNext, 0},      {"DECMRETIFZ", 1, OutcomeReturn, 0}, {"DECMRETIFZ", 2, OutcomeNext, 1},
        {"DECMRETIFNZ", 2, OutcomeReturn, 1}, {"DECMRETIFNZ", 1, OutcomeNext, 0},
    };
    for (const Case& c : cases) {
        // A return needs an open call. The third argument, 17, is the line that a later return
        // puts into FieldLine.
        Execute("GOSUB", "Sub", "17");
        Poke(40, c.byte);
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QStringLiteral("40")), c.outcome) << c.mnemonic;
        EXPECT_EQ(memory.Cell(40), c.written) << c.mnemonic;
        if (c.outcome == OutcomeReturn)
            EXPECT_EQ(Message(), QStringLiteral("17"));
        // Cases that do not return leave their GOSUB level open, so the depth is set back before
        // the next case.
        p().GosubDepth = 0;
    }
}

TEST_F(DataMemoryInstructionsTest, ShadowCopies)
{
    // Cells 10 to 13 get 20, 22, 24 and 26, all different, so a block copied one place off would
    // show.
    for (int a = 10; a < 14; ++a)
        Poke(a, a * 2);
    // R is set first because SHADOWWRITE must bring it to 0 on success; starting from 0 would
    // prove nothing.
    p().R() = 1;
    EXPECT_EQ(Execute("SHADOWWRITE", "10,4"), OutcomeNext);
    EXPECT_EQ(p().R(), 0);
    // The shadow copy uses the data memory's own addresses: 13 maps to 13, the last byte of the
    // block of four.
    EXPECT_EQ(p().ShadowMemory[13], 26);

    // The shadow bytes have to outlive this reset, since SHADOWREAD must still deliver 20 and 26
    // after it.
    memory.ResetPeripheral();
    EXPECT_EQ(Execute("SHADOWREAD", "10,4"), OutcomeNext);
    EXPECT_EQ(memory.Cell(10), 20);
    EXPECT_EQ(memory.Cell(13), 26);

    // The block is start and length, so 11,2 clears 11 and 12. Bytes 10 and 13 on either side
    // guard against clearing one too many.
    EXPECT_EQ(Execute("SHADOWCLEAR", "11,2"), OutcomeNext);
    EXPECT_EQ(p().ShadowMemory[10], 20);
    EXPECT_EQ(p().ShadowMemory[11], 0);
    EXPECT_EQ(p().ShadowMemory[12], 0);
    EXPECT_EQ(p().ShadowMemory[13], 26);
    EXPECT_EQ(memory.Cell(11), 22) << "data memory untouched";
}

TEST_F(DataMemoryInstructionsTest, ShadowRefusals)
{
    const QString usage = QStringLiteral(
        "Shadow instructions require two arguments separated by comma. The first must be a RAM location. The second "
        "must be a numeric value 1 to amount of available RAM");
    struct Case {
        const char* mnemonic;
        const char* operand;
        int index;
        QString message;
    };
    // SHADOWCLEAR is measured against the 256 shadow bytes: 250 + 10 = 260 runs past them.
    // SHADOWWRITE also needs existing data memory, so 248,4 fails at 250, the first missing cell.
    // In the last case 200 + 40 = 240 would fit, but the index of 100 makes it 340.
    const Case cases[] = {
        {"SHADOWCLEAR", "250,10", 0, QStringLiteral("ShadowClear attempting to clear Beyond end of shadow memory.")},
        {"SHADOWCLEAR", "0,0", 0, usage},
        {"SHADOWWRITE", "X9,4", 0, usage},
        {"SHADOWREAD", "5", 0, QStringLiteral("SHADOWREAD instruction should have two arguments.")},
        {"SHADOWWRITE", "248,4", 0, QStringLiteral("The memory location 250 does not exist")},
        // The index carries the block past the 256 shadow bytes.
        {"ISHADOWCLEAR", "200,40", 100,
         QStringLiteral("ShadowClear attempting to clear outside the 256 bytes of shadow memory")},
    };
    for (const Case& c : cases) {
        p().I() = qint16(c.index);
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeError) << c.mnemonic;
        EXPECT_TRUE(Message().startsWith(c.message)) << c.mnemonic << " " << c.operand << ": " << Message().toStdString();
    }
}

TEST_F(DataMemoryInstructionsTest, KeyBeepSwitch)
{
    // Off is tried first, so the switch has to change again for the second check. KBEEP sounds
    // according to this same flag.
    EXPECT_EQ(Execute("KBEEPOFF"), OutcomeNext);
    EXPECT_FALSE(ports.io.keyBeep);
    EXPECT_EQ(Execute("KBEEPON"), OutcomeNext);
    EXPECT_TRUE(ports.io.keyBeep);
}

TEST_F(DataMemoryInstructionsTest, DefinitionLinesAtRunTime)
{
    // Definition lines need the label column, so the lambda fills the record itself. It uses the
    // fixture's record because the last loop reads FieldLine from it afterwards.
    const auto define = [&](const char* label, const char* mnemonic, const char* operand) {
        record = LineRecord();
        record[FieldLine] = QStringLiteral("0");
        record[FieldLabel] = QString::fromLatin1(label);
        record[FieldMnemonic] = QString::fromLatin1(mnemonic);
        record[FieldOperand] = QString::fromLatin1(operand);
        return core.Executor().ExecuteInstruction(record);
    };
    EXPECT_EQ(define("Lamp", "OEQU", "3"), OutcomeNext);
    // An output number of 101 is stepped over without an error, but it must not appear in the list
    // of named outputs below.
    EXPECT_EQ(define("Far", "OEQU", "101"), OutcomeNext);
    EXPECT_EQ(define("Key", "IEQU", "'05"), OutcomeNext);
    EXPECT_EQ(ports.namedOutputs, (QList<QPair<int, QString>>{{3, QStringLiteral("Lamp")}}));
    EXPECT_EQ(ports.namedInputs, (QList<QPair<int, QString>>{{0, QStringLiteral("Key")}})) << "'hex counts as 0";

    EXPECT_EQ(define("Counter", "MEQU", "20"), OutcomeNext);
    // A length after the address names a run of cells: 30,3 labels 30 to 32 as Buf(0) to Buf(2)
    // and leaves 33 without a name.
    EXPECT_EQ(define("Buf", "MEQU", "30,3"), OutcomeNext);
    const QList<DataMemoryLabel>& labels = ports.labels.DataMemoryLabels();
    EXPECT_EQ(labels.at(20).label, QStringLiteral("Counter"));
    EXPECT_EQ(labels.at(30).label, QStringLiteral("Buf(0)"));
    EXPECT_EQ(labels.at(32).label, QStringLiteral("Buf(2)"));
    EXPECT_EQ(labels.at(33).label, QString());

    // Every other definition line is stepped over, the analog names in either case as written;
    // they name no digital input or output.
    for (const char* m : {"EQU", "DEFBYTE", "DEFFLOAT", "DEFSEM", "FEQU", "AIEQU", "AOEQU", "aiEQU", "aoEqu"}) {
        EXPECT_EQ(define("X1", m, "9"), OutcomeNext) << m;
        // define puts "0" into FieldLine beforehand, so the empty text shows that the step itself
        // cleared it to mean the next line.
        EXPECT_EQ(record.at(FieldLine), QString()) << m;
    }
    // The counts are still those from the OEQU and IEQU lines above, so none of the nine mnemonics
    // added a name.
    EXPECT_EQ(ports.namedOutputs.size(), 1);
    EXPECT_EQ(ports.namedInputs.size(), 1);
}

} // namespace
} // namespace morva::test

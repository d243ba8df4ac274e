// Semaphores: every addressing form (base, J, IASJ:, index, auto-allocated), the operand
// refusals, the tests, writes and waits, in and outside the task queue.
#include "support/CurrentTestDocument.h"
#include "simulator/SimulatorTestSupport.h"
#include "simulator/core/instructions/SemaphoreInstructions.h"

namespace morva::test {
namespace {

class SemaphoreTest : public SimulatorTest {
protected:
    ProcessorState& p() { return core.Processor(); }
    QString Message() const { return record.at(FieldLine); }
};

TEST_F(SemaphoreTest, AddressingForms)
{
    struct Case {
        const char* mnemonic;
        const char* operand;
        int i;
        int j;          // inside the task queue when not negative
        int byte;
        int mask;
    };
    const Case cases[] = {
        {"SETS", "3", 0, -1, 0, 8},
        {"SETS", "10", 0, -1, 1, 4},
        {"SETS", "10,20", 0, -1, 21, 4},
        {"SETS", "805", 0, -1, 100, 32},        // auto-allocated: byte 100, bit 5
        {"ISETS", "3", 2, -1, 2, 8},            // the index counts bytes
        {"SETS", "3", 0, 5, 1, 1},              // J counts bits: bit address 8
        {"NOJ:SETS", "3", 0, 5, 0, 8},
        {"IASJ:SETS", "3", 6, -1, 1, 2},        // IASJ: I counts bits: bit address 9
        {"IASJ:SETS", "3", 6, 5, 1, 2},         // IASJ: wins over J
    };
    for (const Case& c : cases) {
        memory.ResetPeripheral();
        p().I() = qint16(c.i);
        p().SetInTaskQueue(c.j >= 0);
        p().JRegister() = qint16(std::max(c.j, 0));
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeNext)
            << c.mnemonic << " " << c.operand << ": " << Message().toStdString();
        EXPECT_EQ(memory.Cell(c.byte), c.mask) << c.mnemonic << " " << c.operand;
        int others = 0;
        for (int a = 0; a < 256; ++a)
            others += a == c.byte ? 0 : memory.Cell(a);
        EXPECT_EQ(others, 0) << c.mnemonic << " " << c.operand;
    }
}

TEST_F(SemaphoreTest, OperandRefusals)
{
    test::SetCurrentDocument(0);
    struct Case {
        const char* mnemonic;
        const char* operand;
        QString message;
    };
    const QString tail = QStringLiteral(" instruction. ");
    const Case cases[] = {
        {"SETS", "3,,X", QStringLiteral("You have too many arguments or commas in the SETS") + tail},
        {"SETS", "", QStringLiteral("You have too few arguments in the SETS") + tail},
        {"ClrS", "3,", QStringLiteral("You have too few arguments in the ClrS") + tail},
        {"SETS", ",3", QStringLiteral("One of the arguments in the SETS instruction is invalid.")},
        {"SETS", "805,1",
         QStringLiteral("You must only have one argument in the SETS instruction when referencing an auto-allocated "
                        "semaphore.")},
        {"SETS", "32768", QStringLiteral("One of the arguments in the SETS instruction is invalid.")},
        {"GOIFST", "3", QStringLiteral("You have too few arguments in the GOIFST") + tail},
        {"GOIFST", ",L", QStringLiteral("You have too few arguments in the GOIFST") + tail},
        {"GOIFST", "3,4,", QStringLiteral("You have too few arguments in the GOIFST") + tail},
        {"GOIFST", "3,4,L,M", QStringLiteral("You have too many arguments or commas in the GOIFST") + tail},
        {"GOIFST", "3,X9,L", QStringLiteral("One of the arguments in the GOIFST instruction is invalid.")},
        {"SETS", "2047",
         QStringLiteral("The semaphore instruction is attempting to access memory past the end of existing data "
                        "memory (RAM).\r\n\r\nTip:")},
    };
    for (const Case& c : cases) {
        SetStack(1, 2, 3, 4);
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeError) << c.operand;
        EXPECT_TRUE(Message().startsWith(c.message)) << c.mnemonic << " " << c.operand << ": " << Message().toStdString();
        EXPECT_EQ(Stack(), (QList<int>{1, 2, 3, 4}));
    }
    // A negative bit address (a negative J) names no byte.
    p().SetInTaskQueue(true);
    p().JRegister() = -16;
    EXPECT_EQ(Execute("SETS", "3"), OutcomeError);
    EXPECT_TRUE(Message().startsWith(QStringLiteral("The semaphore instruction is attempting to access memory")));
}

TEST_F(SemaphoreTest, TestsWritesAndToggles)
{
    Execute("SETS", "7,2");
    EXPECT_EQ(memory.Cell(2), 128);
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Execute("RECALLS", "7,2"), OutcomeNext);
    EXPECT_EQ(Stack(), (QList<int>{128, 1, 2, 3})) << "the bit's weight, not 255";
    Execute("CLRS", "7,2");
    Execute("RECALLS", "7,2");
    EXPECT_EQ(core.Processor().X(), 0);

    SetStack(9, 5, 6, 7);
    Execute("STORES", "1");
    EXPECT_EQ(memory.Cell(0), 2);
    EXPECT_EQ(Stack(), (QList<int>{5, 6, 7, 7}));
    SetStack(0, 5, 6, 7);
    Execute("STORES", "1");
    EXPECT_EQ(memory.Cell(0), 0);

    memory.StoreByte(3, 0xA5);
    Execute("NOTS", "25");
    EXPECT_EQ(memory.Cell(3), 0xA7);
    Execute("NOTS", "25");
    EXPECT_EQ(memory.Cell(3), 0xA5) << "twice leaves it as it was";
}

TEST_F(SemaphoreTest, JumpsCallsAndReturns)
{
    Execute("SETS", "3");
    struct Case {
        const char* mnemonic;
        const char* operand;
        int outcome;
        const char* line;
    };
    const Case cases[] = {
        {"GOIFST", "3,,L", OutcomeNext, "L"},   {"GOIFSF", "3,L", OutcomeNext, ""},
        {"GOIFST", "4,0,L", OutcomeNext, ""},   {"GOIFSF", "4,L", OutcomeNext, "L"},
        {"GOSUBIFST", "3,S", OutcomeNext, "S"}, {"GOSUBIFSF", "3,S", OutcomeNext, ""},
        {"RETIFST", "3", OutcomeReturn, "9"},   {"RETIFSF", "3", OutcomeNext, ""},
    };
    for (const Case& c : cases) {
        core.Processor().GosubDepth = 0;
        Execute("GOSUB", "Sub", "9");
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), c.outcome) << c.mnemonic;
        EXPECT_EQ(Message(), QString::fromLatin1(c.line)) << c.mnemonic << " " << c.operand;
    }
}

TEST_F(SemaphoreTest, OutsideTheQueueAWaitNamesItsOwnLineUntilItIsSatisfied)
{
    // The vocabulary keeps the waits to the task queue; a wait that meets no queue all the same
    // goes on at its own line, so Go comes back to it and Step stays on it.
    const auto wait = [&](const char* mnemonic) {
        record = LineRecord();
        record[FieldLine] = QStringLiteral("14");
        record[FieldMnemonic] = QString::fromLatin1(mnemonic);
        record[FieldOperand] = QStringLiteral("3");
        record[FieldStepState] = QStringLiteral("0");
        InstructionCall call{record, ports.operandSymbols, record.at(FieldLine), QString::fromLatin1(mnemonic),
                             QString::fromLatin1(mnemonic), false, OperandType::None, &core.Processor().Flags()};
        record[FieldLine].clear();
        return ExecuteSemaphoreInstruction(call, core.Processor(), memory);
    };
    EXPECT_EQ(wait("WAITFORST"), OutcomeNext);
    EXPECT_EQ(Message(), QStringLiteral("14"));
    EXPECT_EQ(record.at(FieldStepState), QStringLiteral("0"));
    EXPECT_EQ(wait("WAITFORSF"), OutcomeNext);
    EXPECT_EQ(Message(), QString()) << "satisfied: the next line";
}

// The waits inside the task queue, run by the step routine.
class SemaphoreWaitTest : public DocumentTest {};

TEST_F(SemaphoreWaitTest, InsideTheQueueAWaitYieldsOnceEvenWhenSatisfied)
{
    Load({
        QStringLiteral(" LAUNCHTASK T0"),   // 0
        QStringLiteral(" RUNTASKSFOREVER"), // 1
        QStringLiteral("T0 WAITFORSF 3"),   // 2
        QStringLiteral(" INCX"),            // 3
        QStringLiteral(" YIELDTASK"),       // 4
        QStringLiteral(" GOTO T0"),         // 5
    });
    StepUntilExecuted(3);
    EXPECT_EQ(runner.lines, (QList<int>{2, 2, 3})) << "the clear semaphore still yields on the first visit";
    EXPECT_EQ(ErrorBoxes(), QStringList());

    memory.SetSemaphore(0, 3, true);
    StepUntilExecuted(7);
    EXPECT_EQ(runner.lines.mid(3), (QList<int>{5, 2, 2, 2})) << "a set semaphore keeps the task waiting";
    EXPECT_EQ(ErrorBoxes(), QStringList());
}

} // namespace
} // namespace morva::test

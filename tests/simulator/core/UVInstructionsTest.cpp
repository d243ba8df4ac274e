// The U and V instructions against the U and V registers, the data memory and the non-volatile
// memory: U's boundaries, the copies, the jumps on bits of U, V as a count, and the refusals.
#include "instructions/core/ControllerFloat.h"
#include "simulator/SimulatorTestSupport.h"

namespace morva::test {
namespace {

// Executes single U and V instructions and checks their outcome, their message and what they leave
// in U, V, the stack, data memory, non-volatile memory and the float registers. A test prepares
// these stores directly, calls Execute with a mnemonic and an operand, and reads the result from
// the stores and from the record. U has 20 bytes, index 0 to 19, and V serves as the byte count of
// the block copies. Several refusals are also checked for leaving their target as it was.
class UVInstructionsTest : public SimulatorTest {
protected:
    ProcessorState& p() { return core.Processor(); }
    // The same element serves three purposes: the refusal text after an error, the target label
    // after a taken jump, and empty when execution simply goes on.
    QString Message() const { return record.at(FieldLine); }
    // Reads one byte of U as 0 to 255, or gives -1 when there is no byte at that index. The cast
    // to quint8 matters: as a signed char, 255 would come out as -1 and look like a missing byte.
    int U(int index) const
    {
        const QByteArray byte = uv.ReadU(index, 1);
        return byte.isEmpty() ? -1 : quint8(byte.at(0));
    }
};

const QString PastEnd = QStringLiteral("Instruction indexes past end of U");

TEST_F(UVInstructionsTest, SetUAndStringToUV)
{
    const QString setU = QStringLiteral("SetU requires two arguments separated by comma. The first must be the index "
                                        "into U. The second must be a numeric value 0-255.");
    const QString needsTwo = QStringLiteral("The StringToUV instruction needs two arguments separated by a comma. The "
                                            "first must be an index into U The second must be a text string inside "
                                            "\"quotation marks\"");
    struct Case {
        const char* mnemonic;
        const char* operand;
        QString message; // empty: accepted
    };
    // 19 is the last index, so 20 is refused. "ABC" from 18 would need 18 to 20 and is refused as
    // a whole. A comma or blank inside the quotation marks belongs to the string. X9 is an
    // argument that does not evaluate, and 256 is one above a byte.
    const Case cases[] = {
        {"SETU", "19,65", QString()},
        {"SETU", "20,65", PastEnd},
        {"SETU", "3", QStringLiteral("SETU instruction should have two arguments.")},
        {"SETU", "3,256", setU},
        {"SETU", "X9,1", setU},
        {"STRINGTOUV", "2,\"He, llo\"", QString()},
        {"STRINGTOUV", "18,\"ABC\"", PastEnd},
        {"STRINGTOUV", "2,\"\"", QStringLiteral("StringToUV instruction error: Either the U index is past the end of "
                                                 "U or the string argument is empty")},
        {"STRINGTOUV", "\"Hello\"", needsTwo},
    };
    for (const Case& c : cases) {
        // U starts empty and V at 77 in each case, so the checks below can tell that a refused
        // instruction wrote to neither.
        uv.ResetPeripheral();
        uv.SetV(77);
        const int outcome = Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand));
        EXPECT_EQ(outcome, c.message.isEmpty() ? OutcomeNext : OutcomeError) << c.mnemonic << " " << c.operand;
        EXPECT_EQ(Message(), c.message) << c.mnemonic << " " << c.operand;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(uv.ReadU(0, 20), QByteArray(20, '\0')) << c.mnemonic << " " << c.operand;
            EXPECT_EQ(uv.GetV(), 77);
        }
    }
    // The loop ends on a refused case with U empty again, so the accepted ones are repeated here
    // to look at what they store.
    Execute("SETU", "19,65");
    EXPECT_EQ(U(19), 65);
    Execute("STRINGTOUV", "2,\"He, llo\"");
    EXPECT_EQ(uv.ReadU(2, 7), QByteArray("He, llo"));
    // StringToUV sets V to the length of the string: "He, llo" has 7 characters with its comma and
    // blank.
    EXPECT_EQ(uv.GetV(), 7);
    // CLRU leaves V.
    EXPECT_EQ(Execute("CLRU"), OutcomeNext);
    EXPECT_EQ(uv.ReadU(0, 20), QByteArray(20, '\0'));
    EXPECT_EQ(uv.GetV(), 7);
}

TEST_F(UVInstructionsTest, PushAndPopThroughX)
{
    uv.WriteU(4, "\x2a");
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Execute("PUSHU", "4"), OutcomeNext);
    // The byte 0x2a is 42. It enters at X, the others move down one place and the old last value,
    // 4, is lost.
    EXPECT_EQ(Stack(), (QList<int>{42, 1, 2, 3}));
    // Past the end of U the byte reads as 0.
    EXPECT_EQ(Execute("PUSHU", "25"), OutcomeNext);
    EXPECT_EQ(Stack(), (QList<int>{0, 42, 1, 2}));

    // Wider than a byte on purpose: POPU keeps the low eight bits, so 0x1FF is stored as 255.
    SetStack(0x1FF, 2, 3, 4);
    EXPECT_EQ(Execute("POPU", "7"), OutcomeNext);
    EXPECT_EQ(U(7), 255);
    // A pop moves the registers up and repeats the last one, hence the second 4.
    EXPECT_EQ(Stack(), (QList<int>{2, 3, 4, 4}));
    // Reading past the end gives 0, but writing there is an error.
    EXPECT_EQ(Execute("POPU", "25"), OutcomeError);
    EXPECT_EQ(Message(), PastEnd);
    EXPECT_EQ(Stack(), (QList<int>{2, 3, 4, 4})) << "a refused POPU does not pop";

    // U indices take no register offset.
    p().SetInTaskQueue(true);
    // If J were added as an offset, the 9 would land at index 6 instead of 1.
    p().JRegister() = 5;
    SetStack(9, 0, 0, 0);
    Execute("POPU", "1");
    EXPECT_EQ(U(1), 9);
    p().SetInTaskQueue(false);

    EXPECT_EQ(Execute("SETV", "9"), OutcomeNext);
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Execute("PUSHV"), OutcomeNext);
    EXPECT_EQ(Stack(), (QList<int>{9, 1, 2, 3}));
    SetStack(7, 2, 3, 4);
    EXPECT_EQ(Execute("POPV"), OutcomeNext);
    EXPECT_EQ(uv.GetV(), 7);
    EXPECT_EQ(Stack(), (QList<int>{2, 3, 4, 4}));
    // V takes a byte, so 255 is the highest count and 256 is refused.
    EXPECT_EQ(Execute("SETV", "256"), OutcomeError);
}

TEST_F(UVInstructionsTest, CopiesWithDataMemory)
{
    for (int a = 10; a < 13; ++a)
        memory.StoreByte(a, a);
    uv.SetV(3);
    EXPECT_EQ(Execute("MEMTOUV", "10,0"), OutcomeNext);
    // V = 3 limits the copy to cells 10 to 12. The fourth byte is read too, to show that it stayed
    // 0.
    EXPECT_EQ(uv.ReadU(0, 4), QByteArray("\x0a\x0b\x0c\x00", 4));
    EXPECT_EQ(uv.GetV(), 3);

    // V = 0: nothing is copied.
    uv.ClearU();
    uv.SetV(0);
    EXPECT_EQ(Execute("MEMTOUV", "10,0"), OutcomeNext);
    EXPECT_EQ(uv.ReadU(0, 3), QByteArray(3, '\0'));

    // UVTOMEM copies only the bytes U holds.
    uv.WriteU(18, "\x05\x06");
    uv.SetV(4);
    // A marker behind the expected copy: V asks for four bytes, but only U 18 and 19 exist, so
    // cell 42 must keep its 99.
    memory.StoreByte(42, 99);
    EXPECT_EQ(Execute("UVTOMEM", "18,40"), OutcomeNext);
    EXPECT_EQ(memory.Cell(40), 5);
    EXPECT_EQ(memory.Cell(41), 6);
    EXPECT_EQ(memory.Cell(42), 99);

    struct Case {
        const char* mnemonic;
        const char* operand;
        QString message;
    };
    // Unlike UVTOMEM, which shortens a copy at the end of U, MEMTOUV refuses one: with V = 4,
    // index 18 would need 18 to 21. Data memory addresses past the end are refused in both
    // directions.
    const Case cases[] = {
        {"MEMTOUV", "10,X9", QStringLiteral("MemToUV requires two arguments separated by comma. The first must be the "
                                            "Data Memory address. The second must be an index into U.")},
        {"UVTOMEM", "300,1", QStringLiteral("UVToMem requires two arguments separated by comma. The first must be an "
                                            "index into U. The second must be the Data Memory address.")},
        {"MEMTOUV", "248,0", QStringLiteral("You have attempted to recall data from memory that doesn't exist.")},
        {"MEMTOUV", "10,18", PastEnd},
        {"UVTOMEM", "0,248", QStringLiteral("You have attempted to store data in data memory that doesn't exist.")},
    };
    for (const Case& c : cases) {
        // The count has to be above zero, since a copy of nothing would not reach past any end.
        uv.SetV(4);
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeError) << c.operand;
        // Only the beginning is compared, so the message may go on after the listed text.
        EXPECT_TRUE(Message().startsWith(c.message)) << c.mnemonic << " " << c.operand << ": " << Message().toStdString();
        EXPECT_EQ(uv.GetV(), 4);
    }
}

TEST_F(UVInstructionsTest, JumpsOnBitsOfU)
{
    uv.WriteU(3, "\x80");
    struct Case {
        const char* mnemonic;
        const char* operand;
        const char* line; // element 1 afterwards: the label, or empty
    };
    // U 3 holds 128, so mask 128 finds a set bit and GOIFUT jumps, while mask 127 finds none and
    // GOIFUF jumps. Index 30 lies past the end and reads as 0: GOIFUT stays even with mask 255,
    // and GOIFUF jumps. The outcome is OutcomeNext either way; only the label tells a jump.
    for (const Case& c : {Case{"GOIFUT", "3,128,L", "L"}, Case{"GOIFUF", "3,128,L", ""}, Case{"GOIFUT", "3,127,L", ""},
                          Case{"GOIFUF", "3,127,L", "L"}, Case{"GOIFUT", "30,255,L", ""},
                          Case{"GOIFUF", "30,255,L", "L"}}) {
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeNext) << c.operand;
        EXPECT_EQ(Message(), QLatin1String(c.line)) << c.mnemonic << " " << c.operand;
    }
    // An index or mask that does not evaluate is refused rather than sent as -1.
    const QString three = QStringLiteral(" requires three arguments separated by comma. The first must be an index "
                                         "into U. The second must be a mask 0-255. The third must be a target line "
                                         "label.");
    for (const char* operand : {"X9,1,L", "3,300,L"}) {
        EXPECT_EQ(Execute("GOIFUT", QLatin1String(operand)), OutcomeError);
        EXPECT_EQ(Message(), QStringLiteral("GOIFUT") + three);
    }
    // A missing argument is caught by its own count check, with a different message from an
    // argument that is there but not valid.
    EXPECT_EQ(Execute("GOIFUF", "3,1"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("GOIFUF instruction should have three arguments."));
}

TEST_F(UVInstructionsTest, RoundTripThroughNonVolatileMemory)
{
    uv.WriteU(0, "ABCDEFGH");
    uv.SetV(8);
    nv.SetPointer(100);
    EXPECT_EQ(Execute("UVTONV", "2,0"), OutcomeNext);
    // The first operand is an offset from the pointer, so 100 + 2 puts the block at 102; the
    // second is the index into U.
    EXPECT_EQ(nv.PageBytes(0).mid(102, 8), QByteArray("ABCDEFGH"));
    EXPECT_EQ(nv.RecLen(), 8);

    uv.ClearU();
    // With V at 0, the 8 expected below has to come from the non-volatile side, not from the count
    // left by the write.
    uv.SetV(0);
    EXPECT_EQ(Execute("NVTOUV", "2,10"), OutcomeNext);
    // The eight bytes fill 10 to 17; 18 and 19 stay 0.
    EXPECT_EQ(uv.ReadU(10, 10), QByteArray("ABCDEFGH\0\0", 10));
    EXPECT_EQ(uv.GetV(), 8);

    struct Case {
        const char* mnemonic;
        const char* operand;
        QString message;
    };
    // The stored record is 8 bytes long, so reading it to index 15 would need 15 to 22 and pass
    // the end of U.
    const Case cases[] = {
        {"UVTONV", "0,X9", QStringLiteral("UVtoNV requires 2 valid arguments separated by a comma.")},
        {"NVTOUV", "300,0", QStringLiteral("NVtoUV requires 2 valid arguments separated by a comma.")},
        {"NVTOUV", "0,15", PastEnd},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Execute(QString::fromLatin1(c.mnemonic), QString::fromLatin1(c.operand)), OutcomeError);
        EXPECT_EQ(Message(), c.message) << c.mnemonic << " " << c.operand;
    }
    // Eight bytes from 65530 would reach 65537, beyond the last 16-bit address, 65535.
    nv.SetPointer(65530);
    EXPECT_EQ(Execute("UVTONV", "0,0"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("Attempting to write NVEM data past the end of the memory"));
    EXPECT_EQ(nv.RecLen(), 8);
}

TEST_F(UVInstructionsTest, WAndQThroughU)
{
    fpu.SetWText("1.5");
    fpu.SetQText("-INF");
    EXPECT_EQ(Execute("WTOU", "2"), OutcomeNext);
    // An IEEE single of 1.5 has the bytes 3F C0 00 00, so U does not hold W as a plain copy of the
    // host's float. UTOW has to undo the same layout.
    EXPECT_EQ(uv.ReadU(2, 4), QByteArray("\x40\x00\x00\x7f", 4));
    EXPECT_EQ(Execute("QTOU", "10"), OutcomeNext);
    // Clears W, so that the 1.5 read afterwards must have come out of U.
    fpu.SetWText("0");
    EXPECT_EQ(Execute("UTOW", "2"), OutcomeNext);
    EXPECT_EQ(fpu.WText(), FloatDisplayText(1.5f));
    EXPECT_EQ(Execute("UTOQ", "10"), OutcomeNext);
    EXPECT_EQ(fpu.QText(), "-Infinity");

    // Four bytes from index 17 would pass the end of U.
    for (const char* mnemonic : {"UTOW", "UTOQ"}) {
        EXPECT_EQ(Execute(QLatin1String(mnemonic), "17"), OutcomeError) << mnemonic;
        EXPECT_EQ(Message(), QStringLiteral("Instruction indexes past end of U"));
    }
    // The refused UTOW has not touched W.
    EXPECT_EQ(fpu.WText(), FloatDisplayText(1.5f));
    // The end of U holds for writing as well: WTOU needs four bytes and is refused at 17.
    EXPECT_EQ(Execute("WTOU", "17"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("Instruction indexes past end of U"));
}

} // namespace
} // namespace morva::test

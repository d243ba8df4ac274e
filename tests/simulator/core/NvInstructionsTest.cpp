// The non-volatile memory instructions against the memory, with the program's NVEM0 table served
// by an editor window in the registry: record addresses with the register offset, pointer
// arithmetic, the record number steps, records to and from data memory, and the refusals.
#include "editor/core/DocumentRequests.h"
#include "instructions/core/ControllerFloat.h"
#include "peripherals/io/core/NvemRequests.h"
#include "support/CurrentTestDocument.h"
#include "simulator/SimulatorTestSupport.h"

namespace morva::test {
namespace {

// The current editor window as the NV memory and the operand reader reach it: its NVEM0 table
// (one label, TBL at 300) is built at its first use after a mark and loads page 0.
class Nvem0Document : public CallFormTarget {
public:
    // Answers the two requests about the table. An address request returns the address, -1 for an
    // undefined name and -2 for a failed build, and callers must tell the two negatives apart: the
    // first leads to a message about the operand, the second to an error without one.
    int CallForm(int code, CallArgs& args) override
    {
        switch (code) {
        case RequestNvem0LabelAddress:
            if (failing)
                return -2;
            // TBL is matched without regard to case, so "tbl" and "Tbl" in the tests find it too.
            return args.at(1).compare(QLatin1String("TBL"), Qt::CaseInsensitive) == 0 ? 300 : -1;
        case RequestGetNvem0Data: {
            if (failing)
                return -2;
            if (!built) {
                // Set before the load, so a data request that comes back while the page is being
                // loaded finds the table built and does not start another load.
                built = true;
                CallArgs load;
                load[1] = QStringLiteral("0");
                load[2] = image;
                // The load travels through the window registry to the NV memory, which therefore
                // has to be registered under this name before the first page-0 access.
                Windows().CallForm(NvemWindowName, NvemLoadPage, load);
            }
            return 0;
        }
        default:
            return -1; // every other name is undefined
        }
    }

    // Three bytes, N, V and 0, which land at addresses 0 to 2 of page 0.
    QString image = QStringLiteral("NV0");
    // A test sets this back to false to stand for a new mark; the next data request then loads the
    // image again.
    bool built = false;
    // Makes both requests answer -2, as a table build that went wrong does.
    bool failing = false;
};

class NvInstructionsTest : public SimulatorTest {
protected:
    NvInstructionsTest()
    {
        Windows().Register(NvemWindowName, &nv);
        Windows().RegisterDocument(1, &document);
        test::SetCurrentDocument(1);
    }

    ProcessorState& p() { return core.Processor(); }
    QString Message() const { return record.at(FieldLine); }
    // Writes at an absolute address, whatever the record registers hold. A failing ASSERT in here
    // leaves this helper only; the calling test goes on.
    void Poke(int address, const QByteArray& bytes) { ASSERT_TRUE(nv.WriteNvAt(address, bytes).ok()); }

    // An instruction that sets a register from a starting value: the outcome, the message and
    // the register afterwards.
    struct RegisterCase {
        const char* mnemonic;
        const char* operand;
        int from;
        int to;
        QString message; // empty: accepted
    };
    // The setter and getter are passed as member pointers, so one check serves both the pointer
    // and the record number. The register is compared after a refusal as well, which is why
    // refused cases list the same value for from and to.
    void Check(const RegisterCase& c, NvAnswer (NvMemory::*set)(double), int (NvMemory::*get)() const)
    {
        (nv.*set)(c.from);
        const int outcome = Execute(QLatin1String(c.mnemonic), QLatin1String(c.operand));
        EXPECT_EQ(outcome, c.message.isEmpty() ? OutcomeNext : OutcomeError) << c.mnemonic << " " << c.operand;
        EXPECT_EQ(Message(), c.message) << c.mnemonic << " " << c.operand << " from " << c.from;
        EXPECT_EQ((nv.*get)(), c.to) << c.mnemonic << " " << c.operand << " from " << c.from;
    }

    Nvem0Document document;
};

const QString PointerRange = QStringLiteral("The number is outside the range of possible NVEM pointer values.");

TEST_F(NvInstructionsTest, BytesAtTheRecordAddress)
{
    // RecNum x RecLen + Pointer + offset: 2 x 10 + 4 + 3 = 27.
    nv.SetRecNum(2);
    nv.SetRecLen(10);
    nv.SetPointer(4);
    Poke(27, "\x1b\x1c\x1d");
    Poke(29, "\x1d");
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Execute("NVPUSHBYTE", "3"), OutcomeNext);
    // The byte at 27 is pushed and the 4 at the bottom of the stack is lost.
    EXPECT_EQ(Stack(), (QList<int>{0x1B, 1, 2, 3}));

    // The line's register offset is added: I with the IASJ: prefix, J inside the task queue.
    p().I() = 2;
    EXPECT_EQ(Execute("IASJ:NVPUSHBYTE", "3"), OutcomeNext);
    EXPECT_EQ(p().X(), 0x1D);
    p().SetInTaskQueue(true);
    p().JRegister() = 1;
    EXPECT_EQ(Execute("NVPUSHBYTE", "3"), OutcomeNext);
    EXPECT_EQ(p().X(), 0x1C);
    p().SetInTaskQueue(false);

    // NVPOPBYTE pops before the memory is asked, also when it refuses.
    SetStack(0x141, 7, 8, 9);
    EXPECT_EQ(Execute("NVPOPBYTE", "5"), OutcomeNext);
    EXPECT_EQ(nv.PageBytes(0).at(29), 'A');
    EXPECT_EQ(Stack(), (QList<int>{7, 8, 9, 9}));
    // The address becomes 20 + 65530 + 5 = 65555, beyond the last possible pointer value of 65535.
    nv.SetPointer(65530);
    EXPECT_EQ(Execute("NVPOPBYTE", "5"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("Attempting to write NVEM data past the end of the memory"));
    // X is gone although nothing was written, so a program cannot simply try the same pop again.
    EXPECT_EQ(Stack(), (QList<int>{8, 9, 9, 9}));
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Execute("NVPUSHBYTE", "0"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("The NVEM read address is off the end of the memory"));
    EXPECT_EQ(Stack(), (QList<int>{1, 2, 3, 4})) << "nothing is pushed after a refused read";
    EXPECT_EQ(Execute("NVPUSHBYTE", "X9"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("The argument value (or symbol) in this instruction is not a valid value for "
                                        "the instruction."));
}

TEST_F(NvInstructionsTest, PointerArithmetic)
{
    // Refused rows repeat the starting value as the result: an underflow or an overflow must not
    // leave a wrapped pointer. 65530 + 10 would be 65540, five above the limit of 65535.
    const RegisterCase cases[] = {
        {"NVADDPTR", "10", 5, 15, QString()},
        {"NVSUBPTR", "10", 15, 5, QString()},
        {"NVSUBPTR", "10", 5, 5, QStringLiteral("The subtraction underflowed the pointer capacity")},
        {"NVADDPTR", "10", 65530, 65530, PointerRange},
        {"NVADVPTR", "", 100, 107, QString()}, // RecLen 7
        {"NVSETPTR", "65535", 0, 65535, QString()},
        {"NVSETPTR", "'FFFF", 0, 65535, QString()},
        {"NVSETPTR", "tbl", 0, 300, QString()}, // an NVEM0 label gives its page-0 address
        {"NVSETPTR", "X9", 4, 4, QStringLiteral("X9 is not a valid NVEM pointer")},
        {"NVSETPTR", "70000", 4, 4, QStringLiteral("70000 is not a valid NVEM pointer")},
    };
    // Set before the loop for NVADVPTR, which moves the pointer by one record length: 100 + 7 =
    // 107.
    nv.SetRecLen(7);
    for (const RegisterCase& c : cases)
        Check(c, &NvMemory::SetPointer, &NvMemory::Pointer);

    // NVREADTOPTR: two bytes at the record, high byte first, also above 32767.
    struct Read {
        QByteArray bytes;
        int pointer;
    };
    // The two bytes form an unsigned number: 80 01 is 128 x 256 + 1 = 32769. Read as a signed
    // 16-bit value it would be negative and no valid pointer.
    for (const Read& r : {Read{"\xff\xfe", 65534}, Read{"\x80\x01", 32769}, Read{"\x01\x02", 258}}) {
        nv.SetRecNum(0);
        // Set again on each turn because the instruction overwrites the pointer it has just used;
        // with operand 2 the read starts at 1002.
        nv.SetPointer(1000);
        Poke(1002, r.bytes);
        EXPECT_EQ(Execute("NVREADTOPTR", "2"), OutcomeNext);
        EXPECT_EQ(nv.Pointer(), r.pointer);
    }
}

TEST_F(NvInstructionsTest, AFailedTableBuildStopsTheRun)
{
    // From here both requests to the document fail, so a label operand can be neither resolved nor
    // called undefined.
    document.failing = true;
    nv.SetPointer(4);
    nv.SetRecNum(3);
    for (const char* mnemonic : {"NVSETPTR", "NVSETRECNUM"}) {
        EXPECT_EQ(Execute(QLatin1String(mnemonic), "Tbl"), OutcomeError) << mnemonic;
        EXPECT_EQ(Message(), QString()) << "the table builder has shown why";
    }
    // The failed look-ups must leave both registers at the values set above.
    EXPECT_EQ(nv.Pointer(), 4);
    EXPECT_EQ(nv.RecNum(), 3);
    // Page-0 accesses are refused the same way.
    EXPECT_EQ(Execute("NVPUSHBYTE", "0"), OutcomeError);
    EXPECT_EQ(Message(), QString());
}

TEST_F(NvInstructionsTest, RecordNumbersAndLengths)
{
    const QString illegal = QStringLiteral("Operation results in an illegal record number");
    // The limits are tried from both sides: 32767 is reached from 32766 but not passed, and 0 is
    // reached from 1 but not passed. A name that cannot be resolved and a number that is too large
    // give different messages.
    const RegisterCase cases[] = {
        {"NVINCRECNUM", "", 32766, 32767, QString()}, {"NVINCRECNUM", "", 32767, 32767, illegal},
        {"NVDECRECNUM", "", 1, 0, QString()},         {"NVDECRECNUM", "", 0, 0, illegal},
        {"NVSETRECNUM", "32767", 0, 32767, QString()},
        {"NVSETRECNUM", "Y7", 5, 5, QStringLiteral("Y7 is not a valid NVEM record number")},
        {"NVSETRECNUM", "40000", 5, 5, QStringLiteral("The number is outside the range of possible NVEM record numbers.")},
    };
    for (const RegisterCase& c : cases)
        Check(c, &NvMemory::SetRecNum, &NvMemory::RecNum);

    // NVPUSHRECNUM only while the record number fits X's byte.
    nv.SetRecNum(300);
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Execute("NVPUSHRECNUM"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("The record number is too large to fit in X"));
    EXPECT_EQ(Stack(), (QList<int>{1, 2, 3, 4}));
    nv.SetRecNum(255);
    EXPECT_EQ(Execute("NVPUSHRECNUM"), OutcomeNext);
    EXPECT_EQ(Stack(), (QList<int>{255, 1, 2, 3}));

    // The pops take X and pop first, also when the memory refuses.
    SetStack(12, 300, 1, 0);
    EXPECT_EQ(Execute("NVPOPRECLEN"), OutcomeNext);
    EXPECT_EQ(nv.RecLen(), 12);
    EXPECT_EQ(Execute("NVPOPRECLEN"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("The number is outside the range of possible NVEM RecLen values."));
    EXPECT_EQ(Stack(), (QList<int>{1, 0, 0, 0}));
    EXPECT_EQ(Execute("NVPOPPAGE"), OutcomeNext);
    EXPECT_EQ(nv.Page(), 1);
    // Page 2 does not exist, yet its number is popped, which brings 40 to X for the record number.
    SetStack(2, 40, 0, 0);
    EXPECT_EQ(Execute("NVPOPPAGE"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("The NVEM page does not exist"));
    EXPECT_EQ(Execute("NVPOPRECNUM"), OutcomeNext);
    EXPECT_EQ(nv.RecNum(), 40);
    EXPECT_EQ(Execute("NVPUSHPAGE"), OutcomeNext);
    // The page is still 1, selected earlier: the refused change to 2 had no effect.
    EXPECT_EQ(p().X(), 1);
    EXPECT_EQ(Execute("NVSETPAGE", "0"), OutcomeNext);
    EXPECT_EQ(Execute("NVSETRECLEN", "9"), OutcomeNext);
    EXPECT_EQ(Execute("NVPUSHRECLEN"), OutcomeNext);
    EXPECT_EQ(p().X(), 9);
}

TEST_F(NvInstructionsTest, RecordsThroughDataMemory)
{
    // Cells 20 to 23 get 40, 42, 44 and 46, which are 28, 2a, 2c and 2e in hex.
    for (int a = 20; a < 24; ++a)
        memory.StoreByte(a, a * 2);
    nv.SetRecLen(4);
    nv.SetRecNum(5);
    nv.SetPointer(1);
    EXPECT_EQ(Execute("NVWRITEREC", "20"), OutcomeNext);
    // The record starts at 5 x 4 + 1 = 21 and is as long as RecLen, four bytes.
    EXPECT_EQ(nv.PageBytes(0).mid(21, 4), QByteArray("\x28\x2a\x2c\x2e"));
    EXPECT_EQ(Execute("NVREADREC", "100"), OutcomeNext);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(memory.Cell(100 + k), memory.Cell(20 + k));

    // Four bytes from 248 would leave data memory. Reading a record stores into data memory and
    // writing one recalls from it, so the two refusals carry opposite messages.
    EXPECT_EQ(Execute("NVREADREC", "248"), OutcomeError);
    EXPECT_TRUE(Message().startsWith(QStringLiteral("You have attempted to store data in data memory that doesn't exist.")));
    EXPECT_EQ(Execute("NVWRITEREC", "248"), OutcomeError);
    EXPECT_TRUE(Message().startsWith(QStringLiteral("You have attempted to recall data from memory that doesn't exist.")));
}

TEST_F(NvInstructionsTest, ThePageZeroImageAfterReset)
{
    // Run > Reset marks the table not built, then resets the memory, which loads the image.
    document.built = false;
    EXPECT_TRUE(nv.ResetPeripheral().ok());
    SetStack(0, 0, 0, 0);
    EXPECT_EQ(Execute("NVPUSHBYTE", "1"), OutcomeNext);
    // Address 1 holds the second byte of the image.
    EXPECT_EQ(p().X(), 'V');
    // A byte the program writes stays while the table is built.
    SetStack('w', 0, 0, 0);
    EXPECT_EQ(Execute("NVPOPBYTE", "1"), OutcomeNext);
    EXPECT_EQ(Execute("NVPUSHBYTE", "1"), OutcomeNext);
    EXPECT_EQ(p().X(), 'w');
    document.built = false;
    nv.ResetPeripheral();
    // A new mark and a reset bring the image back in place of the w. The fourth byte lies past the
    // three-byte image and reads ff.
    EXPECT_EQ(nv.PageBytes(0).left(4), QByteArray("NV0\xff"));
}

TEST_F(NvInstructionsTest, TheDirectiveAndTheFloatRegisterMembers)
{
    EXPECT_EQ(Execute("NVEM0"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("NVEM0 is not an executable instruction. It serves to signal to Morva/PC that "
                                        "what follows consists of data that is to be loaded into NVEM during program "
                                        "translation."));

    // The registers to and from W.
    for (const QString w : {"-1", "+Infinity", "NaN"}) {
        fpu.SetWText(w);
        EXPECT_EQ(Execute("NVFPUTPTRW"), OutcomeError) << w.toStdString();
        EXPECT_EQ(Message(), QStringLiteral("W is not a suitable value for the NVEM pointer"));
    }
    // Halves are rounded to the even neighbour: 1234.5 goes down to 1234, and 1235.5 below goes up
    // to 1236.
    fpu.SetWText("1234.5");
    EXPECT_EQ(Execute("NVFPUTPTRW"), OutcomeNext);
    EXPECT_EQ(nv.Pointer(), 1234);
    fpu.SetWText("1235.5");
    EXPECT_EQ(Execute("NVFPUTPTRW"), OutcomeNext);
    EXPECT_EQ(nv.Pointer(), 1236);
    // Cleared so that 1236 can only have come from the pointer.
    fpu.SetWText("0");
    EXPECT_EQ(Execute("NVFGETPTRW"), OutcomeNext);
    EXPECT_EQ(fpu.WText(), FloatDisplayText(1236.0f));
    fpu.SetWText("7");
    EXPECT_EQ(Execute("NVFPUTRECNUMW"), OutcomeNext);
    EXPECT_EQ(nv.RecNum(), 7);
    fpu.SetWText("-3");
    EXPECT_EQ(Execute("NVFPUTRECNUMW"), OutcomeError);
    EXPECT_EQ(Message(), QStringLiteral("W is not a suitable value for the NVEM record number"));
    // Reads back 7, which shows that the refused -3 left the record number alone.
    EXPECT_EQ(Execute("NVFGETRECNUMW"), OutcomeNext);
    EXPECT_EQ(fpu.WText(), FloatDisplayText(7.0f));
    EXPECT_EQ(Execute("NVFGETENDW"), OutcomeNext);
    EXPECT_EQ(fpu.WText(), FloatDisplayText(float(nv.PageSize() - 1)));

    // Floats at the record address, on page 0, then on page 1.
    nv.SetRecNum(0);
    nv.SetPointer(8);
    fpu.SetWText("1.5");
    EXPECT_EQ(Execute("NVFWRITEW", "1"), OutcomeNext);
    EXPECT_EQ(nv.PageBytes(0).mid(9, 4), QByteArray("\x40\x00\x00\x7f", 4));
    // Cleared so that the 1.5 read next has to come from the memory and not from the earlier value
    // of W.
    fpu.SetWText("0");
    EXPECT_EQ(Execute("NVFREADW", "1"), OutcomeNext);
    EXPECT_EQ(fpu.WText(), FloatDisplayText(1.5f));
    EXPECT_EQ(Execute("NVFREADQ", "1"), OutcomeNext);
    EXPECT_EQ(fpu.QText(), FloatDisplayText(1.5f));

    ASSERT_TRUE(nv.SelectPage(1).ok());
    // These checks apply to a page of size 0. Its last address works out as 0 - 1 = -1, and any
    // float read there has to be refused.
    if (nv.PageSize() == 0) {
        EXPECT_EQ(Execute("NVFGETENDW"), OutcomeNext);
        EXPECT_EQ(fpu.WText(), FloatDisplayText(-1.0f)) << "an unformatted page has no last address";
        EXPECT_EQ(Execute("NVFREADW", "0"), OutcomeError);
    }
}

} // namespace
} // namespace morva::test

// PERMSTORE and PERMRECALL with the store file in the test's private per-user folder: the exact
// file, reading it back with comments and odd spacing, the Run menu's modes, and a store that
// cannot be written.
#include "shell/core/startup/Folders.h"
#include "shell/core/text/TextFiles.h"
#include "simulator/SimulatorTestSupport.h"
#include "simulator/core/instructions/PermanentMemoryInstructions.h"

#include <QDir>
#include <QFile>

namespace morva::test {
namespace {

// Runs PERMSTORE and PERMRECALL against a real store file and checks the file bytes, data memory
// and stack. PERMSTORE writes bytes 6 to 18 as hexadecimal groups; PERMRECALL puts them back and
// pushes a status on the stack, 0 when data was restored and otherwise 1 or 2. Tests fill memory
// with a known value before recalling, so that bytes the recall leaves alone can be told from
// restored ones.
class PermanentMemoryTest : public SimulatorTest {
protected:
    PermanentMemoryTest() { memory.SetMemorySize(256); }

    ProcessorState& p() { return core.Processor(); }
    // Both ends are included. A failed ASSERT here leaves this helper but not the calling test,
    // which goes on with its next line.
    void Fill(int first, int last, int value)
    {
        for (int a = first; a <= last; ++a)
            ASSERT_TRUE(memory.StoreByte(a, value).ok());
    }
    QList<int> Cells(int first, int last) const
    {
        QList<int> cells;
        for (int a = first; a <= last; ++a)
            cells.append(memory.Cell(a));
        return cells;
    }
    void WriteStore(const QString& text)
    {
        ASSERT_TRUE(QDir().mkpath(PermStoreFolder()));
        ASSERT_TRUE(WriteTextFile(PermStoreFile(), text));
    }
    // Reads in binary mode so the CR LF line ends are compared as they stand on disk. A file that
    // cannot be opened gives an empty array.
    QByteArray StoreBytes() const
    {
        QFile file(PermStoreFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(PermanentMemoryTest, NoStoreYetMeansNoData)
{
    Fill(6, 18, 7);
    SetStack(1, 2, 3, 4);
    EXPECT_EQ(Execute("PERMRECALL"), OutcomeNext);
    // Status 2 is pushed on top, which moves 1, 2 and 3 down and drops the 4.
    EXPECT_EQ(Stack(), (QList<int>{2, 1, 2, 3}));
    EXPECT_EQ(Cells(6, 18), QList<int>(13, 7));
}

TEST_F(PermanentMemoryTest, StoreWritesTheFileAndRecallRestoresIt)
{
    // Address 6 gets 1 and address 18 gets 13, so each group in the file tells which byte it came
    // from.
    for (int a = 6; a <= 18; ++a)
        ASSERT_TRUE(memory.StoreByte(a, a - 5).ok());
    EXPECT_EQ(Execute("PERMSTORE"), OutcomeNext);
    EXPECT_EQ(StoreBytes(), QByteArray(";Machine generated file. Do not modify.\r\n"
                                       "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D \r\n"));

    // Clears more than the stored range, so the zeros at 5 and 19 below show that the recall stays
    // within 6 to 18.
    Fill(0, 30, 0);
    SetStack(9, 9, 9, 9);
    EXPECT_EQ(Execute("PERMRECALL"), OutcomeNext);
    EXPECT_EQ(p().X(), 0);
    EXPECT_EQ(Cells(5, 19), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0}));
}

TEST_F(PermanentMemoryTest, ReadingTheStore)
{
    struct Case {
        const char* text;
        int x;
        QList<int> cells; // bytes 6 to 9 afterwards (all 7 before)
    };
    const QString twenty = QStringLiteral("01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14");
    // In the first case 1ff is 511, whose low 8 bits are 255. Three groups restore bytes 6 to 8,
    // so byte 9 keeps its 7.
    const Case cases[] = {
        {";one\r\n;two\r\n;three\r\n  0A   1ff  3  \r\n", 0, {10, 255, 3, 7}}, // comments, low 8 bits, blanks
        {";only comments\r\n", 2, {7, 7, 7, 7}},
        {"", 2, {7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        WriteStore(QLatin1String(c.text));
        Fill(0, 30, 7);
        EXPECT_EQ(Execute("PERMRECALL"), OutcomeNext) << c.text;
        EXPECT_EQ(p().X(), c.x) << c.text;
        EXPECT_EQ(Cells(6, 9), c.cells) << c.text;
    }

    // Twenty groups restore bytes 6 to 18 only.
    WriteStore(twenty + QStringLiteral("\r\n"));
    Fill(0, 30, 7);
    Execute("PERMRECALL");
    // Bytes 17 and 18 take groups 12 and 13; byte 19 keeps the fill although the file has more
    // groups.
    EXPECT_EQ(Cells(17, 19), (QList<int>{12, 13, 7}));
}

TEST_F(PermanentMemoryTest, OldAndNoDataModesRestoreNothing)
{
    WriteStore(QStringLiteral("01 02 03\r\n"));
    for (const int mode : {1, 2}) {
        // The file holds valid data, so the mode alone keeps the recall from restoring it. The
        // mode number itself is pushed as the status.
        p().PermRecallMode = mode;
        Fill(6, 18, 7);
        SetStack(1, 2, 3, 4);
        EXPECT_EQ(Execute("PERMRECALL"), OutcomeNext);
        EXPECT_EQ(Stack(), (QList<int>{mode, 1, 2, 3}));
        EXPECT_EQ(Cells(6, 8), QList<int>(3, 7)) << "mode " << mode;
    }
}

TEST_F(PermanentMemoryTest, AStoreThatCannotBeWrittenIsReportedOnce)
{
    WriteStore(QStringLiteral("01 02 03\r\n"));
    ASSERT_TRUE(QFile::remove(PermStoreFile()));
    ASSERT_TRUE(QDir().mkpath(PermStoreFile())); // a folder where the file should be
    EXPECT_EQ(Execute("PERMSTORE"), OutcomeNext);
    EXPECT_EQ(Execute("PERMSTORE"), OutcomeNext);
    // A failed store does not stop the program: both runs answer OutcomeNext, and the second adds
    // no further box.
    ASSERT_EQ(ErrorBoxes().size(), 1);
    EXPECT_TRUE(ErrorBoxes().at(0).contains(PermStoreFile()));
}

} // namespace
} // namespace morva::test

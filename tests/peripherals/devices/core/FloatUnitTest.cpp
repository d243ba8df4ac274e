// The floating-point unit with the data memory: its executor's instructions, its requests, the
// float-variable list with its spinners and the editing of rows.
#include "support/PeripheralStandIns.h"
#include "peripherals/devices/core/FloatRules.h"
#include "peripherals/devices/core/FloatUnit.h"
#include "peripherals/io/core/DataMemory.h"
#include "instructions/core/ControllerFloat.h"
#include "support/simulator/StandInPorts.h"

#include <gtest/gtest.h>
#include "instructions/core/MemoryLabels.h"
#include "support/StateResets.h"

namespace morva::test {
namespace {

class NoSymbols : public DocumentSymbolReset {
public:
    bool ForgetDefinitions() override { return false; }
};

class RecordingView : public FloatView {
public:
    PlaceableWindow& Placement() override { return window; }
    void RegistersChanged() override { ++registers; }
    void RowsChanged(int first, int last) override { rows.append({first, last}); }

    StoredPlacement window;
    int registers = 0;
    QList<QPair<int, int>> rows;
};

QByteArray Bytes(std::initializer_list<int> codes)
{
    QByteArray b;
    for (int c : codes)
        b.append(char(c));
    return b;
}

class FloatUnitTest : public testing::Test {
protected:
    // The memory needs its listener when it is built and the unit needs the memory, so the relay
    // breaks the circle and gets its target once every member exists. Memory and unit must stay
    // declared after what they are built from.
    FloatUnitTest() { relay.SetTarget(&unit); }

    // Runs an instruction with W and optionally Q.
    int Run(const QString& mnemonic, const QString& w, const QString& operand = QString(), const QString& q = "0")
    {
        unit.SetWText(w);
        unit.SetQText(q);
        instruction = FloatInstruction{mnemonic, operand, 0};
        return unit.ExecuteFloatInstruction(instruction);
    }
    QByteArray Memory(int first, int count)
    {
        QByteArray bytes;
        memory.RecallBytes(first, first + count - 1, bytes);
        return bytes;
    }

    FloatVariableRelay relay;
    NoSymbols symbols;
    RegistryActiveDocument activeDocument;
    DocumentSymbolSource operands{activeDocument};
    DataMemory memory{relay, symbols, operands, test::SessionLabels()};
    StandInFloatAnalog analog;
    StandInTimerValues timers;
    RecordingMainWindowNotices notices;
    FloatUnit unit{FloatExecutorPorts{memory, analog, timers, operands, notices, test::SessionLabels()}};
    FloatInstruction instruction;
};

TEST_F(FloatUnitTest, TestsIncrementsAndSign)
{
    // 16777216 is 2^24, where single-precision values start to lie 2 apart: adding 1 would round
    // back to the same number, so the unit returns 4 and leaves W alone. Text that is no number
    // tests as zero and stays in W as typed.
    const struct {
        const char* mnemonic;
        QString w;
        int status;
        QString after;
    } cases[] = {
        {"FTEST", "-INF", 4, "-INF"},
        {"FTEST", "letters", 0, "letters"},
        {"FTEST", "-0.5", 2, "-0.5"},
        {"FTEST", "NaN", 3, "NaN"},
        {"FINC", "16777215", 1, FloatDisplayText(16777216.0f)},
        {"FINC", "16777216", 4, "16777216"},
        {"FDEC", "-16777216", 4, "-16777216"},
        {"FINC", "-1", 0, "0"},
        {"FINC", "NaN", 3, "NaN"},
        {"FSIGN", "NaN", FloatDone, "0"},
        {"FSIGN", "-INF", FloatDone, FloatDisplayText(-1.0f)},
        {"FABS", "-Infinity", FloatDone, "+Infinity"},
        {"FABS", "-2.5", FloatDone, FloatDisplayText(2.5f)},
        {"FNEG", "+INF", FloatDone, "-Infinity"},
        {"FNEG", "NaN", FloatDone, "NaN"},
        {"FWTOIEEE", "3", 0, "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.mnemonic, c.w), c.status) << c.mnemonic << ' ' << c.w.toStdString();
        EXPECT_EQ(unit.WText(), c.after) << c.mnemonic << ' ' << c.w.toStdString();
    }
    EXPECT_EQ(notices.notSimulated, QStringList{QStringLiteral("FWTOIEEE")}) << "the one conversion not simulated";
}

TEST_F(FloatUnitTest, FixAnalogTimerAndPulseConversions)
{
    // The fraction is cut off and the sign dropped, so -3.9 gives byte 3 with code 1. Code 2 marks
    // a value held at 255, and -1000 has both: 1 + 2 = 3.
    const struct {
        QString w;
        int byte, code;
    } fixes[] = {{"-3.9", 3, 1}, {"255.9", 255, 0}, {"256", 255, 2}, {"-1000", 255, 3}, {"NaN", 0, 4}, {"0", 0, 0}};
    for (const auto& c : fixes) {
        EXPECT_EQ(Run("FIX", c.w), FloatFixResult);
        EXPECT_EQ(instruction.text, QString(QChar(c.byte))) << c.w.toStdString();
        EXPECT_EQ(instruction.operand, QString(QChar(c.code))) << c.w.toStdString();
        EXPECT_EQ(unit.WText(), c.w);
    }

    for (const QString w : {"0.5", "-0.5", "1E+37", "+Infinity", "NaN"})
        EXPECT_EQ(Run("FANOUT", w, "2"), FloatDone);
    // 0.5 and -0.5 both give 127, so the sign is dropped; values past full scale are held at 255.
    EXPECT_EQ(analog.outputs, (QList<QPair<int, QString>>{{2, "127"}, {2, "127"}, {2, "255"}, {2, "255"}, {2, "0"}}));

    // The operand starts with the timer number, 3 here, then a code: 1 for a value cut to &H7FFF
    // (32767), 2 for a negative one, 0 otherwise. A W of exactly 0 gives empty text and no code at
    // all.
    const struct {
        QString w;
        QString text, operand;
    } timersCases[] = {
        {"40000.7", "&H7FFF", QString(QChar(3)) + QChar(1)},
        {"-2", "0", QString(QChar(3)) + QChar(2)},
        {"0", "", QString(QChar(3))},
        {"12.9", "12", QString(QChar(3)) + QChar(0)},
    };
    for (const auto& c : timersCases) {
        EXPECT_EQ(Run("FSETTIMER", c.w, "3"), FloatTimerRequest);
        EXPECT_EQ(instruction.text, c.text) << c.w.toStdString();
        EXPECT_EQ(instruction.operand, c.operand) << c.w.toStdString();
    }

    // Code 1 covers both ends of the range: 0.4 is cut to length 0, and an infinite W, even a
    // negative one, is held at 8388607, which is 2^23 - 1.
    const struct {
        QString w;
        QString length;
        int code;
    } pulses[] = {{"0.4", "0", 1}, {"12.9", "12", 0}, {"-Infinity", "8388607", 1}, {"NaN", "0", 2}};
    for (const auto& c : pulses) {
        EXPECT_EQ(Run("FPULSE0", c.w), FloatPulseRequest);
        EXPECT_EQ(instruction.text, c.length) << c.w.toStdString();
        EXPECT_EQ(instruction.operand, QString(QChar(c.code))) << c.w.toStdString();
    }
}

TEST_F(FloatUnitTest, TransfersWithDataMemory)
{
    memory.StoreBytes(20, Bytes({0, 0, 0, 255}));
    EXPECT_EQ(Run("FRECALLW", "1", "20"), FloatDone);
    EXPECT_EQ(unit.WText(), "+Infinity");

    EXPECT_EQ(Run("FSTORE", "NaN", "40"), FloatDone);
    QString nan = "NaN";
    EXPECT_EQ(Memory(40, 4), FloatToBytes(nan).toLatin1());

    EXPECT_EQ(Run("FIXTOMEM16U", "40000", "50"), FloatDone);
    EXPECT_EQ(Memory(50, 2), Bytes({0x9C, 0x40}));
    // -2.5 is cut towards zero to -2, stored high byte first as FF FE. The two loads that follow
    // read these same bytes, signed as -2 and unsigned as 65534.
    EXPECT_EQ(Run("FIXTOMEM16S", "-2.5", "50"), FloatDone);
    EXPECT_EQ(Memory(50, 2), Bytes({0xFF, 0xFE}));
    EXPECT_EQ(Run("FLOATMEM16S", "1", "50"), FloatDone);
    EXPECT_EQ(unit.WText(), "-2");
    EXPECT_EQ(Run("FLOATMEM16U", "1", "50"), FloatDone);
    EXPECT_EQ(unit.WText(), "65534");
    EXPECT_EQ(Run("FIXTOMEM16S", "+Infinity", "50"), FloatDone);
    EXPECT_EQ(Memory(50, 2), Bytes({0, 0}));

    // The range is checked before the fraction is cut: 65535.4 would become a storable 65535, yet
    // it fails and W stays as it was.
    EXPECT_EQ(Run("FIXTOMEM16U", "65535.4", "50"), FloatFailed);
    EXPECT_EQ(instruction.text, "W is outside the allowable range 0 to 65535 for FixToMem16U");
    EXPECT_EQ(unit.WText(), "65535.4");
}

TEST_F(FloatUnitTest, StoresPastTheEndChangeNoByte)
{
    const int end = memory.LastAddress();
    memory.StoreBytes(end - 2, Bytes({1, 2, 3}));
    for (const char* mnemonic : {"FSTORE", "FIXTOMEM16U", "FIXTOMEM16S"}) {
        // FSTORE writes four bytes and the others two, so each start address has room for only
        // part of the value. No part of it may be written.
        const int first = QString(mnemonic) == "FSTORE" ? end - 1 : end;
        EXPECT_EQ(Run(mnemonic, "1", QString::number(first)), FloatFailed) << mnemonic;
        EXPECT_TRUE(instruction.text.contains("store data in data memory that doesn't exist")) << mnemonic;
        EXPECT_EQ(Memory(end - 2, 3), Bytes({1, 2, 3})) << mnemonic;
    }
}

TEST_F(FloatUnitTest, LoadsRegistersAndFailures)
{
    EXPECT_EQ(Run("FLOADW", "0", "1E39"), FloatDone);
    EXPECT_EQ(unit.WText(), "+Infinity");
    EXPECT_EQ(Run("FLOADQ", "0", "'XYZ", "7"), FloatFailed);
    EXPECT_EQ(instruction.text, "Illegal hex literal");
    EXPECT_EQ(unit.QText(), "7");
    EXPECT_EQ(Run("FLOADW", "5", ""), FloatFailed);
    EXPECT_FALSE(instruction.text.isEmpty());
    EXPECT_EQ(unit.WText(), "5");

    EXPECT_EQ(Run("FSWAP", "1", "", "2"), FloatDone);
    EXPECT_EQ(unit.WText(), "2");
    EXPECT_EQ(unit.QText(), "1");
    EXPECT_EQ(Run("FCOMPARER", "INF", "", "NaN"), 3);
    EXPECT_EQ(unit.WText(), "INF");
    EXPECT_EQ(Run("FADD", "2", "", "3"), 0);
    EXPECT_EQ(unit.WText(), FloatDisplayText(5.0f));

    EXPECT_EQ(Run("FANIN", "9", "1"), 0);
    EXPECT_EQ(unit.WText(), "0");

    EXPECT_EQ(Run("FNOSUCH", "9"), FloatFailed);
    EXPECT_TRUE(instruction.text.isEmpty());
}

TEST_F(FloatUnitTest, RequestsByCode)
{
    CallArgs args{"3.5"};
    unit.CallForm(FPointSetWText, args);
    EXPECT_EQ(unit.WText(), "3.5");
    args = CallArgs{};
    unit.CallForm(FPointGetWInteger, args);
    // 3.5 comes back as 4, so this request rounds, whereas FIX on the same W below cuts it to 3.
    EXPECT_EQ(args.at(1).toLatin1(), Bytes({0, 0, 0, 4}));
    args = CallArgs{QString::fromLatin1(Bytes({64, 0, 0, 127}))};
    unit.CallForm(FPointSetQBytes, args);
    EXPECT_EQ(unit.QText(), FloatDisplayText(1.5f));
    EXPECT_EQ(unit.CallForm(FPointCompareWQ, args), 1);
    EXPECT_EQ(unit.CallForm(FPointClassifyW, args), 9);
    args = CallArgs{"FIX", "", QString(QChar(0))};
    EXPECT_EQ(unit.CallForm(FPointExecuteFloatInstruction, args), FloatFixResult);
    EXPECT_EQ(args.at(1), QString(QChar(3)));
    args = CallArgs{"FADD", "", QString(QChar(0))};
    unit.CallForm(FPointExecuteFloatInstruction, args);
    EXPECT_EQ(args.at(1), "") << "no text of its own";
    EXPECT_EQ(unit.CallForm(99, args), 0);
    unit.CallForm(FPointResetPeripheral, args);
    EXPECT_EQ(unit.WText(), "0");
    EXPECT_EQ(unit.QText(), "0");
}

TEST_F(FloatUnitTest, ListRowsSpinnersAndRefresh)
{
    RecordingView view;
    unit.AttachView(&view);
    EXPECT_EQ(unit.LastRow(), 61);
    EXPECT_TRUE(unit.RowShown(61));
    EXPECT_EQ(unit.RowAddress(61), 244);
    EXPECT_FALSE(unit.LabelsRed());

    // Byte and word steps run in opposite directions: ByteUp adds 1 to the first address, WordUp
    // takes 4 away.
    EXPECT_TRUE(unit.ByteUp());
    EXPECT_TRUE(unit.ByteUp());
    EXPECT_TRUE(unit.LabelsRed());
    view.rows.clear();
    // Bytes 4 to 7 straddle two rows, one covering 2 to 5 and the other 6 to 9, so both are
    // reported in a single call.
    memory.StoreBytes(4, Bytes({1, 2, 3, 4}));
    EXPECT_EQ(view.rows, (QList<QPair<int, int>>{{0, 1}})) << "rows at 2 and 6";

    // 61 steps of 4 lead from 2 to 246, the last address where a row can start.
    while (unit.WordDown()) {
    }
    EXPECT_EQ(unit.FirstRowAddress(), 246);
    EXPECT_TRUE(unit.RowShown(0));
    EXPECT_FALSE(unit.RowShown(1));
    EXPECT_FALSE(unit.ByteUp());
    EXPECT_TRUE(unit.WordUp());
    EXPECT_TRUE(unit.ByteUp());
    EXPECT_EQ(unit.FirstRowAddress(), 243);
    EXPECT_FALSE(unit.WordDown()) << "243 + 4 passes the end";
    while (unit.ByteDown()) {
    }
    EXPECT_EQ(unit.FirstRowAddress(), 0);
    EXPECT_FALSE(unit.WordUp());
    // The view is local to the test and the unit outlives it, so it must be detached before it
    // goes.
    unit.AttachView(nullptr);
}

TEST_F(FloatUnitTest, EditingARow)
{
    memory.StoreBytes(0, Bytes({5, 0, 0, 255}));
    EXPECT_EQ(unit.RowText(0), "NaN");
    // The last argument is the text the row showed before. Writing an unchanged NaN back could
    // lose the 5, since many bit patterns show as NaN.
    EXPECT_EQ(unit.CommitRow(0, "NaN", "NaN"), "NaN");
    EXPECT_EQ(Memory(0, 4), Bytes({5, 0, 0, 255})) << "an unchanged row keeps its bytes";

    EXPECT_EQ(unit.CommitRow(0, "1.5", "NaN"), FloatDisplayText(1.5f));
    EXPECT_EQ(Memory(0, 4), Bytes({64, 0, 0, 127}));
    EXPECT_EQ(unit.CommitRow(0, "rubbish", "1.5"), FloatDisplayText(1.5f));
    // 1e400 is refused like any unreadable text, where FLOADW turns 1E39 into infinity.
    EXPECT_EQ(unit.CommitRow(0, "1e400", "1.5"), FloatDisplayText(1.5f));
    EXPECT_EQ(Memory(0, 4), Bytes({64, 0, 0, 127}));

    test::SessionLabels().ResizeDataMemoryLabels(test::SessionLabels().DataMemoryEnd()); // every label goes
    EXPECT_EQ(unit.RowCaption(1), "FP 4");
}

} // namespace
} // namespace morva::test

/*
 * Pins four separate rules: how an address is offset by a register, how a program image records
 * its own length, how data memory addresses get their labels, and which board features exclude
 * each other. The address function reports overflow by an empty result, and the board rule returns
 * an empty text when all is well. The label tests work on a MemoryLabels table, whose size has to
 * be set before labels can be stored in it.
 */
#include "instructions/core/MemoryLabels.h"
#include "instructions/core/ProgramRules.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

using namespace morva;

TEST(EffectiveAddress, OffsetsByTheRegisterOfTheForm)
{
    struct Case { bool indexed, noj, iasj, taskQueue; qint16 scale; qint16 expected; };
    const Case cases[] = {
        {true, false, false, false, 0, 26},  // indexed: I times 8
        {true, false, false, false, 1, 12},  // indexed with its own scale
        {false, false, false, true, 0, 15},  // task queue: J
        {false, false, false, true, 3, 25},
        {false, true, false, true, 0, 10},   // "NOJ:" in the task queue: no offset
        {false, false, true, false, 0, 12},  // "IASJ:": I
        {false, false, true, true, 0, 12},
        {true, false, true, false, 0, 12},   // indexed with "IASJ:": I times 1
        {true, true, false, true, 0, 26},    // indexed with "NOJ:": I times 8
        {false, false, false, false, 0, 10}, // plain
        {true, true, true, true, 0, 10},
    };
    for (const Case& c : cases) {
        const AddressOffsets offsets{c.noj, c.iasj, c.taskQueue, 2, 5};
        EXPECT_EQ(EffectiveAddress(10, c.indexed, c.scale, offsets), c.expected)
            << c.indexed << c.noj << c.iasj << c.taskQueue << " scale " << c.scale;
    }
}

TEST(EffectiveAddress, OverflowIsReportedToTheCaller)
{
    const auto withI = [](qint16 i) { return AddressOffsets{false, false, false, i, 0}; };
    // 4096 * 8 is 32768, one more than a signed 16-bit number holds.
    EXPECT_EQ(EffectiveAddress(10, true, 0, withI(4096)), std::nullopt); // 4096 * 8
    // The sum is checked as well as the product: 767 + 32000 is exactly 32767 and passes, while
    // 768 in the next line goes one over.
    EXPECT_EQ(EffectiveAddress(767, true, 1, withI(32000)), 32767);
    EXPECT_EQ(EffectiveAddress(768, true, 1, withI(32000)), std::nullopt);
    EXPECT_EQ(EffectiveAddress(10, true, 1, withI(-100)), -90);
}

TEST(StampImageLength, WritesTheLastAddressOnce)
{
    QByteArray image(100, '\0');
    // The last address is the size less one, stored in bytes 46 and 47 with the high byte first.
    // For 100 bytes that is 0 and 99.
    const QByteArray stamped = StampImageLength(image);
    EXPECT_EQ(stamped.at(46), 0);
    EXPECT_EQ(stamped.at(47), 99);
    EXPECT_EQ(stamped.size(), 100);
    EXPECT_EQ(StampImageLength(stamped), stamped);

    QByteArray big(1000, '\0');
    // 999 is 3 * 256 + 231. The cast is needed because 231 would come out negative where char is
    // signed.
    EXPECT_EQ(quint8(StampImageLength(big).at(46)), 3);
    EXPECT_EQ(quint8(StampImageLength(big).at(47)), 231);

    QByteArray set(100, '\0');
    // A value already in these bytes counts as a stamp and is left alone, even if it doesn't match
    // the size. Images too short to hold the two bytes also come back unchanged.
    set[47] = 5;
    EXPECT_EQ(StampImageLength(set), set);
    EXPECT_EQ(StampImageLength(QByteArray()), QByteArray());
    EXPECT_EQ(StampImageLength(QByteArray(10, '\0')), QByteArray(10, '\0'));
}

TEST(SetMemLabel, LabelsTheFirstByteOfEveryElement)
{
    MemoryLabels table;
    // Takes the last address, not a count, so 15 gives 16 entries.
    table.SetDataMemoryEnd(15);
    // A reference, so the checks below see each later change to the table.
    const QList<DataMemoryLabel>& labels = table.DataMemoryLabels();
    // A word takes two bytes, so three elements from address 10 get their labels at 10, 12 and 14,
    // and 11 stays empty. The highest index is the count less one.
    table.SetMemLabel(10, "POS", "DEFWORD", 3);
    ASSERT_EQ(labels.size(), 16);
    EXPECT_EQ(labels[10].label, "POS(0)");
    EXPECT_EQ(labels[11].label, "");
    EXPECT_EQ(labels[12].label, "POS(1)");
    EXPECT_EQ(labels[14].label, "POS(2)");
    EXPECT_EQ(labels[14].defType, "DEFWORD");
    EXPECT_EQ(labels[14].highestIndex, 2);

    table.SetMemLabel(15, "LAST", "DEFBYTE", 1); // the last address can be labelled
    EXPECT_EQ(labels[15].label, "LAST");
    EXPECT_EQ(labels[15].highestIndex, 0);
    table.SetMemLabel(12, "ARR", "DEFLONG", 5); // elements past the end are skipped
    EXPECT_EQ(labels[12].label, "ARR(0)");
    // Addresses outside the memory are ignored without a message, and a DEFSEM gets no label here.
    table.SetMemLabel(16, "OUT", "DEFBYTE", 1);
    table.SetMemLabel(-1, "OUT", "DEFBYTE", 1);
    table.SetMemLabel(0, "SEM", "DEFSEM", 1);
    EXPECT_EQ(labels[0].label, "");
    EXPECT_TRUE(test::Doubles().errorBox.shown.isEmpty());

    // An unknown type is the one case that is reported; the label at address 0 stays empty.
    table.SetMemLabel(0, "X", "DEFTHING", 1);
    ASSERT_EQ(test::Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(test::Doubles().errorBox.shown[0].text,
              "Internal error 111123-1: Unknown Typ in SetMemLabel. Please report to Morva.");
    EXPECT_EQ(labels[0].label, "");
}

TEST(ClearSymbolLabels, EmptiesNamesAndRedrawsTheRows)
{
    MemoryLabels table;
    table.SetInputSymbolName(0, "START");
    table.SetOutputSymbolName(100, "LAMP");
    table.ClearSymbolLabels();
    EXPECT_EQ(table.InputSymbolName(0), "");
    EXPECT_EQ(table.OutputSymbolName(100), "");
    // Without data memory there is nothing to clear, so the count doesn't move; after the second
    // call below it is 1, not 2.
    EXPECT_EQ(table.DataMemoryLabelsCleared(), 0); // no data memory yet

    table.SetDataMemoryEnd(3);
    table.SetMemLabel(1, "V", "DEFBYTE", 1);
    // Just the name goes: the type stored for the address survives the clearing.
    table.ClearSymbolLabels();
    EXPECT_EQ(table.DataMemoryLabels()[1].label, "");
    EXPECT_EQ(table.DataMemoryLabels()[1].defType, "DEFBYTE");
    EXPECT_EQ(table.DataMemoryLabelsCleared(), 1);
}

TEST(CheckBoardRules, KexBoardsCannotMixAnalogOutputsWithCounters)
{
    const QString message = "With an Kex730 you may not have AnOutA/AnoutB in a program and use the OBCA instructions "
                            "in the same program. Please see the Morva Knowledge Base for more information.";
    // The board name has a suffix here and the rule still applies to it. Either feature alone is
    // allowed, and other boards, or no board name, may have both.
    EXPECT_EQ(CheckBoardRules("Kex730-B", true, false), "");
    EXPECT_EQ(CheckBoardRules("Kex730-B", false, true), "");
    EXPECT_EQ(CheckBoardRules("Kex730-B", true, true), message);
    EXPECT_EQ(CheckBoardRules("Kex26", true, true), "");
    EXPECT_EQ(CheckBoardRules("", true, true), "");
}

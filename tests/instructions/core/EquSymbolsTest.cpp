/*
 * Checks the table of "#EQU" symbols: Define stores a value under a name, and Resolve and LookUp
 * find it again without regard to case or a trailing colon. A value is resolved once, when it is
 * defined, so the order of definitions matters. Refused definitions return -1 and leave the
 * earlier ones as they were.
 */
#include "instructions/core/EquSymbols.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

using namespace morva;

namespace {

class HashSymbols : public ::testing::Test {
protected:
    EquSymbolTable table;
};

} // namespace

TEST_F(HashSymbols, NamesAreFoundInAnyCaseWithOrWithoutAColon)
{
    ASSERT_EQ(table.Define("5", "Speed", 1), 0);
    for (const QString& name : QStringList{"SPEED", "speed", "speed:", "Speed"})
        EXPECT_EQ(table.Resolve(name), "5") << name.toStdString();
    EXPECT_EQ(table.Resolve(" Speed"), " Speed"); // nothing is trimmed
    EXPECT_EQ(table.Resolve("12"), "12");
    EXPECT_EQ(table.Resolve("other"), "other");

    // On a miss only the default comes back, and both output arguments keep what the caller put
    // there.
    qint32 kind = -7;
    QString stored = "untouched";
    EXPECT_EQ(table.LookUp("nothing", kind, stored, "dflt"), "dflt");
    EXPECT_EQ(kind, -7);
    EXPECT_EQ(stored, "untouched");
    EXPECT_EQ(table.LookUp("speed:", kind, stored, ""), "5");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(stored, "Speed");
}

TEST_F(HashSymbols, ValuesResolveOneLevelAtDefinitionTime)
{
    ASSERT_EQ(table.Define("5", "Low", 1), 0);
    ASSERT_EQ(table.Define("Low", "Level", 1), 0);
    EXPECT_EQ(table.Resolve("Level"), "5");

    // In the reverse order "Low" is still unknown when "Level" is defined, so the word itself is
    // stored, and a later definition does not change it.
    table.Clear();
    ASSERT_EQ(table.Define("Low", "Level", 1), 0);
    ASSERT_EQ(table.Define("5", "Low", 1), 0);
    EXPECT_EQ(table.Resolve("Level"), "Low");
}

TEST_F(HashSymbols, ASecondDefinitionIsRefusedAndTheFirstKept)
{
    ASSERT_EQ(table.Define("1", "Speed:", 1), 0);
    EXPECT_EQ(table.Define("2", "SPEED", 1), -1);
    ASSERT_EQ(test::Doubles().errorBox.shown.size(), 1);
    // The message spells the name as in the refused definition, without its colon, not as first
    // stored.
    EXPECT_EQ(test::Doubles().errorBox.shown[0].text, "SPEED is defined more than once");
    EXPECT_EQ(table.Resolve("speed"), "1");

    QString message;
    EXPECT_EQ(table.Define("3", "speed:", 1, &message), -1);
    EXPECT_EQ(message, "speed is defined more than once");
    EXPECT_EQ(test::Doubles().errorBox.shown.size(), 1); // handed back, not shown
    EXPECT_EQ(table.Records().size(), 1);
}

TEST_F(HashSymbols, TheTableIsRefusedCleanlyWhenFull)
{
    for (int i = 0; i < MaxHashSymbols; ++i)
        ASSERT_EQ(table.Define("1", "S" + QString::number(i), 1), 0);
    QString message;
    EXPECT_EQ(table.Define("1", "OneMore", 1, &message), -1);
    EXPECT_TRUE(message.startsWith("Too many #EQU symbols"));
    // The refused symbol must not disturb those already stored, so one with a high number is
    // looked up.
    EXPECT_EQ(table.Resolve("S32766"), "1");
}

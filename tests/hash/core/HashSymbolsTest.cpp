/*
 * Tests the #EQU symbol functions: defining, resolving and looking up names regardless of case or
 * a trailing colon. They work on one table shared by the whole program, so the fixture clears it
 * before and after each test. DefineSymbol takes the value first and the name second.
 */
#include "hash/core/HashGeneration.h"
#include "hash/core/HashSymbols.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

using namespace morva;

namespace {

class HashSymbols : public ::testing::Test {
protected:
    void SetUp() override { ClearSymbols(); }
    void TearDown() override { ClearSymbols(); }
};

} // namespace

TEST_F(HashSymbols, NamesAreFoundInAnyCaseWithOrWithoutAColon)
{
    ASSERT_EQ(DefineSymbol("5", "Speed", 1), 0);
    for (const QString& name : QStringList{"SPEED", "speed", "speed:", "Speed"})
        EXPECT_EQ(ResolveSymbol(name), "5") << name.toStdString();
    EXPECT_EQ(ResolveSymbol(" Speed"), " Speed"); // nothing is trimmed
    EXPECT_EQ(ResolveSymbol("12"), "12");
    EXPECT_EQ(ResolveSymbol("other"), "other");

    // These start values show that a failed lookup returns the default and leaves both output
    // arguments alone.
    qint32 kind = -7;
    QString stored = "untouched";
    EXPECT_EQ(LookUpSymbol("nothing", kind, stored, "dflt"), "dflt");
    EXPECT_EQ(kind, -7);
    EXPECT_EQ(stored, "untouched");
    EXPECT_EQ(LookUpSymbol("speed:", kind, stored, ""), "5");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(stored, "Speed");
}

TEST_F(HashSymbols, ValuesResolveOneLevelAtDefinitionTime)
{
    // Low is already known here, so Level is stored as 5. In the opposite order below, Level keeps
    // the text Low: defining Low later does not change it, and resolving does not follow the
    // chain.
    ASSERT_EQ(DefineSymbol("5", "Low", 1), 0);
    ASSERT_EQ(DefineSymbol("Low", "Level", 1), 0);
    EXPECT_EQ(ResolveSymbol("Level"), "5");

    ClearSymbols();
    ASSERT_EQ(DefineSymbol("Low", "Level", 1), 0);
    ASSERT_EQ(DefineSymbol("5", "Low", 1), 0);
    EXPECT_EQ(ResolveSymbol("Level"), "Low");
}

TEST_F(HashSymbols, ASecondDefinitionIsRefusedAndTheFirstKept)
{
    ASSERT_EQ(DefineSymbol("1", "Speed:", 1), 0);
    EXPECT_EQ(DefineSymbol("2", "SPEED", 1), -1);
    ASSERT_EQ(test::Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(test::Doubles().errorBox.shown[0].text, "SPEED is defined more than once");
    EXPECT_EQ(ResolveSymbol("speed"), "1");

    // With a message argument the error goes to the caller instead of the error box. The colon of
    // the name is dropped from the text.
    QString message;
    EXPECT_EQ(DefineSymbol("3", "speed:", 1, &message), -1);
    EXPECT_EQ(message, "speed is defined more than once");
    EXPECT_EQ(test::Doubles().errorBox.shown.size(), 1); // handed back, not shown
    EXPECT_EQ(SymbolRecords().size(), 1);
}

TEST_F(HashSymbols, TheTableIsRefusedCleanlyWhenFull)
{
    for (int i = 0; i < MaxHashSymbols; ++i)
        ASSERT_EQ(DefineSymbol("1", "S" + QString::number(i), 1), 0);
    QString message;
    EXPECT_EQ(DefineSymbol("1", "OneMore", 1, &message), -1);
    EXPECT_TRUE(message.startsWith("Too many #EQU symbols"));
    // An unknown name would come back as itself, so "1" proves that this entry survived the
    // refused definition.
    EXPECT_EQ(ResolveSymbol("S32766"), "1");
}

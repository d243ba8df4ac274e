/*
 * Checks which dialect numbers are valid, what selecting one sets off, and how dialects are
 * compared and shown. SelectDialect is the centre: it rebuilds the InstructionSet's table, resets
 * state in MemoryLabels and calls the DialectFollowers, which a recording double turns into a list
 * of texts, so both the calls and their order can be compared. The other tests call the plain
 * functions on numbers and entry texts.
 */
#include "instructions/core/Dialects.h"
#include "instructions/core/InstructionSet.h"
#include "instructions/core/InstructionTable.h"
#include "instructions/core/MemoryLabels.h"
#include "shell/core/windows/MainWindowRequests.h"
#include "shell/core/windows/WindowRegistry.h"

#include <gtest/gtest.h>

using namespace morva;

namespace {

// What followed each change of dialect, in order.
class RecordingFollowers : public DialectFollowers {
public:
    // Each override adds one line to the same list, so a call that should not happen shows up just
    // as a wrong order does.
    void RebuildBoardTypes() override { calls.append(QStringLiteral("board types")); }
    void SetSubStackSize(int levels) override { calls.append(QStringLiteral("stack %1").arg(levels)); }
    void RefreshIOPanel() override { calls.append(QStringLiteral("I/O panel")); }
    void ShowDialectRows(int dialectByte) override { calls.append(QStringLiteral("rows %1").arg(dialectByte)); }

    QStringList calls;
};

} // namespace

TEST(Dialects, ValidNumbersOnly)
{
    // The numbers are 64 bits wide on purpose. Cut to 16 bits, 65541 would pass as 5 and 65535 as
    // -1, so the check has to see the full value.
    for (qint64 d : {-1, 0, 7, 15, 16, 29, 100, 101})
        EXPECT_TRUE(IsValidDialect(d)) << d;
    for (qint64 d : {-2, 30, 99, 102, 65535, 65536 + 5, 65536 + 100, -65536 - 1})
        EXPECT_FALSE(IsValidDialect(d)) << d;

    // The deeper stack starts at 12, and -1 gets it as well.
    EXPECT_EQ(SubStackSize(11), 4);
    EXPECT_EQ(SubStackSize(0), 4);
    EXPECT_EQ(SubStackSize(12), 6);
    EXPECT_EQ(SubStackSize(100), 6);
    EXPECT_EQ(SubStackSize(-1), 6);

    // Codes 0 to 13 and 20 to 99 make 14 + 80 = 94, so position 14 already holds 20.
    const QString tsp = TspDialectCodes();
    ASSERT_EQ(tsp.size(), 94);
    EXPECT_EQ(tsp.at(13), QChar(13));
    EXPECT_EQ(tsp.at(14), QChar(20));
    EXPECT_EQ(tsp.back(), QChar(99));
}

TEST(SelectDialect, BuildsOnceForEachDialect)
{
    // The first selection builds also for dialect 0.
    InstructionSet instructions;
    // A new set already reports dialect 0 as current. Comparing numbers alone would therefore skip
    // this first build and leave the table empty.
    RecordingFollowers followers;
    MemoryLabels labels;
    SelectDialect(instructions, 0, followers, labels);
    EXPECT_EQ(instructions.TableDialect(), 0);
    EXPECT_EQ(instructions.CurrentDialect(), 0);
    EXPECT_EQ(instructions.TspDialectSet(), TspDialectCodes());
    EXPECT_GT(instructions.Table().Count(), 0);
    EXPECT_EQ(followers.calls, QStringList({"board types", "stack 4"}));

    // The same dialect again: nothing at all happens.
    followers.calls.clear();
    // Sets a flag that a rebuild clears; finding it still set afterwards proves that no rebuild
    // took place.
    labels.NoteQuickLaneAlertShown();
    const int entries = instructions.Table().Count();
    SelectDialect(instructions, 0, followers, labels);
    EXPECT_TRUE(followers.calls.isEmpty());
    EXPECT_TRUE(labels.QuickLaneAlertShown());
    EXPECT_EQ(instructions.Table().Count(), entries);

    // Another dialect rebuilds everything.
    SelectDialect(instructions, -1, followers, labels);
    EXPECT_EQ(instructions.CurrentDialect(), -1);
    EXPECT_EQ(instructions.TableDialect(), -1);
    EXPECT_FALSE(labels.QuickLaneAlertShown());
    // -1 admits rows of different dialects together, hence the larger table.
    EXPECT_GT(instructions.Table().Count(), entries);
    EXPECT_EQ(followers.calls, QStringList({"board types", "stack 6"}));

    // Each instruction set holds its own vocabulary and dialects.
    const InstructionSet other;
    EXPECT_EQ(other.Table().Count(), 0);
    EXPECT_FALSE(other.VocabularyBuilt());
    EXPECT_EQ(other.CurrentDialect(), 0);
}

TEST(CompareDialects, GenerationsAndAnythingGoes)
{
    struct Case { QString board, program; int result; };
    // 0 means the same dialect, -1 a difference that stays within a generation and -2 one that
    // crosses it, as between 15 and 16 or 5 and 100. "Anything goes" as the program gives -1
    // against board 16, but as the board it gives -2 against program 20. 65535 is -1 read as 16
    // bits, so the two compare as equal.
    const Case cases[] = {
        {"16", "16", 0}, {"16", "-1", -1}, {"17", "16", -1}, {"15", "16", -2}, {"16", "5", -2}, {"-1", "20", -2},
        {"-1", "5", -1}, {"65535", "-1", 0}, {"-1", "65535", 0}, {"5", "65535", -1}, {"100", "101", -1},
        {"100", "5", -2},
    };
    InstructionSet instructions;
    for (const Case& c : cases) {
        EXPECT_EQ(CompareDialects(instructions, c.board, c.program), c.result)
            << c.board.toStdString() << "/" << c.program.toStdString();
        // The comparison also stores the board's dialect in the set, in its normalised form.
        EXPECT_EQ(instructions.BoardDialect(), NormaliseDialect(c.board.toInt()));
    }
}

TEST(Dialects, EntryTextsAndCaptions)
{
    EXPECT_EQ(DialectFieldCaption(5), "D = 5");
    EXPECT_EQ(DialectFieldCaption(16), "D = 16");
    EXPECT_EQ(DialectFieldCaption(-1), "D = -1 (Anything goes)");
    EXPECT_EQ(DialectEntryText(-1), "Anything goes");
    EXPECT_EQ(DialectEntryText(12), "12");

    EXPECT_EQ(DialectFromEntry("7abc"), 7);
    EXPECT_EQ(DialectFromEntry("Anything goes"), -1);
    // The words count only in their exact case; otherwise the text is read as a number, and
    // without leading digits that is 0.
    EXPECT_EQ(DialectFromEntry("anything goes"), 0);
    EXPECT_EQ(DialectFromEntry(" 12.5"), 12);
    // Halves go to the even number: 12.5 gives 12, but 13.5 gives 14.
    EXPECT_EQ(DialectFromEntry("13.5"), 14);
    EXPECT_FALSE(IsValidDialect(DialectFromEntry("65535")));
    EXPECT_FALSE(IsValidDialect(DialectFromEntry("65541"))); // not wrapped to 5

    const QString help = DialectHelpText();
    EXPECT_TRUE(help.startsWith(QString(25, u' ') + "About dialects\r\n\r\n\"Dialect\" is the language version"));
    EXPECT_TRUE(help.contains("numbers from 100 and up."));
    EXPECT_TRUE(help.contains("click the \"Anything goes\" button or enter -1."));
    EXPECT_TRUE(help.endsWith("in your web browser."));
}

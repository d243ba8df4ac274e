#include "boards/core/BoardIdentifier.h"
#include "boards/core/BoardTypeChoice.h"
#include "instructions/core/CurrentBoard.h"
#include "support/SessionInstructions.h"
#include "shell/core/startup/AppState.h"
#include "support/BoardStandIns.h"
#include "support/Doubles.h"

#include <functional>
#include <gtest/gtest.h>

using namespace morva;
using morva::test::Doubles;

namespace {

int indexOf(const BoardTypeChoice& choice, const QString& name)
{
    // A name that is not in the list gives -1, the same value as no selection.
    return int(choice.Names().indexOf(name));
}

} // namespace

TEST(BoardTypeChoice, PreselectsTheBoardsOwnModelIgnoringCase)
{
    StandInBoardIdentifier link;
    CurrentBoard board{test::SessionInstructions()};
    BoardTypeChoice choice(link, board);
    choice.RebuildBoardList();
    const struct {
        const char* boardName;
        const char* selected; // nullptr: the selection stays
    } cases[] = {
        {"KEX732", "Kex732"},
        {"Ow5+16ZENDO", "Ow5+16Zendo"},
        {"Lim-RT+16ZENDO", "Lim-RT+16Zendo"},
        {"Pel857", "Pel857"},
        {"KEX41EDU", nullptr},
        {"OBU06", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boardName);
        board.SetCurrentBoardName(c.boardName);
        EXPECT_EQ(choice.Preselection(-1), c.selected ? indexOf(choice, c.selected) : -1);
        // Two different fallbacks show that the argument itself comes back when nothing matches:
        // for "OBU06" the results are -1 and then 7. A match such as "KEX732" overrides both.
        EXPECT_EQ(choice.Preselection(7), c.selected ? indexOf(choice, c.selected) : 7);
    }
}

TEST(BoardTypeChoice, ChoosingHandsOverTheModelsRecord)
{
    State().shell.CommandArguments = {"/GoRarOR"};
    test::SessionInstructions().SetCurrentDialect(0);
    StandInBoardIdentifier link;
    CurrentBoard board{test::SessionInstructions()};
    const ProgramRun run{State().shell};
    BoardTypeChoice choice(link, board, &run);
    choice.RebuildBoardList();
    ASSERT_EQ(choice.Rows().first().name, "RarOR");

    // With RarOR first every index is one later, and still picks its own record.
    const int kex26 = indexOf(choice, "Kex26+32Zendo");
    EXPECT_TRUE(choice.Choose(kex26));
    ASSERT_EQ(link.records.size(), 1);
    EXPECT_EQ(link.records.first(), choice.Rows().at(kex26).record);
    EXPECT_EQ(RecordByte(link.records.first(), RecordBoardTypeCode), 13);
    EXPECT_EQ(Doubles().sounds.beeps, 0);
}

TEST(BoardTypeChoice, NoModelOrALinkedBoardBeepsAndSendsNothing)
{
    StandInBoardIdentifier link;
    CurrentBoard board{test::SessionInstructions()};
    BoardTypeChoice choice(link, board);
    choice.RebuildBoardList();

    EXPECT_FALSE(choice.Choose(-1));
    EXPECT_EQ(Doubles().sounds.beeps, 1);

    // Index 0 is a valid model, so this refusal can come only from the link being up; the count
    // rises from 1 to 2.
    link.linked = true;
    EXPECT_FALSE(choice.Choose(0));
    EXPECT_EQ(Doubles().sounds.beeps, 2);
    EXPECT_TRUE(link.records.isEmpty());
}

namespace {

// Identification that puts "Anything goes" in force, which rebuilds the list at once.
class DialectChangingIdentifier : public StandInBoardIdentifier {
public:
    void IdentifyBoard(const QByteArray& record) override
    {
        test::SessionInstructions().SetCurrentDialect(-1);
        if (rebuild)
            rebuild();
        // The base class stores the record only after the rebuild, so a record that merely
        // referred into the old list would show up here as changed or gone.
        StandInBoardIdentifier::IdentifyBoard(record);
    }
    std::function<void()> rebuild;
};

} // namespace

TEST(BoardTypeChoice, TheRecordSentIsTheOneChosenEvenWhenTheListIsRebuiltMeanwhile)
{
    test::SessionInstructions().SetCurrentDialect(0);
    DialectChangingIdentifier link;
    CurrentBoard board{test::SessionInstructions()};
    BoardTypeChoice choice(link, board);
    link.rebuild = [&choice] { choice.RebuildBoardList(); };
    choice.RebuildBoardList();

    ASSERT_TRUE(choice.Choose(indexOf(choice, "Vd31")));
    ASSERT_EQ(link.records.size(), 1);
    // The record sent keeps the depth 4 of dialect 0, under which the user chose; the rebuilt row
    // for the same model already has the 6 of dialect -1.
    EXPECT_EQ(RecordByte(link.records.first(), RecordGosubStackSize), 4);
    EXPECT_EQ(RecordByte(choice.Rows().at(indexOf(choice, "Vd31")).record, RecordGosubStackSize), 6);
}

/*
 * Checks that undoing an attempt at generating hash code puts the state and the output back as
 * they were at the save. A Generator ties a state, an output and a writer together, and random
 * steps drive it before a save, between the save and the restore, and after the restore. The
 * restored generator is compared with a whole copy taken at the save, then with a second generator
 * that went through the same steps without the attempt. Two fixed cases cover a second save and
 * the state that a restore leaves alone.
 */
#include "HashOutputFixture.h"
#include "hash/core/HmiPrintItems.h"
#include "hash/core/RegisterPreservation.h"

#include <random>
#include <vector>

using namespace morva;
using namespace morva::test;

namespace {

struct Step {
    // Picks the case in apply, 0 to 15; any other kind would do nothing.
    int kind;
    int value;
};

// One generator step of many kinds: print items, whole lines, open pieces, register saves, and
// changes to the state's texts and numbers. Reading the text in between hands the open line out
// as the last line, which the snapshot must see through.
void apply(const Step& step, HashCodeWriter& w, PreprocessedOutput& out)
{
    HashGenerationState& s = w.State();
    const QString n = QString::number(step.value);
    const qint32 line = step.value % 3;
    switch (step.kind) {
    case 0: doiiHMIPrintText(w, s.HMIPort, "\"" + n + "\"", line, HashTrace); break;
    case 1: doiiHMIPrintText(w, "7", HexByteItem(step.value), line, HashTrace); break;
    case 2: w.EmitLine("        Recall V" + n, line, HashTrace); break;
    case 3: w.EmitCode("        iiPrintText 251,'" + n, line, HashTrace); break;
    case 4: w.EndLine(line, HashTrace); break;
    case 5: HashUsesX(w, line, HashTrace); break;
    case 6: HashUsesY(w, line, HashTrace); break;
    case 7: HashClobbersW(w, line, HashTrace); break;
    case 8: HashRestoreWIfNecessary(w, line, HashTrace); break;
    case 9: s.EventCodeStrings += "__Ev" + n + ": NV0Byte " + n + "\r\n"; break;
    case 10: s.InsertedCode += "        GoSub H" + n + "\r\n"; s.EventRegistry += n + ","; break;
    case 11: s.GeneratedNvem0Data += "        NV0Byte " + n + "\r\n"; s.NextEventCode = step.value; break;
    // Lengthens one text and overwrites a number, so a restore must bring back both the shorter
    // text and the old number.
    case 12: s.PanelByteCount += step.value; s.ClockHandlerName = "Clock" + n; break;
    case 13: s.XSaved = s.YSaved = s.WSaved = s.WRestoreDue = false; break;
    case 14: (void)out.Text(); break;
    // The result is dropped because only the effect of the reading on the open line matters here.
    case 15: w.EmitCode(",'" + n + "\r\n", line, HashTrace); break;
    }
}

std::vector<Step> randomSteps(std::mt19937& random, int count)
{
    std::uniform_int_distribution<int> kind(0, 15);
    std::uniform_int_distribution<int> value(0, 40);
    std::vector<Step> steps;
    // A braced list is evaluated left to right, so a step draws its kind before its value and one
    // seed gives one sequence with the same standard library.
    for (int i = 0; i < count; ++i)
        steps.push_back({kind(random), value(random)});
    return steps;
}

// The output holds the address of the state and the writer is built from both, so the members must
// stay in this order.
struct Generator {
    HashGenerationState state;
    PreprocessedOutput out{&state};
    HashCodeWriter writer{state, out};

    void run(const std::vector<Step>& steps)
    {
        for (const Step& step : steps)
            apply(step, writer, out);
    }
};

} // namespace

TEST(GenerationSnapshot, RestoringEqualsAWholeCopyOnRandomSequences)
{
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(20240709);
    // A length of 0 is allowed, so empty attempts and saves on an untouched state occur too.
    std::uniform_int_distribution<int> length(0, 25);
    for (int round = 0; round < 300; ++round) {
        const std::vector<Step> before = randomSteps(random, length(random));
        const std::vector<Step> tried = randomSteps(random, length(random));
        const std::vector<Step> after = randomSteps(random, length(random));

        Generator g;
        g.run(before);
        g.writer.SaveGenerationState();
        const HashGenerationState copiedState = g.state;
        // This reads the text between the save and the attempt, which the other generator does not
        // do, so the last comparison also shows that the reading leaves no trace.
        const QString copiedText = g.out.Text();
        g.run(tried);
        g.writer.RestoreGenerationState();
        ASSERT_EQ(g.state, copiedState) << "round " << round;
        ASSERT_EQ(g.out.Text(), copiedText) << "round " << round;

        // Going on from the restored point writes what going on from the copy writes.
        Generator whole;
        whole.run(before);
        whole.run(after);
        g.run(after);
        ASSERT_EQ(g.state, whole.state) << "round " << round;
        ASSERT_EQ(g.out.Text(), whole.out.Text()) << "round " << round;
    }
}

TEST(GenerationSnapshot, OneSlotTheLastSnapshotWins)
{
    Generator g;
    g.writer.EmitLine("one", 0, HashTrace);
    g.writer.SaveGenerationState();
    g.writer.EmitLine("two", 0, HashTrace);
    g.state.SaveXWanted = true;
    g.writer.SaveGenerationState();
    g.writer.EmitLine("three", 0, HashTrace);
    g.state.SaveYWanted = true;
    g.writer.RestoreGenerationState();
    // Lines one and two remain; a return to the first snapshot would leave one line.
    EXPECT_EQ(g.out.Lines().size(), 2);
    EXPECT_TRUE(g.state.SaveXWanted);
    EXPECT_FALSE(g.state.SaveYWanted);
}

TEST(GenerationSnapshot, OutsideTheRecordNothingIsUndone)
{
    Generator g;
    g.writer.SaveGenerationState();
    g.state.HMIPort = "3";
    g.state.Nvem0DataPending = true;
    g.state.ViSiSearchStrings = "x";
    // Taking a label moves the counter on within the attempt, and the restore does not move it
    // back, so the next one is __1.
    EXPECT_EQ(g.state.NextUniqueLabel(), "__0");
    g.writer.RestoreGenerationState();
    EXPECT_EQ(g.state.HMIPort, "3");
    EXPECT_TRUE(g.state.Nvem0DataPending);
    EXPECT_EQ(g.state.ViSiSearchStrings, "x");
    EXPECT_EQ(g.state.NextUniqueLabel(), "__1") << "a label of an undone attempt stays given out";
}

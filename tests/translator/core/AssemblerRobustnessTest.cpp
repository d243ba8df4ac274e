// Arbitrary program text through the whole translation never crashes it (run with the
// sanitizers): every run ends done, abandoned or failed.
#include "AssemblerSupport.h"
#include "support/SessionTranslator.h"
#include "translator/core/TranslatorState.h"

#include <QRandomGenerator>

using namespace morva;
using namespace morva::test;

namespace {

// Draws label, mnemonic, operand and note independently, so operands seldom suit their mnemonic.
// The operand is left out one time in four, and a note follows one time in six.
QString randomLine(QRandomGenerator& random)
{
    static const QStringList labels = {"", "", "L:", "M ", "K", "9x:", ":", "_a:", "T:"};
    static const QStringList words = {
        "LoadX", "GoTo", "Target", "Branch", "BranchM", "SetTimer", "fLoadW", "GoIfMEQ", "GoIfST", "SetS", "iSetS",
        "LaunchTask", "LoopIfTiming", "STTest", "Pause", "LaunchTaskJ", "IIfPrintWFW", "IIPrintText", "StringToUV",
        "PlqCmd0", "NVSetPtr", "aComSetCCB", "Byte", "Address", "EQU", "DEFBYTE", "FEQU", "MEQU", "NVEM0", "NV0Byte",
        "NV0Text", "NV0Space", "NV0Ptr", "NV0fNum", "NOJ:LoadX", "IASJ:Recall", "NOJ:EQU", "RAZED_Text", "WaitOn",
        "EXPERIMENTAL", "AnOutA", "NVPopByte", "Return", "#IF", "Cls", "",
    };
    static const QStringList operands = {
        "", "1", "300", "-1", "'FF", "%101", "T", "\"A\"", "\"\"", "\"a b\"", "L", "M", "K", "!OBCA", "1,2", "1,2,3",
        "1,2,3,4", ",", "1,", ",1", "1,,L", "5,40,L", "643", "16777216", "1.5", "#300", "1,\"AB\",#2", "x;y", "\"",
        "L,1", "1,L", "99999999999", "1e5", "NaN",
    };
    QString line = labels.at(int(random.bounded(labels.size())));
    line += " " + words.at(int(random.bounded(words.size())));
    if (random.bounded(4) != 0)
        line += " " + operands.at(int(random.bounded(operands.size())));
    if (random.bounded(6) == 0)
        line += " ; note";
    return line;
}

class AssemblerRobustnessTest : public AssemblerTest {};

} // namespace

TEST_F(AssemblerRobustnessTest, ArbitraryProgramsNeverBreakTheTranslator)
{
    // The fixed seed gives the same programs on every run, so a failure can be repeated.
    QRandomGenerator random(20240612);
    int done = 0;
    // A hundred programs in each of three dialects; the table is built once a dialect.
    int dialect = 0;
    for (int round = 0; round < 300; ++round) {
        // Starting from 0, which is none of the three dialects, makes round 0 select 23; rounds
        // 100 and 200 then switch to 9 and 3.
        if (const int wanted = round < 100 ? 23 : round < 200 ? 9 : 3; wanted != dialect)
            UseDialect(dialect = wanted);
        test::SessionLabels().ForgetQuickLaneAlert();
        QStringList program;
        // bounded(6) yields 0 to 5, so a program has 1 to 6 lines.
        const int n = 1 + int(random.bounded(6));
        for (int i = 0; i < n; ++i)
            program << randomLine(random);
        // A program that can run off its end asks whether to go on. No ends the run with -2, so
        // both answers are tried.
        Doubles().messages.answers = {random.bounded(2) == 0 ? AnswerYes : AnswerNo};
        const int r = Translate(program);
        // An abandoned run would return 1, which is refused here because nothing in this test
        // requests an abort.
        ASSERT_TRUE(r == 0 || r == -2) << program.join(" | ").toStdString();
        if (r == 0) {
            ++done;
            // The 48 header bytes come before the program's own.
            EXPECT_EQ(image.size(), 48 + outputs.Image.Bytes().size());
        } else {
            EXPECT_TRUE(image.isEmpty());
        }
        EXPECT_FALSE(test::SessionTranslator().TranslationActive);
        EXPECT_EQ(doc->lines, program);
    }
    // Had every program been refused, the size check above would never have run.
    EXPECT_GT(done, 0);
}

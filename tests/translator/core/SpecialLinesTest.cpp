// Lines that pass 2 hands elsewhere or refuses: the Quick-lane and macro forms, operand types
// without an encoder, hash words out of place, and page-0 data out of place.
#include "AssemblerSupport.h"
#include "support/SessionTranslator.h"
#include "instructions/core/InstructionTable.h"
#include "translator/core/TranslationPasses.h"
#include "instructions/core/CurrentBoard.h"
#include "support/SessionInstructions.h"
#include "translator/core/TranslatorState.h"

using namespace morva;
using namespace morva::test;

namespace {

// Expansions that fill the entry's length with 0xAA; an OBCA_ line notes the counter's use.
class FillingEncodings : public SpecialEncodings {
public:
    bool EncodeMacro(PassTwoLine& line) override
    {
        ++macros;
        if (line.UpperMnemonic().startsWith("OBCA_"))
            test::SessionTranslator().UsesOBCA = true;
        return fill(line);
    }
    bool EncodeQuickLane(PassTwoLine& line) override
    {
        ++quickLanes;
        return fill(line);
    }
    int macros = 0;
    int quickLanes = 0;

private:
    static bool fill(PassTwoLine& line)
    {
        line.Bytes() = QByteArray(line.Length(), char(0xAA));
        line.TakeOperand();
        return line.EmitListingLine();
    }
};

int alerts()
{
    int n = 0;
    for (const ShownBox& b : Doubles().messages.boxes)
        n += b.title == "Quick-lane Alert";
    return n;
}

} // namespace

TEST_F(AssemblerTest, TheQuickLaneAlertComesOncePerDialect)
{
    UseDialect(3);
    test::SessionLabels().ForgetQuickLaneAlert();
    // The built-in expansion: the input read, and back to the line's own first byte while off.
    EXPECT_EQ(Translate({" WaitOn 3", "Top: GoTo Top"}), 0);
    EXPECT_EQ(HexBytes(Code()), "40 03 81 00 30 80 00 35");
    ASSERT_EQ(alerts(), 1);
    const ShownBox& box = Doubles().messages.boxes.first();
    EXPECT_EQ(box.style, BoxExclamation);
    EXPECT_EQ(box.text, "Your program uses Quick-lane instructions. In the board you are using these will be automatically translated "
                        "into a sequence of non-Quick-lane instructions. They will also use up register-stack space and use "
                        "Timer 7. See help file for more details.");

    FillingEncodings fill;
    encodings = &fill;
    EXPECT_EQ(Translate({" WaitOn 3", "Top: GoTo Top"}), 0);
    EXPECT_EQ(alerts(), 1); // the same dialect: not again
    EXPECT_EQ(fill.quickLanes, 1);
    EXPECT_EQ(HexBytes(Code()), "AA AA AA AA AA 80 00 35"); // the vocabulary length, 5

    test::SessionLabels().ForgetQuickLaneAlert(); // a change of dialect
    EXPECT_EQ(Translate({" WaitOn 3", "Top: GoTo Top"}), 0);
    EXPECT_EQ(alerts(), 2);
}

TEST_F(AssemblerTest, MacroLinesGoToTheExpansions)
{
    UseDialect(9);
    EXPECT_EQ(Translate({" RAZED_Cls", "Top: GoTo Top"}), 0);
    EXPECT_EQ(HexBytes(Code()), "F0 00 01 C0 00 80 00 35");

    FillingEncodings fill;
    encodings = &fill;
    EXPECT_EQ(Translate({" RAZED_Cls", "Top: GoTo Top"}), 0);
    EXPECT_EQ(fill.macros, 1);
    EXPECT_EQ(HexBytes(Code()), "AA AA AA AA AA 80 00 35");

    // No prefix byte on an expanded line.
    EXPECT_EQ(Translate({" NOJ:RAZED_Cls", "Top: GoTo Top"}), -2);
    EXPECT_EQ(LastError(), "You can't use the NOJ: or IASJ: prefix with RAZED_Cls. The prefixes only go with ordinary instructions.");

    // The board rule of the Kex730, with the counter used before the analog output.
    test::SessionBoard().SetCurrentBoardName("Kex730");
    EXPECT_EQ(Translate({" OBCA_Clr", " AnOutA", "Top: GoTo Top"}), -2);
    EXPECT_TRUE(LastError().startsWith("With an Kex730 you may not have AnOutA/AnoutB in a program"));
    EXPECT_EQ(doc->selected.last(), 1);
    // Another translation starts with the flags cleared.
    EXPECT_EQ(Translate({" AnOutA", "Top: GoTo Top"}), 0);
}

TEST_F(AssemblerTest, AnOperandTypeWithoutEncoderFailsTheTranslation)
{
    auto add = [](const char* name, int opcode, int type, int length, const char* flags) {
        QString n = QString::fromLatin1(name);
        test::SessionInstructions().Table().AddEntry(true, 16, n, opcode, 255, type, 0, length, 0, 100, QString(), QString::fromLatin1(flags), "000");
    };
    add("Reset_Table", 0, 0, 0, "NN");
    add("Odd", 77, 50, 2, "NN");
    add("GoTo", 128, 2, 3, "YN");
    add("End_Of_Table", 0, 0, 0, "NN");
    EXPECT_EQ(Translate({" Odd", "Top: GoTo Top"}), -2);
    ASSERT_FALSE(Doubles().messages.boxes.isEmpty());
    EXPECT_EQ(Doubles().messages.boxes.last().title, "Fatal internal error");
    EXPECT_TRUE(Doubles().messages.boxes.last().text.contains("53"));
    EXPECT_EQ(doc->selected.last(), 0);
    EXPECT_TRUE(image.isEmpty());
}

TEST_F(AssemblerTest, HashWordsOutOfPlace)
{
    UseDialect(23);
    EXPECT_EQ(Translate({" Cls"}), -2);
    EXPECT_EQ(LastError(), "Cls is is a Hash function. Please follow the Hash command syntax");
    EXPECT_EQ(Translate({" HMI"}), -2);
    EXPECT_EQ(LastError(), "HMI is is a Hash command. Please follow the Hash command syntax");
    EXPECT_EQ(Translate({"L: #Cls"}), -2);
    EXPECT_EQ(LastError(), "Unknown Instruction: #Cls\r\nDid you mean this to be a hash command? They must start in column 1.");
}

TEST_F(AssemblerTest, PageZeroDataBeforeTheNvem0DirectiveAreRefused)
{
    // The preprocessor moves such lines behind the directive; the passes refuse them on their own.
    Document({" NV0Byte 1", "Top: GoTo Top"});
    RecordingMonitor quiet;
    const PreprocessedProgram early = PreprocessedProgram::AsWritten({" NV0Byte 1", "Top: GoTo Top"});
    TranslationPasses one(early, *doc, quiet, 65535, 0);
    one.PreloadLabels();
    EXPECT_EQ(one.PassOne(), TranslationPasses::Failed);
    EXPECT_TRUE(one.Failure().message.startsWith("You have a NV0Byte data generating directive before the NVEM0\r\n\r\nNote that from build "
                                       "329"));

    const PreprocessedProgram number = PreprocessedProgram::AsWritten({" NV0fNum 1.5", "Top: GoTo Top"});
    TranslationPasses two(number, *doc, quiet, 65535, 0);
    two.PreloadLabels();
    ASSERT_EQ(two.PassOne(), TranslationPasses::Done);
    EXPECT_EQ(two.PassTwo(), TranslationPasses::Failed);
    EXPECT_EQ(two.Failure().message, "You have an NVEM data creation directive without a preceding NVEM0.");
    EXPECT_EQ(two.Failure().lineIndex, 0);
}

namespace {

// Expansions one byte short of, or one byte over, the length that pass 1 counted.
class MiscountingEncodings : public SpecialEncodings {
public:
    explicit MiscountingEncodings(int change) : change_(change) {}
    bool EncodeMacro(PassTwoLine& line) override
    {
        line.Bytes() = QByteArray(line.Length() + change_, char(0xAA));
        line.SetLength(line.Length() + change_);
        line.TakeOperand();
        return line.EmitListingLine();
    }
    bool EncodeQuickLane(PassTwoLine& line) override { return EncodeMacro(line); }

private:
    int change_;
};

} // namespace

// A line whose bytes differ from what pass 1 counted for it would move every label after it:
// the translation is refused with a box, and no image is made.
TEST_F(AssemblerTest, ALineOfAnotherLengthThanCountedIsRefused)
{
    UseDialect(18);
    for (int change : {-1, 1}) {
        SCOPED_TRACE(change);
        MiscountingEncodings miscount(change);
        encodings = &miscount;
        Doubles().errorBox.shown.clear();
        EXPECT_NE(Translate({" RAZED_Cls", "Halt: GoTo Halt"}), 0);
        EXPECT_EQ(LastError(), "The instruction RAZED_Cls cannot be translated: it takes " + QString::number(5 + change)
                                   + " bytes where 5 were counted for it.");
        EXPECT_TRUE(Code().isEmpty());
    }
}

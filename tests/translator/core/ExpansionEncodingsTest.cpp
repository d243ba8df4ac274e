// The expansions of the macro entries (display, clock-display and counter instructions) and of
// the Quick-lane entries, one source line at a time at a chosen address: golden bytes for every
// member, the operand messages, and the vocabulary length of every such entry in several
// dialects against the bytes its expansion emits.
#include "TranslatorFakes.h"
#include "support/SessionTranslator.h"
#include "instructions/core/CurrentBoard.h"
#include "support/SessionInstructions.h"
#include "instructions/core/InstructionTable.h"
#include "instructions/core/LineText.h"
#include "instructions/core/ProgramRules.h"
#include "instructions/core/VocabularyRows.h"
#include "shell/core/text/NewLine.h"
#include "support/Doubles.h"
#include "support/RegistryPorts.h"
#include "translator/core/CounterEncodings.h"
#include "translator/core/DisplayEncodings.h"
#include "translator/core/ExpansionSteps.h"
#include "translator/core/InstructionExpansions.h"
#include "translator/core/LabelTable.h"
#include "translator/core/QuickLaneEncodings.h"
#include "translator/core/SourceLineParsing.h"
#include "translator/core/TranslatorState.h"
#include "translator/core/TranslatorSymbols.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace morva;
using namespace morva::test;

namespace {

// Gives upper-case pairs separated by single spaces, the form of the golden strings. An emitted
// line can thus be compared as text, and its length found by counting the pairs.
QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// What one line made.
struct Encoded {
    bool ok = false;
    QString bytes;            // hex of what reached the image
    QList<ImageLine> lines;   // its listing entries
    ProgramImage image;
    qint32 length = 0;        // the line's length as pass 2 advances the address
    QString error;            // the message of the failure (the last error box's, when one was shown)
    int reports = 0;          // failure messages given: error boxes shown and the line's own
};

// Expands single source lines without running the two passes. Encode parses a line and looks its
// entry up; EncodeWith expands a record and entry made by either route and gathers everything the
// tests look at into an Encoded.
class ExpansionEncodingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests of Quick-lane entries must switch to a lower dialect themselves, because these
        // entries and the macro entries don't occur in the same dialect.
        UseDialect(18);
        test::SessionTranslator().Labels.Preload();
        // A reference to Loop appears in the golden rows as its address, 01 23.
        test::SessionTranslator().Labels.Add(QStringLiteral("Loop"), 0x0123);
    }

    static void UseDialect(int dialect)
    {
        // The table and the session's current dialect are set together, so that the expansions
        // never work with one dialect's entries while the session names another.
        BuildInstructionTable(test::SessionInstructions().Table(), dialect);
        test::SessionInstructions().SetCurrentDialect(dialect);
    }

    static PassState Pass(qint32 address)
    {
        // Both objects are static so that they outlive the PassState returned below, which is
        // built on the symbol source.
        static RegistryActiveDocument activeDocument;
        static TranslatorSymbolSource symbols{activeDocument, test::SessionLabels().EquSymbols(), test::SessionTranslator()};
        PassState pass(symbols, SessionLabels(), SessionTranslator(), SessionInstructions());
        pass.Address = address;
        // The length is given because the second byte is zero; without it, the text would end
        // there and only C0 would be stored. Each device gets a different pair, so a golden row
        // shows which one an expansion addresses: C0 00 the display, C0 02 the counter and C0 85
        // the second device that RAZED_Dim uses.
        pass.DisplayDeviceBytes = QByteArray("\xC0\x00", 2);
        pass.CounterDeviceBytes = QByteArray("\xC0\x02", 2);
        pass.QvreDeviceBytes = QByteArray("\xC0\x81", 2);
        pass.ProcessorDeviceBytes = QByteArray("\xC0\x85", 2);
        return pass;
    }

    // The source line as pass 2 would see it, expanded through the entry that the lookup finds.
    static Encoded Encode(const QString& source, qint32 address)
    {
        LineRecord record;
        // Field 10 takes the line with its comment, because the listing prints it in full. Parsing
        // works on the copy without the comment, which leaves the mnemonic in field 3.
        record[10] = source;
        QString text = StripComment(source);
        ParseLine(text, record);
        InstructionLookup entry;
        test::SessionInstructions().Table().LookupInstruction(record[3], entry);
        return EncodeWith(record, entry, address);
    }

    static Encoded EncodeWith(LineRecord& record, const InstructionLookup& entry, qint32 address)
    {
        PassState pass = Pass(address);
        ProgramImage image;
        PassTwoLine line(pass, image, record, entry, 0);
        InstructionExpansions expansions;
        // Cleared here so that the error and the count of reports belong to this line alone, also
        // when a test encodes many lines in a loop.
        Doubles().errorBox.shown.clear();
        Encoded out;
        // Only the Quick-lane type is told apart; any other operand type goes to the macro
        // expansion. The tests that call Encode must therefore choose a dialect that holds the
        // instruction.
        out.ok = entry.operandType == OperandType::QuickLane ? expansions.EncodeQuickLane(line) : expansions.EncodeMacro(line);
        out.bytes = hex(image.Bytes());
        out.lines = image.Lines();
        // The listing entries alone are not enough later: formatting one, or reading its bytes,
        // also needs the image, and the local one ends with this call.
        out.image = image;
        out.length = line.Length();
        if (!Doubles().errorBox.shown.isEmpty())
            out.error = Doubles().errorBox.shown.last().text;
        // A line can report through an error box or through the pass. When both happened, the
        // pass's message is the one kept.
        if (!pass.FailureMessage.isEmpty())
            out.error = pass.FailureMessage;
        // Both ways are added up, so a test that expects 1 also catches a failure reported twice.
        out.reports = int(Doubles().errorBox.shown.size()) + (pass.FailureMessage.isEmpty() ? 0 : 1);
        // Pointer mode must not outlast the line that needed it, or operands of later lines would
        // be read under the wrong rules. This is checked after failing lines as well as good ones.
        EXPECT_FALSE(pass.NvPointerMode);
        return out;
    }
};

// The address is part of each row because some expansions jump into or just past their own line,
// so their bytes change with the place where the line stands.
struct GoldenRow {
    const char* line;
    qint32 address;
    const char* bytes;
};

// Takes the encoder as a function pointer because Encode is a protected member of the fixture:
// this free function can't name it, but the test bodies, which derive from the fixture, can pass
// it in.
void expectRows(const QList<GoldenRow>& rows, Encoded (*encode)(const QString&, qint32))
{
    for (const GoldenRow& row : rows) {
        SCOPED_TRACE(row.line);
        const Encoded e = encode(QString::fromLatin1(row.line), row.address);
        EXPECT_TRUE(e.ok) << e.error.toStdString();
        EXPECT_EQ(e.bytes, QString::fromLatin1(row.bytes));
        // The vocabulary length (and RAZED_Text's count) equals the bytes emitted.
        EXPECT_EQ(e.length, QString::fromLatin1(row.bytes).split(u' ').size());
    }
}

} // namespace

TEST_F(ExpansionEncodingsTest, EveryDisplayMemberEmitsItsBytes)
{
    // RAZED_WaitIdle ends in its own address, 03 00, so it jumps back to its start. RAZED_Text
    // counts "Hi" and 33 as three characters, 48 69 21, behind the count 03. RAZED_Dim 8,0,255
    // emits its second argument before its first: 00 goes with F1 0A 00 and 08 with F1 0A 01, and
    // 255 follows separately as FF.
    const QList<GoldenRow> rows = {
        {" RAZED_GCRAM '1234", 0x0200, "F3 03 12 34 F3 05 F1 05 00 F0 03 01 C0 00"},
        {" RAZED_CharX", 0x0200, "F1 02 00 F1 09 01 F0 04 00 C0 00"},
        {" RAZED_NVText 7", 0x0200, "F3 1F 07 00 F0 04 00 C0 00"},
        {" RAZED_GoIfBusy Loop", 0x0200, "F0 00 00 C0 00 F1 0E 00 FF 01 23"},
        {" RAZED_GoIfIdle Loop", 0x0200, "F0 00 00 C0 00 F1 0F 00 FF 01 23"},
        {" RAZED_WaitIdle", 0x0300, "F0 00 00 C0 00 F1 0E 00 FF 03 00"},
        {" RAZED_Cls", 0x0200, "F0 00 01 C0 00"},
        {" RAZED_CurOn", 0x0200, "F0 00 03 C0 00"},
        {" RAZED_CurOff", 0x0200, "F0 00 02 C0 00"},
        {" RAZED_CurBlink", 0x0200, "F0 00 04 C0 00"},
        {" RAZED_RUT", 0x0200, "F0 00 7F C0 00 F1 01 00"},
        {" RAZED_Type 2", 0x0200, "F1 0A 00 02 F0 01 00 C0 00"},
        {" RAZED_UDecDispXVW", 0x0200, "F1 02 00 F0 01 01 C0 00"},
        {" RAZED_UDecDispMVW 10", 0x0200, "45 0A F1 02 00 F0 01 01 C0 00"},
        {" RAZED_UDecDispXFW", 0x0200, "F1 02 00 F0 01 02 C0 00"},
        {" RAZED_UDecDispMFW 'FF", 0x0200, "45 FF F1 02 00 F0 01 02 C0 00"},
        {" RAZED_SDecDispXVW", 0x0200, "F1 02 00 F0 01 03 C0 00"},
        {" RAZED_SDecDispMVW 0", 0x0200, "45 00 F1 02 00 F0 01 03 C0 00"},
        {" RAZED_SDecDispXFW", 0x0200, "F1 02 00 F0 01 04 C0 00"},
        {" RAZED_SDecDispMFW 3", 0x0200, "45 03 F1 02 00 F0 01 04 C0 00"},
        {" RAZED_HexDispX", 0x0200, "F1 02 00 F0 01 05 C0 00"},
        {" RAZED_SpclChar 6", 0x0200, "F1 0A 00 06 F0 01 06 C0 00"},
        {" RAZED_SetCur 1,5", 0x0200, "F1 0A 00 01 F1 0A 01 05 F0 02 00 C0 00"},
        {" RAZED_SetCurYX", 0x0200, "F1 02 01 F1 02 00 F0 02 00 C0 00"},
        {" RAZED_GetCurYX", 0x0200, "F0 07 00 C0 00 F1 01 00 F1 01 01"},
        {" RAZED_Text \"Hi\",33", 0x0200, "F1 0B 00 03 48 69 21 F0 04 00 C0 00"},
        {" RAZED_fDispW 2,3", 0x0200, "F1 0A 00 02 F1 0A 01 03 F0 02 01 C0 00 F1 05 00 F0 03 00 C0 00"},
        {" RAZED_HGraph", 0x0200, "F1 02 00 F1 02 01 F0 02 03 C0 00"},
        {" RAZED_Dim 8,0,255", 0x0200, "F1 0A 00 00 F1 0A 01 08 F0 02 01 C0 85 F1 0A 00 FF F0 01 04 C0 85"},
    };
    // Ties the rows to the list of display names, so that a member added there without a golden
    // row fails the test.
    ASSERT_EQ(rows.size(), DisplayNames().size());
    expectRows(rows, &Encode);
}

TEST_F(ExpansionEncodingsTest, EveryCounterAndClockMemberEmitsItsBytes)
{
    // Two conditional members work by skipping. OBCA_GoSubIfRdg at 0200 is 14 bytes long and jumps
    // to 020E, just past its own call 83 01 23. OBCA_RetIfNoRdg is 12 bytes long and jumps to
    // 020C, past its final 09. OBCA_WaitRdg instead jumps back to its start at 0200.
    const QList<GoldenRow> rows = {
        {" OBCA_GoIfRdg Loop", 0x0200, "F0 00 00 C0 02 F1 0E 00 FF 01 23"},
        {" OBCA_GoSubIfRdg Loop", 0x0200, "F0 00 00 C0 02 F1 0F 00 FF 02 0E 83 01 23"},
        {" OBCA_RetIfNoRdg", 0x0200, "F0 00 00 C0 02 F1 0E 00 FF 02 0C 09"},
        {" OBCA_GoIfNoRdg Loop", 0x0200, "F0 00 00 C0 02 F1 0F 00 FF 01 23"},
        {" OBCA_WaitRdg", 0x0200, "F0 00 00 C0 02 F1 0F 00 FF 02 00"},
        {" OBCA_RUT", 0x0200, "F0 00 7F C0 02 F1 01 00"},
        {" OBCA_Clr", 0x0200, "F0 00 01 C0 02"},
        {" OBCA_Mode 255", 0x0200, "F1 0A 00 FF F0 01 00 C0 02"},
        {" OBCA_fRead", 0x0200, "F0 07 00 C0 02 F1 06 00"},
        {" OBCA_fRdClr", 0x0200, "F0 07 01 C0 02 F1 06 00"},
        {" RAZED_HHMM", 0x0200, "F4 15 F0 04 00 C0 00"},
        {" RAZED_HHMMSS", 0x0200, "F4 16 F0 04 00 C0 00"},
        {" RAZED_DM", 0x0200, "F4 18 F0 02 02 C0 00"},
        {" RAZED_Date", 0x0200, "F4 17 F0 04 00 C0 00"},
    };
    ASSERT_EQ(rows.size(), CounterNames().size());
    expectRows(rows, &Encode);
    // Translating a counter member also records that the program uses the counter; the board rule
    // tested further down depends on this flag.
    EXPECT_TRUE(test::SessionTranslator().UsesOBCA);
}

TEST_F(ExpansionEncodingsTest, EveryQuickLaneMemberEmitsItsBytesWithJumpsIntoItsOwnLine)
{
    // SetUp chose dialect 18, which has no Quick-lane entries; they are found only in dialects
    // below 7.
    UseDialect(5);
    // WAITONT at 0100 loads 100 as 00 64 in its first three bytes. Its loop starts at 0103, the
    // target of its last jump, and its exit goes to 010F, the address right after its 15 bytes.
    // WAITOFFT has one byte more, 06, so its exit is 0110. PAUSE 32767 starts at 01FE so that its
    // loop address, 0201, has to carry into the high byte. SETMEM 10,20 emits the value 14 before
    // the address 0A.
    const QList<GoldenRow> rows = {
        {" SETMEM 10,20", 0x0100, "4A 14 44 0A"},
        {" DECMGOIFNZ 10,Loop", 0x0100, "45 0A 0D 01 44 0A 82 01 23"},
        {" DMGNZ 'FF,Loop", 0x0100, "45 FF 0D 01 44 FF 82 01 23"},
        {" WAITON 5", 0x0200, "40 05 81 02 00"},
        {" WAITOFF 5", 0x0200, "40 05 82 02 00"},
        {" WAITONT 3,100", 0x0100, "C7 00 64 40 03 01 82 01 0F 48 07 01 82 01 03"},
        {" WAITOFFT 3,100", 0x0100, "C7 00 64 40 03 06 01 82 01 10 48 07 01 82 01 03"},
        {" PAUSE 0", 0x0100, "C7 00 00 48 07 82 01 03"},
        {" PAUSE 32767", 0x01FE, "C7 7F FF 48 07 82 02 01"},
        {" GOIFINON 3,Loop", 0x0100, "40 03 82 01 23"},
        {" GOIFINOFF 3,Loop", 0x0100, "40 03 81 01 23"},
    };
    expectRows(rows, &Encode);
}

TEST_F(ExpansionEncodingsTest, AnExpansionIsListedOnceAgainstItsLineAndGcramTwice)
{
    UseDialect(5);
    Encoded e = Encode(QStringLiteral(" WAITONT 3,100 ; wait"), 0x0100);
    ASSERT_TRUE(e.ok);
    ASSERT_EQ(e.lines.size(), 1);
    EXPECT_EQ(e.lines.at(0).address, 0x0100);
    // The whole expansion is one entry of 15 bytes, not one entry for each instruction inside it.
    // The comment stays in the listed text although it was removed before parsing.
    EXPECT_EQ(e.lines.at(0).length, 15);
    EXPECT_EQ(FormatListingLine(e.image, e.lines.at(0)), QStringLiteral("                     WAITONT 3,100 ; wait\r\n"
                                                               "0100  C7 00 64 40 03 01 82 01 0F 48 07 01 82 01 03 \r\n"));

    // Back to a dialect with macro entries; the Quick-lane one set above doesn't have RAZED_GCRAM.
    UseDialect(18);
    e = Encode(QStringLiteral(" RAZED_GCRAM 300"), 0x0040);
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    ASSERT_EQ(e.lines.size(), 2);
    // 300 is 012C, so the pointer load takes the first four bytes and the rest of the expansion
    // forms the second entry.
    EXPECT_EQ(hex(e.image.LineBytes(e.lines.at(0))), "F3 03 01 2C");
    EXPECT_EQ(hex(e.image.LineBytes(e.lines.at(1))), "F3 05 F1 05 00 F0 03 01 C0 00");
    EXPECT_EQ(e.lines.at(0).address, 0x0040);
    // The second entry's bytes lie four further on in the image, yet it is listed at 0x0040 too.
    // Both entries carry the address of the source line, not of their own first byte.
    EXPECT_EQ(e.lines.at(1).address, 0x0040);
    EXPECT_EQ(e.lines.at(1).text, QStringLiteral(" RAZED_GCRAM 300"));
}

TEST_F(ExpansionEncodingsTest, OperandMessagesQuoteTheOperandAndNameTheMnemonicAsWritten)
{
    // Stands between the mnemonic and an example that repeats it. The mnemonic is quoted as typed,
    // so the lower-case razed_setcur row expects lower case in both places.
    const QString twoOperands = QStringLiteral(" requires two operands separated by comma e.g. \r\n");
    struct Row {
        int dialect;
        const char* line;
        QString message;
    };
    // Many rows sit just outside a limit: 256 for a byte, 9 for a backlight level of 0 to 8, and
    // 32768 for PAUSE, where the golden rows accept 32767. The same fault can read differently by
    // member: a value over 255 gives the two-operand message in SETMEM and RAZED_fDispW, but a
    // message naming the input number in GOIFINOFF. For 9Lives the expected text comes from
    // CheckLineLabel itself, so the test follows its wording.
    const QList<Row> rows = {
        {18, " RAZED_Cls 5", "Too many arguments in this instruction!"},
        {18, " RAZED_DM 1", "Too many arguments in this instruction!"},
        {18, " razed_setcur 1,", "razed_setcur" + twoOperands + "razed_setcur 2,195"},
        {18, " RAZED_SetCur ,5", "RAZED_SetCur" + twoOperands + "RAZED_SetCur 2,195"},
        {18, " RAZED_SetCur 1", "RAZED_SetCur" + twoOperands + "RAZED_SetCur 2,195"},
        {18, " RAZED_fDispW 1,256", "RAZED_fDispW" + twoOperands + "RAZED_fDispW 2,195"},
        {18, " RAZED_Dim 9,0,0", "Backlight levels must be 0 to 8 in RAZED_Dim."},
        {18, " RAZED_Dim 0,9,0", "Backlight levels must be 0 to 8 in RAZED_Dim."},
        {18, " RAZED_Dim 1,2", "You have too few arguments in the RAZED_Dim instruction. "},
        {18, " RAZED_Dim 1,2,3,4", "Too many arguments in this instruction!"},
        {18, " RAZED_Dim 1,'G,3", "The second argument is invalid"},
        {18, " RAZED_Type", "Please include the LCD type as an argumentin RAZED_Type."},
        {18, " RAZED_Type 256", "The operand \"256\" is invalid in RAZED_Type. You must use a valid value for the LCD display type."},
        {18, " RAZED_SpclChar", "Please include the special character code as an argument in RAZED_SpclChar."},
        {18, " RAZED_SpclChar -1",
         "The operand \"-1\" is invalid in RAZED_SpclChar. You must use a valid value for the required special character."},
        {18, " RAZED_NVText", "You need to include the NVEM offset as an argument in RAZED_NVText."},
        {18, " RAZED_NVText 300", "The operand \"300\" is invalid in RAZED_NVText. You must use a valid value for NVEM offset."},
        {18, " RAZED_UDecDispMVW", "The instruction RAZED_UDecDispMVW needs a memory address argument."},
        {18, " RAZED_UDecDispMVW 300",
         "The operand \"300\" is invalid in RAZED_UDecDispMVW. The instruction needs a memory address argument."},
        {18, " RAZED_GoIfBusy Nowhere", "The program label \"Nowhere\" is not defined anywhere."},
        {18, " RAZED_Text \"\"", "RAZED_Text instruction error: String is either empty or too long."},
        {18, " OBCA_Mode", "Please include the counter mode as an argument in OBCA_Mode."},
        {18, " OBCA_Mode 300", "The operand \"300\" is invalid in OBCA_Mode. You must use a valid value for the onboard counter A mode."},
        {5, " PAUSE 32768", "The argument in PAUSE is missing or invalid"},
        {5, " PAUSE -1", "The argument in PAUSE is missing or invalid"},
        {5, " PAUSE", "The argument in PAUSE is missing or invalid"},
        {5, " GOIFINON 3,", "GOIFINON" + twoOperands + "GOIFINON 2,195"},
        {5, " GOIFINON ,Loop", "GOIFINON" + twoOperands + "GOIFINON 2,195"},
        {5, " GOIFINON 3", "GOIFINON" + twoOperands + "GOIFINON 2,195"},
        {5, " GOIFINOFF 2,Nowhere", "The program label \"Nowhere\" is not defined anywhere."},
        {5, " GOIFINOFF 2,9Lives", CheckLineLabel(QStringLiteral("9Lives"))},
        {5, " GOIFINOFF 256,Loop", "The input number \"256\" in GOIFINOFF is invalid. You must use a value between 0 and 255."},
        {5, " WAITON", "The program instruction WAITON requires an operand"},
        {5, " WAITOFF 300", "The operand \"300\" is invalid in WAITOFF. You must use a value between 0 and 255."},
        {5, " WAITONT 3,40000", "The argument in WAITONT is missing or invalid"},
        {5, " WAITOFFT 300,5", "The input number \"300\" in WAITOFFT is invalid. You must use a value between 0 and 255."},
        {5, " WAITOFFT 3", "WAITOFFT" + twoOperands + "WAITOFFT 2,195"},
        {5, " SETMEM 1,300", "SETMEM" + twoOperands + "SETMEM 2,195"},
        {5, " DMGNZ 300,Loop", "The memory address \"300\" in DMGNZ is invalid. You must use a value between 0 and 255."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        // Set for every row, since the rows change from macro to Quick-lane entries partway
        // through.
        UseDialect(row.dialect);
        const Encoded e = Encode(QString::fromLatin1(row.line), 0x0200);
        EXPECT_FALSE(e.ok);
        // Some messages end with the place of the error. Cutting at that phrase leaves just the
        // message, and a message without the phrase comes through unchanged.
        EXPECT_EQ(e.error.section(QStringLiteral("\r\n\r\nError detected in line "), 0, 0), row.message);
        // Exactly one report, whether by box or through the pass: a silent failure and a doubled
        // message both fail here.
        EXPECT_EQ(e.reports, 1);
        EXPECT_TRUE(e.bytes.isEmpty()) << "a failing line adds nothing to the image";
    }
}

TEST_F(ExpansionEncodingsTest, AnUndefinedNvPointerGivesThePointerMessageWithTheNote)
{
    // A constant outside the pointer range.
    const Encoded e = Encode(QStringLiteral(" RAZED_GCRAM 70000"), 0x0200);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.error.startsWith(QStringLiteral("The NVEM pointer \"70000\" is not defined or has an illegal constant value.")
                                   + NewLine + NewLine + QStringLiteral("Note that from build 329")))
        << e.error.toStdString();
    // The note is long, so only the start of the message and this phrase are compared. The phrase
    // shows that the note also covers the original pointer, NVEM0.
    EXPECT_TRUE(e.error.contains(QStringLiteral("Summary: You use NVEM0, old rules apply.")));
}

TEST_F(ExpansionEncodingsTest, TheCounterRunsTheBoardRuleBeforeItsOperand)
{
    // The revision after the board name must not keep the rule from applying, and the name is used
    // with different case further down.
    test::SessionBoard().SetCurrentBoardName(QStringLiteral("Kex730 rev B"));
    test::SessionTranslator().UsesAnOut = true;
    // The operand is left out on purpose. Without the board rule this line would ask for the
    // counter mode, so getting the rule's message shows which check comes first.
    Encoded e = Encode(QStringLiteral(" OBCA_Mode"), 0x0200);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.error.section(QStringLiteral("\r\n\r\nError detected"), 0, 0), CheckBoardRules(QStringLiteral("Kex730 rev B"), true, true));
    EXPECT_TRUE(e.error.startsWith(QStringLiteral("With an Kex730 you may not have AnOutA/AnoutB")));
    // The use of the counter is recorded even though the line was refused.
    EXPECT_TRUE(test::SessionTranslator().UsesOBCA);

    // Another board, or no analog output: the counter translates.
    test::SessionBoard().SetCurrentBoardName(QStringLiteral("KEX41EDU"));
    // The analog flag is still set here, so only the change of board lets the counter through. The
    // next case does the opposite: it goes back to the restricted board and clears the flag.
    EXPECT_TRUE(Encode(QStringLiteral(" OBCA_Clr"), 0x0200).ok);
    test::SessionBoard().SetCurrentBoardName(QStringLiteral("KEX730"));
    test::SessionTranslator().UsesAnOut = false;
    EXPECT_TRUE(Encode(QStringLiteral(" OBCA_Clr"), 0x0200).ok);
    // The clock displays are no counter instructions.
    test::SessionTranslator().UsesAnOut = true;
    // The board, the analog flag and the counter flag are now all in the state that refuses a
    // counter. This passes only because a clock display doesn't run the rule, although its name is
    // in the list with the counters.
    EXPECT_TRUE(Encode(QStringLiteral(" RAZED_HHMM"), 0x0200).ok);
}

TEST_F(ExpansionEncodingsTest, AMissingSubInstructionFailsTheLineInsteadOfEmittingTooFewBytes)
{
    LineRecord record;
    // Only the mnemonic is filled in, because the failure message quotes it. The empty entry is
    // enough, since the test calls Expansion directly and no vocabulary entry is looked up.
    record[3] = QStringLiteral("RAZED_Cls");
    const InstructionLookup entry;
    PassState pass = Pass(0x0200);
    ProgramImage image;
    PassTwoLine line(pass, image, record, entry, 0);
    Expansion x(line);
    // The name is in no dialect, so the lookup inside Sub must fail. It has to return false and
    // leave the line's bytes empty; going on without the missing part would make the line shorter
    // than pass 1 had counted.
    EXPECT_FALSE(x.Sub("NOSUCHTHING", {1}));
    EXPECT_TRUE(pass.FailureMessage.startsWith(
        QStringLiteral("The instruction RAZED_Cls cannot be translated in this dialect: the instruction NOSUCHTHING")));
    EXPECT_TRUE(pass.LineBytes.isEmpty());
}

// For dialects below 7 (the Quick-lane entries) and from 9 on (the macro entries, more of them in
// 13, 16 and 18), every expanded entry of the vocabulary emits exactly its vocabulary length, so
// that pass 1 and pass 2 agree on every address.
TEST_F(ExpansionEncodingsTest, EveryExpandedEntryOfTheVocabularyEmitsItsLength)
{
    // Keys are in upper case, like the names in the table. An entry missing here gets an empty
    // operand, which is right for members that take none; a new member that needs an operand must
    // be added, or its expansion fails below.
    const QHash<QString, QString> operands = {
        {"RAZED_GCRAM", "'100"},   {"RAZED_NVTEXT", "3"},     {"RAZED_GOIFBUSY", "Loop"}, {"RAZED_GOIFIDLE", "Loop"},
        {"RAZED_TYPE", "2"},       {"RAZED_SPCLCHAR", "1"},   {"RAZED_UDECDISPMVW", "10"}, {"RAZED_UDECDISPMFW", "10"},
        {"RAZED_SDECDISPMVW", "10"}, {"RAZED_SDECDISPMFW", "10"}, {"RAZED_SETCUR", "1,5"}, {"RAZED_FDISPW", "2,3"},
        {"RAZED_DIM", "8,0,255"},  {"OBCA_GOIFRDG", "Loop"},  {"OBCA_GOSUBIFRDG", "Loop"}, {"OBCA_GOIFNORDG", "Loop"},
        {"OBCA_MODE", "1"},        {"SETMEM", "10,20"},       {"DECMGOIFNZ", "10,Loop"}, {"DMGNZ", "10,Loop"},
        {"WAITON", "5"},           {"WAITOFF", "5"},          {"WAITONT", "3,100"},      {"WAITOFFT", "3,100"},
        {"PAUSE", "100"},          {"GOIFINON", "2,Loop"},    {"GOIFINOFF", "2,Loop"},
    };
    for (const int dialect : {3, 9, 13, 16, 18}) {
        UseDialect(dialect);
        int quickLane = 0, macros = 0;
        for (const InstructionRecord& r : test::SessionInstructions().Table().Entries()) {
            const QString name = r.TrimmedName();
            // A leading "!" marks a macro entry and "$" a Quick-lane entry. The other entries are
            // not expanded by these classes and have no place in this check.
            if (!name.startsWith(u'!') && !name.startsWith(u'$'))
                continue;
            SCOPED_TRACE(QStringLiteral("dialect %1 %2").arg(dialect).arg(name).toStdString());
            const bool isQuickLane = name.startsWith(u'$');
            (isQuickLane ? quickLane : macros) += 1;
            // The mark belongs to the table only; source lines and messages use the name without
            // it.
            const QString mnemonic = name.mid(1);
            LineRecord record;
            // The record is filled by hand instead of parsed, so the entry under test is the one
            // from the table and no lookup can pick another.
            record[3] = mnemonic;
            record[10] = u' ' + mnemonic;
            if (mnemonic == u"RAZED_TEXT") {
                record[4] = QStringLiteral("\"ABC\"");
                record[5] = record[4];
            } else {
                record[4] = operands.value(mnemonic);
                record[5] = record[4];
            }
            // Copies what a lookup would have returned. The operand type follows from the mark,
            // and it decides which expansion EncodeWith calls.
            InstructionLookup entry;
            entry.opcode = r.Opcode;
            entry.secondByte = r.SecondByte;
            entry.length = r.Length;
            entry.operandType = isQuickLane ? OperandType::QuickLane : OperandType::Macro;
            const Encoded e = EncodeWith(record, entry, 0x0200);
            EXPECT_TRUE(e.ok) << e.error.toStdString();
            // A failed line emits nothing, so comparing its length as well would only add
            // misleading errors to the one already given.
            if (!e.ok)
                continue;
            // Empty parts are skipped because splitting an empty string would otherwise count as
            // one byte.
            const int emitted = int(e.bytes.split(u' ', Qt::SkipEmptyParts).size());
            EXPECT_EQ(emitted, e.length);
            // RAZED_TEXT is the one entry whose length depends on its operand: the table holds the
            // fixed part, and the three characters of "ABC" come on top. The golden row with
            // "Hi",33 agrees, with 12 bytes of which 3 are text.
            EXPECT_EQ(e.length, r.Length + (mnemonic == u"RAZED_TEXT" ? 3 : 0));
        }
        // The counts keep the loop from passing without having tested anything, for instance if no
        // name carried a mark. They also show that a dialect has one kind of expanded entry and
        // none of the other.
        if (dialect < 7) {
            EXPECT_EQ(quickLane, QuickLaneNames().size());
            EXPECT_EQ(macros, 0);
        } else {
            EXPECT_EQ(quickLane, 0);
            EXPECT_GT(macros, 0);
        }
        // Only dialect 18 is checked for the full set, as the dialects before it have fewer macro
        // entries.
        if (dialect == 18)
            EXPECT_EQ(macros, DisplayNames().size() + CounterNames().size());
    }
}

/*
 * Checks the table that turns a program's EQU, MEQU and DEF lines into constants, RAM addresses
 * and semaphore bit numbers. Each test wraps program lines in a FakeDocument and sends it
 * requests; a name request builds the table if it isn't built yet and then answers from it. A
 * definition error gives -3 and an unknown name -1, though a negative result can also be a real
 * value, as with a constant of -4. The labels, the translator state and the error box double are
 * shared by all documents, so a test's result depends on what was put there before its first
 * request.
 */
#include "TranslatorFakes.h"
#include "support/Doubles.h"
#include "translator/core/DefinitionTable.h"
#include "translator/core/TranslatorSymbols.h"
#include "translator/core/TranslatorState.h"

#include <gtest/gtest.h>
#include "instructions/core/MemoryLabels.h"
#include "instructions/core/OperandParsing.h"
#include "support/StateResets.h"

using namespace morva;
using test::FakeDocument;

namespace {

// Fixes the RAM size and empties the #EQU symbols on both sides of a test, because the session
// labels outlive the fixture and a leftover symbol would change how operands resolve in a later
// test.
class DefinitionTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 249 is the last data address, so RAM runs from 0 to 249 and an unused map counts 250
        // free bytes. The addresses, free counts and out-of-range cases below all rest on this
        // number.
        test::SessionLabels().SetDataMemoryEnd(249);
        test::SessionLabels().EquSymbols().Clear();
    }
    void TearDown() override { test::SessionLabels().EquSymbols().Clear(); }

    qint32 ask(FakeDocument& doc, const QString& request)
    {
        // The request is copied into a local variable, so whatever EqualsTable does with its
        // argument cannot reach the caller's string.
        QString r = request;
        return doc.symbols.EqualsTable(r);
    }
    // The message of a program whose table cannot be built.
    QString failure(const QStringList& program)
    {
        FakeDocument doc(program);
        test::Doubles().errorBox.shown.clear();
        // "!" matches no name in these programs; it is sent only to make the table be built. The
        // -3 therefore comes from the definitions themselves, not from looking up the request.
        EXPECT_EQ(ask(doc, "!"), -3) << program.join(" | ").toStdString();
        const auto& shown = test::Doubles().errorBox.shown;
        // One mistake must give one box. A second box would mean that an outer step reported the
        // same failure again.
        EXPECT_EQ(shown.size(), 1) << program.join(" | ").toStdString();
        return shown.isEmpty() ? QString() : shown.first().text;
    }
};

} // namespace

TEST_F(DefinitionTableTest, IsEquLineKnowsTheFamily)
{
    struct Case {
        QString text;
        bool equ;
    };
    // The keyword is matched without regard to case and needs a label before it, so "EQU 5" and "
    // EQU 5" are refused. A missing value doesn't matter here: "K IEQU" still counts, and building
    // the table deals with the value. An unlisted prefix, as in XEQU, doesn't count.
    const Case cases[] = {
        {"K EQU 5", true},       {"K SEQU 5", true},    {"K aiEQU 3", true},   {"K AOEQU 3", true},
        {"K fEQU 1.5", true},    {"K MEQU 20", true},   {"K EQUALS 5", true},  {"EQU 5", false},
        {" EQU 5", false},       {"K XEQU 5", false},   {"K LOADX EQUAL", false}, {"EQUALS 5", false},
        {"K IEQU", true},        {"K LOAD 5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsEquLine(c.text), c.equ) << c.text.toStdString();
}

TEST_F(DefinitionTableTest, AByteListItemLetsADefinitionRepeatTheDocumentsNames)
{
    // "K" is a name the document defines already (a line label the label search found). A table
    // built for an item of a byte list takes its definition; one built for an operand refuses it.
    {
        FakeDocument doc({"K EQU 5"});
        test::SessionTranslator().EditorSymbolNames = {"K"};
        QString bytes;
        // The return value is the number of bytes parsed: K gives 5 and the literal gives 1.
        EXPECT_EQ(ParseDataList(doc.symbols.Operands(), bytes, "K,1"), 2);
        EXPECT_EQ(bytes, QString(QChar(5)) + QChar(1));
        EXPECT_TRUE(test::Doubles().errorBox.shown.isEmpty());
        // The table stays built: the same name in an operand now reads it.
        EXPECT_EQ(OperandValue(doc.symbols.Operands(), "K", MaskByte), 5);
    }
    {
        // A new document is needed, since the first one keeps its built table and would answer 5
        // without checking the names again.
        FakeDocument doc({"K EQU 5"});
        test::SessionTranslator().EditorSymbolNames = {"K"};
        EXPECT_EQ(OperandValue(doc.symbols.Operands(), "K", MaskByte), -3);
        ASSERT_EQ(test::Doubles().errorBox.shown.size(), 1);
        EXPECT_EQ(test::Doubles().errorBox.shown.first().text,
                  "You have attempted to define the symbol name \"K\" twice. This is not allowed.");
    }
}

TEST_F(DefinitionTableTest, AnEmptiedTableIsBuiltAgainWithTheSameNames)
{
    // The empty request empties the table (a window does so before it looks up a name typed
    // there); the next request builds it again, any number of times: the names its definitions
    // entered go with it. A name a line label entered stays.
    FakeDocument doc({"LED EQU 2", "V DEFBYTE 1", "B DEFBLOCK 4"});
    test::SessionTranslator().EditorSymbolNames = {"START"};
    // One round would not be enough: if the first build left LED, V or B among the editor's names,
    // the second build would refuse them as defined twice. V lands on 19 because the block B takes
    // 19 to 22 and variables are then placed inside it from its start.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ask(doc, "led"), 2);
        EXPECT_EQ(ask(doc, "V"), 19);
        EXPECT_EQ(ask(doc, ""), 0);
    }
    EXPECT_TRUE(test::Doubles().errorBox.shown.isEmpty());
    EXPECT_EQ(test::SessionTranslator().EditorSymbolNames, QSet<QString>{"START"});
}

TEST_F(DefinitionTableTest, AllocatesVariablesFromAddress19AndFillsBlocksFirst)
{
    FakeDocument doc({"X DEFBYTE 1"});
    // "#" asks for the number of free bytes. This first request finds X without its byte, so all
    // 250 are free; the name request on the next line builds the table, and the count then drops
    // to 249.
    EXPECT_EQ(ask(doc, "#"), 250);
    EXPECT_EQ(ask(doc, "x"), 19);
    EXPECT_EQ(ask(doc, "#"), 249);

    // Blk reserves 19 to 22, and A (2 bytes), B and C (1 byte each) use up exactly those four, so
    // D is the first to need a byte outside at 23. The count for E is hexadecimal: 'A is 10.
    FakeDocument blocks({"Blk DEFBLOCK 4", "A DEFWORD 1", "B DEFBYTE", "C DEFBYTE 1", "D: DEFBYTE 1", " DEFBLOCK 2",
                         "E DEFLONG 'A"});
    EXPECT_EQ(ask(blocks, "BLK"), 19);
    EXPECT_EQ(ask(blocks, "A"), 19);
    EXPECT_EQ(ask(blocks, "B"), 21);
    EXPECT_EQ(ask(blocks, "C"), 22);
    EXPECT_EQ(ask(blocks, "D"), 23);
    EXPECT_EQ(ask(blocks, "E"), 26); // after the nameless block at 24-25: 10 elements of 4 bytes
    EXPECT_EQ(blocks.symbols.Definitions().RamMap().mid(24, 2), QByteArray(2, RamMark::Reserved));
    // A, B and C cost nothing extra, as their bytes were already counted with Blk. What is taken
    // off is Blk 4, D 1, the nameless block 2 and E 40, which leaves 203.
    EXPECT_EQ(ask(blocks, "#"), 250 - 4 - 1 - 2 - 40);
    // An array's first element is listed under the name with its index, at the address the name
    // itself resolves to.
    EXPECT_EQ(test::SessionLabels().DataMemoryLabels().value(26).label, "E(0)");
}

TEST_F(DefinitionTableTest, SemaphoresAreBitsFromByte32)
{
    // A semaphore's value is a bit number, byte times 8 plus bit, so byte 32 starts at 256. S1
    // takes 256 and S2 257 to 259. S4 would fit in the four bits left in byte 32, yet it follows
    // S3 at 269: allocation never goes back to an earlier byte.
    FakeDocument doc({"S1 DEFSEM 1", "S2 DEFSEM 3", "S3 DEFSEM 5", "S4 DEFSEM 3", "S5 DEFSEM 12"});
    EXPECT_EQ(ask(doc, "S1"), 256); // byte 32, bit 0
    EXPECT_EQ(ask(doc, "S2"), 257);
    EXPECT_EQ(ask(doc, "S3"), 264); // bits 4 to 8 do not fit: a new byte, 33
    EXPECT_EQ(ask(doc, "S4"), 269);
    EXPECT_EQ(ask(doc, "S5"), 272); // two new bytes, 34 and 35
    EXPECT_EQ(doc.symbols.Definitions().SemaphoreByte(), 35);
    // S5 needs 12 bits, so it fills byte 34 and uses 4 bits of byte 35, which is the byte reported
    // as current.
    EXPECT_EQ(doc.symbols.Definitions().SemaphoreBitsUsed(), 4);
}

TEST_F(DefinitionTableTest, MequClaimsBytesThatAreNeverGivenOut)
{
    // Q claims two bytes ('2) that M already owns. The overlap is allowed, and the free count
    // below takes those bytes off only once: 10 for M, 4 for N and 1 for X, leaving 235.
    FakeDocument doc({"M MEQU 200,10", "N MEQU 19", "Q MEQU 200,'2", "X DEFBYTE 1"});
    EXPECT_EQ(ask(doc, "M"), 200);
    EXPECT_EQ(ask(doc, "X"), 23); // 19 to 22 belong to N (4 bytes by default)
    const QByteArray& map = doc.symbols.Definitions().RamMap();
    EXPECT_EQ(map.mid(200, 10), QByteArray(10, RamMark::Mequ));
    // M covers 200 to 209, so the byte right after it must stay free; a claim one byte too long
    // would show here.
    EXPECT_EQ(map.at(210), RamMark::Free);
    EXPECT_EQ(ask(doc, "#"), 250 - 10 - 4 - 1);
}

TEST_F(DefinitionTableTest, EquValuesAndTheirErrors)
{
    // The rows mix number forms ('FF is 255, %101 is 5) with spellings of the keyword and a label
    // with a colon. P and Q name an input and an output, so they are also looked up by number
    // below.
    FakeDocument doc({"K EQU 'FF", "B EQU %101", "F1 fEQU 2.5", "H: EQUALS 2.5", "P IEQU 3", "Q AOEQU 7", "N EQU -4"});
    EXPECT_EQ(ask(doc, "k"), 255);
    EXPECT_EQ(ask(doc, "B"), 5);
    EXPECT_EQ(ask(doc, "H"), 2); // whole numbers round halves to even
    EXPECT_EQ(ask(doc, "N"), -4);
    EXPECT_EQ(ask(doc, "P"), 3);
    EXPECT_EQ(test::SessionLabels().InputSymbolName(3), "P");
    EXPECT_EQ(test::SessionLabels().OutputSymbolName(7), "Q");
    // The list keeps constants as written in decimal, so H stays 2.5 here although a request for
    // it gives the rounded 2. The input and output names P and Q are not in it.
    EXPECT_EQ(test::SessionLabels().FEquList(), "[K]255[B]5[F1]2.5[H]2.5[N]-4");
    // A plain number is answered with its own value, so callers can pass an operand without first
    // testing whether it is a name.
    EXPECT_EQ(ask(doc, "12"), 12);
    EXPECT_TRUE(test::Doubles().errorBox.shown.isEmpty());

    // An FEQU constant is not a name that EqualsTable answers.
    EXPECT_EQ(ask(doc, "F1"), -1);
    // This is the first box of the test; the check before it showed that none of the good requests
    // had reported anything. The text goes on with a long note, so only its start is compared.
    ASSERT_EQ(test::Doubles().errorBox.shown.size(), 1);
    EXPECT_TRUE(test::Doubles().errorBox.shown[0].text.startsWith(
        "The operand F1 is either not defined or not suitable for this instruction\r\n\r\nNote that from build 329"));
    EXPECT_FALSE(doc.symbols.Definitions().IsBuilt()); // the context was rebuilt
    EXPECT_EQ(doc.rebuilds, 1);
    EXPECT_EQ(doc.editingEnabled, QList<bool>{true});
    // A failed lookup has effects beyond the message: the table is dropped, the context is rebuilt
    // once, editing is switched on again and the run is stopped.
    EXPECT_TRUE(doc.runStopped);

    const QString twoWords = QStringLiteral("\r\nYou must have a valid number.");
    // T is a reserved value and not a name, so it gets the bad-number message, as 1.2.3 does,
    // while "other" gets the message about names.
    EXPECT_EQ(failure({"K EQU T"}), "The value given in EQU is not valid" + twoWords);
    EXPECT_EQ(failure({"K EQU 1.2.3"}), "The value given in EQU is not valid" + twoWords);
    EXPECT_EQ(failure({"K EQU other"}), "You may not use a name as the operand in an EQU definition. It must be a number.");
    // The two names differ only in case and still clash. The message quotes the second one as it
    // was typed.
    EXPECT_EQ(failure({"K EQU 1", "k: EQU 2"}), "You have attempted to define the symbol name \"k\" twice. This is not allowed.");
    EXPECT_EQ(failure({"K SEQU 1,"}), "Did you mean to have a second argument after the comma?");
    EXPECT_EQ(failure({"K MEQU"}), "The MEQU definition must have a value, e.g.\r\nLabel:    MEQU     25\r\n                ^^");
    EXPECT_EQ(failure({"T EQU 1"}), "You may not use \"T\" or \"F\" as symbol names or line labels. They are reserved for the special values \"True\" and \"False\"");
    EXPECT_EQ(failure({"9K EQU 1"}), "The symbol name \"9K\" is not valid. A symbols must start with a letter and contain only letters, numerals and undescores.");
    EXPECT_EQ(failure({": EQU 1"}), "The EQU definition must have a symbol (label) to define, located at the start of the line\r\n"
                                    "Foo      EQU       25\r\n ^^                ^^\r\nSymbol     =      Value");
    EXPECT_EQ(failure({"P IEQU -1"}), "The value in an IEQU definition may not be negative. Inputs and outputs are numbered from 0.");
    EXPECT_EQ(failure({"Q OEQU -2"}), "The value in an OEQU definition may not be negative. Inputs and outputs are numbered from 0.");
}

TEST_F(DefinitionTableTest, MequAndDefErrors)
{
    struct Case {
        QStringList program;
        QString message;
    };
    // The limits follow from RAM ending at 249. 245 with 10 bytes would reach 254, so the size is
    // refused, while 260 already starts outside and gets the message about the location. 251 bytes
    // exceed the whole of RAM. 2000 semaphore bits need 250 bytes, but from byte 32 on only 218
    // remain. A count of -2 gets the same message as a count of 0.
    const Case cases[] = {
        {{"M MEQU 245,10"}, "The number of bytes requested in mEQU is not valid.\r\nIt exceeds available RAM. (The default is 4)"},
        {{"M MEQU 260"}, "You have attempted an mEQU at a location beyond the end of RAM\r\nHint: Check the board type setting (File>Configure>Board type)"},
        {{"X DEFBYTE 1", "M MEQU 5"}, "\r\nYou may not have an mEQU line after a defXXX line."},
        {{"M MEQU -5"}, "You have attempted an mEQU at a negative location.\r\nData memory locations are numbered from 0."},
        {{"M MEQU 5,0"}, "mEQU must allocate more than 0 bytes."},
        {{"M MEQU 5,x"}, "The byte count argument is invalid. It must be a numeric constant."},
        {{"X DEFBYTE 2,3"}, "DEFBYTE is not allowed to have a second argument."},
        {{"X DEFWORD 2,"}, "Did you mean to have a second argument after the comma? DEFWORD is only allowed one argument."},
        {{"X DEFBYTE 0"}, "You can't have a zero-value size specifier here."},
        {{"X DEFBYTE -2"}, "You can't have a zero-value size specifier here."},
        {{"X DEFBYTE T"}, "The value given in DEFBYTE is not valid\r\nYou must have a valid number."},
        {{"X DEFBYTE count"}, "You may not use a name as an operand in an DEFBYTE definition. It must be a number."},
        {{"X DEFBYTE 251"}, "Sorry, I was not able to find a block of contiguous RAM that could be allocated to X"},
        {{" DEFBYTE 1"}, "You have an defXXX type definition '1' without a label. \r\nFor defXXX definitions the label must be on the same line as the rest of the definition.\r\nYou will get another error message about a bad or undefined label or symbol."},
        {{"F DEFBYTE 1"}, "You may not use \"T\" or \"F\" as symbol names or line labels. They are reserved for the special values \"True\" and \"False\""},
        {{": DEFWORD 1"}, "The DEFWORD definition must have a symbol (label) to define, located at the start of the line\r\n"
                          "Foo       EQU       25\r\n ^^                 ^^\r\nSymbol     =      Value"},
        {{"B DEFBLOCK"}, "You cannot have a defBLOCK without specifying how many bytes of RAM you want to reserve in a block!"},
        {{"B DEFBLOCK 0"}, "You can't have a zero-value size specifier here."},
        {{"B DEFBLOCK 300"}, "Sorry, I was not able to find a block of contiguous RAM that could be allocated to your defBLOCK"},
        {{"A DEFBYTE 1", "A DEFBLOCK 2"}, "You have attempted to define the symbol name \"A\" twice. This is not allowed."},
        {{"S DEFSEM 2000"}, "Sorry, I was not able to allocate memory to the semaphore S. This is a fatal error. Try to reduce the mumber of RAM variables."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(c.program), c.message) << c.program.join(" | ").toStdString();

    // A DEF count may be an #EQU symbol.
    ASSERT_EQ(test::SessionLabels().EquSymbols().Define("3", "Size", 1), 0);
    FakeDocument doc({"X DEFWORD size", "Y DEFBYTE"});
    EXPECT_EQ(ask(doc, "Y"), 25);
}

TEST_F(DefinitionTableTest, ADefinitionErrorNamesItsLineSelectsItAndComesBackOnTheNextRequest)
{
    FakeDocument doc({"A EQU 1", AddLineTag("B DEFBYTE 0", 7, "/SRC/PROG.MVT", LineType::Program), "C EQU 3"});
    // A itself is defined correctly, but any error in the build fails the request that caused it,
    // whichever name was asked for.
    EXPECT_EQ(ask(doc, "A"), -3);
    ASSERT_EQ(test::Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(test::Doubles().errorBox.shown[0].text,
              "You can't have a zero-value size specifier here.\r\n\r\nError detected in line 8 of file PROG.MVT");
    // The selected line is the row's index in this program, 1, not the number in its tag.
    EXPECT_EQ(doc.selected, QList<int>{1});
    EXPECT_EQ(test::SessionTranslator().ErrorSourceLine, 1);
    EXPECT_EQ(doc.rebuilds, 1);
    EXPECT_FALSE(doc.symbols.Definitions().IsBuilt());
    EXPECT_EQ(ask(doc, "C"), -3); // built again, and the error with it
    EXPECT_EQ(test::Doubles().errorBox.shown.size(), 2);

    // An EQU definition without a label is reported once; the partly built table stays.
    FakeDocument nolabel({"A EQU 1", " MEQU 20", "C EQU 3"});
    EXPECT_EQ(ask(nolabel, "!"), -3);
    EXPECT_TRUE(test::Doubles().errorBox.shown.last().text.startsWith("You have an EQU type definition '20' without a label. "));
    // This error takes another way than the one above: no line is selected and the table isn't
    // dropped. A, read before the bad line, can therefore still be answered, while reading ended
    // before C.
    EXPECT_TRUE(nolabel.selected.isEmpty());
    EXPECT_EQ(ask(nolabel, "A"), 1);
    EXPECT_EQ(ask(nolabel, "C"), -1); // never read
}

TEST_F(DefinitionTableTest, NameRequestsResolveEquSymbolsAndHandBackTheResolution)
{
    // Two lookups follow each other: "max" is the #EQU symbol for "Limit", found without regard to
    // case, and "Limit" is then the EQU constant 40. The caller gets the resolved name back in the
    // argument it passed.
    ASSERT_EQ(test::SessionLabels().EquSymbols().Define("Limit", "Max", 1), 0);
    FakeDocument doc({"Limit EQU 40"});
    CallArgs args(1);
    args[1] = "max";
    EXPECT_EQ(doc.symbols.SymbolValueRequest(args), 40);
    EXPECT_EQ(args[1], "Limit");
    // The document's tables read operands through the translator's source, which resolves
    // #EQU symbols.
    EXPECT_EQ(doc.symbols.Operands().ResolveSymbol("MAX"), "Limit");
}

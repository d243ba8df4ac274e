/*
 * Pins how operand texts become numbers, bytes or messages. TokenKind sorts a text into a kind
 * that is also a mask bit; OperandValue accepts it when the caller's mask holds that bit and the
 * value fits the range the mask allows. ParseDataList and ParseStringToUV turn whole operand
 * fields into text by the same number and name forms. OperandValue returns values and the failure
 * codes -1, -2 and -3 through one integer, so negative literals are refused there, while
 * EvaluateOperand keeps status and value apart. The fixture's symbol tables supply the names.
 */
#include "FakeSymbols.h"
#include "instructions/core/OperandParsing.h"
#include "support/CurrentTestDocument.h"
#include "shell/core/windows/WindowRegistry.h"
#include "support/Doubles.h"
#include "support/RegistryPorts.h"

#include <gtest/gtest.h>

using namespace morva;

namespace {

const QString Q = QStringLiteral("\"");

// Symbol tables shared by the operand tests. GoogleTest builds a new fixture for each test, so a
// test may add symbols or set flags without affecting the next one.
class Operands : public testing::Test {
protected:
    Operands()
    {
        // These symbols stand for text that is evaluated again in place of the name. MINUS3
        // therefore leads to a negative literal, and ALIAS leads on to a name whose own definition
        // is bad.
        symbols.hashEqu = {{"SEVEN", "7"}, {"BIGEQU", "300"}, {"GREETING", "\"Hi\""}, {"MINUS3", "'FFFFFFFD"}, {"ALIAS", "BROKEN"}};
        // BROKEN holds -3, the code for a bad definition, whereas NEG is an ordinary negative
        // value that no failure code uses.
        symbols.symbols = {{"GOOD", 300}, {"SMALL", 12}, {"BROKEN", -3}, {"NEG", -5}};
        symbols.nvem0 = {{"NVLAB", 40}, {"NVBAD", -2}};
        // Label keys carry the exclamation mark and are in capitals; a reference in small letters
        // such as "!start" still finds its entry.
        symbols.labels = {{"!START", 1234}, {"!LOW", 200}, {"!HIGH", 40000}};
    }
    test::FakeSymbols symbols;
};

} // namespace

TEST(TokenKind, ClassifiesEveryForm)
{
    // Each kind is a single bit: 1 decimal, 2 hexadecimal, 4 truth value, 8 name, 16 binary, 512
    // floating text and 1024 label reference. Blank text gives 0 and an invalid one -1. A minus
    // sign makes even a whole number floating text, so "-3" is 512, while a leading plus is
    // accepted for "+INF" but not for "+5".
    struct Case { QString text; int kind; };
    const Case cases[] = {
        {"", 0}, {"   ", 0}, {"t", 4}, {" F ", 4}, {"12", 1}, {"1.5", 512}, {"1.2.3", -1}, {"1.", 512},
        {"-3", 512}, {"--3", 512}, {"- 3", 512}, {"-NAN", 512}, {"-T", -1}, {"-1.5", 512}, {"-X", -1}, {"-", -1}, {"'1f", 2}, {"'", -1}, {"'G", -1},
        {"%1010 0101", 16}, {"%", -1}, {"%102", -1}, {"A.B_1", 8}, {"_X", 8}, {"1A", -1}, {"!", 1024},
        {"!anything at all", 1024}, {"#X", -1}, {"-INFINITY", 512}, {"nan", 512}, {"+INF", 512},
        {"+INFINITY", -1}, {"\"A\"", -1}, {"+5", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TokenKind(c.text), c.kind) << c.text.toStdString();
}

TEST_F(Operands, ValuesUnderEveryMask)
{
    // The mask does two jobs: its low bits admit kinds of text, and higher bits widen the range.
    // Thus 300 fails under 31 but passes under 159, which is 31 + 128; 40000 needs 187 and 70000
    // needs 223. A name needs the bit 8, so GOOD fails under 23, which is 16 + 4 + 2 + 1. Binary
    // texts stop at 15 digits, blanks not counted.
    struct Case { QString text; int mask; qint32 value; };
    const Case cases[] = {
        // ranges
        {"300", 31, -1}, {"300", 159, 300}, {"40000", 159, -1}, {"40000", 187, 40000}, {"70000", 187, -1},
        {"70000", 223, 70000}, {"16777215", 223, 16777215}, {"16777216", 223, -1}, {"32767", 128, -1},
        {"32767", 129, 32767}, {"65535", 1025, 65535}, {"70000", 1025, 70000},
        // empty allowed
        {"", 287, 0}, {"", 31, -1}, {"  ", 287, -1},
        // truth values, hex, binary
        {"T", 31, 255}, {"f", 31, 0}, {"T", 27, -1}, {"'FF", 31, 255}, {"'ff", 2, 255}, {"'100", 31, -1},
        {"'100", 159, 256}, {"%1111 1111", 31, 255}, {"%1111 1111", 15, -1},
        {"%111111111111111", 223, 32767}, {"%1000000000000000", 223, -1}, {"%111111111111111 1", 223, -1},
        {"%1111 1111 1111 111", 223, 32767},
        // character literals need the decimal bit
        {Q + "A" + Q, 31, 65}, {Q + "A" + Q, 2, -1}, {Q + "A" + Q, 1, 65}, {Q + " " + Q, 1, 32},
        // floating texts are rounded, halves to even, and need the mask bit 512
        {"-5", 223, -1}, {"2.5", 512 + 31, 2}, {"3.5", 512 + 31, 4}, {"1.4", 512 + 31, 1},
        {"INF", 512 + 31, -1}, {"NAN", 512 + 223, -1}, {"- INF", 512 + 31, -1}, {"-NAN", 512 + 31, -1},
        {"- 2.6", 512 + 64, -1}, {"- 2.6", 512 + 31, -1},
        // numbers beyond 32 bits are refused
        {"99999999999", 223, -1}, {"'1FFFFFFFF", 223, -1}, {"'00000000FF", 31, 255},
        // names through the symbol service
        {"GOOD", 159, 300}, {"GOOD", 31, -1}, {"small", 31, 12}, {"NOSUCH", 31, -1}, {"BROKEN", 31, -3},
        {"BROKEN", 223, -3}, {"BROKEN", 8, -3}, {"NEG", 223, -5}, {"NEG", 31, -1}, {"GOOD", 23, -1},
        // NVEM0 labels come first with the bit 32; a table error is passed on
        {"NVLAB", 8 + 32, 40}, {"NVLAB", 8, -1}, {"GOOD", 187, 300}, {"NVBAD", 187, -2},
        // "#EQU" symbols stand for their value text
        {"SEVEN", 31, 7}, {"BIGEQU", 31, -1}, {"BIGEQU", 159, 300},
        // label references
        {"!START", 1024 + 64, 1234}, {"!start", 1024 + 128, 1234},
        {"!START", 1024, -1}, {"!LOW", 1024, 200}, {"!HIGH", 1024, 40000}, {"!START", 31, -1}, {"!NOPE", 1024, -2},
        // invalid texts
        {"1A", 31, -1}, {"#X", 31, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OperandValue(symbols, c.text, c.mask), c.value) << c.text.toStdString() << " mask " << c.mask;
}

TEST_F(Operands, NegativeLiteralsAreNeverReadAsStatusCodes)
{
    // 'FFFFFFFD is -3, which callers would read as "already reported" and stop without a word.
    EXPECT_EQ(OperandValue(symbols, "'FFFFFFFD", 223), -1);
    // Here -2 is the code at risk: with label references admitted by the bit 1024, it would read
    // as an undefined label.
    EXPECT_EQ(OperandValue(symbols, "'FFFFFFFE", 1024 + 2), -1);
    EXPECT_EQ(OperandValue(symbols, "-3", 512 + 64), -1);
    EXPECT_EQ(OperandValue(symbols, "MINUS3", 223), -1); // through a "#EQU" symbol too

    // EvaluateOperand can hand out -3 as a real value, because the status is separate; the literal
    // flag tells it from a number that came out of a symbol table.
    const OperandResult typed = EvaluateOperand(symbols, "'FFFFFFFD", 223);
    EXPECT_TRUE(typed.ok());
    EXPECT_EQ(typed.value, -3);
    EXPECT_TRUE(typed.literal);
    EXPECT_EQ(EvaluateOperand(symbols, "'FFFFFFFD", 31).status, OperandResult::Refused);

    // One name per failure status. OperandValue folds these into fewer numbers: both a refused
    // literal and an undefined name come out as -1.
    EXPECT_EQ(EvaluateOperand(symbols, "BROKEN", 31).status, OperandResult::BadDefinition);
    EXPECT_EQ(EvaluateOperand(symbols, "NOSUCH", 31).status, OperandResult::Undefined);
    EXPECT_EQ(EvaluateOperand(symbols, "!NOPE", 1024).status, OperandResult::UndefinedLabel);
    EXPECT_EQ(EvaluateOperand(symbols, "NVBAD", 187).status, OperandResult::Nvem0Failed);
    EXPECT_FALSE(EvaluateOperand(symbols, "NEG", 223).literal);
}

TEST(OperandSymbolsStandIn, AsksTheActiveDocumentAndKnowsNoLabels)
{
    // DocumentSymbolSource is built on the active document, so the same object serves both halves
    // of this test: first with no document open, then with one registered and made current.
    RegistryActiveDocument activeDocument;
    DocumentSymbolSource symbols{activeDocument};
    // No document open: every name is undefined.
    EXPECT_EQ(OperandValue(symbols, "ANY", 31), -1);
    EXPECT_EQ(OperandValue(symbols, "!ANY", 1024), -2);

    // Records each question as code and name, answers 17 to code 5 and fails every other code with
    // -1.
    struct Document : CallFormTarget {
        int CallForm(int code, CallArgs& args) override
        {
            calls.append(QString::number(code) + u':' + args[1]);
            return code == 5 ? 17 : -1;
        }
        QStringList calls;
    } document;
    Windows().RegisterDocument(3, &document);
    test::SetCurrentDocument(3);
    // The mask 8 + 32 asks for NVEM0 labels before ordinary names. Code 7 is asked first, its -1
    // sends the lookup on to code 5, and the 17 from there is the result. The recorded name shows
    // that "Count" is put into capitals before the document is asked.
    EXPECT_EQ(OperandValue(symbols, "Count", 8 + 32), 17);
    EXPECT_EQ(document.calls, QStringList({"7:COUNT", "5:COUNT"}));
}

TEST_F(Operands, DataListsBuildBytes)
{
    // The result is the number of bytes built. A leading "#" makes two bytes, high byte first: 300
    // is 1 * 256 + 44, giving 1 and 44. A doubled quotation mark inside a text stands for one.
    // GREETING adds 4 bytes after the one for SEVEN, because the quotation marks in its value are
    // kept.
    struct Case { QString list; int result; QString bytes; };
    const Case cases[] = {
        {"1,2,3", 3, test::Chars({1, 2, 3})},
        {" 1 , 'FF,\t%1", 3, test::Chars({1, 255, 1})},
        {"#300", 2, test::Chars({1, 44})},
        {"#65535,T", 3, test::Chars({255, 255, 255})},
        {Q + "AB" + Q + ",13", 3, "AB\r"},
        {Q + "a" + Q + Q + "b" + Q, 3, "a\"b"},
        {Q + "x,y" + Q, 3, "x,y"},
        {"SEVEN,GREETING", 5, QString(QChar(7)) + "\"Hi\""},
        {"small", 1, QString(QChar(12))},
        {"BIGEQU,1", 4, "300" + QString(QChar(1))}, // a "#EQU" symbol of no byte value is its text
    };
    for (const Case& c : cases) {
        // ParseDataList fills this with one character per byte, so its length has to match the
        // result.
        QString bytes;
        EXPECT_EQ(ParseDataList(symbols, bytes, c.list), c.result) << c.list.toStdString();
        EXPECT_EQ(bytes, c.bytes) << c.list.toStdString();
    }
}

TEST_F(Operands, DataListErrorsGiveTheirMessages)
{
    // On a -2 the output holds the message in place of bytes. A bad item is named in it, without
    // its "#". A missing item and a misplaced comma have messages of their own: "1," lacks an
    // item, while "1,,2" has a comma too many.
    struct Case { QString list; QString message; };
    const Case cases[] = {
        {"", "Missing argument or list item"},
        {"1,", "Missing argument or list item"},
        {"1,,2", "Unexpected comma in list"},
        {",1", "Unexpected comma in list"},
        {"1,300", "Invalid argument: 300"},
        {"1,NOSUCH", "Invalid argument: NOSUCH"},
        {"'FFFFFFFD", "Invalid argument: 'FFFFFFFD"},
        {"#70000", "16-bit argument exceeds 65536: 70000"},
        {"#NEG", "Invalid argument: NEG"},
        {"#'FFFFFFFD", "Invalid argument: 'FFFFFFFD"},
        {"#BROKEN", "Invalid argument: BROKEN"},
        {Q + "abc", "No closing " + Q},
        {Q + Q, "Missing argument"},
        {Q + "ab" + Q + " ,1", "Syntax error in argument list, possibly missing comma"},
        {Q + "ab" + Q + "x", "Syntax error in argument list, possibly missing comma"},
        {"ALIAS,1", "Unexpected comma in list"}, // a "#EQU" symbol naming a bad definition
        {"ALIAS", "Missing argument or list item"},
    };
    for (const Case& c : cases) {
        // The old content shows that the message replaces what was there and isn't appended to it.
        QString bytes = "old";
        EXPECT_EQ(ParseDataList(symbols, bytes, c.list), -2) << c.list.toStdString();
        EXPECT_EQ(bytes, c.message) << c.list.toStdString();
    }
}

TEST_F(Operands, DataListPassesOnBadDefinitionsAndFlagsItsWork)
{
    QString bytes;
    // A bad definition gives -3 and no message, so the output still holds the byte from the first
    // item and the 2 after BROKEN is never reached.
    EXPECT_EQ(ParseDataList(symbols, bytes, "1,BROKEN,2"), -3);
    EXPECT_EQ(bytes, QString(QChar(1))); // what was built so far
    // The fake notes at each lookup whether a data list was being parsed, here once for BROKEN.
    EXPECT_EQ(symbols.parsingWhenAsked, QList<bool>({true}));

    // A name read in an operand afterwards is no byte-list item.
    EXPECT_EQ(ParseDataList(symbols, bytes, "1,,"), -2);
    // The list before this failed on its commas without asking for a name, so the second entry
    // comes from this call. Its false shows that the flag is cleared on the error path as well.
    EXPECT_EQ(OperandValue(symbols, "BROKEN", MaskByte), -3);
    EXPECT_EQ(symbols.parsingWhenAsked, QList<bool>({true, false}));
}

// A name that the symbol service has shown as undefined ends the list with no message of its
// own (-3); a name whose value is -1 is defined, and the list refuses it by name.
TEST_F(Operands, AnUndefinedNameThatHasHadItsBoxEndsTheListWithoutAnotherMessage)
{
    symbols.reportsUndefined = true;
    // MINUS has the same number as the code for an undefined name, so the list has to tell the two
    // apart by something other than the value.
    symbols.symbols.insert("MINUS", -1);
    struct Case { QString list; int result; QString bytes; };
    const Case cases[] = {
        {"1,Nope,3", -3, test::Chars({1})},
        {"#Nope", -3, ""},
        {"1,MINUS", -2, "Invalid argument: MINUS"},
        {"#Minus", -2, "Invalid argument: Minus"},
    };
    for (const Case& c : cases) {
        QString bytes;
        EXPECT_EQ(ParseDataList(symbols, bytes, c.list), c.result) << c.list.toStdString();
        EXPECT_EQ(bytes, c.bytes) << c.list.toStdString();
    }
    // A source that showed nothing: the list names the item.
    symbols.reportsUndefined = false;
    QString bytes;
    EXPECT_EQ(ParseDataList(symbols, bytes, "1,Nope"), -2);
    EXPECT_EQ(bytes, "Invalid argument: Nope");
}

// What an instruction whose text is a data list reports: the list's message where it names the
// item at fault, its own for a list with no byte or too many, nothing more after the symbol
// service's box.
TEST_F(Operands, DataListFaultsOfAnInstruction)
{
    // The instruction's own message, used for a wrong length and for list messages that name no
    // item.
    const QString own = "String is either empty or too long.";
    // No value means no fault; an empty message means that there is a fault but the user has
    // already been told. Callers have to keep these two apart. The limit passed below is 20, so 20
    // bytes pass and 21 do not.
    struct Case { int n; QString bytes; std::optional<QString> message; };
    const Case cases[] = {
        {1, "a", std::nullopt},
        {20, QString(20, u'a'), std::nullopt},
        {21, QString(21, u'a'), own},
        {-3, "a", QString()},
        {-2, "Invalid argument: Nope", "Invalid argument: Nope"},
        {-2, "16-bit argument exceeds 65536: 70000", "16-bit argument exceeds 65536: 70000"},
        {-2, "No closing " + Q, "No closing " + Q},
        {-2, "Missing argument or list item", own},
        {-2, "Missing argument", own},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataListFault(c.n, c.bytes, 20, own), c.message) << c.n << " " << c.bytes.toStdString();
}

// Two operand forms share this parser, and the index passed in picks one: -1 expects just a quoted
// text, 0 expects an index and a comma before it.
TEST_F(Operands, StringToUVOperands)
{
    struct Case { QString operand; int indexIn; int result; QString out; int length; int index; };
    const QString usage = "The StringToUV instruction needs two arguments separated by a comma. The first must be an "
                          "index into U The second must be a text string inside \"quotation marks\"";
    const QString quoted = "You need a text string enclosed in \"...\"";
    // With success the operand is replaced by the bare text, and length and index are set; with -2
    // it is replaced by the message, and both numbers keep what the caller passed. The index
    // accepts decimal, hexadecimal and symbols, so '10 gives 16 and SEVEN gives 7, but T and 300
    // are refused. After an index a missing closing quotation mark is tolerated.
    const Case cases[] = {
        {Q + "Hello" + Q, -1, 0, "Hello", 5, -1},
        {Q + Q, -1, 0, "", 0, -1},
        {Q, -1, -2, quoted, 0, -1},
        {"Hello", -1, -2, quoted, 0, -1},
        {"3," + Q + "a b" + Q, 0, 0, "a b", 3, 3},
        {"SEVEN, " + Q + "x", 0, 0, "x", 1, 7},
        {"'10," + Q + "q,r" + Q, 0, 0, "q,r", 3, 16},
        {"," + Q + "x" + Q, 0, -2, usage, 0, 0},
        {"3 " + Q + "x" + Q, 0, -2, usage, 0, 0},
        {Q + "x" + Q + ",3", 0, -2, usage, 0, 0},
        {"T," + Q + "x" + Q, 0, -2, usage, 0, 0},
        {"300," + Q + "x" + Q, 0, -2, usage, 0, 0},
    };
    for (const Case& c : cases) {
        // Copied because the parser overwrites its operand, and the table row is still needed for
        // the failure text.
        QString operand = c.operand;
        int length = 0;
        int index = c.indexIn;
        EXPECT_EQ(ParseStringToUV(symbols, operand, length, index), c.result) << c.operand.toStdString();
        EXPECT_EQ(operand, c.out) << c.operand.toStdString();
        EXPECT_EQ(length, c.length) << c.operand.toStdString();
        EXPECT_EQ(index, c.index) << c.operand.toStdString();
    }
}

// An empty message means the label is accepted. The name ends at a colon, semicolon or asterisk,
// so "Done*x" is judged as "Done", while the message for a refused label quotes the text as given,
// with its colon.
TEST(CheckLineLabel, AcceptsNamesAndRefusesTheRest)
{
    const QString reserved = "You may not use \"T\" or \"F\" as a line label. They are reserved for the special values "
                             "True and False.";
    struct Case { QString text; QString message; };
    const Case cases[] = {
        {"", ""}, {"Loop:", ""}, {"loop_2.a", ""}, {"!Start", ""}, {"_X:;c", ""}, {"Done*x", ""},
        {"t:", reserved}, {"F", reserved}, {"2Loop:", "2Loop: is not a valid line label."},
        {"a-b", "a-b is not a valid line label."}, {":x", ":x is not a valid line label."},
        {"a b:", "a b: is not a valid line label."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckLineLabel(c.text), c.message) << c.text.toStdString();
}

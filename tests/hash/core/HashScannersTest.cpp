/*
 * Tests the scanners that take hash command text apart: one peels a function off the front, one
 * splits its argument text into an array, and others take a quoted string, a bracketed text or the
 * plain text before a token. They work on the caller's string and remove what they have read, so
 * the cases check the remainder as well as the result. Failure is reported in the result itself,
 * as a text that starts with the error mark or as a count of -1 with the message in element 0.
 */
#include "hash/core/HashScanners.h"
#include "instructions/core/EquSymbols.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets GoogleTest show a QString as readable text when a comparison fails. It must stay in the
// global namespace, where QString lives, because GoogleTest finds it by argument-dependent lookup;
// inside the unnamed namespace it would not be found.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace morva;

namespace {

// Builds the full error result: the mark as one character, a fixed first line, then the reason.
// The command tests expect the same message in the error box without the mark.
QString marked(const QString& reason)
{
    return QChar(HashErrorMark) + QStringLiteral("A Hash function is incorrectly specified.\r\n") + reason;
}

class HashScanners : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so a symbol defined in one test cannot
    // replace an argument in another.
    EquSymbolTable symbols;
};

} // namespace

TEST_F(HashScanners, ExtractHashFunctionTakesOneFunctionAndLeavesTheRest)
{
    struct Case {
        QString text;
        QString name;
        QString arguments;
        QString rest;
    };
    // In "A(1) ,  B(2)" the scanner takes A(1), the blank before the comma and the comma itself,
    // and leaves the two blanks after it. With no comma, as in "A(1) B(2)", the separating blank
    // is dropped and the rest starts at B.
    const Case cases[] = {
        {"File(a.mvt)", "File", "a.mvt", ""},
        {"  EQ(X,5)  ", "EQ", "X,5", ""},
        {"A(1) B(2)", "A", "1", "B(2)"},         // separated by blanks only
        {"A(1),B(2)", "A", "1", "B(2)"},         // by a comma
        {"A(1) ,  B(2)", "A", "1", "  B(2)"},    // the rest after the comma stays as it is
        {"T() ;note", "T", "", ""},              // a comment after the function is dropped
        {"T()*note", "T", "", ""},
        {"; only a comment", "", "", ""},
        {"", "", "", ""},
        {"File (x)", "File ", "x", ""},          // a blank before the bracket belongs to the name
        {"F(a(b)c)", "F", "a(b)c", ""},          // nested brackets stay whole
        {"F(g(h(i)))", "F", "g(h(i))", ""},
        {"F(\"a)b\")", "F", "\"a)b\"", ""},      // a quoted bracket stays whole, quotes included
        {"F(a(;b))", "F", "a(;b)", ""},          // a comment marker inside a nested pair is text
    };
    for (const Case& c : cases) {
        QString text = c.text;
        // The old content shows that the arguments are overwritten even when no function is found,
        // as for an empty or comment-only text.
        QString arguments = "stale";
        EXPECT_EQ(ExtractHashFunction(text, arguments, symbols), c.name) << c.text.toStdString();
        EXPECT_EQ(arguments, c.arguments) << c.text.toStdString();
        EXPECT_EQ(text, c.rest) << c.text.toStdString();
    }
}

TEST_F(HashScanners, ExtractHashFunctionReportsEveryMalformedFunction)
{
    struct Case {
        QString text;
        QString reason;
    };
    // The reason depends on where the scanner stands. A closing bracket with no name yet is
    // "Unexpected ')'", but after Na it may also be a missing opening one. A semicolon is refused
    // after a name or directly in the argument list, whereas one level deeper, as in F(a(;b)), it
    // counts as text.
    const Case cases[] = {
        {"(x)", "Missing name before '('"},
        {")", "Unexpected ')'"},
        {"\"x\"", "Unexpected quotation mark"},
        {"Na\"me(x)", "Unexpected quotation mark"},
        {"Na)me", "Unexpected ')' or missing '('"},
        {"Name;", "Unexpected comment marker"},
        {"F(a;b)", "Unexpected comment marker"},
        {"Name", "No argument list"},
        {"F(a", "Missing closing ')'"},
        {"F(a(b)", "Missing closing ')'"},
        {"F(\"abc", "Missing closing quote"},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        QString arguments;
        const QString name = ExtractHashFunction(text, arguments, symbols);
        EXPECT_TRUE(IsErrorMarked(name)) << c.text.toStdString();
        EXPECT_EQ(name, marked(c.reason)) << c.text.toStdString();
        // Nothing is left to scan after an error, so a caller that repeats until the text is empty
        // comes to an end.
        EXPECT_TRUE(text.isEmpty()) << c.text.toStdString();
    }
}

TEST_F(HashScanners, ExtractHashFunctionReplacesAnArgumentTextThatNamesASymbol)
{
    // Define takes the value first and the name second. The lookup ignores case, so incname finds
    // IncName and the argument becomes defs.mvt.
    ASSERT_EQ(symbols.Define("defs.mvt", "IncName", 1), 0);
    QString arguments;
    QString text = "File(incname)";
    EXPECT_EQ(ExtractHashFunction(text, arguments, symbols), "File");
    EXPECT_EQ(arguments, "defs.mvt");

    text = "File( incname )"; // blanks around the name: not the name as a whole
    ExtractHashFunction(text, arguments, symbols);
    EXPECT_EQ(arguments, " incname ");
}

TEST_F(HashScanners, SplitHashArgumentsFollowsItsStates)
{
    struct Case {
        QString text;
        int count;
        QStringList args;
    };
    // Blanks around an unquoted argument are dropped, so "a , b " gives a and b, but a blank
    // between two characters of one argument is an error. A text of blanks alone has no arguments,
    // while a single comma already separates two empty ones.
    const Case cases[] = {
        {"a,b", 2, {"a", "b"}},
        {"a , b ", 2, {"a", "b"}},
        {"a,", 2, {"a", ""}},                         // a trailing comma: an empty last argument
        {",", 2, {"", ""}},
        {"", 0, {}},
        {"   ", 0, {}},
        {"\"x, y z\"", 1, {"x, y z"}},                // quoted: without quotes, comma and blanks kept
        {"\"\"", 1, {""}},
        {"1,\"two\" ,3", 3, {"1", "two", "3"}},
        {"a b", -1, {"Bad argument in Hash function.\r\nUnexpected space character"}},
        {"a\"b", -1, {"Bad argument in Hash function.\r\nUnexpected quote"}},
        {"\"a\"b", -1, {"Bad argument in Hash function.\r\nUnexpected character after closing quote"}},
        {"\"a", -1, {"Bad argument in Hash function.\r\nExpected a closing quote"}},
    };
    HashArgArray args; // one array for every case: each split leaves nothing of the last
    for (const Case& c : cases) {
        QString text = c.text;
        EXPECT_EQ(SplitHashArguments(text, args), c.count) << c.text.toStdString();
        EXPECT_TRUE(text.isEmpty());
        // Compares the whole array. QStringList::value gives an empty string beyond the end of the
        // list, so unused elements must be empty, and after an error nothing but element 0 may be
        // filled.
        for (int i = 0; i < HashArgSlots; ++i)
            EXPECT_EQ(args[i], c.args.value(i)) << c.text.toStdString() << " element " << i;
    }
}

TEST_F(HashScanners, SplitHashArgumentsRefusesMoreArgumentsThanTheArrayHolds)
{
    HashArgArray args;
    // A row of n commas separates n + 1 arguments: 100 commas make 101, which still fit, and 101
    // commas followed by x make 102, which do not.
    QString full = QString(",").repeated(100); // 101 empty arguments fit
    EXPECT_EQ(SplitHashArguments(full, args), 101);
    QString tooMany = QString(",").repeated(101) + "x";
    EXPECT_EQ(SplitHashArguments(tooMany, args), -1);
    EXPECT_TRUE(args[0].startsWith("Bad argument in Hash function.\r\n"));
}

TEST_F(HashScanners, ExtractQuotedStringKeepsDoubledQuotesAndTheRest)
{
    struct Case {
        QString text;
        QString result;
        QString rest;
    };
    const QString noMatch = QChar(HashErrorMark) + QStringLiteral("Quotation marks don't match!");
    // The enclosing quotes are removed and the rest starts right after the closing one. A lone
    // quote opens a string that never closes, so it fails like "abc does, and the remaining text
    // is emptied.
    const Case cases[] = {
        {"\"two words\" ;c", "two words", " ;c"},
        {"\"a\"\"b\"x", "a\"\"b", "x"},   // a doubled quote stays doubled
        {"\"\"", "", ""},
        {"\"abc", noMatch, ""},
        {"\"", noMatch, ""},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        EXPECT_EQ(ExtractQuotedString(text), c.result) << c.text.toStdString();
        EXPECT_EQ(text, c.rest) << c.text.toStdString();
    }
}

TEST_F(HashScanners, CloseParensAndPlainText)
{
    // The text starts behind an opening bracket that was read earlier. The first closing bracket
    // ends the inner pair, the second ends the outer one; that one is removed from the text but
    // not returned.
    QString text = "a(b)c) rest";
    EXPECT_EQ(New_CloseParens(text), "a(b)c");
    EXPECT_EQ(text, " rest");
    text = "a(b";
    EXPECT_EQ(New_CloseParens(text),
              QChar(HashErrorMark) + QStringLiteral("New_CloseParens error. Ran out of Arg with unbalanced parens"));

    // Plain text ends before the name that belongs to a bracket, not at the bracket itself, so b
    // stays with (=X). If the text starts with such a name, as F(1) does, the result is empty.
    text = "Temp is b(=X) now";
    EXPECT_EQ(ExtractPlainText(text), "Temp is ");
    EXPECT_EQ(text, "b(=X) now");
    text = "no tokens";
    EXPECT_EQ(ExtractPlainText(text), "no tokens");
    EXPECT_TRUE(text.isEmpty());
    text = "F(1)";
    EXPECT_EQ(ExtractPlainText(text), "");
}

/*
 * Checks how one argument's text is cut into tokens and what the tokens write for the panel. The
 * factory takes one token off the front of the text at each call, so both helpers call it until
 * the text is empty. tokensOf notes kinds and values, while emitAll lets the tokens write through
 * the fixture's writer and stops at the first message. The written lines are compared without
 * their tags, apart from single lines checked with them.
 */
#include "HashOutputFixture.h"
#include "hash/core/HashArgFactory.h"
#include "hash/core/HashArgTokens.h"
#include "hash/core/HashArgValueTokens.h"
#include "hash/core/HmiPrintItems.h"

#include <typeinfo>

using namespace morva;
using namespace morva::test;

namespace {

// A token reduced to what the tests compare, so that a whole list can be checked with one
// comparison.
struct Made {
    QString kind;
    QString value;
    bool operator==(const Made&) const = default;
};

// gtest finds this by the argument's namespace, so a failure reads as Byte(X) and not as raw
// bytes.
void PrintTo(const Made& m, std::ostream* os)
{
    *os << m.kind.toStdString() << "(" << m.value.toStdString() << ")";
}

// typeid compares the exact class of the object, so a class derived from one of these would give
// "?" and not the name of its base.
QString kindOf(const HashArgToken& token)
{
    if (typeid(token) == typeid(clsHashArgTokenString))
        return "String";
    if (typeid(token) == typeid(clsHashTokenError))
        return "Error";
    if (typeid(token) == typeid(clsHashArgTokenLiteral))
        return "Literal";
    if (typeid(token) == typeid(clsHashArgTokenSemaphore))
        return "Choice";
    if (typeid(token) == typeid(clsHashArgTokenByteFormat))
        return "Byte";
    if (typeid(token) == typeid(clsHashArgTokenFloatFormat))
        return "Float";
    if (typeid(token) == typeid(clsHashArgTokenNVZString))
        return "NvString";
    return "?";
}

// The text comes by value because the factory eats it: "Nobody f(W)" gives String(Nobody), then
// Float(W) from what is left.
QList<Made> tokensOf(QString text, const EquSymbolTable& equ)
{
    QList<Made> made;
    // The loop ends only because a token for an error uses up the rest as well: the unclosed "open
    // gives one Error and no second token.
    while (!text.isEmpty()) {
        const HashArgTokenPtr token = New_MakeHashArgTranslator(text, TestingContext, 0, equ);
        made.append({kindOf(*token), token->Value()});
    }
    return made;
}

class HashArgTokens : public HashOutputFixture {
protected:
    // Emits every token of the text for the panel, as a panel function would, up to the first
    // message; then ends the line.
    QString emitAll(QString text, qint32 context = HmiOutputContext)
    {
        while (!text.isEmpty()) {
            // The 17 comes back in the message for an inner B(=Z), "Unknown register reference =Z
            // in 17".
            const HashArgTokenPtr token = New_MakeHashArgTranslator(text, context, 17, equ);
            const QString message = token->Emit(writer, HashLine, HashTrace);
            if (!message.isEmpty())
                return message;
        }
        // Closes the open print line, so that the next call starts a new one; after a message the
        // line is left as it is.
        writer.EndLine(HashLine, HashTrace);
        return QString();
    }
};

} // namespace

TEST_F(HashArgTokens, TheFactoryCutsAnArgumentIntoTokens)
{
    // The name is replaced only where it is the whole plain text: "  Greeting " becomes Hello
    // there, while "Greeting L(1)" stays as written.
    equ.Define("Hello there", "Greeting", 1);
    struct Case {
        QString text;
        QList<Made> tokens;
    };
    const Case cases[] = {
        {"\"Hi\"B(X) Temp", {{"String", "Hi"}, {"Byte", "X"}, {"String", "Temp"}}},
        {"L('1,\"x\")", {{"Literal", "'1,\"x\""}}},
        {"s(=X,a,b)", {{"Choice", "=X,a,b"}}},
        {"S(a,b,c) \"x\"", {{"Choice", "a,b,c"}, {"String", "\"x\""}}}, // a blank after a form makes plain text
        {"\"a\"\"b\"c", {{"String", "a\"\"b"}, {"String", "c"}}},
        {"  Greeting ", {{"String", "Hello there"}}},
        {"Nobody f(W)", {{"String", "Nobody"}, {"Float", "W"}}},
        {"nz(Msg, (a,b))", {{"NvString", "Msg, (a,b)"}}},
        {"\"open", {{"Error", "Quotation marks don't match!"}}},
        {"L('1,\"(\")", {{"Error", "New_CloseParens error. Ran out of Arg with unbalanced parens"}}}, // quotes do not count
        {"Greeting L(1)", {{"String", "Greeting L(1)"}}}, // plain text runs on to a B( or F( only
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokensOf(c.text, equ), c.tokens) << c.text.toStdString();
}

TEST_F(HashArgTokens, StringsAndLiteralsPrintOnThePanelPort)
{
    equ.Define("Hello there", "Greeting", 1);
    ASSERT_EQ(emitAll("\"Hi\""), "");
    ASSERT_EQ(emitAll("Greeting"), "");
    ASSERT_EQ(emitAll("L('D,'A) word"), "");
    // The literal copies its codes as they are, on a line of its own with three blanks after
    // iiPrintText, and the word after it starts a further line.
    EXPECT_EQ(lines(), (QStringList{"        iiPrintText 251,\"Hi\"", "        iiPrintText 251,\"Hello there\"",
                                    "        iiPrintText   251,'D,'A", "        iiPrintText 251,\"word\""}));
    // lines() strips the tags, so one line is compared whole to show that the tokens pass on the
    // line number and the trace.
    EXPECT_EQ(out.Lines().value(2), tagged("        iiPrintText   251,'D,'A"));

    // Under #TESTING123 nothing is written; an unknown command is an internal error.
    out.Clear();
    EXPECT_EQ(emitAll("\"Hi\" L(1) S(a,b,c)", TestingContext), "");
    EXPECT_EQ(lines(), QStringList{});
    EXPECT_EQ(emitAll("\"Hi\"", 9), HashTokenInternalError(9, InternalErrorWording::Token));
    EXPECT_EQ(emitAll("L(1)", -1), HashTokenInternalError(-1, InternalErrorWording::Token));
    EXPECT_EQ(emitAll("S(a,b,c)", 9), HashTokenInternalError(9, InternalErrorWording::Choice));
}

TEST(HashTokenInternalErrorText, NamesTheCommandNumber)
{
    // The number is set to two places: 9 gets an extra blank in front, -3 does not.
    EXPECT_EQ(HashTokenInternalError(9, InternalErrorWording::Token),
              "Fatal error in the preprocessor. Morva/PC lacks code to handle hash command number  9.\r\n"
              "Please report this to Morva/Dazudovo with a copy of your program (or a simplified version that triggers this error.\r\n"
              "This is an error in Morva/PC itself, not something you have done wrong. - Sorry, we goofed!");
    EXPECT_TRUE(HashTokenInternalError(-3, InternalErrorWording::Choice)
                    .startsWith("Fatal error in the preprocessor. Morva/PC lacks code to handle hash command number -3.\r\n"
                                "Please report this to Morva Dazudovo with a copy of your program (or a simplified version that "
                                "triggers this error).\r\n"));
}

TEST_F(HashArgTokens, TheTwoWayChoiceForEachConditionKind)
{
    // The part that follows each condition's test. A false condition jumps to __0 for the second
    // alternative; a true one falls into the first and then jumps over the second to __1. The
    // labels count from 0 because the state is new for each case.
    const QStringList alternatives = {
        ";Code for argument \"On\"",
        "        iiPrintText 251,\"On\"",
        "        GoTo          __1_EndTarget",
        "__0_FalseCase:",
        ";Code for argument \"Off\"",
        "        iiPrintText 251,\"Off\"",
        "__1_EndTarget:",
    };
    struct Case {
        QString condition;
        QStringList test;
    };
    // Conditions that are worked out in X save X first, and =Y saves Y as well. Those with a star
    // test their operand directly and save nothing; a sign after the star picks the prefix, NoJ:
    // for minus and IasJ: for plus.
    const Case cases[] = {
        {" =x", {"        NoJ:Store   \t__HashSaveX", "        NoJ:Recall     \t__HashSaveX", "        GoIfF         __0_FalseCase"}},
        {"=Y",
         {"        NoJ:Store   \t__HashSaveX", "        NoJ:Store   __HashSaveY", "        NoJ:Recall   __HashSaveY", "        Push",
          "        GoIfF         __0_FalseCase"}},
        {"=m", {"        NoJ:Store   \t__HashSaveX", "        RTCPushMM", "        GoIfF         __0_FalseCase"}},
        {"*-Busy", {"\t\tNoJ:GoIfSF        Busy,__0_FalseCase"}},
        {"* +Busy", {"\t\tIasJ:GoIfSF        Busy,__0_FalseCase"}},
        {"*Busy", {"\t\tGoIfSF        Busy,__0_FalseCase"}},
        {"Flag", {"        NoJ:Store   \t__HashSaveX", "        LoadX        Flag", "        GoIfF         __0_FalseCase"}},
    };
    for (const Case& c : cases) {
        out.Clear();
        // Without a new state the labels would go on from __2 and X would count as saved already,
        // so the later cases would miss their first line. The assignment keeps the same object, to
        // which the writer and the output are bound.
        state = HashGenerationState();
        ASSERT_EQ(emitAll("S(" + c.condition + ", \"On\", \"Off\")"), "") << c.condition.toStdString();
        EXPECT_EQ(lines(), c.test + alternatives) << c.condition.toStdString();
    }
    // The output still holds the last case, Flag, whose first line is the save of X.
    EXPECT_EQ(out.Lines().value(0), tagged("        NoJ:Store   \t__HashSaveX"));
}

TEST_F(HashArgTokens, TheTwoWayChoiceFailures)
{
    struct Case {
        QString text;
        QString message;
    };
    // A message of the argument splitter gets " in s(...)" added, as for a:b:c. One from a token
    // inside an alternative, such as B(=Z), comes through without that.
    const Case cases[] = {
        {"S(=Q, a, b)", "Unknown register reference =Q, a, b"},
        {"S(a, b)", "Too few arguments in s(..)"},
        {"S(a, b, c, d)", "Too many arguments in hash function in s(...)"},
        {"S(a:b:c, d, e)", "Bad name-value pair syntax in s(...)"},
        {"S(Flag, B(=Z), b)", "Unknown register reference =Z in 17"},
        {"S(Flag, a, \"open)", "Mismatched quotes in s(...)"},
    };
    // Output and state are not reset between these cases, as only the message is compared.
    for (const Case& c : cases)
        EXPECT_EQ(emitAll(c.text), c.message) << c.text.toStdString();
}

#include "hash/core/HashArgSplitter.h"
#include "hash/core/HashScanners.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace morva;

TEST(HashArgSplitter, SplitsAtOuterCommasOnly)
{
    struct Case {
        QString list;
        QStringList args;
        bool nameValue;
    };
    const Case cases[] = {
        {"", {}, true},
        {"   ", {}, true},
        {"a, b", {"a", "b"}, false},
        {"  a b  ,c", {"a b", "c"}, false},         // blanks inside kept, around dropped
        {"a,", {"a", ""}, false},
        {"\"x, y\" ,z", {"\"x, y\"", "z"}, false},  // a leading quoted string is taken whole
        {"\"a\"\"b\"", {"\"a\"\"b\""}, false},      // doubled quotes stay doubled
        {"\"Hi\" B(X) Temp", {"\"Hi\"B(X) Temp"}, false}, // the blank after the string goes
        {"F(W,2,3),L('1,\"(\")", {"F(W,2,3)", "L('1,\"(\")"}, false},
        {"x(a(b,c)d)", {"x(a(b,c)d)"}, false},
        {"say \"a, b\"", {"say \"a", "b\""}, false}, // a quote after other characters is ordinary
        {"T:\"Hi\", L:1", {"T:\"Hi\"", "L:1"}, true},
        {"\"a:b\":1", {"\"a:b\":1"}, true},         // a colon inside a leading string does not count
        {"T:\"a,b\"", {"T:\"a", "b\""}, true},      // the quotes of a value are ordinary
    };
    for (const Case& c : cases) {
        std::array<QString, 101> result;
        int maxCount = 0;
        bool nameValue = !c.nameValue;
        QString list = c.list;
        const int n = New_ExtractStringArgumentsByCommas(list, result, maxCount, nameValue);
        ASSERT_EQ(n, c.args.size()) << c.list.toStdString() << " " << result[0].toStdString();
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(result[i], c.args[i]) << c.list.toStdString();
        EXPECT_EQ(nameValue, c.nameValue) << c.list.toStdString();
        EXPECT_EQ(maxCount, 100); // the array's upper bound, handed back
        EXPECT_TRUE(list.isEmpty());
    }
}

TEST(HashArgSplitter, Failures)
{
    struct Case {
        QString list;
        int maxCount;
        QString message;
    };
    const Case cases[] = {
        {"a:b:c", 0, "Bad name-value pair syntax"},
        {"(a):b", 0, "Bad name-value pair syntax"},
        {"ab\"c:d", 0, "Bad name-value pair syntax"},
        {"\"abc", 0, "Mismatched quotes"},
        {"x(a, \")\"", 0, "Mismatched parenthesis"},
        {"x(\"a)", 0, "Mismatched quotes"},
        {"a,b,c,d", 3, "Too many arguments in hash function"},
        {"a,b,c,", 3, "Too many arguments in hash function"}, // even an empty fourth
        {"a,b,c,,,,", 3, "Too many arguments in hash function"},
    };
    for (const Case& c : cases) {
        std::array<QString, 101> result;
        result[5] = "old";
        int maxCount = c.maxCount;
        bool nameValue = false;
        QString list = c.list;
        EXPECT_EQ(New_ExtractStringArgumentsByCommas(list, result, maxCount, nameValue), -1) << c.list.toStdString();
        EXPECT_EQ(result[0], c.message) << c.list.toStdString();
    }

    // A full argument array: 100 arguments fit, a 101st is refused without a write past the end.
    QString hundred = QStringLiteral("a,").repeated(99) + QStringLiteral("a");
    std::array<QString, 101> result;
    int maxCount = 0;
    bool nameValue = false;
    EXPECT_EQ(New_ExtractStringArgumentsByCommas(hundred, result, maxCount, nameValue), 100);
    QString more = QStringLiteral("a,").repeated(100);
    EXPECT_EQ(New_ExtractStringArgumentsByCommas(more, result, maxCount, nameValue), -1);

    // A three-element array asked for more than it holds stays within it.
    std::array<QString, 3> small;
    int tooMany = 5;
    QString five = "1,2,3,4,5";
    EXPECT_EQ(New_ExtractStringArgumentsByCommas(five, small, tooMany, nameValue), -1);
    EXPECT_EQ(small[0], "Too many arguments in hash function");
}

TEST(HashArgSplitter, Readers)
{
    QString text = "a\"\"b\" rest";
    EXPECT_EQ(ReadQuotedArgument(text), "a\"\"b");
    EXPECT_EQ(text, " rest");
    text = "x(y)\")\"z) after";
    EXPECT_EQ(ReadParenthesisedArgument(text), "x(y)\")\"z");
    EXPECT_EQ(text, " after");
    text = "abc";
    EXPECT_EQ(ReadQuotedArgument(text), QChar(HashErrorMark) + QStringLiteral("Mismatched quotes"));
    text = "a(b)";
    EXPECT_EQ(ReadParenthesisedArgument(text), QChar(HashErrorMark) + QStringLiteral("Mismatched parenthesis"));
}

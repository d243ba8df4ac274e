/*
 * Pins the two steps that take a source line apart. StripComment shrinks runs of blanks and tabs
 * to one blank and cuts the comment; SplitFirstToken then takes tokens off the front. Quoted text
 * passes through both unchanged. SplitFirstToken shortens its argument, so repeated calls walk
 * along the line until it is empty.
 */
#include "instructions/core/LineText.h"

#include <gtest/gtest.h>

using namespace morva;

TEST(StripComment, CollapsesBlanksAndDropsComments)
{
    struct Case { QString in, out; };
    // An asterisk starts a comment just as a semicolon does, and an unclosed quotation mark
    // protects everything up to the end of the line.
    const Case cases[] = {
        {"  LOAD   5 ;set", " LOAD 5"},
        {"\t\tLOAD\t5", " LOAD 5"},
        {"PRINT \"a;b  c\" ; note", "PRINT \"a;b  c\""},
        {"X*Y", "X"},
        {"; whole line", ""},
        {"", ""},
        {"LABEL: STO 3   ", "LABEL: STO 3"},
        {"\"open quote ; kept", "\"open quote ; kept"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripComment(c.in), c.out) << c.in.toStdString();
}

TEST(SplitFirstToken, KeepsQuotedBlanksAndTakesOneBlank)
{
    QString line = "Print \"a b\" 3";
    EXPECT_EQ(SplitFirstToken(line), "Print");
    EXPECT_EQ(SplitFirstToken(line), "\"a b\"");
    EXPECT_EQ(SplitFirstToken(line), "3");
    EXPECT_EQ(line, "");
    EXPECT_EQ(SplitFirstToken(line), "");
}

TEST(SplitFirstToken, LeadingBlankGivesEmptyLabelField)
{
    // The empty first token stands for the missing label, so the instruction is the second token
    // whether or not a line has a label.
    QString line = " LOAD 5   ";
    EXPECT_EQ(SplitFirstToken(line), "");
    EXPECT_EQ(SplitFirstToken(line), "LOAD");
    EXPECT_EQ(line, "5");

    QString tabs = "A\tB C";
    EXPECT_EQ(SplitFirstToken(tabs), "A\tB"); // only the blank separates tokens
}

#include "TranslatorFakes.h"
#include "instructions/core/LineText.h"
#include "translator/core/SourceLineParsing.h"

#include <gtest/gtest.h>

using namespace morva;

TEST(ParseLine, SplitsLabelMnemonicAndOperands)
{
    struct Case {
        QString line; // before StripComment
        int result;
        QStringList fields; // elements 1 to 5
    };
    const Case cases[] = {
        {"Loop: GOTO Next", 0, {"", "Loop", "GOTO", "Next", "Next"}},
        {"Loop GOTO Next", 0, {"", "Loop", "GOTO", "Next", "Next"}},
        {"Loop:", 0, {"", "Loop", "", "", ""}},
        {"   LOADX   5 ; five", 0, {"", "", "LOADX", "5", "5"}},
        {" PRINT \"a b\"", 0, {"", "", "PRINT", "\"a b\"", "\"a b\""}},     // quotes keep their blanks
        {" SETMEM 5,\"x;y\" 7", 0, {"", "", "SETMEM", "", "5,\"x;y\" 7"}}, // a token with ";" is no operand
        {" SETMEM 12 34", 0, {"", "", "SETMEM", "12", "12 34"}},
        {": GOTO x", -2, {"Bad label", "", "", "", ""}},
        {"#", 4, {"", "", "", "", ""}},
        {"", 0, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        LineRecord r;
        QString line = StripComment(c.line);
        EXPECT_EQ(ParseLine(line, r), c.result) << c.line.toStdString();
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(r[i], c.fields.value(i - 1)) << c.line.toStdString() << " element " << i;
    }

    // A comment token in the first column (StripComment leaves such a line empty, the line
    // service can hand one on): elements 2 and 3 are emptied.
    LineRecord r;
    r[2] = "old";
    r[3] = "old";
    QString comment = "*note";
    EXPECT_EQ(ParseLine(comment, r), 3);
    EXPECT_EQ(r[2], "");
    EXPECT_EQ(r[3], "");
    QString semicolon = ";note";
    EXPECT_EQ(ParseLine(semicolon, r), 3);
}

// Which source lines are hash lines, and the command word and text that the preprocessor hands on.
#include "hash/core/HashLines.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest show a differing text as readable characters in quotes.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace morva;

// A command needs its # as the first character after any blanks. A #EQU line needs its name in the
// first column, so a blank or a semicolon in front makes it no hash line.
TEST(HashLines, ReadHashLineFindsTheCommandOrTheEquLine)
{
    // An unknown word such as NOSUCH still counts as a command, and so does a # alone, with an
    // empty word. EQU must end as a word, which rules out #EQUALS.
    const struct {
        const char16_t* line;
        HashLineKind kind;
        const char16_t* command;
        const char16_t* name;
        const char16_t* text;
        bool hashLine; // IsHashLine
    } cases[] = {
        {u"#HMI Cls() Print(\"a b\")", HashLineKind::Command, u"HMI", u"", u"Cls() Print(\"a b\")", true},
        {u"   #  Include  File(x)  ", HashLineKind::Command, u"Include", u"", u"File(x)", true},
        {u"\t#\tHMI\tCls()", HashLineKind::Command, u"HMI", u"", u"Cls()", true},
        {u" # ", HashLineKind::Command, u"", u"", u"", true},
        {u"#NOSUCH 1", HashLineKind::Command, u"NOSUCH", u"", u"1", true},
        {u"Model #EQU 2 ; note", HashLineKind::Equ, u"EQU", u"Model", u"2 ; note", true},
        {u"Model:\t#equ\t\"Oven 2\"", HashLineKind::Equ, u"equ", u"Model:", u"\"Oven 2\"", true},
        {u"Model   #EQU", HashLineKind::Equ, u"EQU", u"Model", u"", true},
        {u"Model #EQUALS 2", HashLineKind::None, u"", u"", u"", false},
        {u"Model EQU 2", HashLineKind::None, u"", u"", u"", false},
        {u" Model #EQU 2", HashLineKind::None, u"", u"", u"", false},
        {u";Model #EQU 2", HashLineKind::None, u"", u"", u"", false},
        {u"Start: #HMI Cls()", HashLineKind::None, u"", u"", u"", false},
        {u" INCX ; #HMI Cls()", HashLineKind::None, u"", u"", u"", false},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        const HashLine read = ReadHashLine(line);
        const std::string what = line.toStdString();
        EXPECT_EQ(read.kind, c.kind) << what;
        // Asked separately on the same line, since the two functions must agree: true for each
        // kind but None.
        EXPECT_EQ(IsHashLine(line), c.hashLine) << what;
        // The word keeps its case as written, so #equ gives equ.
        EXPECT_EQ(read.command.toString(), QString::fromUtf16(c.command)) << what;
        // A colon after the name stays part of it, as in "Model:".
        EXPECT_EQ(read.name.toString(), QString::fromUtf16(c.name)) << what;
        // Blanks around the text are dropped, but a comment after it stays: "2 ; note".
        EXPECT_EQ(read.text.toString(), QString::fromUtf16(c.text)) << what;
    }
}

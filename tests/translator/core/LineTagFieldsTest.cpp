/*
 * Checks the tag that AddLineTag puts behind a line: reading its fields back, changing its type
 * and stripping it together with a comment. The later tests follow text that arrives in pieces
 * until PreprocessedOutput has made finished lines of it. Message boxes land in the shared test
 * doubles, where the tests look up what was reported and in which order.
 */
#include "TranslatorFakes.h"
#include "instructions/core/LineText.h"
#include "shell/core/text/LineTags.h"
#include "support/Doubles.h"
#include "translator/core/LineTagFields.h"
#include "translator/core/PreprocessedOutput.h"

#include <gtest/gtest.h>

using namespace morva;
using morva::test::ReadTag;
using morva::test::TaggedLine;

namespace {

// Takes the fields as given, so a test can build a tag with a field left out.
QString tag(const QString& fields)
{
    return QStringLiteral(";") + QChar(255) + fields;
}

} // namespace

TEST(LineTagFields, ReadTheFieldsOfATag)
{
    const QString own = AddLineTag("Loop: GOTO Loop ; back", 123, "/SRC/PROG.MVT", LineType::Program);
    const QString included = AddLineTag("  LOADX 5", 11, "/SRC/PROG.MVT>defs.mvt>io.mvt", LineType::Include);

    // Blanks at the end go whether or not a tag follows, because the text is padded up to its tag;
    // leading blanks stay.
    EXPECT_EQ(StripLineTag(own), "Loop: GOTO Loop ; back");
    EXPECT_EQ(StripLineTag("  plain text   "), "  plain text");
    EXPECT_EQ(TagLineNumber(own), 123);
    EXPECT_EQ(TagLineNumber("no tag at all"), -1);
    EXPECT_EQ(TagLineNumber(AddLineTag("x", 2147483647, "f", LineType::Program)), 2147483647); // line numbers are 32-bit

    // The trace is what follows the first ">" of the file field, so a line whose field has none
    // gives an empty trace.
    EXPECT_EQ(TagFileTrace(own), "");
    EXPECT_EQ(TagFileTrace(included), "defs.mvt>io.mvt");
    EXPECT_EQ(TagFileTrace(AddLineTag("x", 0, "CAP>a.mvt", LineType::Include)), "a.mvt");
    EXPECT_EQ(TagFileTrace("GOTO x > y"), ""); // a ">" before any tag is no trace
}

TEST(LineTagFields, AfterTheNvem0DirectiveTypes1_6And7Become11)
{
    struct Case {
        qint32 type;
        qint32 expected;
    };
    const Case cases[] = {{1, 11}, {6, 11}, {7, 11}, {2, 2}, {12, 12}, {33, 33}, {9, 9}};
    for (const Case& c : cases) {
        const QString line = AddLineTag("NV0Byte 1", 4, "P.MVT", LineType(c.type));
        const QString changed = ChangeSomeTypeTagsToNVEM0(line);
        EXPECT_EQ(ReadTag(changed), (TaggedLine{"NV0Byte 1", 4, c.expected, "P.MVT"})) << c.type;
    }
    EXPECT_TRUE(test::Doubles().messages.boxes.isEmpty());

    // A blank untagged line passes quietly; other untagged or type-less lines are reported.
    EXPECT_EQ(ChangeSomeTypeTagsToNVEM0("   "), "   ");
    EXPECT_TRUE(test::Doubles().messages.boxes.isEmpty());
    EXPECT_EQ(ChangeSomeTypeTagsToNVEM0("NV0Byte 1"), "NV0Byte 1");
    // This tag has a line number and a file but no type, so there is nothing to change: the line
    // comes back as it was and the second box appears.
    const QString typeless = "X" + tag("L[000001]  F[a]");
    EXPECT_EQ(ChangeSomeTypeTagsToNVEM0(typeless), typeless);
    const auto& boxes = test::Doubles().messages.boxes;
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].text.startsWith("Internal error 20140307-1"));
    EXPECT_TRUE(boxes[1].text.startsWith("Internal error 20140307-2"));
    EXPECT_EQ(boxes[1].title, "This is probably fatal");
    EXPECT_EQ(boxes[1].style, 16);
}

TEST(LineTagFields, NameListForDebug)
{
    // Each name gets a line of its own, padded or cut to 25 characters: GOTO gets 21 blanks, and
    // the 31-character name loses its last six. Character 10 separates the names, and an empty
    // list gives no line at all.
    const QString tail = QString(" ;") + QChar(255) + "    T[28]\r\n";
    EXPECT_EQ(FormatNameListForDebug(QString("GOTO") + QChar(10) + "AVERYLONGNAMEOFTHIRTYCHARACTERS", LineType::DebugInstruction),
              QString("GOTO").leftJustified(25) + tail + QString("AVERYLONGNAMEOFTHIRTYCHARACTERS").left(25) + tail);
    EXPECT_EQ(FormatNameListForDebug("", LineType::DebugDirective), "");
}

TEST(EmitCode, TagsEveryFinishedLineAndJoinsPieces)
{
    HashGenerationState hash;
    PreprocessedOutput out(&hash);

    out.EmitCode("LOADX 5\r\n", 3, "P.MVT", LineType::Program);
    hash.PrintMergeAddress = "123";
    out.EmitCode("\r\nCLS\r\n", 4, "P.MVT", LineType::HashCode); // at a line start the leading line end is dropped
    EXPECT_TRUE(hash.PrintMergeAddress.isEmpty());
    out.EmitCode("\r\n", 4, "P.MVT", LineType::HashCode);         // a bare line end makes no empty line
    out.EmitCode("\r\nNEXT\r\n", 4, "P.MVT", LineType::HashCode);

    // Two pieces form one line, tagged with the first piece's position when a piece that
    // starts with a line end arrives.
    out.EmitCode("PRINT ", 7, "P.MVT", LineType::HashCode);
    out.EmitCode("\"A\"", 8, "Q.MVT", LineType::HashGenerated);
    EXPECT_TRUE(out.LinePending());
    out.EmitCode("\r\nEND\r\n", 9, "P.MVT", LineType::Program);

    const QStringList lines = out.Lines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(ReadTag(lines[0]), (TaggedLine{"LOADX 5", 3, 1, "P.MVT"}));
    EXPECT_EQ(lines[0].indexOf(QChar(255)), 251); // the tag starts in column 251
    EXPECT_EQ(ReadTag(lines[1]), (TaggedLine{"CLS", 4, 3, "P.MVT"}));
    EXPECT_EQ(ReadTag(lines[2]), (TaggedLine{"NEXT", 4, 3, "P.MVT"}));
    EXPECT_EQ(ReadTag(lines[3]), (TaggedLine{"PRINT \"A\"", 7, 3, "P.MVT"}));
    EXPECT_EQ(ReadTag(lines[4]), (TaggedLine{"END", 9, 1, "P.MVT"}));

    // A piece that is already tagged keeps its tag.
    out.EmitCode(AddLineTag("GEN", 0, "#Hash", LineType::HashGenerated) + "\r\n", 5, "P.MVT", LineType::HashCode);
    EXPECT_EQ(ReadTag(out.Lines().last()), (TaggedLine{"GEN", 0, 8, "#Hash"}));
}

// StripComment sets the expected result. Each text goes in untagged and under two tags, the second
// with a ";" and a quote in its file name, which must not disturb the search for the comment. One
// text is longer than the 250 columns in front of a tag.
TEST(StripTaggedComment, GivesWhatStripCommentGives)
{
    const QStringList texts = {
        "Loop:  LoadX   5 ; count",  "  NV0Text \"a;b\"",      " LoadX \"A",          "\tGoTo\tTop",
        "",                          "   ",                     "* star comment",      " Byte \"\"\"",
        QString(260, u'x') + " 1",   " IIPrintText 5,\"x  y\"", QString(" Odd \"") + QChar(255),
    };
    for (const QString& text : texts) {
        for (const QString& line : {text, AddLineTag(text, 12, "P.MVT", LineType::Program), AddLineTag(text, 0, "a;b\"c", LineType::Include)})
            EXPECT_EQ(StripTaggedComment(line), StripComment(line)) << line.left(40).toStdString();
    }
}

TEST(PreprocessedOutput, LinesEndAtEveryKindOfLineEnd)
{
    struct Case {
        QStringList pieces; // appended as they stand, one after the other
        QStringList lines;
    };
    // A line end closes a line without opening another, so "a\r\n" is one line, while "\r\r\n" is
    // a CR followed by a CR LF and gives two empty lines. Text behind the last line end still
    // counts as a line.
    const Case cases[] = {
        {{"a\r\nb\nc\rd\r\n\r\ne"}, {"a", "b", "c", "d", "", "e"}},
        {{"a\r\n"}, {"a"}},
        {{"\r\r\n"}, {"", ""}},
        {{"a\r", "\nb"}, {"a", "b"}}, // a CR LF split between two pieces is one line end
        {{"a", "b\r\n", "c"}, {"ab", "c"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        PreprocessedOutput out;
        for (const QString& piece : c.pieces)
            out.AppendText(piece);
        EXPECT_EQ(out.Lines(), c.lines) << c.pieces.join("|").toStdString();
        // The text keeps its line ends exactly as they came; only Lines() treats the kinds alike.
        EXPECT_EQ(out.Text(), c.pieces.join(QString())) << c.pieces.join("|").toStdString();
    }
}

/*
 * Pins how a source line gets its tag and how that tag behaves afterwards. The line is padded to
 * 250 characters, the tag follows, and a line break at the end is carried over behind it. Tagging
 * is idempotent: a line that already holds the character 255 gets no second tag, so a later pass
 * can't overwrite the number and file of the first one.
 */
#include "instructions/core/LineText.h"
#include "shell/core/text/LineTags.h"

#include <gtest/gtest.h>

#include <limits>

using namespace morva;

namespace {

// Expected tag text. The semicolon makes the tag a comment for StripComment, and the character 255
// is what AddLineTag recognises a tagged line by.
QString tag(const QString& fields)
{
    return QStringLiteral(";") + QChar(255) + fields;
}

} // namespace

TEST(AddLineTag, PadsToColumn250AndAppendsTheTag)
{
    const QString tagged = AddLineTag("LOAD 5 ; x", 42, "a.mvt", LineType::BuilderSource);
    EXPECT_EQ(tagged, QString("LOAD 5 ; x").leftJustified(250) + tag("L[000042] T[6]  F[a.mvt]"));
    EXPECT_EQ(StripComment(tagged), "LOAD 5"); // the tag is a comment

    struct Case { QString line; qint32 number; QString file; LineType type; QString expected; };
    // Lengths around the padding limit: 249 characters get one blank, 250 or more get three.
    // Blanks already at the end of a long line are kept, so the row with 300 characters and two
    // blanks has five before its tag.
    const QString l249(249, u'x');
    const QString l250(250, u'y');
    const QString l300(300, u'z');
    const Case cases[] = {
        {"A\r\n", 1, "b", LineType::HashCode, QString("A").leftJustified(250) + tag("L[000001] T[3]  F[b]") + "\r\n"},
        {"A   ", 0, "", LineType::Preprocessor, QString("A").leftJustified(250) + tag("L[000000] T[9]  F[BaseFile]")},
        {"", 1234567, "c", LineType::BuilderComment, QString(250, u' ') + tag("L[1234567] T[5]  F[c]")},
        {l249, 7, "f", LineType::Program, l249 + " " + tag("L[000007] T[1]  F[f]")},
        {l250, 7, "f", LineType::Program, l250 + "   " + tag("L[000007] T[1]  F[f]")},
        {l300 + "  \r\n", 7, "f", LineType::Program, l300 + "     " + tag("L[000007] T[1]  F[f]") + "\r\n"},
        {"B", -5, "f", LineType::AfterNvem0, QString("B").leftJustified(250) + tag("L[-000005] T[11]  F[f]")},
        // The widest numbers a tag holds.
        {"C", std::numeric_limits<qint32>::min(), "g", LineType::MequComment,
         QString("C").leftJustified(250) + tag("L[-2147483648] T[30]  F[g]")},
        {"D", std::numeric_limits<qint32>::max(), "h", LineType::Nv0Relocated,
         QString("D").leftJustified(250) + tag("L[2147483647] T[33]  F[h]")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddLineTag(c.line, c.number, c.file, c.type), c.expected) << c.line.left(20).toStdString();
}

TEST(AddLineTag, NeverTagsALineTwice)
{
    const QString once = AddLineTag("X\r\n", 3, "a", LineType::BuilderSource);
    EXPECT_EQ(AddLineTag(once, 9, "b", LineType::HashGenerated), once);
    EXPECT_EQ(AddHashLineTag(once), once);
    // The bare character 255 is enough to count as tagged, even with no fields behind it; just the
    // trailing blanks go.
    EXPECT_EQ(AddLineTag(QString("Y") + QChar(255) + "  ", 1, "a", LineType::Program), QString("Y") + QChar(255));

    EXPECT_EQ(AddHashLineTag("CLS"), QString("CLS").leftJustified(250) + tag("L[000000] T[8]  F[#Hash]"));
}

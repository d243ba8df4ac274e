#include "instructions/core/LineSearch.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace morva;

namespace {

class PlainLines : public LineSource {
public:
    explicit PlainLines(QStringList l) : lines(std::move(l)) {}
    int LineCount() const override { return int(lines.size()); }
    QString LineText(int index) const override { return lines.at(index); }
    int CaretLine() const override { return caret; }
    void GoToLine(int index) override
    {
        caret = index;
        ++moves;
    }
    QStringList lines;
    int caret = 0;
    int moves = 0;
};

} // namespace

TEST(FindNextLineWith, FindsEachHitInTurnIgnoringCase)
{
    PlainLines lines({"start", "  nvem0 data", "other", "NVEM0 again"});
    LineSearch search;
    EXPECT_EQ(search.FindNextLineWith(&lines, "Nvem0"), 2);
    EXPECT_EQ(search.FindNextLineWith(&lines, ""), 4);
    EXPECT_EQ(search.FindNextLineWith(&lines, ""), 0);
    EXPECT_EQ(search.FindNextLineWith(&lines, ""), 0); // past the end stays past the end
    EXPECT_EQ(search.FindNextLineWith(&lines, "start"), 1); // a new text starts from the top
}

TEST(FindNextLineWith, NoEditorWindowFindsNothing)
{
    EXPECT_EQ(LineSearch().FindNextLineWith(nullptr, "x"), 0);
    EXPECT_EQ(FindInstructionLine(nullptr, "NVEM0"), 0);
}

TEST(FindInstructionLine, LooksOnlyAtTheInstructionField)
{
    const QString mark = QString(QChar(182));
    struct Case { QStringList lines; long result; };
    const Case cases[] = {
        {{" LOAD 5", " NVEM0", " STO 3"}, 2},
        {{"TABLE NVEM0 1,2", " END"}, 1},                         // after a label
        {{"; NVEM0 in a comment", " LOAD 1 ;NVEM0", " nvem0"}, 3}, // comments and case
        {{"NVEM0", " PRINT \"NVEM0\""}, 0},                       // a label or a text is no directive
        {{mark + " NVEM0 ; generated"}, 1},                        // a merged line's mark
        {{" NVEM0", "X NVEM0"}, -1},                              // two of them
        {{"\tNVEM0"}, 1},                                         // a tab counts as a blank
        {{}, 0},
    };
    for (const Case& c : cases) {
        PlainLines lines(c.lines);
        lines.caret = 1;
        EXPECT_EQ(FindInstructionLine(&lines, "NVEM0"), c.result) << c.lines.join(" | ").toStdString();
        EXPECT_EQ(lines.caret, 1);
    }
}

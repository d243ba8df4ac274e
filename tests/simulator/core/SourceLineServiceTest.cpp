// The line service: moving the current line by number, label or to the next line holding code,
// and splitting the current line into its record.
#include "instructions/core/OperandParsing.h"
#include "support/SessionTranslator.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/text/NewLine.h"
#include "simulator/SimulatorTestSupport.h"
#include "simulator/core/run/SourceLineService.h"
#include "translator/core/TranslatorState.h"

namespace morva::test {
namespace {

const QStringList program = {
    QStringLiteral("Start LOADX 1 ; first"),   // 0
    QStringLiteral(""),                        // 1
    QStringLiteral("; only a comment"),        // 2
    QStringLiteral(" *"),                      // 3
    QStringLiteral("Twice: INCX"),             // 4
    QStringLiteral("twice DECX"),              // 5
    QStringLiteral("Last ADD"),                // 6
};

struct GotoCase {
    const char* why;
    int caret;
    const char* target;
    int result;
    int highlight; // after the move; -1: unmoved
    const char* message;
};

class SourceLineServiceTest : public testing::TestWithParam<GotoCase> {
protected:
    MemoryDocument document{program};
    TranslatorStateFlags translator{test::SessionTranslator()};
    SourceLineService service{document, translator};
};

TEST_P(SourceLineServiceTest, GotoLine)
{
    const GotoCase& c = GetParam();
    document.caret = c.caret;
    document.bookmarks = {6};
    CallArgs record;
    record[FieldLine] = QString::fromLatin1(c.target);
    EXPECT_EQ(service.Request(ServiceGotoLine, record), c.result) << c.why;
    EXPECT_EQ(document.highlight, c.highlight) << c.why;
    if (c.highlight >= 0) {
        EXPECT_EQ(document.caret, c.highlight) << c.why;
        EXPECT_EQ(record.at(FieldLine), QString::fromLatin1(c.target)) << c.why << ": a move leaves element 1";
    } else {
        EXPECT_EQ(record.at(FieldLine).replace(NewLine, QStringLiteral("|")), QString::fromLatin1(c.message)) << c.why;
    }
}

const GotoCase gotoCases[] = {
    {"empty: the next line holding code, over blank and comment lines", 0, "", GotoMoved, 4, ""},
    {"blanks around the target count as empty", 4, "  ", GotoMoved, 5, ""},
    {"a line with a bookmark", 5, "", GotoBookmark, 6, ""},
    {"no code line after the last", 6, "", GotoPastEnd, -1,
     "You've run past the end of your program.|Hint: This can be caused by the last instruction not being a GoTo or "
     "Return, or by a Suspend address being over-written."},
    {"a number, even a comment line", 0, "2", GotoMoved, 2, ""},
    {"line 0", 6, "0", GotoMoved, 0, ""},
    {"a number past the end", 0, "7", GotoPastEnd, -1,
     "You've run past the end of your program.|Hint: This can be caused by the last instruction not being a GoTo or "
     "Return, or by a Suspend address being over-written."},
    {"a label in any case", 0, "LAST", GotoBookmark, 6, ""},
    {"a missing label", 0, "Nowhere", GotoBadLabel, -1, "The program label NOWHERE does not exist.|"},
    {"a label on two lines", 0, "Twice", GotoBadLabel, -1,
     "The label TWICE is defined more than once. You cannot assign the same name to multiple lines||Hint: Upper and "
     "lower case are equivalent.|"},
};

INSTANTIATE_TEST_SUITE_P(Forms, SourceLineServiceTest, testing::ValuesIn(gotoCases));

TEST(SourceLineService, RefusesLabelsThatAreNoLabels)
{
    MemoryDocument document{program};
    TranslatorStateFlags translator{test::SessionTranslator()};
    SourceLineService service{document, translator};
    CallArgs record;
    record[FieldLine] = QStringLiteral("T");
    EXPECT_EQ(service.GotoLine(record), GotoBadLabel);
    EXPECT_EQ(record.at(FieldLine), CheckLineLabel(QStringLiteral("T")));
    EXPECT_TRUE(record.at(FieldLine).startsWith(QStringLiteral("You may not use")));
}

TEST(SourceLineService, NextTextLineStopsAtComments)
{
    MemoryDocument document{program};
    TranslatorStateFlags translator{test::SessionTranslator()};
    SourceLineService service{document, translator};
    CallArgs record;
    EXPECT_EQ(service.Request(ServiceGotoNextTextLine, record), GotoMoved);
    EXPECT_EQ(document.highlight, 2);
    EXPECT_EQ(service.GotoNextTextLine(record), GotoMoved);
    EXPECT_EQ(document.highlight, 3);
}

TEST(SourceLineService, ParsesTheCaretLineAndHighlightsIt)
{
    MemoryDocument document{program};
    TranslatorStateFlags translator{test::SessionTranslator()};
    SourceLineService service{document, translator};
    LineRecord record;
    record[FieldStepState] = QStringLiteral("2");
    record[FieldOperand] = QStringLiteral("stale");
    document.caret = 0;
    EXPECT_EQ(service.ParseCurrentLine(record), 0);
    EXPECT_EQ(record.at(FieldLine), QStringLiteral("0"));
    EXPECT_EQ(record.at(FieldLabel), QStringLiteral("Start"));
    EXPECT_EQ(record.at(FieldMnemonic), QStringLiteral("LOADX"));
    EXPECT_EQ(record.at(FieldOperand), QStringLiteral("1"));
    EXPECT_EQ(record.at(FieldOperandText), QStringLiteral("1"));
    EXPECT_EQ(record.at(FieldStepState), QStringLiteral("2")) << "the step state is not the parser's";
    EXPECT_EQ(record.at(FieldLineCount), QStringLiteral("7"));
    EXPECT_EQ(record.at(FieldRawText), program.at(0));
    EXPECT_EQ(test::SessionTranslator().CurrentLineText, program.at(0)) << "the line an error box names";
    EXPECT_EQ(document.highlight, 0);

    document.caret = 4;
    EXPECT_EQ(service.ParseCurrentLine(record), 0);
    EXPECT_EQ(record.at(FieldLabel), QStringLiteral("Twice"));
    EXPECT_EQ(record.at(FieldOperand), QString()) << "fields of the previous line are cleared";
    EXPECT_EQ(test::SessionTranslator().ErrorLineIndex, 4);
}

TEST(SourceLineService, ModesOutsideTheServiceAreInternalErrors)
{
    MemoryDocument document{program};
    TranslatorStateFlags translator{test::SessionTranslator()};
    SourceLineService service{document, translator};
    CallArgs record;
    EXPECT_EQ(service.Request(2, record), 0);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_EQ(service.Request(5, record), -1);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_TRUE(Doubles().messages.boxes.at(0).text.contains(QStringLiteral("is.42")));
}

// The service keeps what it read of each line until the text changes: an edited line is read
// again, and a line inserted above moves the lines below it, whether the document tells its
// text's revision or each line is compared.
TEST(SourceLineCacheTest, EditsAndInsertedLinesAreReadAgain)
{
    for (const bool tellsRevision : {false, true}) {
        MemoryDocument document{{QStringLiteral(" LOADX 1"), QStringLiteral(" INCX"), QStringLiteral(" DECX")}};
        document.revision = tellsRevision ? 0 : -1;
        const auto edited = [&document, tellsRevision] {
            if (tellsRevision)
                ++document.revision;
        };
        TranslatorStateFlags translator{test::SessionTranslator()};
        SourceLineService service{document, translator};
        CallArgs record;
        const auto parsedAt = [&](int line) {
            document.caret = line;
            service.ParseCurrentLine(record);
            return record.at(FieldMnemonic) + u' ' + record.at(FieldOperand);
        };
        const char* how = tellsRevision ? "by revision" : "by comparing";

        EXPECT_EQ(parsedAt(1), QStringLiteral("INCX ")) << how;
        EXPECT_EQ(parsedAt(2), QStringLiteral("DECX ")) << how;
        document.lines[1] = QStringLiteral(" ADD 3");
        edited();
        EXPECT_EQ(parsedAt(1), QStringLiteral("ADD 3")) << how << ": an edited line";
        EXPECT_EQ(record.at(FieldRawText), QStringLiteral(" ADD 3")) << how;

        document.lines.insert(0, QStringLiteral("Top: NOT ; new"));
        document.lines.insert(2, QStringLiteral("; between"));
        edited();
        EXPECT_EQ(parsedAt(0), QStringLiteral("NOT ")) << how << ": an inserted line";
        EXPECT_EQ(record.at(FieldLabel), QStringLiteral("Top")) << how;
        EXPECT_EQ(parsedAt(3), QStringLiteral("ADD 3")) << how << ": moved down two lines";
        EXPECT_EQ(parsedAt(4), QStringLiteral("DECX ")) << how;
        EXPECT_EQ(record.at(FieldLineCount), QStringLiteral("5")) << how;
        record[FieldLine].clear();
        document.caret = 1;
        ASSERT_EQ(service.GotoLine(record), GotoMoved) << how;
        EXPECT_EQ(document.caret, 3) << how << ": the comment line inserted holds no code";

        document.lines.removeAt(0);
        edited();
        EXPECT_EQ(parsedAt(3), QStringLiteral("DECX ")) << how << ": a removed line";
        EXPECT_EQ(service.LineText(0), QStringLiteral(" LOADX 1")) << how;
    }
}

} // namespace
} // namespace morva::test

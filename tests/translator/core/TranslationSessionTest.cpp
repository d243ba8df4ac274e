#include "TranslatorFakes.h"
#include "shell/core/services/ErrorBox.h"
#include "support/Doubles.h"
#include "translator/core/FileSource.h"
#include "translator/core/TranslationFailure.h"
#include "translator/core/TranslationSession.h"
#include "translator/core/TranslatorState.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include "instructions/core/MemoryLabels.h"
#include "support/StateResets.h"

using namespace morva;
using test::FakeDocument;
using test::FakeWindows;

namespace {

class TranslationSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::SessionLabels().SetDataMemoryEnd(249);
        files.Add("/src/defs.mvt", {" ONE", " TWO", "#BAD"});
        files.Add("/src/good.mvt", {" ONE", "G: TWO"});
    }
    static qint32 ask(FakeDocument& doc, const QString& request)
    {
        QString r = request;
        return doc.symbols.EqualsTable(r);
    }

    MemoryFileSource files;
    FakeWindows windows;
};

} // namespace

TEST_F(TranslationSessionTest, TheDocumentsServicesReadThePreprocessedCopyUntilTheEnd)
{
    const QStringList own = {" LOADX 1", "X DEFBYTE 1", "M MEQU 5", "T: NV0Byte 7"};
    FakeDocument doc(own, 3);
    {
        TranslationSession session(doc, windows, files);
        ASSERT_EQ(session.RunPreprocessor(), 0);
        EXPECT_TRUE(session.CopyInForce());
        ASSERT_EQ(doc.symbols.TranslatedProgram(), &session.Program());
        EXPECT_EQ(doc.symbols.Lines().LineCount(), session.Program().size());

        // In the copy the MEQU line stands first and the NV0 line in an NVEM0 section.
        EXPECT_EQ(ask(doc, "M"), 5);
        EXPECT_EQ(ask(doc, "X"), 19);
        ASSERT_EQ(doc.symbols.BuildNvem0Table(), 1);
        EXPECT_EQ(doc.symbols.Nvem0().Bytes(), QString(QChar(7)));
        EXPECT_EQ(doc.symbols.FindNvem0Label("T"), 0);

        // The line service reads the copy, and a message about the line names its own line.
        const QString fetched = doc.symbols.FetchLine(1); // after the relocated MEQU line
        EXPECT_EQ(StripLineTag(fetched), " LOADX 1");
        EXPECT_EQ(test::SessionTranslator().CurrentLineText, fetched);
        EXPECT_EQ(test::SessionTranslator().ErrorLineIndex, 1);
        LineErrorBox(test::SessionTranslator(), "Bad operand");
        EXPECT_EQ(test::Doubles().errorBox.shown.value(0).text, "Bad operand\r\n\r\nError detected in line 1 of file PROG.MVT");

        session.Finish();
        EXPECT_FALSE(session.CopyInForce());
    }
    EXPECT_EQ(doc.symbols.TranslatedProgram(), nullptr);
    EXPECT_EQ(doc.lines, own); // the editor's text is never touched
    EXPECT_EQ(doc.rewritten, 1);
    EXPECT_TRUE(doc.selected.isEmpty());
    EXPECT_EQ(doc.symbols.Lines().LineCount(), own.size());

    // The document's own text, read on its own, breaks the MEQU rule.
    doc.symbols.ResetContext();
    EXPECT_EQ(ask(doc, "M"), -3);
}

TEST_F(TranslationSessionTest, APreprocessorFailureSelectsTheProgramLine)
{
    FakeDocument doc({" LOADX 1", " NOP", "#FOO"});
    TranslationSession session(doc, windows, files);
    EXPECT_EQ(session.RunPreprocessor(), -2);
    EXPECT_FALSE(session.CopyInForce());
    EXPECT_EQ(doc.symbols.TranslatedProgram(), nullptr);
    EXPECT_EQ(doc.selected, QList<int>{2});
    EXPECT_EQ(test::SessionTranslator().ErrorSourceLine, 2);
    EXPECT_EQ(doc.rewritten, 1);
}

TEST_F(TranslationSessionTest, AFailureInsideAnIncludeFileSelectsItsIncludeLine)
{
    FakeDocument doc({" LOADX 1", "#INCLUDE File(defs.mvt)", " NOP"});
    TranslationSession session(doc, windows, files);
    EXPECT_EQ(session.RunPreprocessor(), -2);
    EXPECT_EQ(session.preprocessor().FailedLineIndex(), 2); // the line of defs.mvt
    EXPECT_EQ(doc.selected, QList<int>{1});          // the #INCLUDE line in the document
}

TEST_F(TranslationSessionTest, TheErrorReportOfThePassesFindsTheLineFromItsTag)
{
    windows.windows = {{"/SRC/PROG.MVT", 5}, {"C:\\LIB\\GOOD.MVT", 2}, {"/OTHER/GOOD.MVT", 9}, {"/X/GOOD.MVT", 1}};
    FakeDocument doc({" LOADX 1", " NOP", "#INCLUDE File(good.mvt)", "Here: GOTO G"});
    TranslationSession session(doc, windows, files);
    ASSERT_EQ(session.RunPreprocessor(), 0);
    const QStringList lines = session.Program().TaggedLines();
    const int included = int(lines.indexOf(QRegularExpression("^G: TWO.*")));
    ASSERT_GE(included, 0);

    EXPECT_EQ(session.ReportError(FailureAt(session.Program(), included)), -2);
    const auto& boxes = test::Doubles().messages.boxes;
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].title, "Error in #Include file");
    EXPECT_EQ(boxes[0].text,
              "The error occurred in an #Include file. The file trace is\r\n\r\ngood.mvt\r\n\r\nThe line number within the file is 2");
    // The open windows that hold the file and have the line; "\" and "/" both separate.
    EXPECT_EQ(windows.shown, (QList<QPair<int, int>>{{1, 1}, {2, 1}}));
    EXPECT_EQ(doc.selected, QList<int>{2}); // the #INCLUDE line in the document
    EXPECT_EQ(test::SessionTranslator().ErrorSourceLine, 1);
    EXPECT_EQ(doc.symbols.TranslatedProgram(), nullptr);
    EXPECT_EQ(doc.rewritten, 1);

    // A line of the program itself is selected where it stands.
    FakeDocument second({" LOADX 1", " NOP", "Bad: LOADX 999"});
    TranslationSession again(second, windows, files);
    ASSERT_EQ(again.RunPreprocessor(), 0);
    EXPECT_EQ(again.ReportError(FailureAt(again.Program(), 2)), -2);
    EXPECT_EQ(second.selected, QList<int>{2});
}

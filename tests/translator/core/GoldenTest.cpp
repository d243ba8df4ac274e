// The golden programs (GoldenCases.h): one test runs every case of every file.
#include "AssemblerSupport.h"
#include "GoldenCases.h"
#include "translator/core/LineTagFields.h"
#include "instructions/core/CurrentBoard.h"

using namespace morva;
using namespace morva::test;

namespace {

// Runs the golden cases through one shared fixture, so the session settings are set anew before
// each translation. A case with an error line must fail and leave no image; the others are
// compared with their expected bytes, source line by source line.
class GoldenTest : public AssemblerTest {};

} // namespace

TEST_F(GoldenTest, EveryCaseTranslatesToItsBytesOrFailsWithItsMessage)
{
    const QList<GoldenCase> cases = ReadGoldenCases();
    // With no cases read, the loop below would pass without checking anything.
    ASSERT_GT(cases.size(), 10);
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        UseDialect(c.dialect);
        test::SessionTranslator().TimerLimit = c.timers;
        test::SessionBoard().SetCurrentBoardName(c.board);
        test::SessionLabels().ForgetQuickLaneAlert();
        Doubles().errorBox.shown.clear();
        const int r = Translate(c.lines);

        if (c.errorLine >= 0) {
            EXPECT_EQ(r, -2);
            EXPECT_EQ(LastError(), c.error);
            // The default -1 matches no expected line here, so a failure that selects nothing is
            // caught.
            EXPECT_EQ(doc->selected.value(doc->selected.size() - 1, -1), c.errorLine);
            EXPECT_TRUE(image.isEmpty());
            continue;
        }
        if (r != 0) {
            ADD_FAILURE() << "translation failed: " << Errors().join(QStringLiteral(" | ")).toStdString();
            continue;
        }
        // The bytes of each source line, by the line number in its tag.
        QMap<int, QByteArray> made;
        // Image lines sharing a source line have their bytes joined in image order.
        for (const ImageLine& line : outputs.Image.Lines())
            made[outputs.Program.SourceLine(line.sourceIndex)].append(outputs.Image.LineBytes(line));
        for (int k = 0; k < c.lines.size(); ++k) {
            // Without an entry this is empty, so bytes made for that line fail the check.
            const QString expected = c.bytes.value(k);
            EXPECT_EQ(HexBytes(made.value(k)), expected) << "line " << k + 1 << ": " << c.lines.at(k).toStdString();
        }
        EXPECT_EQ(Code(), outputs.Image.Bytes());
    }
}

// A program with panel hash lines, translated whole: the print instructions carry the messages'
// bytes.
#include "AssemblerSupport.h"

using namespace morva;
using namespace morva::test;

namespace {

class HmiTranslationTest : public AssemblerTest {};

} // namespace

TEST_F(HmiTranslationTest, TheWorkedExamplesPrintLinesCarryItsWireBytes)
{
    UseDialect(23);
    const int r = Translate({"Temp DEFBYTE 1", "#HMI Cls() Print(\"Hi\") HexVar(Temp)", " LOADX 1"});
    ASSERT_EQ(r, 0) << Errors().join(" | ").toStdString();
    QByteArray hashLine;
    for (const ImageLine& line : outputs.Image.Lines()) {
        if (outputs.Program.SourceLine(line.sourceIndex) == 1)
            hashLine.append(outputs.Image.LineBytes(line));
    }
    const QString bytes = HexBytes(hashLine);
    EXPECT_TRUE(bytes.contains("01 52 03 01 40 48 69 03 01 40")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("01 03")) << bytes.toStdString(); // the closing line: one byte, 03
}

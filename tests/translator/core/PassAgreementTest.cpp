// Pass 1 and pass 2 must agree on the length of every line: the label addresses that pass 1
// enters are the addresses at which pass 2 lists the lines. One program per dialect holds every
// instruction of the dialect that the operand encoders handle.
#include "AssemblerSupport.h"
#include "support/SessionInstructions.h"
#include "support/SessionTranslator.h"
#include "instructions/core/InstructionTable.h"
#include "translator/core/LineTagFields.h"

#include <QHash>

using namespace morva;
using namespace morva::test;

namespace {

// A valid operand for each operand type; empty for none; null for a type left out here.
const char* sampleOperand(int type)
{
    switch (type) {
    case 0: case 5: case 6: return "";
    case 1: case 14: case 24: case 114: case 69: return "1";
    case 2: case 21: case 96: return "L0";
    case 4: case 8: case 11: case 19: case 25: return "1,2";
    case 7: return "1.5";
    case 9: case 109: case 16: case 20: return "2";
    case 10: case 15: case 18: return "1,L0";
    case 12: case 23: return "1,\"AB\"";
    case 13: return "1,2,L0";
    case 17: return "L0,1";
    case 22: return "1,2,3";
    case 105: return "Tbl";
    case 1051: return "1,Tbl";
    default: return nullptr;
    }
}

class PassAgreementTest : public AssemblerTest {};

} // namespace

TEST_F(PassAgreementTest, EveryLineIsListedAtTheAddressPassOneGaveItsLabel)
{
    for (int dialect : {3, 9, 13, 16, 23, 29, -1, 101}) {
        SCOPED_TRACE(dialect);
        UseDialect(dialect);
        QStringList names;
        for (const InstructionRecord& e : test::SessionInstructions().Table().Entries())
            names << e.TrimmedName();
        const bool hasNvem0 = names.contains("NVEM0");

        QStringList program = {"L0: Push"};
        QHash<QString, int> labelLines; // label -> its line
        int n = 0;
        for (const InstructionRecord& e : test::SessionInstructions().Table().Entries()) {
            const char* operand = sampleOperand(e.OperandType);
            const QString name = e.TrimmedName();
            if (operand == nullptr || name == u"BRANCH" || name.startsWith(u'$') || name.startsWith(u'!'))
                continue;
            if ((e.OperandType == 105 || e.OperandType == 1051) && !hasNvem0)
                continue;
            const QString label = "E" + QString::number(n++);
            labelLines.insert(label, int(program.size()));
            program << label + ": " + name + " " + operand;
            if (e.OperandType == 5 || e.OperandType == 14)
                program << " Target L0" << " Target " + label;
        }
        program << " GoTo L0";
        if (hasNvem0)
            program << " NVEM0" << "Tbl: NV0Byte 1,#300,\"x\"" << " NV0Text \"AB\"" << " NV0fNum 1" << " NV0Ptr Tbl"
                    << " NV0Space 2";
        EXPECT_GT(n, 30);
        const int translated = Translate(program);
        EXPECT_EQ(translated, 0) << Errors().join(" | ").toStdString();
        if (translated != 0)
            continue;

        const QList<ImageLine>& lines = outputs.Image.Lines();
        QHash<int, qint32> addressOfLine;
        for (int i = 0; i < lines.size(); ++i) {
            addressOfLine.insert(outputs.Program.SourceLine(lines[i].sourceIndex), lines[i].address);
            if (i + 1 < lines.size() && lines[i + 1].address != 0)
                EXPECT_EQ(lines[i + 1].address, lines[i].address + lines[i].length) << lines[i].text.left(40).toStdString();
        }
        for (auto it = labelLines.cbegin(); it != labelLines.cend(); ++it)
            EXPECT_EQ(test::SessionTranslator().Labels.Find(it.key()), addressOfLine.value(it.value(), -1)) << program.at(it.value()).toStdString();
    }
}

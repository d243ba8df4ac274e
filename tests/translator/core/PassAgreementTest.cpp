// Pass 1 and pass 2 must agree on the length of every line: the label addresses that pass 1
// enters are the addresses at which pass 2 lists the lines. One program per dialect holds every
// instruction of the dialect that the operand encoders handle.
#include "AssemblerSupport.h"
#include "support/SessionInstructions.h"
#include "support/SessionTranslator.h"
#include "instructions/core/InstructionTable.h"
#include "translator/core/LineTagFields.h"

#include <QHash>
#include <optional>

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

class PassAgreementTest : public AssemblerTest {
protected:
    // One line of a macro ("!") or hidden ("$") form, then a jump to itself: the form's bytes, or
    // nothing when the translation failed. The jump must stand where pass 1 put its label, which
    // is where the form's bytes end, and inside the image.
    std::optional<QByteArray> formBytes(const QString& name, const QString& operand, const QStringList& tail)
    {
        const QStringList program = QStringList{"        " + name + " " + operand, "After:  GoTo After"} + tail;
        if (Translate(program) != 0)
            return std::nullopt;
        const qint32 after = test::SessionTranslator().Labels.Find("After");
        const QByteArray code = Code();
        EXPECT_GE(after, 48) << name.toStdString();
        if (after < 48)
            return std::nullopt;
        const QByteArray jump = QByteArray::fromHex("80") + char(after >> 8) + char(after & 0xFF);
        EXPECT_EQ(HexBytes(code.mid(after - 48, 3)), HexBytes(jump)) << name.toStdString() << " " << operand.toStdString();
        return code.left(after - 48);
    }
};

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

// A form may be written by its name or as the vocabulary writes it, with its mark: either way the
// line is emitted with the bytes pass 1 counted, and the marked spelling is the same instruction.
TEST_F(PassAgreementTest, EveryFormInBothSpellingsIsEmittedAsCounted)
{
    // The first of these operands that the plain spelling takes is given to both.
    const QStringList operands = {"", "1", "L0", "1,5", "1,L0", "1,2,3", "\"AB\"", "Chars"};
    for (int dialect : {3, 18, -1}) {
        SCOPED_TRACE(dialect);
        UseDialect(dialect);
        QStringList forms;
        bool hasNvem0 = false;
        for (const InstructionRecord& e : test::SessionInstructions().Table().Entries()) {
            const QString name = e.TrimmedName();
            hasNvem0 = hasNvem0 || name == u"NVEM0";
            if (name.startsWith(u'!') || name.startsWith(u'$'))
                forms << name;
        }
        EXPECT_GT(forms.size(), 8);
        QStringList tail = {"L0:     Return"};
        if (hasNvem0)
            tail << " NVEM0" << "Chars: NV0Byte 1,2,3,4,5,6,7,8";

        for (const QString& marked : forms) {
            const QString plain = marked.mid(1);
            std::optional<QByteArray> plainBytes;
            QString operand;
            for (const QString& candidate : operands) {
                plainBytes = formBytes(plain, candidate, tail);
                operand = candidate;
                if (plainBytes)
                    break;
            }
            ASSERT_TRUE(plainBytes.has_value()) << plain.toStdString() << ": " << LastError().toStdString();
            InstructionLookup entry;
            QString name = plain;
            test::SessionInstructions().Table().LookupInstruction(name, entry);
            // The vocabulary's length is the whole expansion (RAZED_Text adds its text).
            if ((entry.operandType == OperandType::Macro || entry.operandType == OperandType::QuickLane)
                && plain != u"RAZED_TEXT")
                EXPECT_EQ(plainBytes->size(), entry.length) << plain.toStdString();

            const std::optional<QByteArray> markedBytes = formBytes(marked, operand, tail);
            ASSERT_TRUE(markedBytes.has_value()) << marked.toStdString() << " " << operand.toStdString() << ": "
                                                 << LastError().toStdString();
            EXPECT_EQ(HexBytes(*markedBytes), HexBytes(*plainBytes)) << marked.toStdString();
        }
    }
}

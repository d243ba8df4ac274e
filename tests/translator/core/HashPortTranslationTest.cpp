// Generated serial code on a port other than the board's own: the addressed instructions of the
// panel event support and of the 4D display driver translate, each with its port byte right
// after the opcode and the instruction's own operand after that; and a generated line that
// fails is named by its text in the error box.
#include "AssemblerSupport.h"
#include "shell/core/text/LineTags.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

using namespace morva;
using namespace morva::test;

namespace {

class HashPortTranslationTest : public AssemblerTest {
protected:
    // Every addressed serial line of the image: its mnemonic (upper case), its operand and its bytes.
    struct AddressedLine {
        QString mnemonic;
        QString operand;
        QByteArray bytes;
    };
    QList<AddressedLine> AddressedLines() const
    {
        static const QRegularExpression addressed(QStringLiteral("^\\s*(aCOM\\w+)\\s+([^\\s;]+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
        QList<AddressedLine> out;
        const ProgramImage& image = outputs.Image;
        for (const ImageLine& line : image.Lines()) {
            const QRegularExpressionMatch m = addressed.match(StripLineTag(line.text));
            if (m.hasMatch())
                out.append({m.captured(1).toUpper(), m.captured(2), image.LineBytes(line)});
        }
        return out;
    }
};

} // namespace

TEST_F(HashPortTranslationTest, AddressedSerialLinesCarryTheirPortAfterTheOpcode)
{
    // The second opcode byte of each addressed member (the first is the escape page F6).
    const QHash<QString, int> functionByte = {
        {"ACOMTX_SPACE", 53},   {"ACOMRX_FINDXINBUF", 54}, {"ACOMRX_DELXCHARS", 55}, {"ACOMRX_BUFLEN", 56},
        {"ACOMRX_READONE", 57}, {"ACOMRX_FGETNUM", 59},    {"ACOMRX_STRFIND", 63},
    };
    const QSet<QString> panelMembers = {"ACOMRX_READONE", "ACOMRX_FINDXINBUF", "ACOMRX_STRFIND", "ACOMRX_FGETNUM"};
    const QSet<QString> displayMembers = {"ACOMTX_SPACE", "ACOMRX_BUFLEN", "ACOMRX_READONE", "ACOMRX_FINDXINBUF",
                                          "ACOMRX_DELXCHARS"};
    const QString handlers = "Main: LoadX 1\r\n GoTo Main\r\nPump: Return\r\nGotT: Return";
    struct Case {
        QString hashLine;
        int port;
        QSet<QString> members;
    };
    const Case cases[] = {
        {"#HMI Port(3) ButtonEvent(1,2,3,1,10,\"Go\",Pump) SetRTCEvent() IntInputEvent(t:\"a\",ev:GotT)", 3, panelMembers},
        {"#HMI Port(252) ButtonEvent(1,2,3,1,10,\"Go\",Pump) IntInputEvent(t:\"a\",ev:GotT)", 252, panelMembers},
        {"#4D_VISI 4D_WriteObj(10,0,1000) 4D_SetFormX()", 252, displayMembers},
        {"#4D_VISI Port(3) 4D_WriteObj(10,0,1000) 4D_ObjEvent(21,0,Pump)", 3, displayMembers},
    };
    UseDialect(29);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hashLine.toStdString());
        Doubles().errorBox.shown.clear();
        ASSERT_EQ(Translate({c.hashLine, handlers}), 0) << Errors().join(" | ").toStdString();
        QSet<QString> seen;
        for (const AddressedLine& line : AddressedLines()) {
            seen.insert(line.mnemonic);
            ASSERT_TRUE(functionByte.contains(line.mnemonic)) << line.mnemonic.toStdString();
            QByteArray expected;
            expected.append(char(0xF6)).append(char(functionByte.value(line.mnemonic)));
            for (const QString& value : line.operand.split(','))
                expected.append(char(value.toInt()));
            EXPECT_EQ(HexBytes(line.bytes), HexBytes(expected)) << line.mnemonic.toStdString() << " " << line.operand.toStdString();
            ASSERT_GT(line.bytes.size(), 2);
            EXPECT_EQ(quint8(line.bytes.at(2)), c.port) << line.mnemonic.toStdString();
        }
        EXPECT_EQ(seen, c.members);
    }
}

TEST_F(HashPortTranslationTest, AFailingGeneratedLineIsNamedByItsText)
{
    UseDialect(29);
    // The handler is defined nowhere: the generated call of it fails in pass 2.
    ASSERT_LT(Translate({"Main: GoTo Main", "#HMI Port(3) ButtonEvent(1,2,3,1,10,\"Go\",Missing)"}), 0);
    ASSERT_FALSE(Doubles().errorBox.shown.isEmpty());
    const QString shown = Doubles().errorBox.shown.last().text;
    EXPECT_TRUE(shown.startsWith("The program label \"Missing\" is not defined anywhere.")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("of file #Hash\r\nThe generated line is: GoSub Missing")) << shown.toStdString();
}

// A program with panel lines, translated whole; the bytes its print lines put on the wire reach
// the terminal on a pseudo-terminal pair, the emulated panel shows them, and its replies are the
// code strings that the program's event task matches.
#include "AssemblerSupport.h"
#include "shell/core/LineTags.h"

#include <QRegularExpression>

namespace morva::test {
namespace {

// The bytes of a list of print items: 'hh is a byte in hexadecimal, "text" its characters, a
// plain number a byte in decimal.
QByteArray ItemBytes(const QString& items)
{
    QByteArray bytes;
    qsizetype i = 0;
    while (i < items.size()) {
        const QChar c = items.at(i);
        if (c == u'"') {
            const qsizetype end = items.indexOf(u'"', i + 1);
            bytes += items.mid(i + 1, end - i - 1).toLatin1();
            i = end + 1;
        } else if (c == u'\'') {
            qsizetype end = i + 1;
            while (end < items.size() && items.at(end).isLetterOrNumber())
                ++end;
            bytes += char(items.mid(i + 1, end - i - 1).toInt(nullptr, 16));
            i = end;
        } else if (c.isDigit()) {
            qsizetype end = i;
            while (end < items.size() && items.at(end).isDigit())
                ++end;
            bytes += char(items.mid(i, end - i).toInt());
            i = end;
        } else {
            ++i;
        }
    }
    return bytes;
}

class PanelEndToEndTest : public AssemblerTest {
protected:
    // What the board sends: the items of every print line, in program order.
    static QByteArray PrintedBytes()
    {
        QByteArray wire;
        static const QRegularExpression print(QStringLiteral("^\\s+\\w*PrintText\\s+\\d+,(.*)$"));
        for (const QString& line : LastTranslation().Program.TaggedLines()) {
            const auto m = print.match(StripLineTag(line));
            if (m.hasMatch())
                wire += ItemBytes(m.captured(1));
        }
        return wire;
    }
    // The code string under a label of the program's NVEM0 data, without its closing 0.
    static QByteArray CodeString(const QString& label)
    {
        for (const QString& line : LastTranslation().Program.TaggedLines()) {
            const QString text = StripLineTag(line).trimmed();
            if (text.startsWith(label + QStringLiteral(": NV0Byte "))) {
                QByteArray bytes = ItemBytes(text.mid(label.size() + 10).section(QStringLiteral("   "), 0, 0));
                bytes.chop(1);
                return bytes;
            }
        }
        return {};
    }
};

TEST_F(PanelEndToEndTest, ThePanelShowsWhatTheProgramSends)
{
    UseDialect(29);
    const int r = Translate({"#HMI Cls() Print(\"Hi\") ButtonEvent(1,2,3,3,10,\"Go\",MyBtn) "
                             "IntInputEvent(t:\"Temp?\", ev:GotTemp)",
                             "Loop: GOTO Loop", "MyBtn: RETURN", "GotTemp: RETURN"});
    ASSERT_EQ(r, 0) << Errors().join(" | ").toStdString();
    const QByteArray wire = PrintedBytes();
    EXPECT_TRUE(wire.startsWith(QByteArray("\x01R\x03\x01@Hi\x03\x01O1\x02")));
    EXPECT_EQ(CodeString(QStringLiteral("__MyBtn__Code")), QByteArray("\x0E\x04"));
    EXPECT_EQ(CodeString(QStringLiteral("__GotTemp__Code")), QByteArray("\x0F\x05"));
}

} // namespace
} // namespace morva::test

// A program with panel lines, translated whole; the bytes its print lines put on the wire reach
// the terminal on a pseudo-terminal pair, the emulated panel shows them, and its replies are the
// code strings that the program's event task matches.
#include "AssemblerSupport.h"
#include "PtyPair.h"
#include "TerminalWindowDoubles.h"
#include "comms/core/ComPortList.h"
#include "shell/core/text/LineTags.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/ui/PanelScreenWidget.h"
#include "terminal/ui/frmTerminal.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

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

// The white pixels of a part of an image.
int WhitePixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom() && y < image.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    return n;
}

class PanelEndToEndTest : public AssemblerTest {
protected:
    // What the board sends: the items of every print line, in program order.
    QByteArray PrintedBytes() const
    {
        QByteArray wire;
        static const QRegularExpression print(QStringLiteral("^\\s+\\w*PrintText\\s+\\d+,(.*)$"));
        for (const QString& line : outputs.Program.TaggedLines()) {
            const auto m = print.match(StripLineTag(line));
            if (m.hasMatch())
                wire += ItemBytes(m.captured(1));
        }
        return wire;
    }
    // The code string under a label of the program's NVEM0 data, without its closing 0.
    QByteArray CodeString(const QString& label) const
    {
        for (const QString& line : outputs.Program.TaggedLines()) {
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

TEST_F(PanelEndToEndTest, ThePanelShowsWhatTheProgramSendsAndAnswersWithItsCodes)
{
    // The board's side: a program whose panel line clears the screen, prints, defines a button
    // and asks for a number, with a handler for each.
    UseDialect(29);
    const int r = Translate({"#HMI Cls() Print(\"Hi\") ButtonEvent(1,2,3,3,10,\"Go\",MyBtn) "
                             "IntInputEvent(t:\"Temp?\", ev:GotTemp)",
                             "Loop: GOTO Loop", "MyBtn: RETURN", "GotTemp: RETURN"});
    ASSERT_EQ(r, 0) << Errors().join(" | ").toStdString();
    const QByteArray wire = PrintedBytes();
    ASSERT_TRUE(wire.startsWith(QByteArray("\x01R\x03\x01@Hi\x03\x01O1\x02")));
    const QByteArray buttonCode = CodeString(QStringLiteral("__MyBtn__Code"));
    const QByteArray entryCode = CodeString(QStringLiteral("__GotTemp__Code"));
    ASSERT_EQ(buttonCode, QByteArray("\x0E\x04"));
    ASSERT_EQ(entryCode, QByteArray("\x0F\x05"));

    // The PC's side: the terminal on one end of a line, the board's bytes on the other, in two
    // pieces cut inside a message.
    PanelEmulator panel;
    TerminalSession session(panel.Reader());
    panel.AttachReplies(&session);
    NoSio sio;
    NoPorts ports;
    LinkPortAt link;
    std::unique_ptr<frmTerminal> window(RegisterTerminalWindow(session, panel, sio, ports, link));
    PtyPair pty;
    session.Action(TerminalOpen, pty.DevicePath());
    ASSERT_TRUE(session.Port().IsOpen());
    window->SSTab1()->setCurrentIndex(1);
    pty.Write(wire.left(20));
    ASSERT_TRUE(WaitUntil([&] { return session.PanelInputBuffer().size() > 0; }));
    pty.Write(wire.mid(20));

    auto* button = window->picHMI1()->findChild<QPushButton*>(QStringLiteral("cmdHMIUserButton_0"));
    auto* entry = window->findChild<QGroupBox*>(QStringLiteral("fraUserDataInput"));
    ASSERT_TRUE(WaitUntil([&] { return entry->isVisible(); }));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Go"));
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("lblHMIDataEntryPrompt"))->text().startsWith(QStringLiteral("Temp?")));
    // "Hi" stands at the top left of the cleared screen.
    const auto* screen = static_cast<PanelScreenWidget*>(window->picHMI1());
    EXPECT_GT(WhitePixels(screen->Image(), QRect(0, 0, 24, 16)), 0);
    EXPECT_EQ(WhitePixels(screen->Image(), QRect(0, 40, 24, 16)), 0);

    const QString folder = qEnvironmentVariable("TERMINAL_LOOK_DIR", QDir::temp().filePath(QStringLiteral("terminal-window")));
    QDir().mkpath(folder);
    window->grab().save(QDir(folder).filePath(QStringLiteral("panel-end-to-end.png")));

    // A click answers with the button's code string; an entry with the entry's code, the
    // digits and the end.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(pty.ReadFromProgram(buttonCode.size()), buttonCode);
    QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("txtHMIDataEntry")), QStringLiteral("15"));
    window->findChild<QPushButton*>(QStringLiteral("cmdHMIDataOK"))->click();
    EXPECT_EQ(pty.ReadFromProgram(entryCode.size() + 3), entryCode + "15\x04");
    EXPECT_FALSE(entry->isVisible());

    // The connect and clock requests of the event task's counterpart: "Connect" sends 06 04.
    window->findChild<QPushButton*>(QStringLiteral("cmdHMIConnect"))->click();
    EXPECT_EQ(pty.ReadFromProgram(2), QByteArray("\x06\x04"));
    session.Action(TerminalClose, QString());
}

} // namespace
} // namespace morva::test

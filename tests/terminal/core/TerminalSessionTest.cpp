#include "PanelTestMessages.h"
#include "PtyPair.h"
#include "shell/core/startup/Folders.h"
#include "support/Doubles.h"
#include "terminal/core/PanelClock.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/core/PanelTrace.h"
#include "terminal/core/TerminalSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace morva::test {
namespace {

class RecordingView : public TerminalView {
public:
    void ShowTerminal() override
    {
        shown = true;
        boxesBeforeShown = Doubles().errorBox.shown.size() + Doubles().messages.boxes.size();
    }
    void HideTerminal() override { shown = false; }
    void ShowSettingsText(const QString& text) override { status = text; }
    void ShowStatusNote(const QString& text) override
    {
        note = text;
        notes.append(text);
    }
    void ShowPortNote(const QString& text) override { portNote = text; }
    void ReceivedChanged() override { ++changes; }
    bool shown = false;
    QString status;
    QString note;
    QStringList notes;
    QString portNote;
    int changes = 0;
    // The boxes shown before the terminal was last brought to the front.
    qsizetype boxesBeforeShown = 0;
};

// Counts the chunks handed to the panel and leaves the buffer as it is.
class CountingReader : public PanelMessageReader {
public:
    void SplitPanelMessages(QByteArray&) override { ++calls; }
    int calls = 0;
};

QByteArray fileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PickerDouble : public LogFilePicker {
public:
    QString PickLogFile(const QString& name) override
    {
        asked.append(name);
        return answer;
    }
    QStringList asked;
    QString answer;
};

class TerminalSessionTest : public ::testing::Test {
protected:
    TerminalSessionTest()
    {
        session.AttachView(&view);
        session.Load(QString());
        session.Options().asciiLogFile = dir.filePath(QStringLiteral("ascii.log"));
        session.Options().hexLogFile = dir.filePath(QStringLiteral("hex.log"));
    }
    QByteArray bytes(int n, char first = 0x30)
    {
        QByteArray b;
        for (int i = 0; i < n; ++i)
            b.append(char(first + i % 40));
        return b;
    }
    QString hexOf(const QByteArray& b)
    {
        QString s;
        for (char c : b)
            s += QString::asprintf("%02X ", static_cast<unsigned char>(c));
        return s;
    }

    QTemporaryDir dir;
    CountingReader panel;
    RecordingView view;
    TerminalSession session{panel};
};

TEST_F(TerminalSessionTest, AFreshStartShows38400N81)
{
    EXPECT_EQ(view.status, QStringLiteral("38400,N,8,1"));
    EXPECT_EQ(session.SettingsText(), QStringLiteral("38400,N,8,1"));
    EXPECT_EQ(session.Options().rxView, RxView::Unchosen);
}

TEST_F(TerminalSessionTest, AChunkGoesToBothViewsAndThePanel)
{
    session.AddThisLot(QByteArray::fromHex("48656C6C6F0D0A01"));
    EXPECT_EQ(session.AsciiHistory(), QStringLiteral("Hello\r\n'01 "));
    EXPECT_EQ(session.HexHistory(), QStringLiteral("48 65 6C 6C 6F 0D 0A 01 "));
    EXPECT_EQ(session.ShownText(), session.HexHistory());
    session.Options().rxView = RxView::Ascii;
    EXPECT_EQ(session.ShownText(), session.AsciiHistory());
    EXPECT_EQ(session.PanelInputBuffer(), QByteArray::fromHex("48656C6C6F0D0A01"));
    EXPECT_EQ(panel.calls, 1);
}

TEST_F(TerminalSessionTest, HexLinesWrapAfter25BytesAcrossChunks)
{
    const QByteArray first = bytes(30), second = bytes(20, 0x60);
    session.AddThisLot(first);
    EXPECT_EQ(session.HexHistory(), hexOf(first.left(25)) + "\r\n" + hexOf(first.mid(25)));
    session.AddThisLot(second);
    EXPECT_EQ(session.HexHistory(), hexOf(first.left(25)) + "\r\n" + hexOf(first.mid(25)) + hexOf(second.left(20))
                                        + "\r\n");
    // After a clear the count starts again.
    session.ClearReceived();
    session.AddThisLot(bytes(3));
    EXPECT_EQ(session.HexHistory(), hexOf(bytes(3)));
}

TEST_F(TerminalSessionTest, HistoriesAndThePanelBufferStayBounded)
{
    for (int i = 0; i < 40; ++i)
        session.AddThisLot(bytes(333));
    EXPECT_LE(session.HexHistory().size(), HexHistoryMost);
    // Always a whole line first: the text before the first line break is 25 pairs.
    EXPECT_EQ(session.HexHistory().indexOf(QStringLiteral("\r\n")), 25 * 3);
    EXPECT_LE(session.AsciiHistory().size(), AsciiHistoryKeep + 333);
    EXPECT_EQ(session.PanelInputBuffer().size(), PanelInputKeep + 333);
}

TEST_F(TerminalSessionTest, FrozenViewsKeepTheirCopyWhileLogsGoOn)
{
    session.Options().logAscii = true;
    session.Options().logHex = true;
    session.AddThisLot("AB");
    session.ToggleFreeze();
    session.AddThisLot("C");
    EXPECT_EQ(session.ShownText(), QStringLiteral("41 42 "));
    session.Options().rxView = RxView::Ascii;
    EXPECT_EQ(session.ShownText(), QStringLiteral("AB"));
    EXPECT_EQ(fileBytes(session.Options().asciiLogFile), QByteArray("ABC"));
    EXPECT_EQ(fileBytes(session.Options().hexLogFile), QByteArray("41 42 43 "));
    EXPECT_EQ(session.PanelInputBuffer(), QByteArray("ABC"));
    session.ToggleFreeze();
    session.AddThisLot("D");
    EXPECT_EQ(session.ShownText(), QStringLiteral("ABCD"));
}

TEST_F(TerminalSessionTest, MarkerLinesGoToBothLogsAndAFileThatCannotBeWrittenSaysSo)
{
    // The time as the trace divider writes it: the system's time format.
    const QString time = SystemTimeOfDay(QTime(10, 20, 30));
    ASSERT_TRUE(PanelTrace::DividerText(QTime(10, 20, 30)).endsWith(u' ' + time + "\r\n"));
    session.MarkLogs();
    const QByteArray marker = "\r\n" + QByteArray(40, '-') + ' ' + time.toLatin1() + "\r\n\r\n";
    EXPECT_EQ(fileBytes(session.Options().asciiLogFile), marker);
    EXPECT_EQ(fileBytes(session.Options().hexLogFile), marker);
    session.ClearAsciiLog();
    EXPECT_TRUE(fileBytes(session.Options().asciiLogFile).isEmpty());
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());

    // Nothing is written, and the user is told once, not at every chunk.
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/a.log"));
    session.Options().asciiLogFile = missing;
    session.Options().logAscii = true;
    session.AddThisLot("x");
    session.AddThisLot("y");
    session.MarkLogs();
    EXPECT_FALSE(QFile::exists(missing));
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(Doubles().errorBox.shown[0].text, LogFileFailedMessage(missing, "No such file or directory"));
}

// A log name without a folder, the defaults among them, is a file of the per-user data folder,
// never of the program's folder or the current one.
TEST_F(TerminalSessionTest, LogNamesWithoutAFolderLiveInTheUserDataFolder)
{
    const QString data = AppDataFolder();
    struct Row {
        QString name;
        QString path;
    } rows[] = {
        {DefaultAsciiLogFile, data + DefaultAsciiLogFile},
        {DefaultTraceFile, data + DefaultTraceFile},
        {"", ""},
        {dir.filePath("mine.log"), dir.filePath("mine.log")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TerminalLogPath(row.name), row.path) << row.name.toStdString();

    session.Options().asciiLogFile = DefaultAsciiLogFile;
    session.Options().hexLogFile = DefaultHexLogFile;
    session.Options().logAscii = true;
    session.Options().logHex = true;
    session.AddThisLot("Hi");
    EXPECT_EQ(fileBytes(data + DefaultAsciiLogFile), QByteArray("Hi"));
    EXPECT_EQ(fileBytes(data + DefaultHexLogFile), QByteArray("48 69 "));
    EXPECT_FALSE(QFile::exists(DefaultAsciiLogFile));

    TerminalOptions options;
    options.logHmi = true;
    PanelTrace trace(&options);
    trace.AppendTrace(QStringLiteral("trace"), false);
    EXPECT_EQ(fileBytes(data + DefaultTraceFile), QByteArray("trace"));
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());

    // The file dialog opens where the file is.
    PickerDouble picker;
    session.AttachPicker(&picker);
    session.PickAsciiLogFile();
    EXPECT_EQ(picker.asked, QStringList{data + DefaultAsciiLogFile});
}

TEST_F(TerminalSessionTest, ThePreviewShowsTheEscapedBytes)
{
    session.Options().txLines[2] = QStringLiteral("Hi'0D ;comment");
    EXPECT_EQ(session.CheckDisplay(2), QStringLiteral("48 69 0D "));
}

TEST_F(TerminalSessionTest, PickingKeepsTheNameWhenCancelled)
{
    PickerDouble picker;
    session.AttachPicker(&picker);
    const QString before = session.Options().hexLogFile;
    session.PickHexLogFile();
    EXPECT_EQ(session.Options().hexLogFile, before);
    picker.answer = QStringLiteral("/tmp/chosen.log");
    session.PickAsciiLogFile();
    EXPECT_EQ(session.Options().asciiLogFile, picker.answer);
    EXPECT_EQ(picker.asked, QStringList({TerminalLogPath(before), dir.filePath(QStringLiteral("ascii.log"))}));
}

// On a pseudo-terminal pair.

TEST_F(TerminalSessionTest, OpeningShowsTheReminderOnceAndAFailureTheErrorBox)
{
    PtyPair pty;
    session.Action(TerminalOpen, QStringLiteral("/dev/no-such-port"));
    EXPECT_TRUE(view.shown);
    EXPECT_FALSE(session.Port().IsOpen());
    ASSERT_EQ(Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(Doubles().errorBox.shown.first().text, OpenFailedMessage);
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    EXPECT_EQ(view.boxesBeforeShown, 1) << "the terminal comes to the front again after the box";

    session.Action(TerminalOpen, pty.DevicePath());
    session.Action(TerminalOpen, pty.DevicePath());
    EXPECT_TRUE(session.Port().IsOpen());
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes.first().title, ReminderTitle);
    EXPECT_EQ(Doubles().messages.boxes.first().text, ReminderText());
    EXPECT_EQ(view.boxesBeforeShown, 2);

    session.Action(TerminalClose, QString());
    EXPECT_FALSE(session.Port().IsOpen());
    EXPECT_FALSE(view.shown);
}

TEST_F(TerminalSessionTest, ReceivedBytesReachTheViews)
{
    PtyPair pty;
    session.Action(TerminalOpen, pty.DevicePath());
    pty.Write(QByteArray::fromHex("48656C6C6F0D0A01"));
    ASSERT_TRUE(WaitUntil([&] { return session.HexHistory().size() >= 24; }));
    EXPECT_EQ(session.AsciiHistory(), QStringLiteral("Hello\r\n'01 "));
    EXPECT_GE(view.changes, 1);
}

// The panel's handling of a chunk may open a message box, which lets the event loop run: what
// arrives meanwhile is handled as soon as the box closes, not when the next byte comes.
TEST_F(TerminalSessionTest, BytesThatArriveWhileAChunkIsHandledAreReadRightAfter)
{
    class BoxOpeningReader : public PanelMessageReader {
    public:
        std::function<void()> whileOpen;
        int calls = 0;
        void SplitPanelMessages(QByteArray&) override
        {
            if (++calls == 1)
                whileOpen();
        }
    } reader;
    TerminalSession boxed{reader};
    boxed.Load(QString());
    PtyPair pty;
    reader.whileOpen = [&] {
        pty.Write(QByteArray("\x01r\x03", 3));
        // The box is up: the bytes reach the port, and their event finds the pump busy.
        ASSERT_TRUE(WaitUntil([&] { return boxed.Port().BytesWaiting() == 3; }));
        WaitUntil([] { return false; }, 50);
    };
    boxed.Action(TerminalOpen, pty.DevicePath());
    pty.Write("V");
    ASSERT_TRUE(WaitUntil([&] { return reader.calls >= 1; }));
    EXPECT_TRUE(WaitUntil([&] { return boxed.PanelInputBuffer() == QByteArray("V\x01r\x03", 4); }, 500));
    EXPECT_EQ(reader.calls, 2);
    EXPECT_EQ(boxed.Port().BytesWaiting(), 0);
}

// The terminal with the panel, as the program wires them.
class PanelOnTerminal {
public:
    explicit PanelOnTerminal(TerminalView& view)
    {
        session.AttachView(&view);
        panel.AttachReplies(&session);
        session.Load(QString());
    }
    PanelEmulator panel;
    TerminalSession session{panel.Reader()};
};

// The board asks for a width too large: "Limit exceeded" is up for as long as the user takes,
// and the board goes on sending meanwhile. What waits stays within the port's bound, the rest is
// dropped and said once, and once the box closes there is no more than the bound to work through.
TEST_F(TerminalSessionTest, WhatArrivesWhileABoxIsUpStaysWithinTheBound)
{
    PanelOnTerminal terminal(view);
    const PanelReader& reader = terminal.panel.Reader();
    const SerialPortControl& port = terminal.session.Port();
    PtyPair pty;
    const QByteArray harmless = PanelMessage('@', {"harmless text"});
    const QByteArray flood = harmless.repeated(int(3 * ReceiveBufferBound / harmless.size()));
    qint64 mostWaiting = 0;
    int handledBefore = -1;
    Doubles().messages.whileShown = [&](const ShownBox& box) {
        if (box.title != QStringLiteral("Limit exceeded") || handledBefore >= 0)
            return;
        handledBefore = reader.Handled();
        for (qsizetype at = 0; at < flood.size(); at += 65536) {
            ASSERT_TRUE(pty.Feed(flood.mid(at, 65536)));
            mostWaiting = qMax(mostWaiting, port.BytesWaiting());
        }
        WaitUntil([] { return false; }, 100);
        mostWaiting = qMax(mostWaiting, port.BytesWaiting());
        EXPECT_EQ(reader.Handled(), handledBefore) << "nothing is handled while the box is up";
    };
    terminal.session.Action(TerminalOpen, pty.DevicePath());
    pty.Write(PanelMessage('V', {"500", "w"}));
    ASSERT_TRUE(WaitUntil([&] { return handledBefore >= 0; }));
    // The box has closed: the panel works through what was kept, and no more.
    ASSERT_TRUE(WaitUntil([&] { return port.BytesWaiting() == 0; }));
    WaitUntil([] { return false; }, 100);
    EXPECT_LE(mostWaiting, ReceiveBufferBound);
    const qint64 handledAfter = reader.Handled() - handledBefore - 1;
    EXPECT_LE(handledAfter * harmless.size(), ReceiveBufferBound);
    EXPECT_EQ(view.notes.count(PortOverflowText(PortReceiveOverflow)), 1);

    // The line goes on as before.
    pty.Write(PanelMessage('@', {"after"}));
    EXPECT_TRUE(WaitUntil([&] { return terminal.session.AsciiHistory().endsWith(QStringLiteral("after'03 ")); }));
}

// A board that asks for the clock without end and never reads the answers: what waits to go
// stays within the port's bound, the answers beyond it are dropped, said once.
TEST_F(TerminalSessionTest, AnswersABoardNeverReadsStayWithinTheBound)
{
    PanelOnTerminal terminal(view);
    const SerialPortControl& port = terminal.session.Port();
    PtyPair pty;
    terminal.session.Action(TerminalOpen, pty.DevicePath());
    const QByteArray ask = PanelMessage('r');
    ASSERT_EQ(ask, QByteArray("\x01r\x03"));
    const int asks = int(2 * LineSendBound / ClockReply(Now()).size());
    qint64 mostToSend = 0;
    for (int n = 0; n < asks; n += 5000) {
        ASSERT_TRUE(pty.Feed(ask.repeated(5000)));
        mostToSend = qMax(mostToSend, port.BytesToSend());
    }
    ASSERT_TRUE(WaitUntil([&] { return port.BytesWaiting() == 0; }));
    mostToSend = qMax(mostToSend, port.BytesToSend());
    EXPECT_LE(mostToSend, LineSendBound);
    EXPECT_GT(mostToSend, LineSendBound / 2) << "the answers filled the queue";
    EXPECT_EQ(view.notes.count(PortOverflowText(PortSendOverflow)), 1);

    // Once the board reads again, what waited goes out, and answers again after it.
    EXPECT_TRUE(WaitUntil(
        [&] {
            pty.ReadFromProgram(1 << 16, 10);
            return port.BytesToSend() == 0;
        },
        10000));
    pty.ReadFromProgram(1 << 30, 200);
    pty.Write(ask);
    const QByteArray reply = ClockReply(Now());
    EXPECT_EQ(pty.ReadFromProgram(reply.size()), reply);
}

TEST_F(TerminalSessionTest, SendingWritesTheBytesAndLogsOnlyWhenAsked)
{
    PtyPair pty;
    session.Options().txLines[0] = QStringLiteral("Hello'0D'0A");
    session.Send(0);
    EXPECT_EQ(view.note, ClosedPortNote());
    EXPECT_FALSE(QFile::exists(session.Options().asciiLogFile));

    session.Action(TerminalOpen, pty.DevicePath());
    session.Send(0);
    EXPECT_EQ(pty.ReadFromProgram(7), QByteArray("Hello\r\n"));
    EXPECT_FALSE(QFile::exists(session.Options().asciiLogFile));
    EXPECT_FALSE(QFile::exists(session.Options().hexLogFile));

    session.Options().logSent = true;
    session.Send(0);
    EXPECT_EQ(pty.ReadFromProgram(7), QByteArray("Hello\r\n"));
    const QByteArray logged = "\r\n<<< Hello'0D'0A\r\n\r\n";
    EXPECT_EQ(fileBytes(session.Options().asciiLogFile), logged);
    EXPECT_EQ(fileBytes(session.Options().hexLogFile), logged);
}

TEST_F(TerminalSessionTest, ASettingsChangeReopensAnOpenPort)
{
    PtyPair pty;
    session.Action(TerminalOpen, pty.DevicePath());
    EXPECT_EQ(pty.LineSpeed(), 38400);
    session.SelectBaud(5);
    EXPECT_TRUE(session.Port().IsOpen());
    EXPECT_EQ(view.status, QStringLiteral("9600,N,8,1"));
    EXPECT_EQ(pty.LineSpeed(), 9600);
    pty.Write("z");
    EXPECT_TRUE(WaitUntil([&] { return session.AsciiHistory() == QStringLiteral("z"); }));
}

TEST_F(TerminalSessionTest, ALostLineClosesThePortWithoutEndlessReopening)
{
    PtyPair pty;
    session.Action(TerminalOpen, pty.DevicePath());
    pty.Vanish();
    EXPECT_TRUE(WaitUntil([&] { return !session.Port().IsOpen(); }));
    // It stays closed: the single reopen is spent or fails.
    WaitUntil([] { return false; }, 100);
    EXPECT_FALSE(session.Port().IsOpen());
}

// An adapter unplugged and plugged in again keeps its name (a link under /dev/serial/by-id/ leads
// to the new device): the terminal says that its port closed, and opens it again when the user
// sends or, at the latest, a second after the device is back.
TEST_F(TerminalSessionTest, APortWhoseDeviceWentIsSaidAndOpenedAgainWhenItIsBack)
{
    QTemporaryDir links;
    const QString name = links.filePath(QStringLiteral("usb-Maker_Adapter_A1-if00-port0"));
    auto plugIn = [&](const PtyPair& pty) {
        QFile::remove(name);
        ASSERT_TRUE(QFile::link(pty.DevicePath(), name));
    };
    struct : PortButtonView {
        QStringList captions;
        void ShowPortCaption(const QString& caption) override { captions.append(caption); }
    } button;
    session.AttachPortButton(&button);
    const auto deviceName = [](const PtyPair& pty) { return "COM:" + pty.DevicePath().mid(5); };
    session.Options().txLines[0] = QStringLiteral("AT'0D");
    auto first = std::make_unique<PtyPair>();
    plugIn(*first);
    session.Action(TerminalOpen, name);
    ASSERT_TRUE(session.Port().IsOpen());

    first->Vanish();
    ASSERT_TRUE(WaitUntil([&] { return !session.Port().IsOpen(); }));
    EXPECT_EQ(view.portNote, PortLostNote());
    session.Send(0);
    EXPECT_EQ(view.note, ClosedPortNote());

    // Back: the next send opens the port and goes out.
    PtyPair second;
    plugIn(second);
    session.Send(0);
    EXPECT_TRUE(session.Port().IsOpen());
    EXPECT_EQ(second.ReadFromProgram(3), QByteArray("AT\r"));
    EXPECT_TRUE(view.portNote.isEmpty());
    EXPECT_EQ(view.note, PortBackNote());
    // The link's port button shows the device the name leads to now.
    ASSERT_FALSE(button.captions.isEmpty());
    EXPECT_EQ(button.captions.last(), deviceName(second));
    second.Write("OK");
    EXPECT_TRUE(WaitUntil([&] { return session.AsciiHistory().endsWith(QStringLiteral("OK")); }));

    // Gone and back with nothing sent: it opens by itself, and what the device sends arrives.
    second.Vanish();
    ASSERT_TRUE(WaitUntil([&] { return !session.Port().IsOpen(); }));
    EXPECT_EQ(view.portNote, PortLostNote());
    PtyPair third;
    plugIn(third);
    EXPECT_TRUE(WaitUntil([&] { return session.Port().IsOpen(); }, 3 * PortRetryMs));
    EXPECT_TRUE(view.portNote.isEmpty());
    EXPECT_EQ(button.captions.last(), deviceName(third));
    third.Write("RING");
    EXPECT_TRUE(WaitUntil([&] { return session.AsciiHistory().endsWith(QStringLiteral("RING")); }));

    // Given back to the link: nothing is tried any more.
    session.Action(TerminalClose, QString());
    third.Vanish();
    PtyPair fourth;
    plugIn(fourth);
    WaitUntil([] { return false; }, 2 * PortRetryMs);
    EXPECT_FALSE(session.Port().IsOpen());
}

} // namespace
} // namespace morva::test

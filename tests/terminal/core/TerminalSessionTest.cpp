#include "PanelTestMessages.h"
#include "PtyPair.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/NewLine.h"
#include "support/Doubles.h"
#include "terminal/core/PanelClock.h"
#include "terminal/core/PanelEmulator.h"
#include "terminal/core/PanelTrace.h"
#include "terminal/core/TerminalSession.h"
#include "shell/core/services/RepeatedBoxes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>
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
    EXPECT_LE(session.AsciiHistory().size(), AsciiHistoryKeep);
    EXPECT_EQ(session.PanelInputBuffer().size(), PanelInputKeep + 333);
}

// What the port kept while a box was up comes as one chunk of up to a megabyte: the view is
// handed no more than its bound, the last of what came.
TEST_F(TerminalSessionTest, AMegabyteChunkReachesTheViewCutToItsBound)
{
    session.AddThisLot(bytes(40));
    QByteArray chunk = PanelMessage('@', {"harmless text"}).repeated(int(LineReceiveBound / 16) - 1);
    chunk += "the end";
    session.AddThisLot(chunk);
    session.Options().rxView = RxView::Ascii;
    EXPECT_EQ(session.ShownText().size(), AsciiHistoryKeep);
    EXPECT_TRUE(session.ShownText().endsWith(QStringLiteral("harmless text'03 the end")));
    session.Options().rxView = RxView::Hex;
    EXPECT_LE(session.ShownText().size(), HexHistoryMost);
    EXPECT_TRUE(session.ShownText().endsWith(hexOf("the end")));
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
        QCoreApplication::processEvents(); // the event the port posted as it read them
    };
    boxed.Action(TerminalOpen, pty.DevicePath());
    pty.Write("V");
    ASSERT_TRUE(WaitUntil([&] { return reader.calls >= 1; }));
    EXPECT_TRUE(WaitUntil([&] { return boxed.PanelInputBuffer() == QByteArray("V\x01r\x03", 4); }));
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

QList<ShownBox> boxesTitled(const QString& title)
{
    QList<ShownBox> titled;
    for (const ShownBox& box : Doubles().messages.boxes) {
        if (box.title == title)
            titled.append(box);
    }
    return titled;
}

const QString LimitBox = QStringLiteral("Limit exceeded");

// The board asks for a width too large: "Limit exceeded" is up for as long as the user takes,
// and the board goes on sending meanwhile. What waits stays within the port's bound: the first
// bytes up to it are kept, and once the box closes they are all handled, no more.
TEST_F(TerminalSessionTest, WhatArrivesWhileABoxIsUpStaysWithinTheBound)
{
    const QByteArray harmless = PanelMessage('@', {"harmless text"});
    ASSERT_EQ(LineReceiveBound % harmless.size(), 0);
    const int kept = int(LineReceiveBound / harmless.size());
    struct Row {
        const char* sent;
        qint64 bytes;
        bool dropped;
    } rows[] = {{"exactly the bound", LineReceiveBound, false}, {"three times the bound", 3 * LineReceiveBound, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sent);
        ResetDoubles();
        RecordingView boxView;
        PanelOnTerminal terminal(boxView);
        const PanelReader& reader = terminal.panel.Reader();
        const SerialPortControl& port = terminal.session.Port();
        PtyPair pty;
        const QByteArray flood = harmless.repeated(int(row.bytes / harmless.size()));
        qint64 mostWaiting = 0;
        int handledBefore = -1;
        Doubles().messages.whileShown = [&](const ShownBox& box) {
            if (box.title != LimitBox || handledBefore >= 0)
                return;
            handledBefore = reader.Handled();
            for (qsizetype at = 0; at < flood.size(); at += 65536) {
                ASSERT_TRUE(pty.Feed(flood.mid(at, 65536)));
                mostWaiting = qMax(mostWaiting, port.BytesWaiting());
            }
            EXPECT_TRUE(WaitUntil([&] { return port.BytesWaiting() == LineReceiveBound; }));
            // The last bytes written reach the line (and are dropped) while the box is up.
            ASSERT_TRUE(pty.TakenByProgram()) << "the port did not read the last bytes";
            mostWaiting = qMax(mostWaiting, port.BytesWaiting());
            EXPECT_EQ(reader.Handled(), handledBefore) << "nothing is handled while the box is up";
            EXPECT_TRUE(boxesTitled(ReceiveDroppedTitle).isEmpty()) << "nothing is told over the box";
        };
        terminal.session.Action(TerminalOpen, pty.DevicePath());
        pty.Write(PanelMessage('V', {"500", "w"}));
        ASSERT_TRUE(WaitUntil([&] { return handledBefore >= 0; }));
        // The box has closed: the panel works through what was kept, all of it and no more.
        ASSERT_TRUE(WaitUntil([&] { return port.BytesWaiting() == 0 && reader.Handled() >= handledBefore + kept; }));
        EXPECT_TRUE(HoldsFor([&] { return reader.Handled() == handledBefore + kept; }, 100)) << "more handled than was kept";
        EXPECT_LE(mostWaiting, LineReceiveBound);
        EXPECT_EQ(reader.Handled() - handledBefore, kept);
        EXPECT_EQ(boxesTitled(ReceiveDroppedTitle).size(), row.dropped ? 1 : 0);
        if (row.dropped) {
            EXPECT_EQ(boxesTitled(ReceiveDroppedTitle).at(0).text, ReceiveDroppedText());
        }
        EXPECT_TRUE(boxView.notes.isEmpty()) << boxView.notes.join(u'|').toStdString();

        // The line goes on as before.
        pty.Write(PanelMessage('@', {"after"}));
        EXPECT_TRUE(WaitUntil([&] { return terminal.session.AsciiHistory().endsWith(QStringLiteral("after'03 ")); }));
    }
}

// Each drop is told once what was kept has been handled; a drop while that box is up is
// counted and told in one more box.
TEST_F(TerminalSessionTest, EachDropIsToldAndDropsWhileItsBoxIsUpCounted)
{
    PanelOnTerminal terminal(view);
    PtyPair pty;
    const QByteArray flood = PanelMessage('@', {"harmless text"}).repeated(int(2 * LineReceiveBound / 16));
    int limitBoxes = 0;
    int dropBoxes = 0;
    const auto sendFlood = [&] {
        for (qsizetype at = 0; at < flood.size(); at += 65536)
            ASSERT_TRUE(pty.Feed(flood.mid(at, 65536)));
        ASSERT_TRUE(pty.TakenByProgram()) << "the port did not read the flood";
    };
    Doubles().messages.whileShown = [&](const ShownBox& box) {
        if (box.title == LimitBox && ++limitBoxes == 1)
            sendFlood();
        if (box.title == ReceiveDroppedTitle && ++dropBoxes == 1)
            sendFlood();
    };
    terminal.session.Action(TerminalOpen, pty.DevicePath());
    pty.Write(PanelMessage('V', {"500", "w"}));
    ASSERT_TRUE(WaitUntil([&] { return dropBoxes == 2; }));
    EXPECT_TRUE(HoldsFor([&] { return dropBoxes == 2; }, 200)) << "a third box tells of a drop";
    const QList<ShownBox> told = boxesTitled(ReceiveDroppedTitle);
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0].text, ReceiveDroppedText());
    EXPECT_EQ(told[1].text, ReceiveDroppedText() + "\r\n\r\n" + QStringLiteral("(and 1 more like it while it was shown)"));
    EXPECT_EQ(limitBoxes, 1);

    // Later, another box and another drop: told again.
    Doubles().messages.whileShown = [&](const ShownBox& box) {
        if (box.title == LimitBox)
            sendFlood();
    };
    pty.Write(PanelMessage('V', {"500", "w"}));
    EXPECT_TRUE(WaitUntil([&] { return boxesTitled(ReceiveDroppedTitle).size() == 3; }));
}

// A view whose every change takes the program 3 ms.
class SlowView : public RecordingView {
public:
    void ReceivedChanged() override
    {
        RecordingView::ReceivedChanged();
        Doubles().clock.Advance(3);
    }
};

// The panel's logs and the terminal's ASCII log go to the folder.
TerminalOptions& logInto(PanelOnTerminal& terminal, const QTemporaryDir& logs)
{
    TerminalOptions& options = terminal.session.Options();
    terminal.panel.AttachOptions(&options);
    options.hmiLogFolder = logs.path();
    options.logAscii = true;
    options.asciiLogFile = logs.filePath(QStringLiteral("ascii.log"));
    return options;
}

// A log record of the board in two parts, then the write: k and v carry the same number.
QByteArray logRecord(int n)
{
    const QByteArray number = QByteArray::number(n).rightJustified(6, '0');
    return PanelMessage('B', {"k=" + number + ","}) + PanelMessage('B', {"v=" + number}) + PanelMessage('A');
}

QString recordLine(int n)
{
    const QString number = QString::number(n).rightJustified(6, u'0');
    return QStringLiteral("k=") + number + QStringLiteral(",v=") + number;
}

QStringList fileLines(const QString& path)
{
    QString text = QString::fromLatin1(fileBytes(path));
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

// The board logs records of two parts to data.csv while "Limit exceeded" is up, three times what
// the port keeps, and goes on from the middle of a record once the box has closed. The records
// kept are written whole; the record the drop cut is neither written nor joined to what came
// after the gap, nor is the end of one that comes first after it; the log says where records
// were lost, and so do the terminal's log and the panel's trace.
TEST_F(TerminalSessionTest, ARecordCutByTheDropIsNeverJoinedToWhatFollows)
{
    const qsizetype recordSize = logRecord(0).size();
    ASSERT_EQ(recordSize, 26);
    ASSERT_EQ(LineReceiveBound % recordSize, 22);
    struct Row {
        const char* cut;
        int filler; // bytes before the records
    } rows[] = {{"inside the second part", 0}, {"right after the first part", 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cut);
        ResetDoubles();
        QTemporaryDir logs;
        RecordingView boxView;
        PanelOnTerminal terminal(boxView);
        TerminalOptions& options = logInto(terminal, logs);
        options.logHmi = true;
        options.hmiTraceFile = logs.filePath(QStringLiteral("trace.txt"));
        PtyPair pty;
        QByteArray flood(row.filler, 'f');
        int sent = 0;
        while (flood.size() < 3 * LineReceiveBound)
            flood += logRecord(sent++);
        const int whole = int((LineReceiveBound - row.filler) / recordSize);
        bool up = false;
        Doubles().messages.whileShown = [&](const ShownBox& box) {
            if (box.title != LimitBox || up)
                return;
            up = true;
            for (qsizetype at = 0; at < flood.size(); at += 65536)
                ASSERT_TRUE(pty.Feed(flood.mid(at, 65536)));
            ASSERT_TRUE(pty.TakenByProgram()) << "the port did not read the flood";
        };
        terminal.session.Action(TerminalOpen, pty.DevicePath());
        pty.Write(PanelMessage('Y', {"data.csv", "0"}) + PanelMessage('V', {"500", "w"}));
        ASSERT_TRUE(WaitUntil([&] { return up; }));
        ASSERT_TRUE(WaitUntil([&] { return !boxesTitled(ReceiveDroppedTitle).isEmpty(); }));
        const QString data = logs.filePath(QStringLiteral("data.csv"));
        EXPECT_EQ(fileLines(data).size(), whole + 1);
        EXPECT_EQ(fileLines(data).value(whole), DroppedRecordsLine) << "the place is marked at once";
        // The board goes on from inside the first part of a record.
        QByteArray after = logRecord(sent).mid(5);
        for (int n = sent + 1; n <= sent + 3; ++n)
            after += logRecord(n);
        pty.Write(after);
        ASSERT_TRUE(WaitUntil([&] { return fileLines(data).endsWith(recordLine(sent + 3)); }));

        const QStringList lines = fileLines(data);
        ASSERT_EQ(lines.size(), whole + 4);
        for (int n = 0; n < whole; ++n) {
            if (lines[n] != recordLine(n)) {
                ADD_FAILURE() << "line " << n << ": " << lines[n].toStdString();
                break;
            }
        }
        // The first record after the gap lost its first part in it: only the next ones follow the mark.
        const QStringList rest{DroppedRecordsLine, recordLine(sent + 1), recordLine(sent + 2), recordLine(sent + 3)};
        EXPECT_EQ(lines.mid(whole).join(u'\n').toStdString(), rest.join(u'\n').toStdString());
        EXPECT_EQ(QString::fromLatin1(fileBytes(options.asciiLogFile)).count(DroppedRecordsLine), 1);
        EXPECT_EQ(QString::fromLatin1(fileBytes(options.hmiTraceFile)).count(DroppedRecordsLine), 1);
        EXPECT_EQ(boxesTitled(ReceiveDroppedTitle).size(), 1);
    }
}

// The board logs numbered records while "Limit exceeded" is up, three times what the port keeps;
// each slice of them takes the program 3 ms. Once the box has closed, what was kept is handled a
// slice at a time with the event loop running in between: an event posted as the box closed
// comes long before the last record, and bytes that arrive meanwhile wait behind the kept ones.
// The records are written in order, each once, and the drop is marked and told after the last.
TEST_F(TerminalSessionTest, WhatWasKeptIsHandledInSlicesWithEventsBetween)
{
    ResetDoubles();
    SlowView slowView;
    QTemporaryDir logs;
    PanelOnTerminal terminal(slowView);
    const TerminalOptions& options = logInto(terminal, logs);
    const QString data = logs.filePath(QStringLiteral("data.csv"));
    PtyPair pty;
    QByteArray flood;
    for (int n = 0; flood.size() < 3 * LineReceiveBound; ++n)
        flood += logRecord(n);
    const int whole = int(LineReceiveBound / logRecord(0).size());
    const QByteArray after = PanelMessage('@', {"after the gap"});
    bool up = false;
    qsizetype linesAtEvent = -1;
    qsizetype linesAtDropBox = -1;
    Doubles().messages.whileShown = [&](const ShownBox& box) {
        if (box.title == ReceiveDroppedTitle && linesAtDropBox < 0)
            linesAtDropBox = fileLines(data).size();
        if (box.title != LimitBox || std::exchange(up, true))
            return;
        for (qsizetype at = 0; at < flood.size(); at += 65536)
            ASSERT_TRUE(pty.Feed(flood.mid(at, 65536)));
        ASSERT_TRUE(pty.TakenByProgram()) << "the port did not read the flood";
        QTimer::singleShot(0, &terminal.session, [&] {
            linesAtEvent = fileLines(data).size();
            pty.Write(after);
        });
    };
    terminal.session.Action(TerminalOpen, pty.DevicePath());
    pty.Write(PanelMessage('Y', {"data.csv", "0"}) + PanelMessage('V', {"500", "w"}));
    ASSERT_TRUE(WaitUntil([&] { return up; }));
    const QString mark = NewLine + DroppedRecordsLine + NewLine;
    ASSERT_TRUE(WaitUntil([&] { return QString::fromLatin1(fileBytes(options.asciiLogFile)).endsWith(mark + PrintableText(after)); }));

    EXPECT_GE(linesAtEvent, 0);
    EXPECT_LT(linesAtEvent, whole / 2) << "the event waited for most of what was kept";
    EXPECT_EQ(linesAtDropBox, whole + 1) << "the drop is told after the last record kept";
    const QStringList lines = fileLines(data);
    ASSERT_EQ(lines.size(), whole + 1);
    for (int n = 0; n < whole; ++n) {
        if (lines[n] != recordLine(n)) {
            ADD_FAILURE() << "line " << n << ": " << lines[n].toStdString();
            break;
        }
    }
    EXPECT_EQ(lines.last(), DroppedRecordsLine);
    EXPECT_EQ(QString::fromLatin1(fileBytes(options.asciiLogFile)).count(DroppedRecordsLine), 1);
    EXPECT_EQ(boxesTitled(ReceiveDroppedTitle).size(), 1);
}

// "Limit exceeded" is up while the board sends what the port keeps, three more width messages
// among it; each slice takes the program 3 ms. Those three are counted while what was kept is
// worked through, and told in one more box once it is done, not one box each.
TEST_F(TerminalSessionTest, RepeatsKeptWhileABoxWasUpAreToldOnceTheyAreHandled)
{
    ResetDoubles();
    SlowView slowView;
    PanelOnTerminal terminal(slowView);
    PtyPair pty;
    const QByteArray limit = PanelMessage('V', {"500", "w"});
    const QByteArray harmless = PanelMessage('@', {"harmless text"}).repeated(15000);
    const QByteArray kept = harmless + limit + harmless + limit + harmless + limit + harmless;
    ASSERT_LT(kept.size(), LineReceiveBound);
    bool up = false;
    Doubles().messages.whileShown = [&](const ShownBox& box) {
        if (box.title != LimitBox || std::exchange(up, true))
            return;
        ASSERT_TRUE(pty.Feed(kept));
        ASSERT_TRUE(WaitUntil([&] { return terminal.session.Port().BytesWaiting() == kept.size(); }));
    };
    terminal.session.Action(TerminalOpen, pty.DevicePath());
    pty.Write(limit);
    ASSERT_TRUE(WaitUntil([&] { return terminal.panel.Reader().Handled() == 1 + 4 * 15000 + 3; }));
    EXPECT_TRUE(WaitUntil([&] { return boxesTitled(LimitBox).size() >= 2; }));
    EXPECT_TRUE(HoldsFor([&] { return boxesTitled(LimitBox).size() <= 2; }, 100)) << "a third box";
    const QList<ShownBox> boxes = boxesTitled(LimitBox);
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1].text, boxes[0].text + "\r\n\r\n" + QStringLiteral("(and 3 more like it while it was shown)"));
}

// The board logs records while "Limit exceeded" is up; once the box has closed they are worked
// through a slice at a time, and the user closes the port (or opens another one) in the middle.
// What was kept and not handled goes with the session that read it: nothing of it is handled
// after that, the logs mark the gap, and the next session starts with the next board's bytes.
TEST_F(TerminalSessionTest, WhatTheClosedSessionKeptIsNeverHandled)
{
    struct Row {
        const char* how;
        bool closeFirst;
    } rows[] = {{"closed, then opened on another port", true}, {"opened on another port at once", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        ResetDoubles();
        SlowView slowView;
        QTemporaryDir logs;
        PanelOnTerminal terminal(slowView);
        TerminalSession& session = terminal.session;
        const PanelReader& reader = terminal.panel.Reader();
        const TerminalOptions& options = logInto(terminal, logs);
        const QString data = logs.filePath(QStringLiteral("data.csv"));
        PtyPair first;
        QByteArray kept;
        int records = 0;
        while (kept.size() < LineReceiveBound / 2)
            kept += logRecord(records++);
        bool up = false;
        Doubles().messages.whileShown = [&](const ShownBox& box) {
            if (box.title != LimitBox || std::exchange(up, true))
                return;
            ASSERT_TRUE(first.Feed(kept));
            ASSERT_TRUE(WaitUntil([&] { return session.Port().BytesWaiting() == kept.size(); }));
        };
        session.Action(TerminalOpen, first.DevicePath());
        first.Write(PanelMessage('Y', {"data.csv", "0"}) + PanelMessage('V', {"500", "w"}));
        ASSERT_TRUE(WaitUntil([&] { return fileLines(data).size() >= 10; }));
        const qsizetype boxes = Doubles().messages.boxes.size();

        PtyPair second;
        if (row.closeFirst)
            session.Action(TerminalClose, QString());
        else
            session.Action(TerminalOpen, second.DevicePath());
        const int handled = reader.Handled();
        const QStringList lines = fileLines(data);
        ASSERT_LT(lines.size(), records / 2) << "the port was closed with most of what was kept still to handle";
        const QByteArray asciiLog = fileBytes(options.asciiLogFile);
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
        EXPECT_EQ(reader.Handled(), handled) << "nothing is handled after the close";
        EXPECT_EQ(fileLines(data).size(), lines.size());
        EXPECT_EQ(fileBytes(options.asciiLogFile).size(), asciiLog.size());
        EXPECT_EQ(lines.last().toStdString(), ClosedSessionLine.toStdString()) << "the panel's log marks the gap";
        EXPECT_TRUE(QString::fromLatin1(asciiLog).endsWith(NewLine + ClosedSessionLine + NewLine));
        EXPECT_EQ(Doubles().messages.boxes.size(), boxes) << "no box comes of what the closed session kept";
        EXPECT_EQ(session.PanelInputBuffer(), QByteArray());

        // The next board's records are the first the new session handles.
        if (row.closeFirst)
            session.Action(TerminalOpen, second.DevicePath());
        second.Write(logRecord(900000) + logRecord(900001));
        ASSERT_TRUE(WaitUntil([&] { return fileLines(data).endsWith(recordLine(900001)); }));
        EXPECT_EQ(reader.Handled(), handled + 6);
        EXPECT_EQ(fileLines(data).mid(lines.size() - 1).join(u'|').toStdString(),
                  QStringList({ClosedSessionLine, recordLine(900000), recordLine(900001)}).join(u'|').toStdString());
        EXPECT_TRUE(boxesTitled(ReceiveDroppedTitle).isEmpty()) << "the user closed the port: no box for it";
    }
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
            pty.ReadWaiting();
            return port.BytesToSend() == 0;
        }));
    // The answers still on the way are read, until none has come for 200 ms.
    QElapsedTimer quiet;
    quiet.start();
    ASSERT_TRUE(WaitUntil([&] {
        if (!pty.ReadWaiting().isEmpty() || port.BytesWaiting() != 0 || port.BytesToSend() != 0)
            quiet.start();
        return quiet.elapsed() >= 200;
    })) << "the program's answers did not end";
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
    EXPECT_TRUE(HoldsFor([&] { return !session.Port().IsOpen(); }, 100)) << "the port opened again";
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
    // Unplugged, the device takes its name with it, as the system's links to an adapter go. A
    // link left behind would lead to the pty's number, which any process may be given next: the
    // port would open someone else's pty.
    auto unplug = [&](PtyPair& pty) {
        QFile::remove(name);
        pty.Vanish();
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

    unplug(*first);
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
    unplug(second);
    ASSERT_TRUE(WaitUntil([&] { return !session.Port().IsOpen(); }));
    EXPECT_EQ(view.portNote, PortLostNote());
    PtyPair third;
    plugIn(third);
    EXPECT_TRUE(WaitUntil([&] { return session.Port().IsOpen(); }));
    EXPECT_TRUE(view.portNote.isEmpty());
    EXPECT_EQ(button.captions.last(), deviceName(third));
    third.Write("RING");
    EXPECT_TRUE(WaitUntil([&] { return session.AsciiHistory().endsWith(QStringLiteral("RING")); }));

    // Given back to the link: nothing is tried any more.
    session.Action(TerminalClose, QString());
    unplug(third);
    PtyPair fourth;
    plugIn(fourth);
    // No try to open it comes within two of its periods.
    EXPECT_TRUE(HoldsFor([&] { return !session.Port().IsOpen(); }, 2 * PortRetryMs)) << "the port opened again";
}

} // namespace
} // namespace morva::test

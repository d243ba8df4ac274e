// The panel's log files in a temporary folder: naming by mode, the free-number search, new files,
// dated logs across midnight, name matching, the boxes of the failures, names from the board that
// are refused, the end of the numbers, and a log that cannot be written.
#include "PanelTestMessages.h"
#include "support/Doubles.h"
#include "shell/core/text/FileReadCheck.h"
#include "shell/core/text/LogFileAppend.h"
#include "terminal/core/PanelEmulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morva::test {
namespace {

class PanelLogFilesTest : public ::testing::Test {
protected:
    PanelLogFilesTest()
    {
        options.hmiLogFolder = dir.path();
        Doubles().clock.now = QDateTime(QDate(2015, 3, 26), QTime(14, 30, 5));
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void touch(const QString& name, const QByteArray& content = "old\r\n") const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    void record(const QString& text)
    {
        logs.DoHMILog(text);
        logs.doHMILogWrite();
    }
    // The program idle again: a box that a board raised may show again rather than be counted.
    static void idle() { QCoreApplication::processEvents(); }
    QStringList boxTitles() const
    {
        QStringList titles;
        for (const ShownBox& box : Doubles().messages.boxes)
            titles << box.title;
        return titles;
    }

    QTemporaryDir dir;
    TerminalOptions options;
    PanelLogFiles logs{&options};
};

// Messages were lost between the parts of records: the record begun before is dropped, never
// joined to parts sent after, and so is the end of a record that each log's next write brings;
// a log that has written to its file says so there at once, a log that has not (or that starts
// its file afresh) before its next record.
TEST_F(PanelLogFilesTest, LostMessagesAreMarkedAndNeverJoinRecords)
{
    const QByteArray mark = DroppedRecordsLine.toLatin1() + "\r\n";
    logs.doHMIFileOpen("Data.csv", "0");
    record("k=1,v=1");
    logs.DoHMILog("k=2,");
    logs.doHMIFileOpen("Quiet.csv", "0");
    logs.DoHMILog("q=1,");
    logs.doHMIFileOpen("Fresh", "2");
    record("f=1");
    logs.doHMINewFile("Fresh");
    logs.DoHMILog("f=2,");

    logs.MarkRecordsLost();
    EXPECT_EQ(read("Data.csv"), "k=1,v=1\r\n" + mark);
    EXPECT_EQ(read("Quiet.csv"), "<missing>");
    EXPECT_EQ(read("Fresh_-00000.log"), "f=1\r\n" + mark);

    logs.DoHMILog("g=3");
    logs.doHMILogWrite();
    EXPECT_EQ(read("Fresh_-00001.log"), "<missing>");
    record("g=4");
    EXPECT_EQ(read("Fresh_-00001.log"), mark + "g=4\r\n");
    logs.doHMIFileOpen("Data.csv", "0");
    record("v=2");
    record("k=3,v=3");
    EXPECT_EQ(read("Data.csv"), "k=1,v=1\r\n" + mark + "k=3,v=3\r\n");
    logs.doHMIFileOpen("Quiet.csv", "0");
    record("q=2");
    record("q=3");
    EXPECT_EQ(read("Quiet.csv"), mark + "q=3\r\n");
}

// Where reading goes on after a gap decides what the first write brings: nothing but the write
// (an empty record) or a record's later parts; neither is written. A log first opened after the
// gap, and an empty record when nothing was lost, are written as they come.
TEST_F(PanelLogFilesTest, TheRecordEndedFirstAfterAGapIsNotWritten)
{
    const QByteArray mark = DroppedRecordsLine.toLatin1() + "\r\n";
    struct Row {
        const char* resumed;
        bool gap;
        const char* log; // the log written after the gap
        QStringList parts; // of the record ended first after it
        QByteArray file;
    } rows[] = {
        {"on the write", true, "Data.csv", {}, "k=1\r\n" + mark + "k=9\r\n"},
        {"on the second part", true, "Data.csv", {"v=2"}, "k=1\r\n" + mark + "k=9\r\n"},
        {"on a log first opened after it", true, "Later.csv", {"n=1"}, "n=1\r\nk=9\r\n"},
        {"with nothing lost, an empty record", false, "Data.csv", {}, "k=1\r\n\r\nk=9\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.resumed);
        QTemporaryDir folder;
        options.hmiLogFolder = folder.path();
        PanelLogFiles fresh{&options};
        fresh.doHMIFileOpen("Data.csv", "0");
        fresh.DoHMILog("k=1");
        fresh.doHMILogWrite();
        if (row.gap)
            fresh.MarkRecordsLost();
        fresh.doHMIFileOpen(row.log, "0");
        for (const QString& part : row.parts)
            fresh.DoHMILog(part);
        fresh.doHMILogWrite();
        fresh.DoHMILog("k=9");
        fresh.doHMILogWrite();
        QFile file(QDir(folder.path()).filePath(row.log));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        EXPECT_EQ(written.toStdString(), QString::fromLatin1(row.file).toStdString());
    }
}

TEST_F(PanelLogFilesTest, NamesFollowTheMode)
{
    struct Case {
        QString mode;
        QStringList present;
        QString written;
    };
    const QList<Case> cases = {
        {"0", {}, "Temp.log"},
        {"1", {}, "Temp-_150326.log"},
        {"2", {}, "Temp_-00000.log"},
        {"2", {"Temp_-00000.log", "Temp_-00001.log", "Temp_-00002.log", "Temp_-00003.log"}, "Temp_-00003.log"},
        {"3", {"Temp-_150326_-00000.log", "Temp-_150326_-00001.log", "Temp-_150326_-00002.log", "Temp-_150326_-00003.log"},
         "Temp-_150326_-00003.log"},
        // Files of another day do not count.
        {"3", {"Temp-_150325_-00000.log", "Temp-_150325_-00001.log"}, "Temp-_150326_-00000.log"},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        options.hmiLogFolder = folder.path();
        PanelLogFiles fresh(&options);
        for (const QString& name : c.present) {
            QFile file(QDir(folder.path()).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        fresh.doHMIFileOpen(QStringLiteral("Temp"), c.mode);
        ASSERT_TRUE(fresh.LogFileOpen());
        fresh.DoHMILog(QStringLiteral("x"));
        fresh.doHMILogWrite();
        QFile written(QDir(folder.path()).filePath(c.written));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "mode " << c.mode.toStdString() << ": "
                                                       << c.written.toStdString();
        EXPECT_EQ(written.readAll(), QByteArray("x\r\n"));
    }
}

TEST_F(PanelLogFilesTest, TheFreeNumberSearchFindsTheLastInUse)
{
    struct Case {
        const char* what;
        QList<int> present;
        qint32 found;
    };
    QList<int> allThousands{0};
    for (int n = 1000; n <= 99000; n += 1000)
        allThousands << n;
    const QList<Case> cases = {
        {"none", {}, 0},
        {"00000 to 00005", {0, 1, 2, 3, 4, 5}, 5},
        {"01000 to 01003", {1000, 1001, 1002, 1003}, 1003},
        {"every thousand", allThousands, 99000},
        // Five digits end at 99999: a search past it must not come back to 00000.
        {"up to 99999", allThousands + QList<int>{99999}, 99999},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        options.hmiLogFolder = folder.path();
        for (const int n : c.present) {
            QFile file(QDir(folder.path()).filePath(QStringLiteral("L_-") + PanelLogFiles::strFileNum(n) + ".log"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(PanelLogFiles(&options).FindFreeFile(QStringLiteral("L_-"), QStringLiteral(".log")), c.found)
            << c.what;
    }
}

TEST_F(PanelLogFilesTest, ANewFileRequestStartsTheNextNumber)
{
    for (const char* name : {"Temp-_150326_-00000.log", "Temp-_150326_-00001.log", "Temp-_150326_-00002.log"})
        touch(QString::fromLatin1(name));
    logs.doHMIFileOpen(QStringLiteral("Temp"), QStringLiteral("3"));
    record(QStringLiteral("a"));
    record(QStringLiteral("b"));
    EXPECT_EQ(read("Temp-_150326_-00002.log"), QByteArray("old\r\na\r\nb\r\n"));

    logs.doHMINewFile(QStringLiteral("Temp"));
    record(QStringLiteral("c"));
    EXPECT_EQ(read("Temp-_150326_-00003.log"), QByteArray("c\r\n"));
    record(QStringLiteral("d"));
    EXPECT_EQ(read("Temp-_150326_-00003.log"), QByteArray("c\r\nd\r\n"));

    // The next day starts again at 00000 in a file of that day.
    Doubles().clock.now = Doubles().clock.now.addDays(1);
    record(QStringLiteral("e"));
    EXPECT_EQ(read("Temp-_150327_-00000.log"), QByteArray("e\r\n"));
}

TEST_F(PanelLogFilesTest, ANewFileEmptiesAnOldFileOfTheNextNumber)
{
    touch("N_-00001.log", "stale\r\n");
    logs.doHMIFileOpen(QStringLiteral("N"), QStringLiteral("2"));
    EXPECT_EQ(logs.Fcb(logs.CurrentFCB()).FileNumber, 1);
    logs.doHMINewFile(QStringLiteral("N"));
    record(QStringLiteral("fresh"));
    EXPECT_EQ(read("N_-00002.log"), QByteArray("fresh\r\n"));
}

TEST_F(PanelLogFilesTest, NoNumberPast99999)
{
    // Every thousand up to 99000, and 99999: the log continues 99999.
    touch("N_-00000.log", "first\r\n");
    for (int n = 1000; n <= 99000; n += 1000)
        touch(QStringLiteral("N_-") + PanelLogFiles::strFileNum(n) + ".log");
    touch("N_-99999.log", "last\r\n");
    logs.doHMIFileOpen(QStringLiteral("N"), QStringLiteral("2"));
    EXPECT_EQ(logs.Fcb(logs.CurrentFCB()).FileNumber, 99999);
    record(QStringLiteral("more"));
    EXPECT_EQ(read("N_-99999.log"), QByteArray("last\r\nmore\r\n"));

    // A new file would need 100000: the records are dropped; 00000 and 99999 stay as they are.
    logs.doHMINewFile(QStringLiteral("N"));
    record(QStringLiteral("dropped"));
    record(QStringLiteral("dropped too"));
    EXPECT_EQ(read("N_-00000.log"), QByteArray("first\r\n"));
    EXPECT_EQ(read("N_-99999.log"), QByteArray("last\r\nmore\r\n"));
    EXPECT_EQ(logs.Fcb(logs.CurrentFCB()).FileNumber, 99999);
    EXPECT_FALSE(QFile::exists(path("N_-100000.log")));
}

TEST_F(PanelLogFilesTest, ANameWithoutExtensionFindsTheOpenLogOfItsRoot)
{
    logs.doHMIFileOpen(QStringLiteral("Data.csv"), QStringLiteral("0"));
    logs.doHMIFileOpen(QStringLiteral("Other"), QStringLiteral("0"));
    logs.doHMIFileOpen(QStringLiteral("Data"), QString());
    EXPECT_TRUE(logs.LogFileOpen());
    EXPECT_EQ(logs.CurrentFCB(), 0);
    logs.doHMIFileOpen(QStringLiteral("DATA.CSV"), QStringLiteral("2")); // the first mode holds
    EXPECT_EQ(logs.CurrentFCB(), 0);
    EXPECT_EQ(logs.Fcb(0).Mode, 0);
    record(QStringLiteral("row"));
    EXPECT_EQ(files(), QStringList{"Data.csv"});
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    // Another extension of the same root is another log.
    logs.doHMIFileOpen(QStringLiteral("Data.txt"), QStringLiteral("0"));
    EXPECT_EQ(logs.CurrentFCB(), 2);
}

TEST_F(PanelLogFilesTest, TheModeIsTheLowTwoBitsOfTheRoundedNumber)
{
    struct Case {
        const char* text;
        int mode;
    };
    const Case cases[] = {
        {"7", 3}, {"4", 0}, {"2.5", 2}, {"3.5", 0}, {" 1 ", 1},
        {"x", PanelLogFiles::NoLogMode}, {"-1", PanelLogFiles::NoLogMode}, {"", PanelLogFiles::NoLogMode},
        {"99999999999", PanelLogFiles::BadLogMode},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelLogFiles::ModeOfText(QString::fromLatin1(c.text)), c.mode) << c.text;
}

TEST_F(PanelLogFilesTest, AFirstOpenWithoutAModeIsRefused)
{
    logs.doHMIFileOpen(QStringLiteral("Temp"), QStringLiteral("A"));
    EXPECT_FALSE(logs.LogFileOpen());
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].title, MissingModeTitle);
    EXPECT_EQ(Doubles().messages.boxes[0].text,
              QStringLiteral("Attempt to open log file Temp for the first time without specifying the mode. That "
                             "file cannot be logged to. Please report to your equipment supplier"));
}

TEST_F(PanelLogFilesTest, ARecordRunsItsPiecesTogether)
{
    logs.doHMIFileOpen(QStringLiteral("Rec"), QStringLiteral("0"));
    logs.DoHMILog(QStringLiteral("Start"));
    logs.DoHMILogTime();
    logs.DoHMILogDate();
    logs.doHMILogWrite();
    EXPECT_EQ(read("Rec.log"), QByteArray("Start143005150326\r\n"));
}

TEST_F(PanelLogFilesTest, NothingIsRecordedOrWrittenWithoutASuccessfulOpen)
{
    logs.DoHMILog(QStringLiteral("before"));
    logs.DoHMILogTime();
    logs.doHMILogWrite();
    EXPECT_TRUE(files().isEmpty());

    logs.doHMIFileOpen(QStringLiteral("Good"), QStringLiteral("0"));
    logs.DoHMILog(QStringLiteral("half a record"));
    logs.doHMIFileOpen(QString(), QStringLiteral("0")); // no name: the log is closed
    logs.DoHMILog(QStringLiteral("lost"));
    logs.doHMILogWrite();
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(PanelLogFilesTest, TheTwentyFirstLogIsRefusedAndTheOthersGoOn)
{
    for (int n = 0; n < LogFcbCount; ++n)
        logs.doHMIFileOpen(QStringLiteral("L%1").arg(n), QStringLiteral("0"));
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    logs.doHMIFileOpen(QStringLiteral("Extra"), QStringLiteral("0"));
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].title, NoFcbTitle);
    EXPECT_EQ(Doubles().messages.boxes[0].text,
              QStringLiteral("Failed to allocate an FCB for log file Extra. No free FCBs. Please report this to you "
                             "equipment supplier."));
    logs.doHMIFileOpen(QStringLiteral("L7"), QString());
    record(QStringLiteral("seven"));
    EXPECT_EQ(read("L7.log"), QByteArray("seven\r\n"));
}

TEST_F(PanelLogFilesTest, NamesThatAreNoPlainFileNameAreRefused)
{
    const QString longest(LogBaseNameMost, u'n');
    const QStringList refused = {
        "../x", "..\\x", "sub/x", "sub\\x", "/etc/x", "C:x", "C:\\x", "x:y", "..", ".", "a..b",
        "tab\there", QString::fromLatin1("bell\x07"), QString::fromLatin1("del\x7f"), QString::fromLatin1("c1\x85"),
        ".log", longest + u'n',
    };
    for (const QString& name : refused) {
        Doubles().messages.boxes.clear();
        logs.doHMIFileOpen(QStringLiteral("Good"), QStringLiteral("0"));
        ASSERT_TRUE(logs.LogFileOpen());
        idle();
        logs.doHMIFileOpen(name, QStringLiteral("0"));
        EXPECT_FALSE(logs.LogFileOpen()) << name.toStdString();
        ASSERT_EQ(Doubles().messages.boxes.size(), 1) << name.toStdString();
        const ShownBox box = Doubles().messages.boxes[0];
        EXPECT_EQ(box.title, RefusedNameTitle);
        // The box names the name, control characters shown as "?".
        QString shown = name;
        for (QChar& c : shown) {
            if (c < u' ' || (c >= u'\x7f' && c < u'\xa0'))
                c = u'?';
        }
        EXPECT_TRUE(box.text.contains(QStringLiteral("name ") + shown + u' ')) << box.text.toStdString();
        logs.DoHMILog(QStringLiteral("nothing"));
        logs.doHMILogWrite();

        Doubles().messages.boxes.clear();
        idle();
        logs.doHMINewFile(name);
        ASSERT_EQ(Doubles().messages.boxes.size(), 1) << name.toStdString();
        EXPECT_EQ(Doubles().messages.boxes[0].title, RefusedNameTitle);
    }
    EXPECT_TRUE(files().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // The longest name, names with dots, blanks and Latin-1 letters are fine.
    for (const QString& name : {longest, QStringLiteral("My log.v2.txt"), QString::fromLatin1("caf\xe9")}) {
        Doubles().messages.boxes.clear();
        logs.doHMIFileOpen(name, QStringLiteral("0"));
        EXPECT_TRUE(logs.LogFileOpen()) << name.toStdString();
        EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
    }
}

TEST_F(PanelLogFilesTest, WithoutAFolderLoggingIsInhibitedUntilOneIsSet)
{
    options.hmiLogFolder.clear();
    logs.doHMIFileOpen(QStringLiteral("Temp"), QStringLiteral("0"));
    ASSERT_EQ(Doubles().folderDialog.prompts.size(), 1);
    EXPECT_EQ(Doubles().folderDialog.prompts[0], FolderPrompt);
    EXPECT_TRUE(Doubles().folderDialog.newStyles[0]);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text, NoFolderOnOpen);
    EXPECT_TRUE(logs.LoggingInhibited());

    // The folder button cancelled: still none, so the requests stay quiet and ask nothing.
    EXPECT_FALSE(logs.CreateLogDir(true));
    logs.doHMIFileOpen(QStringLiteral("Temp"), QStringLiteral("0"));
    logs.doHMINewFile(QStringLiteral("Temp"));
    EXPECT_FALSE(logs.LogFileOpen());
    EXPECT_TRUE(logs.LoggingInhibited());
    EXPECT_EQ(Doubles().folderDialog.prompts.size(), 2);
    EXPECT_EQ(Doubles().messages.boxes.size(), 1);
}

// The box sends the user to the settings tab for a folder: one chosen there with the button, or
// typed into its box, ends the inhibition, and the next open from the board makes its file there.
TEST_F(PanelLogFilesTest, AFolderSetAfterTheInhibitionTakesTheNextLog)
{
    const QList<std::pair<const char*, std::function<void(PanelLogFiles&)>>> roads = {
        {"the folder button", [this](PanelLogFiles& run) {
             Doubles().folderDialog.answer = dir.path();
             EXPECT_TRUE(run.CreateLogDir(true));
         }},
        {"typed into the settings tab", [this](PanelLogFiles&) { options.hmiLogFolder = dir.path(); }},
    };
    for (const auto& [road, setFolder] : roads) {
        options.hmiLogFolder.clear();
        Doubles().folderDialog.answer.clear();
        Doubles().messages.boxes.clear();
        PanelLogFiles run{&options};
        run.doHMIFileOpen(QStringLiteral("Temp"), QStringLiteral("0"));
        ASSERT_TRUE(run.LoggingInhibited()) << road;

        setFolder(run);
        EXPECT_FALSE(run.LoggingInhibited()) << road;
        run.doHMIFileOpen(QStringLiteral("Temp"), QStringLiteral("0"));
        EXPECT_TRUE(run.LogFileOpen()) << road;
        run.DoHMILog(QString::fromLatin1(road));
        run.doHMILogWrite();
        EXPECT_EQ(read("Temp.log"), QByteArray(road) + "\r\n") << road;
        EXPECT_EQ(Doubles().messages.boxes.size(), 1) << road;
        QFile::remove(path("Temp.log"));
    }
}

TEST_F(PanelLogFilesTest, TheFolderBrowserStartsAtTheFolderAndACancelKeepsIt)
{
    const QString before = options.hmiLogFolder;
    EXPECT_TRUE(logs.CreateLogDir(true));
    ASSERT_EQ(Doubles().folderDialog.startFolders.size(), 1);
    EXPECT_EQ(QDir(Doubles().folderDialog.startFolders[0]), QDir(before));
    EXPECT_EQ(options.hmiLogFolder, before);
}

TEST_F(PanelLogFilesTest, ANewFileForALogNotOpenIsAnError)
{
    logs.doHMINewFile(QStringLiteral("Never"));
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].title, NotOpenTitle);
    EXPECT_EQ(Doubles().messages.boxes[0].text,
              QStringLiteral("Attempt to create a new file for Never when it has not been opened. Please report to "
                             "your equipment supplier."));
}

TEST_F(PanelLogFilesTest, ALogThatCannotBeWrittenEndsOnlyItsOwnMessage)
{
    PanelEmulator panel;
    panel.AttachOptions(&options);
    options.hmiLogFolder = path("missing/folder");
    QByteArray input = PanelMessage('Y', {"Temp", "0"}) + PanelMessage('B', {"x"}) + PanelMessage('A') + PanelMessage('!', {"after"});
    panel.Reader().SplitPanelMessages(input);
    EXPECT_EQ(panel.Trace().Buffer(), QStringLiteral("after"));
    EXPECT_TRUE(input.isEmpty());
}

// A log whose name leads to a named pipe is never opened, whether a record starts the file or is
// added to it: the records are dropped and the box says so once.
TEST_F(PanelLogFilesTest, ALogThatIsANamedPipeIsToldOnce)
{
    const QString pipe = path("Pipe.log");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A reader holds it open: an open for writing would go through and feed it.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    logs.doHMIFileOpen(QStringLiteral("Pipe"), QStringLiteral("0"));
    ASSERT_TRUE(logs.LogFileOpen());
    record(QStringLiteral("first"));
    logs.doHMINewFile(QStringLiteral("Pipe"));
    record(QStringLiteral("fresh"));
    record(QStringLiteral("third"));
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].text,
              LogWriteFailedText(pipe, FileWriteRefusal(pipe)));
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "a record went into the named pipe";
    ::close(reader);
}

// A board that adds to a record and never writes it: the record stops at its bound, said once,
// and what it holds is written when the board does write it.
TEST_F(PanelLogFilesTest, ARecordThatIsNeverWrittenStopsAtItsBound)
{
    PanelEmulator panel;
    panel.AttachOptions(&options);
    const auto receive = [&](QByteArray bytes) { panel.Reader().SplitPanelMessages(bytes); };
    receive(PanelMessage('Y', {"grow", "0"}));
    const QByteArray piece(900, 'x');
    const QByteArray add = PanelMessage('B', {piece});
    const int adds = int(LogRecordMost / piece.size()) + 200;
    for (int n = 0; n < adds; n += 100)
        receive(add.repeated(100));
    const LogFcb& fcb = panel.LogFiles().Fcb(panel.LogFiles().CurrentFCB());
    EXPECT_EQ(fcb.Pending.size(), LogRecordMost);
    ASSERT_EQ(Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(Doubles().messages.boxes[0].title, LongRecordTitle);
    EXPECT_TRUE(Doubles().messages.boxes[0].text.contains(QStringLiteral("grow.log")));

    receive(PanelMessage('A') + add + PanelMessage('A'));
    const QByteArray written = read("grow.log");
    EXPECT_EQ(written.size(), LogRecordMost + 2 + piece.size() + 2);
    EXPECT_TRUE(written.endsWith("x\r\n" + piece + "\r\n"));
    EXPECT_EQ(Doubles().messages.boxes.size(), 1) << "said once a run";
}

TEST_F(PanelLogFilesTest, TheLettersReachTheLogs)
{
    PanelEmulator panel;
    panel.AttachOptions(&options);
    QByteArray input = PanelMessage('Y', {"Msg.txt", "2"}) + PanelMessage('B', {"T="}) + PanelMessage('C') + PanelMessage('D')
                       + PanelMessage('A') + PanelMessage('Z', {"Msg.txt"}) + PanelMessage('B', {"next"}) + PanelMessage('A');
    panel.Reader().SplitPanelMessages(input);
    EXPECT_EQ(read("Msg_-00000.txt"), QByteArray("T=143005150326\r\n"));
    EXPECT_EQ(read("Msg_-00001.txt"), QByteArray("next\r\n"));
}

} // namespace
} // namespace morva::test

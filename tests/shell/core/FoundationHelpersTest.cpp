/*
 * Checks small helpers against literal inputs and answers: call arguments and the window registry,
 * number and settings parsing, text files, byte and hex text, the folder dialog and the event
 * pump. Window calls go through the one registry that Windows() gives, so a handler or window set
 * in one step decides what later steps answer, and their order matters. The file tests write under
 * the test home and look at the result with plain Qt file calls or the readers. The folder dialog
 * is a double that records what it was asked; the pump test puts the program's own services back
 * first.
 */
#include "shell/core/services/PanelTalk.h"
#include "shell/core/settings/SettingsSection.h"
#include "shell/core/startup/ModuleVersionText.h"
#include "shell/core/text/EscapedText.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/MinMax.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/text/TextBasics.h"
#include "shell/core/text/TextFileWriter.h"
#include "shell/core/text/TextFiles.h"
#include "shell/core/windows/CallArgs.h"
#include "shell/core/windows/WindowRegistry.h"
#include "FakeMonitors.h"
#include "support/Doubles.h"
#include "support/TestEnvironment.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#if defined(Q_OS_LINUX)
#include <sys/stat.h>
#endif

using namespace morva;

namespace {
// The cast keeps the low eight bits, so 128 and 255 become the bytes 80 and FF, and a 0 is
// appended as a real byte instead of ending the array.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}
} // namespace

// Positions count from 1, so 0 is as much outside the list as 3 is with two arguments: both read
// as empty text instead of failing.
TEST(CallArgs, IsOneBasedReadsEmptyPastEndAndGrowsOnWrite)
{
    CallArgs args{"first", "second"};
    EXPECT_EQ(args.at(1), "first");
    EXPECT_EQ(args.at(2), "second");
    EXPECT_EQ(args.at(0), "");
    EXPECT_EQ(args.at(3), "");
    EXPECT_EQ(args.size(), 2); // reading does not grow it
    // Writing at 5 stretches the two arguments to five; 3 and 4 come into being as empty text.
    args[5] = "fifth";
    EXPECT_EQ(args.size(), 5);
    EXPECT_EQ(args.at(4), "");
    // Numbers and character codes go into the same places as text: these two writes replace
    // "first" and "second". A code read past the end, at 9, is 0.
    args.setNumber(1, -42);
    args.setCharCode(2, 200);
    EXPECT_EQ(args.number(1), -42);
    EXPECT_EQ(args.charCode(2), 200);
    EXPECT_EQ(args.charCode(9), 0);

    // Unlike CallArgs, which starts at the size it is given, a fresh LineRecord already has ten
    // places.
    LineRecord line;
    EXPECT_EQ(line.size(), 10);
}

namespace {
// Answers in both ways a call can: code 3 returns 30 and puts "answered 3" in the first argument,
// so a test sees that the code went in and that both results came back.
class EchoWindow : public CallFormTarget {
public:
    int CallForm(int code, CallArgs& args) override
    {
        args[1] = QStringLiteral("answered %1").arg(code);
        return code * 10;
    }
};
} // namespace

// A call that reaches no window is a programming error: the handler is told, the call answers
// 0 and changes nothing.
TEST(WindowRegistry, AnswersRegisteredWindowsAndReportsEveryOtherCall)
{
    QStringList unregistered;
    // The list notes window and code in the order of the calls. A document call reports its window
    // as "document" and the number, so document 3 with code 1 is noted as "document 3 1".
    Windows().SetUnregisteredCallHandler(
        [&unregistered](const QString& window, int code) { unregistered.append(window + ' ' + QString::number(code)); });
    EchoWindow echo;
    Windows().Register("frmVP", &echo);
    Windows().RegisterDocument(2, &echo);
    CallArgs args;
    EXPECT_EQ(Windows().CallForm("frmVP", 3, args), 30);
    EXPECT_EQ(args.at(1), "answered 3");
    EXPECT_EQ(Windows().CallDocument(2, 4, args), 40);
    EXPECT_TRUE(unregistered.isEmpty());

    // The argument holds "x" beforehand, so that a call nobody answers can be seen to leave it
    // alone.
    CallArgs missing{"x"};
    EXPECT_EQ(Windows().CallForm("frmLCD", 5, missing), 0);
    EXPECT_EQ(missing.list(), QStringList{"x"});
    EXPECT_EQ(Windows().CallDocument(3, 1, missing), 0);
    // Unregistering names the window object as well as its key. The same two calls that gave 30
    // and 40 above now give 0 and reach the handler.
    Windows().Unregister("frmVP", &echo);
    Windows().UnregisterDocument(2, &echo);
    EXPECT_EQ(Windows().CallForm("frmVP", 3, args), 0);
    EXPECT_EQ(Windows().CallDocument(2, 4, args), 0);
    EXPECT_EQ(unregistered, (QStringList{"frmLCD 5", "document 3 1", "frmVP 3", "document 2 4"}));
}

// Without a handler (the program) the call is written to the start-up log, and a debug build
// stops at an assertion.
TEST(WindowRegistryDeathTest, AnUnregisteredCallStopsADebugBuildAndIsLogged)
{
    // An empty handler selects the fallback of log and assertion; one left set would take the call
    // instead.
    Windows().SetUnregisteredCallHandler({});
    const QString line = "Request 7 to frmNowhere, which is not registered";
    // In a debug build the call runs in a child process, whose error output must match the line;
    // in a release build it simply runs here and returns.
    EXPECT_DEBUG_DEATH(Windows().CallForm("frmNowhere", 7), line.toStdString());
#ifdef QT_NO_DEBUG
    // Checked in a release build, where the call came back and its log line can be read in this
    // process.
    EXPECT_EQ(test::StartupLogLines(), QStringList{line});
#endif
}

TEST(NumberConversions, ValReadsTheLeadingNumber)
{
    // Blanks inside a number are skipped, so " 1 2 " is 12, and reading stops at the first
    // character that does not fit: "1e" has no exponent digits and stays 1. Four hex digits are
    // taken as a signed 16-bit number, which makes &HFFFF -1 and not 65535.
    struct Case { QString text; double value; };
    const Case cases[] = {
        {"12", 12}, {" 1 2 ", 12}, {"-3.5e2x", -350}, {"+.5", 0.5}, {"abc", 0}, {"", 0},
        {"12abc", 12}, {"&H1F", 31}, {"&HFFFF", -1}, {"1e", 1}, {"7.25", 7.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text.toStdString();
}

TEST(NumberConversions, RoundsHalvesToEvenAndReportsOverflow)
{
    // A half goes to the even neighbour: 12.5 down to 12, 13.5 up to 14.
    EXPECT_EQ(RoundToLong(12.5), 12);
    EXPECT_EQ(RoundToLong(13.5), 14);
    EXPECT_EQ(RoundToLong(-2.5), -2);
    EXPECT_EQ(RoundToLong(2147483647.0), 2147483647);
    EXPECT_FALSE(RoundToLong(2147483648.0).has_value());
    // The range is judged after rounding: 32767.6 becomes 32768, one too many for 16 bits, while
    // -32768.4 becomes -32768 and still fits.
    EXPECT_FALSE(RoundToInteger(32767.6).has_value());
    EXPECT_EQ(RoundToInteger(-32768.4), -32768);
    EXPECT_FALSE(ToInt16(40000).has_value());
}

TEST(SettingsLines, LineRoutines)
{
    SettingsWriter section;
    section.Add("FONTNAME", "Courier New");
    section.Add("FONTSIZE", -12);
    // The first line added stands at place 1, and Index() is the next free place: 3 after two
    // lines.
    EXPECT_EQ(section.Lines().at(1), "FONTNAME=Courier New");
    EXPECT_EQ(section.Lines().at(2), "FONTSIZE=-12");
    EXPECT_EQ(section.Index(), 3);

    // The first "=" divides the line, so a value may hold more of them.
    EXPECT_EQ(IniKey("A=B=C"), "A");
    EXPECT_EQ(IniValue("A=B=C"), "B=C");
    EXPECT_EQ(IniValue("A="), "");
    // "BAD" is the answer for a line that cannot be divided. An "=" with nothing before it counts
    // as such a line too, so "=x" has no value x.
    EXPECT_EQ(IniKey("DONE"), "BAD");
    EXPECT_EQ(IniValue("=x"), "BAD");
    // Settings numbers round halves to even and skip blanks as the conversions above do; a line
    // without "=", such as "42", is read whole as the number.
    EXPECT_EQ(IniNumber("FONTSIZE=12.5"), 12);
    EXPECT_EQ(IniNumber("FONTSIZE=13.5"), 14);
    EXPECT_EQ(IniNumber("TOP= 1 215"), 1215);
    EXPECT_EQ(IniNumber("42"), 42);
    EXPECT_EQ(IniNumber("X=abc"), 0);
    // A number beyond a long is held at the nearer end, not read as 0.
    EXPECT_EQ(IniNumber("X=9e99"), 2147483647);
    // The lowest long is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would have a wider type.
    EXPECT_EQ(IniNumber("X=-2147483649"), -2147483647 - 1);
    EXPECT_EQ(IniNumber("X=1e999"), 2147483647);
    // Four hundred nines are beyond what a double can hold, yet the sign still picks the end the
    // value is held at.
    EXPECT_EQ(IniNumber("X=" + QString(400, u'9')), 2147483647);
    EXPECT_EQ(IniNumber("X=-" + QString(400, u'9')), -2147483647 - 1);
    // This one rounds down to the highest long and needs no holding back.
    EXPECT_EQ(IniNumber("X=2147483647.4"), 2147483647);
}

TEST(TextFiles, Latin1RoundTripWithCrLf)
{
    const QString path = test::TestHome() + "/text.txt";
    // Three characters from the upper half of Latin-1, which must each take one byte in the file:
    // FF, B6 and E9.
    const QString high = QString(QChar(255)) + QChar(182) + "é";
    ASSERT_TRUE(WriteTextLines(path, {"one", high, ""}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The empty last line gets its own line end. Without it the file would read back as two lines,
    // not three.
    EXPECT_EQ(file.readAll(), QByteArray("one\r\n\xff\xb6\xe9\r\n\r\n"));
    file.close();
    bool ok = false;
    EXPECT_EQ(ReadTextLines(path, &ok), (QStringList{"one", high, ""}));
    EXPECT_TRUE(ok);

    // A bare line feed ends a line as well as the pair does, and the carriage return is not left
    // on "b".
    EXPECT_EQ(SplitTextLines("a\nb\r\nc"), (QStringList{"a", "b", "c"}));
    ReadTextLines(path + ".missing", &ok);
    EXPECT_FALSE(ok);

    ASSERT_TRUE(AppendTextLine(path, "more"));
    EXPECT_EQ(ReadTextLines(path).last(), "more");
}

// A file written in pieces holds what one whole text would, across the writer's blocks, with the
// same "?" for characters above 255; a file that cannot be written reports it and leaves the
// old file as it was.
TEST(TextFiles, AFileWrittenInPiecesEqualsTheWholeText)
{
    const QString path = test::TestHome() + "/pieces.txt";
    // Collects the same text in memory as the expected answer; each piece given to the writer must
    // be added here too, in the same order.
    QString whole;
    {
        TextFileWriter file(path);
        ASSERT_TRUE(file.IsOpen());
        for (int i = 0; i < 3000; ++i) {
            // The run of x and the fill change length with i (0 to 96 and 0 to 39), so the pieces
            // meet the block ends at shifting places.
            const QString line = QString::number(i) + QChar(255) + QChar(0x20AC) + QString(i % 97, u'x');
            file.Append(line);
            file.AppendFill(i % 40, ' ');
            file.Append(QLatin1StringView("\r\n"));
            file.Append('.');
            whole += line + QString(i % 40, u' ') + "\r\n.";
        }
        // A character above 255 at every place of a run of Latin-1 characters.
        for (int at = 0; at < 40; ++at) {
            const QString line = QString(at, QChar(0xE9)) + QChar(0x20AC) + QString(40 - at, u'y') + "\r\n";
            file.Append(line);
            whole += line;
        }
        ASSERT_TRUE(file.Commit());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // Guards the test itself: the text must stay above 131072 bytes, or it might no longer run
    // across the writer's blocks.
    ASSERT_GT(written.size(), 1 << 17);
    EXPECT_EQ(written, whole.toLatin1());
    file.close();

    ASSERT_TRUE(WriteTextFile(path, "kept"));
    const QString blocked = test::TestHome() + "/no-such-folder/pieces.txt";
    // The folder is missing, so the writer is not open from the start. Append may still be called;
    // the failure and its reason come from Commit.
    TextFileWriter failing(blocked);
    EXPECT_FALSE(failing.IsOpen());
    failing.Append(QStringLiteral("text"));
    QString reason;
    EXPECT_FALSE(failing.Commit(&reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(QFile::exists(blocked));
    {
        // Never committed: the old file stays.
        TextFileWriter abandoned(path);
        abandoned.Append(QStringLiteral("lost"));
    }
    EXPECT_EQ(ReadTextLines(path), QStringList{"kept"});
    // No file is left beside the target.
    EXPECT_EQ(QDir(test::TestHome()).entryList({"pieces.txt*"}, QDir::Files), QStringList{"pieces.txt"});

    // A link is followed: the file it names gets the text, the link stays.
    const QString link = test::TestHome() + "/linked.txt";
    ASSERT_TRUE(QFile::link(path, link));
    TextFileWriter throughLink(link);
    throughLink.Append(QStringLiteral("via link"));
    ASSERT_TRUE(throughLink.Commit());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadTextLines(path), QStringList{"via link"});
}

// The bytes of another file go in between pieces of text as they stand, from where that file
// was read up to; the text after them follows them.
TEST(TextFiles, TheBytesOfAFileGoInBetweenPiecesOfText)
{
    const QString from = test::TestHome() + "/source.bin";
    QByteArray source;
    // Steps of 7 wrap around through all 256 byte values, so the copy meets NULs, line ends and
    // high bytes, none of which may be changed.
    for (int i = 0; i < 300000; ++i)
        source.append(char(i * 7));
    {
        QFile f(from);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(source), source.size());
    }
    const QString path = test::TestHome() + "/copied.txt";
    {
        QFile f(from);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Moves the reading place to 5. QFile may have fetched more than that from the system, so
        // the copy has to go by the file object's own position, or bytes would be lost.
        ASSERT_EQ(f.read(5).size(), 5);
        TextFileWriter file(path);
        file.Append(QStringLiteral("head "));
        // "head " may still be waiting in the writer at this point and must reach the file before
        // these bytes.
        ASSERT_TRUE(file.AppendFileBytes(f));
        EXPECT_TRUE(f.atEnd());
        file.Append(QStringLiteral(" tail"));
        ASSERT_TRUE(file.Commit());
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "head " + source.mid(5) + " tail");
}

#if defined(Q_OS_LINUX)
// A replaced file is let go of after the rename, off the writer's way: every one of them, so
// that replacing files again and again keeps no file open.
TEST(TextFiles, ReplacedFilesAreAllLetGoOf)
{
    // Counts the descriptors this process holds, one entry each; QDir::System brings in those that
    // are not regular files.
    const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size(); };
    const QString path = test::TestHome() + "/replaced.txt";
    ASSERT_TRUE(WriteTextFile(path, "first"));
    const qsizetype before = openFiles();
    for (int i = 0; i < 40; ++i) {
        TextFileWriter file(path);
        // The length grows by 1000 a round, so the last round, 39, leaves 39000 x and "39", which
        // no earlier round could have left.
        file.Append(QString(i * 1000, u'x') + QString::number(i));
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(ReadTextLines(path), QStringList{QString(39000, u'x') + "39"});
    // Closing happens apart from Commit, so the count may lag behind for a moment; the exact
    // comparison comes after the wait.
    EXPECT_TRUE(test::WaitUntil([&] { return openFiles() <= before; })) << openFiles() - before << " files still open";
    EXPECT_EQ(openFiles(), before);
    EXPECT_EQ(QDir(test::TestHome()).entryList({"replaced.txt*"}, QDir::Files), QStringList{"replaced.txt"});

    // A named pipe put in the file's place while it was written is replaced without waiting on
    // it (an open of it for reading can wait for a writer).
    const QString pipe = test::TestHome() + "/piped.txt";
    // The writer is made before the pipe exists, so the pipe turns up between its start and its
    // Commit.
    TextFileWriter late(pipe);
    late.Append(QStringLiteral("text"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(late.Commit());
    EXPECT_FALSE(QFileInfo(pipe).isSymLink());
    EXPECT_EQ(ReadTextLines(pipe), QStringList{"text"});
}
#endif

TEST(Helpers, PrintableText)
{
    // Carriage return, line feed and 127 pass as they are; 128, 0 and 255 turn into a quote, two
    // hex digits and a blank.
    EXPECT_EQ(PrintableText(bytes({65, 13, 10, 127, 128, 0, 255})), QString("A\r\n\x7f'80 '00 'FF "));
}

TEST(Helpers, HexToAsciiStringCapsAt5000Bytes)
{
    // A byte takes three characters, its blank included, so the cap of 5000 bytes gives 15000. One
    // byte more adds the note and no further hex.
    EXPECT_EQ(HexToAsciiString(bytes({65, 66, 13})), "41 42 0D ");
    EXPECT_EQ(HexToAsciiString(QByteArray()), "");
    const QString exact = HexToAsciiString(QByteArray(5000, 'A'));
    EXPECT_EQ(exact.size(), 15000);
    EXPECT_FALSE(exact.contains("truncated"));
    const QString over = HexToAsciiString(QByteArray(5001, 'A'));
    EXPECT_EQ(over, exact + " truncated to 5000 bytes in HexToAsciiString");
}

TEST(Helpers, SmallConversions)
{
    EXPECT_EQ(SafeAsc(""), 0);
    EXPECT_EQ(SafeAsc("AB"), 65);
    EXPECT_EQ(Hex2(5), "05");
    // Hex2 keeps the low 8 bits and Hex4 the low 16: 1AB gives AB, 12345 gives 2345.
    EXPECT_EQ(Hex2(0x1AB), "AB");
    EXPECT_EQ(Hex2(-1), "FF");
    EXPECT_EQ(Hex4(0xABC), "0ABC");
    EXPECT_EQ(Hex4(0x12345), "2345");
    EXPECT_EQ(Max(3, 5), 5);
    EXPECT_EQ(Min(3, 5), 3);
    EXPECT_EQ(Max(QString("b"), QString("a")), "b");
    // Equal arguments give the second one.
    struct Tagged { int v; int tag; bool operator<(const Tagged& o) const { return v < o.v; } bool operator>(const Tagged& o) const { return v > o.v; } };
    // The comparisons look at v alone, so the tag tells which of the two equals came back.
    EXPECT_EQ(Max(Tagged{1, 1}, Tagged{1, 2}).tag, 2);
    EXPECT_EQ(Min(Tagged{1, 1}, Tagged{1, 2}).tag, 2);

    EXPECT_EQ(ModuleVersionText(3, 14), "3.14");
}

TEST(Helpers, EscapedTextToBytes)
{
    // A quote with one or two hex digits is a byte, and one blank after it is swallowed: '41 42
    // gives A42. A single ";" cuts off the rest of plain text, a doubled one stands for itself,
    // but right after a two-digit code it stays: '41;x gives A;x. A quote without a hex digit is
    // kept.
    struct Case { QString in; QByteArray out; };
    const Case cases[] = {
        {"'41'42", "AB"},
        {"'41 42", "A42"},
        {"'7;", QByteArray(1, 7)},
        {"''", "'"},
        {"a;;b", "a;b"},
        {"a;b", "a"},
        {"'4a", "J"},
        {"'41;x", "A;x"},
        {"x'", "x'"},
        {"'g", "'g"},
        {"'4", QByteArray(1, 4)},
        {"'4'41", QByteArray("\x04" "A")},
        {"'4z", QByteArray("\x04z")},
        {"'41 'FF", QByteArray("A\xff")},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapedTextToBytes(c.in), c.out) << c.in.toStdString();
}

TEST(Helpers, HexTextToBytes)
{
    EXPECT_EQ(HexTextToBytes(""), QByteArray());
    EXPECT_EQ(HexTextToBytes("    "), QByteArray());
    EXPECT_EQ(HexTextToBytes("41 42"), QByteArray("AB"));
    EXPECT_EQ(HexTextToBytes("  41    42  "), QByteArray("AB"));
    // A group gives one byte, its low eight bits: 1FF becomes FF.
    EXPECT_EQ(HexTextToBytes("1FF"), QByteArray("\xff"));
    // A group with no hex digit counts as 0, and one is read up to its first wrong character, so
    // 4x1 is 4. The length is given because the expected bytes start with a NUL.
    EXPECT_EQ(HexTextToBytes("zz 4x1"), QByteArray("\x00\x04", 2));
}

TEST(PanelTalk, IsDottedNumber)
{
    // Blanks around the number are allowed, but blanks alone are no number, and neither a sign nor
    // a letter is accepted.
    EXPECT_TRUE(IsDottedNumber("  12 "));
    EXPECT_TRUE(IsDottedNumber("1.2.3"));
    EXPECT_FALSE(IsDottedNumber(""));
    EXPECT_FALSE(IsDottedNumber("   "));
    EXPECT_FALSE(IsDottedNumber("1a"));
    EXPECT_FALSE(IsDottedNumber("-1"));
}

TEST(PanelTalk, BrowseForFolderStartsAtTheInitialPathWithoutItsNuls)
{
    auto& dialog = test::Doubles().folderDialog;
    dialog.answer = "/home/user/logs";
    // Two trailing NULs, as a fixed-size buffer would carry; the dialog must be given the path
    // without them.
    const QString initial = QString("/home/user/old") + QChar(0) + QChar(0);
    EXPECT_EQ(BrowseForFolder("Select a folder", initial, -1), "/home/user/logs");
    EXPECT_EQ(dialog.startFolders.last(), "/home/user/old");
    EXPECT_TRUE(dialog.newStyles.last());

    // An empty answer from the double stands for a cancelled dialog and comes back as empty text.
    // The last argument, -1 before and 0 here, switches the new dialog style on and off.
    dialog.answer.clear();
    EXPECT_EQ(BrowseForFolder("Select a folder", QString(400, 'a'), 0), ""); // cancelled; long paths pass
    EXPECT_EQ(dialog.startFolders.last().size(), 400);
    EXPECT_FALSE(dialog.newStyles.last());
}

namespace {

TEST(EventPump, TheProgramsPumpSleepsUntilAnEventOrItsTime)
{
    ResetServices(); // the program's own pump, not the test double
    bool delivered = false;
    // A timer of zero length fires as soon as events are handled, so it is already due when the
    // pump starts to wait.
    QTimer::singleShot(0, QCoreApplication::instance(), [&] { delivered = true; });
    QElapsedTimer clock;
    clock.start();
    // The limit is twice the 30 seconds allowed below: a pump that slept through the event would
    // fail the check, not just run slowly.
    WaitForEvents(60000);
    EXPECT_TRUE(delivered);
    EXPECT_LT(clock.elapsed(), 30000) << "an event ends the sleep";
    WaitForEvents(20); // nothing arrives: its own time ends it
}

} // namespace

/*
 * Checks how the terminal's options are turned into settings lines and back, and how the baud and
 * character choices become the text shown for them. Lines pass through a section reader into
 * ReadTerminalOptions, and WriteTerminalOptions gives lines again, so one can be held against the
 * other. The tests share one reader, which setLines replaces before each read; after the read it
 * still tells the invalid item and how far it came. Complaints about a format value arrive as
 * boxes in the shared doubles.
 */
#include "support/Doubles.h"
#include "support/SettingsSections.h"
#include "terminal/core/TerminalOptions.h"

#include <gtest/gtest.h>

namespace morva::test {
namespace {

// The section read next.
SettingsReader section;

void setLines(const QStringList& lines)
{
    // A new reader each time, so neither the position nor an invalid item of an earlier read is
    // carried over.
    section = SectionReader(lines);
}

QStringList writtenLines(const TerminalOptions& options)
{
    SettingsWriter written;
    WriteTerminalOptions(options, written);
    return written.Written();
}

TEST(TerminalOptions, SettingsTextComesFromTheCaptions)
{
    const TerminalOptions fresh;
    EXPECT_EQ(CommSettingsText(fresh.baudIndex, fresh.charIndex), QStringLiteral("38400,N,8,1"));
    EXPECT_EQ(CommSettingsText(0, 2), QStringLiteral("300,O,7,1"));
    EXPECT_EQ(CommSettingsText(6, 3), QStringLiteral("19200,E,8,1"));
    EXPECT_EQ(CommSettingsText(5, 4), QStringLiteral("9600,O,8,1"));
}

TEST(TerminalOptions, TheSectionRoundTrips)
{
    TerminalOptions written;
    written.rxView = RxView::Ascii;
    written.txLines[0] = QStringLiteral("Hello'0D'0A");
    // An equals sign and a semicolon inside a value must come back as they are, neither splitting
    // the line again nor starting a comment.
    written.txLines[9] = QStringLiteral("a=b ;comment");
    written.baudIndex = 5;
    written.charIndex = 3;
    written.logHex = true;
    written.logSent = true;
    written.hmiLogFolder = QStringLiteral("/tmp/logs");
    written.asciiLogFile = QStringLiteral("/tmp/a.log");
    const QStringList lines = writtenLines(written);
    ASSERT_EQ(lines.first(), QStringLiteral("RXFORMAT=ASCII"));
    EXPECT_EQ(lines.at(1), QStringLiteral("TXMSG0=Hello'0D'0A"));
    EXPECT_EQ(lines.last(), QStringLiteral("HEXLOGFILE=Hex_logfile.log"));

    setLines(lines);
    TerminalOptions read;
    ReadTerminalOptions(read, section);
    // The options are compared through their written lines, which covers each setting the writer
    // puts out without naming them one by one.
    EXPECT_EQ(writtenLines(read), lines);
    EXPECT_TRUE(section.InvalidItem().isEmpty());
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

TEST(TerminalOptions, ASectionKeptByTheOldStandInReadsBack)
{
    // As the settings file holds it: placement lines already applied, keys in the writer's order.
    setLines({"DONE=1", "RXFORMAT=HEX", "TXMSG3=x==y", "BAUDSELECT=2", "CHARSELECT=1", "LOGASCII=1",
              "LOGHEX=0", "LOGHMI=1", "LOGSENT=0", "HMILOGFOLDER=", "HMITRACEFILE=t.txt",
              "ASCIILOGFILE=a.log", "HEXLOGFILE=h.log"});
    TerminalOptions o;
    ReadTerminalOptions(o, section);
    EXPECT_EQ(o.rxView, RxView::Hex);
    // The line is split at its first equals sign only, so TXMSG3=x==y keeps both of the others.
    EXPECT_EQ(o.txLines[3], QStringLiteral("x==y"));
    EXPECT_EQ(CommSettingsText(o.baudIndex, o.charIndex), QStringLiteral("1200,E,7,1"));
    EXPECT_TRUE(o.logAscii);
    EXPECT_TRUE(o.logHmi);
    EXPECT_FALSE(o.logHex);
    EXPECT_TRUE(o.hmiLogFolder.isEmpty());
    EXPECT_EQ(o.hmiTraceFile, QStringLiteral("t.txt"));
    EXPECT_EQ(o.asciiLogFile, QStringLiteral("a.log"));
    EXPECT_EQ(o.hexLogFile, QStringLiteral("h.log"));
    // Thirteen lines were given and the index ends one above that count: the whole section was
    // read, the DONE line included.
    EXPECT_EQ(section.Index(), 14);
}

TEST(TerminalOptions, BadValuesAreReportedAndKeepWhatWasThere)
{
    // Format values are matched by case, so HEX passes while Hex and ascii bring a box. A choice
    // out of range or an unknown key brings no box; its whole line becomes the invalid item.
    struct Row {
        QString line;
        QString box;     // the bad-format box, empty for none
        QString invalid; // the invalid item, empty for none
    } rows[] = {
        {"RXFORMAT=ascii", "Bad format specifier in ini file ascii", ""},
        {"TXFORMAT=HEX", "", ""},
        {"TXFORMAT=Hex", "Bad format specifier in ini file Hex", ""},
        {"BAUDSELECT=8", "", "BAUDSELECT=8"},
        {"CHARSELECT=-1", "", "CHARSELECT=-1"},
        {"BAUD=7", "", "BAUD=7"},
    };
    for (const Row& row : rows) {
        // Boxes pile up in the shared doubles and the first one is read below, so a box from the
        // row before would be taken for this one's.
        Doubles().messages.boxes.clear();
        setLines({row.line});
        // Fresh options for each row, so the last two checks compare with the defaults: a refused
        // value must not have changed them.
        TerminalOptions o;
        ReadTerminalOptions(o, section);
        const QString box = Doubles().messages.boxes.isEmpty() ? QString() : Doubles().messages.boxes.first().text;
        EXPECT_EQ(box, row.box) << row.line.toStdString();
        EXPECT_EQ(section.InvalidItem(), row.invalid) << row.line.toStdString();
        EXPECT_EQ(o.rxView, RxView::Unchosen);
        EXPECT_EQ(CommSettingsText(o.baudIndex, o.charIndex), QStringLiteral("38400,N,8,1"));
    }
}

} // namespace
} // namespace morva::test

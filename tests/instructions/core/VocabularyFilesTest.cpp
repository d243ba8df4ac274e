// The files a build leaves behind: the vocabulary list, the dialect listing, and with the
// "/CompTestFile" switch the translator test file and the index dump.
#include "instructions/core/InstructionTable.h"
#include "instructions/core/VocabularyFiles.h"
#include "instructions/core/VocabularyRows.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/startup/ProgramVersion.h"
#include "shell/core/text/TextFiles.h"
#include "support/Doubles.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace morva;

namespace {

// A failed read is noted as a test failure but doesn't stop the test, so the caller then compares
// against whatever lines were returned.
QStringList vocabLines()
{
    bool ok = false;
    const QStringList lines = ReadTextLines(VocabFolder() + "vocab.txt", &ok);
    EXPECT_TRUE(ok);
    return lines;
}

// Reads the raw bytes rather than lines, because the tests also check the line breaks between
// table rows.
QString listing()
{
    QFile file(DialectListFolder() + "instlist.html");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromLatin1(file.readAll());
}

// Like vocabLines, but for the files in the application data folder; the name is added to the
// failure text because more than one file is read this way.
QStringList userFileLines(const QString& name)
{
    bool ok = false;
    const QStringList lines = ReadTextLines(AppDataFolder() + name, &ok);
    EXPECT_TRUE(ok) << name.toStdString();
    return lines;
}

// Adds one plain instruction row without running a whole build. The last argument is the number of
// the help page that the listing links to.
void addHelpRow(InstructionTable& table, int dialect, const QString& rowName)
{
    QString name = rowName;
    table.AddEntry(true, dialect, name, 7, 255, 0, 0, 1, 0, 100, QString(), QStringLiteral("NN"), QStringLiteral("12"));
}

} // namespace

TEST(VocabularyFiles, VocabularyFileOfDialect5)
{
    InstructionTable table;
    BuildInstructionTable(table, 5);
    // The whole file is compared, so the order of the rows counts as well as the prefix that
    // separates directives from instructions. There are 76 rows after the dialect line, the same
    // number as the index dump has for this dialect.
    const QStringList expected = {
        "Dialect=5",
        "Directive=#EQU", "Inst=ADDRESS", "Directive=AIEQU", "Inst=AND", "Directive=AOEQU", "Inst=BRANCH",
        "Inst=BYTE", "Inst=COMPARE", "Inst=DECMGOIFNZ", "Inst=DMGNZ", "Inst=DECX", "Directive=DEFADDR",
        "Directive=DEFBLOCK", "Directive=DEFBYTE", "Directive=DEFFLOAT", "Directive=DEFLONG", "Directive=DEFSEM",
        "Directive=DEFTIME24", "Directive=DEFWORD", "Directive=EQU", "Directive=EQUALS", "Directive=FEQU",
        "Inst=GETCOUNT7", "Inst=GOIFF", "Inst=GOIFINOFF", "Inst=GOIFINON", "Inst=GOIFNZ", "Directive=GOIFSIM",
        "Inst=GOIFT", "Inst=GOIFZ", "Inst=GOSUB", "Inst=GOSUBIFF", "Inst=GOSUBIFNZ", "Inst=GOSUBIFT",
        "Inst=GOSUBIFZ", "Inst=GOTO", "Directive=IEQU", "Inst=INCX", "Inst=INPUT", "Inst=INPUTF", "Inst=INPUTK",
        "Inst=INPUTO", "Inst=LOADX", "Directive=MEQU", "Inst=NOT", "Directive=OEQU", "Inst=OFF", "Inst=ON",
        "Inst=OR", "Inst=OUTPUT", "Inst=PAUSE", "Inst=PERMRECALL", "Inst=PERMSTORE", "Inst=POP", "Inst=PULSE0",
        "Inst=PUSH", "Inst=RECALL", "Inst=RETIFF", "Inst=RETIFNZ", "Inst=RETIFT", "Inst=RETIFZ", "Inst=RETURN",
        "Inst=SETCOUNT7", "Inst=SETMEM", "Inst=SETTIMER", "Inst=START", "Inst=STOP", "Inst=STORE", "Inst=SWAP",
        "Inst=TARGET", "Inst=TEST", "Inst=WAITOFF", "Inst=WAITOFFT", "Inst=WAITON", "Inst=WAITONT", "Inst=XOR",
    };
    EXPECT_EQ(vocabLines(), expected);

    // Read again as raw bytes, since splitting into lines hides which line break the file uses.
    QFile file(VocabFolder() + "vocab.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("Dialect=5\r\nDirective=#EQU\r\n"));

    // A second build starts the file afresh and replaces the listing.
    BuildInstructionTable(table, -1);
    // The first line names the new dialect, which shows that nothing of the first build was left
    // in front.
    const QStringList all = vocabLines();
    EXPECT_EQ(all.size(), 650);
    EXPECT_EQ(all.first(), "Dialect=-1");
    EXPECT_EQ(all.count("Inst=WAITONKT"), 1); // the dropped older form writes no line
    EXPECT_EQ(all.count("Inst=PAUSE"), 2);    // the newer form and the hidden one
    EXPECT_TRUE(all.contains("Directive=CLS"));
    EXPECT_TRUE(all.contains("Inst=RAZED_CLS"));
    EXPECT_TRUE(listing().contains("Dialect summary D = Anything goes</H1>"));
}

TEST(VocabularyFiles, ListingOfAnythingGoes)
{
    InstructionTable table;
    // Has to be set before the build, because the address is written into the links while the
    // listing is made.
    State().shell.MakerSiteAddress = QStringLiteral("www.example.com/");
    BuildInstructionTable(table, -1);
    const QString html = listing();
    EXPECT_TRUE(html.startsWith(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><html><head><title>Dialact summary</title>"
        "</head><body><div align='center'><H1>Dialect summary D = Anything goes</H1><p>Listing of all instructions, "
        "directives (D) and hash command/functions (H) in the selected dialect.</div><table width=\"80%\" border=\"1\" "
        "cellpadding=\"2%\" align=\"center\"><tr>\r\n"
        "  <td align=\"center\"><a href=\"https://www.example.com/mvh/5532.htm\">#EQU (D)</a></td>\r\n"));
    // 606 cells are 121 full rows of five and one more, which is why the file ends without closing
    // its last row.
    EXPECT_EQ(html.count("<td "), 606);
    // The count is case-sensitive: the same help page is linked from two rows spelled "Pause" and
    // from one in capitals.
    EXPECT_EQ(html.count("/mvh/2227.htm\">Pause</a>"), 2);
    EXPECT_EQ(html.count("/mvh/2227.htm\">PAUSE</a>"), 1);
    EXPECT_TRUE(html.contains(">Cls (H)</a>"));
    EXPECT_TRUE(html.contains(">EQU (D)</a>"));
    EXPECT_TRUE(html.contains(">RAZED_Cls</a>"));
    EXPECT_FALSE(html.contains("SetColours"));
    EXPECT_FALSE(html.contains("SetColors"));
    // 606 cells: the last row holds one cell and stays open.
    EXPECT_TRUE(html.endsWith("</a></td>\r\n\r\n"));
}

// Feeds rows by hand to reach the exact end of a table row, which the full listing above doesn't
// do.
TEST(VocabularyFiles, ListingRowsCloseAfterFiveCells)
{
    InstructionTable table;
    QString name = QStringLiteral("Reset_Table");
    // The Reset_Table row opens a table and the End_Of_Table row closes it; the listing is read
    // only after the closing row. Neither of them gets a cell of its own here, so the five rows
    // between fill one table row.
    table.AddEntry(true, 7, name, 1, 255, 0, 20, 1, 0, 100, QString(), "NN", "000");
    for (const char* row : {"A1", "A2", "A3", "A4", "A5"})
        addHelpRow(table, 7, QString::fromLatin1(row));
    name = QStringLiteral("End_Of_Table");
    table.AddEntry(false, 7, name, 0, 255, 0, 0, 0, 0, 100, QString(), "XN", "000");
    const QString html = listing();
    EXPECT_TRUE(html.contains("<H1>Dialect summary D = 7</H1>"));
    EXPECT_TRUE(html.contains("<a href=\"/mvh/12.htm\">A5</a></td>\r\n</tr>\r\n"));
    // The fifth cell has already closed the row, so the file ends with the row's closing tag.
    EXPECT_TRUE(html.endsWith("</tr>\r\n\r\n"));
}

TEST(VocabularyFiles, NoTestFilesWithoutTheSwitch)
{
    InstructionTable table;
    State().shell.CommandArguments = {"/compTestFile", "prog.mvt"}; // the switch is case-sensitive
    // Made after the arguments are set, and kept as a local of the test: the table is given its
    // address and uses it during the build, so it has to live at least that long.
    const ProgramRun run{State().shell};
    table.SetProgramRun(&run);
    // Makes sure the folder is there for the file written next.
    QDir().mkpath(AppDataFolder());
    // An old index dump is put in place, so that the test sees not just a missing file but also
    // one that must not be touched.
    ASSERT_TRUE(WriteTextLines(AppDataFolder() + "quicktab.txt", {"old"}));
    BuildInstructionTable(table, 13);
    EXPECT_FALSE(QFile::exists(AppDataFolder() + "comptest.mvt"));
    EXPECT_EQ(userFileLines("quicktab.txt"), QStringList{"old"});
}

// Dialect 16 has an NVEM0 section, which changes where the ordinary part of the program ends and
// how the file closes.
TEST(VocabularyFiles, TestFileOfADialectWithNvem0)
{
    InstructionTable table;
    // The switch counts in second place too; it needn't be the first argument.
    State().shell.CommandArguments = {"prog.mvt", "/CompTestFile"};
    const ProgramRun run{State().shell};
    table.SetProgramRun(&run);
    BuildInstructionTable(table, 16);
    const QStringList lines = userFileLines("comptest.mvt");
    // Start jumps straight to TheEnd, a label that the generated text has to supply later on.
    const QStringList head = {
        ";Automatically generated compiler test file for dialect 16", ";Generated by Morva/PC " + ProgramVersionText(),
        ";Translate this file with a known good compiler version and",
        ";with the version being tested, and compare the .LST outputs", "", ";Some constants",
        "SingleByte     EQU      '12", "TwoByte     EQU      '3456", "FifteenBits EQU      32000",
        "TwentyFourBits EQU      16000000", "SixteenBits EQU      50000", "", "", "", "Start     GoTo     TheEnd",
    };
    // Checked first with a fatal assertion, so that a short file stops the test here.
    ASSERT_GT(lines.size(), head.size());
    EXPECT_EQ(lines.mid(0, head.size()), head);

    // The closing Return must stand directly before the NVEM0 line. It occurs once, so here it
    // isn't repeated at the end of the file, unlike in a dialect without that section.
    const qsizetype nvem0 = lines.indexOf("\tNVEM0\t");
    ASSERT_GT(nvem0, 0);
    EXPECT_EQ(lines.at(nvem0 - 1), "TheEnd       Return");
    EXPECT_EQ(lines.count("TheEnd       Return"), 1);
    EXPECT_TRUE(lines.contains("\tGOIFSF\t45,,Start\t;With optional 2nd arg, 1st form"));
    EXPECT_TRUE(lines.contains("\tRAZED_TEXT\t\"The quick brown\",'0d,'0a"));
    EXPECT_TRUE(lines.contains("\tRAZED_CLS\t"));
    EXPECT_TRUE(lines.contains("NVLine3\tNV0PTR\tNVLine2"));
    EXPECT_FALSE(lines.contains("\tCLS\t")); // no hash commands in dialect 16
    // TARGET is written right behind a Branch line, so the pair stays together whatever the order
    // of the table.
    const qsizetype target = lines.indexOf("\tTARGET\tStart");
    ASSERT_GT(target, 0);
    EXPECT_EQ(lines.at(target - 1), "\tBranch");
    EXPECT_FALSE(lines.contains("\tEQU\t"));       // EQU-family rows write nothing
    EXPECT_FALSE(lines.contains("\t$PAUSE\t"));    // nor do hidden forms
    EXPECT_EQ(lines.last(), ";*********  Approx  421  instructions (aliases counted twice)*******");
    // The line before the last would hold the closing Return in a dialect without NVEM0.
    EXPECT_FALSE(lines.at(lines.size() - 2).startsWith("TheEnd"));
}

TEST(VocabularyFiles, TestFileTailAndIndexDump)
{
    InstructionTable table;
    State().shell.CommandArguments = {"/CompTestFile"};
    const ProgramRun run{State().shell};
    table.SetProgramRun(&run);
    // Dialect 5 has no NVEM0 section, so the closing Return moves to the end and carries the count
    // of instruction lines written.
    BuildInstructionTable(table, 5);
    const QStringList lines = userFileLines("comptest.mvt");
    // 76 entries less the 17 EQU-family rows and the 10 hidden forms.
    EXPECT_EQ(lines.at(lines.size() - 2), "TheEnd       Return. Approx  49  instructions");
    EXPECT_EQ(lines.last(), ";*********  Approx  76  instructions (aliases counted twice)*******");
    // Below dialect 16 the head has no 24-bit and 16-bit constants.
    EXPECT_EQ(lines.at(8), "FifteenBits EQU      32000");
    // The three empty lines follow at once, where dialect 16 first has two more constants.
    EXPECT_EQ(lines.mid(9, 4), QStringList({"", "", "", "Start     GoTo     TheEnd"}));

    const QStringList dump = userFileLines("quicktab.txt");
    // One line for each of the table's 76 entries, so the last has the index 75.
    ASSERT_EQ(dump.size(), 76);
    // Index, name, the two index characters and the entry in hexadecimal, one print zone each.
    EXPECT_EQ(dump.at(0), QString(" 0 ").leftJustified(14) + QString("#EQU").leftJustified(14)
                              + QString(" 0 ").leftJustified(14) + QString(" 0 ").leftJustified(14)
                              + "3C 23 45 51 55 3E 00 00 ");
    // The entry ends in 00 4B, which is 75 in hexadecimal: the same index as in the first column,
    // split into the two index characters 0 and 75.
    EXPECT_TRUE(dump.at(75).startsWith(QString(" 75 ").leftJustified(14) + QString("XOR").leftJustified(14)
                                       + QString(" 0 ").leftJustified(14) + QString(" 75 ").leftJustified(14)
                                       + "3C 58 4F 52 3E 00 4B "));
}

// Handler and mnemonic are checked separately, so one bad row of each sort is added, followed by a
// good one to show that generation goes on.
TEST(VocabularyFiles, UnknownTestHandlerIsReportedAndTheBuildGoesOn)
{
    InstructionTable table;
    State().shell.CommandArguments = {"/CompTestFile"};
    const ProgramRun run{State().shell};
    table.SetProgramRun(&run);
    QString name = QStringLiteral("Reset_Table");
    // The opening row; without it the following rows would have no table to go into.
    table.AddEntry(true, 0, name, 1, 255, 0, 20, 1, 0, 100, QString(), "NN", "000");
    name = QStringLiteral("Odd");
    // The handler number 4242 is one that the test file generator doesn't know.
    table.AddEntry(true, 0, name, 9, 255, 4242, 0, 1, 0, 100, QString(), "NN", "000");
    name = QStringLiteral("!Unheard");
    // Here the handler is 0, and it is the name that the generator can't place.
    table.AddEntry(true, 0, name, 0, 255, 0, 0, 5, 0, 100, QString(), "NN", "000");
    addHelpRow(table, 0, QStringLiteral("Fine"));
    name = QStringLiteral("End_Of_Table");
    table.AddEntry(false, 0, name, 0, 255, 0, 0, 0, 0, 100, QString(), "XN", "000");

    // One box for each bad row, in the order in which the rows were added.
    const auto& boxes = test::Doubles().messages.boxes;
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.at(0).text, "Fatal error in SetInstructionTable-Entry, CompTest.MVT generation. Handler 4242 is unknown");
    EXPECT_EQ(boxes.at(1).text,
              "Fatal error in SetInstructionTable-Entry, CompTest.MVT generation. OriginalMnemonic !Unheard is unknown");
    // The bad rows still count as entries, so the table has three with "Fine"; the opening and
    // closing rows are not counted. The test file counts just the one instruction it could write.
    EXPECT_EQ(table.Count(), 3);
    const QStringList lines = userFileLines("comptest.mvt");
    EXPECT_TRUE(lines.contains("\tFINE\t"));
    EXPECT_EQ(lines.at(lines.size() - 2), "TheEnd       Return. Approx  1  instructions");
}

TEST(VocabularyFiles, UnwritableFilesGiveTheErrorBoxAndTheBuildGoesOn)
{
    InstructionTable table;
    // A folder where the vocabulary file belongs cannot be replaced by the file.
    ASSERT_TRUE(QDir().mkpath(VocabFolder() + "vocab.txt"));
    // The build can't replace the folder, so it reports the problem once and goes on with the
    // table and the listing.
    BuildInstructionTable(table, 9);
    // A reference to the list of shown boxes, so it also reflects the clearing and the new box
    // further down.
    const auto& shown = test::Doubles().errorBox.shown;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).text.startsWith("Unable to open Vocab File to update it.\r\n"));
    EXPECT_TRUE(shown.at(0).text.contains("please report error code 100201-3 to Morva Dazudovo\r\n\r\n" + VocabFolder()
                                          + "vocab.txt\r\n" + VocabFolder() + "vocab.txt is a folder"))
        << shown.at(0).text.toStdString();
    // The full table is there, so a failed vocabulary file costs nothing else.
    EXPECT_EQ(table.Count(), 252);
    EXPECT_TRUE(listing().contains("D = 9</H1>"));

    // A file where the listing folder belongs: the folder cannot be made, which is reported once.
    test::Doubles().errorBox.shown.clear();
    // Takes the obstacle away again, so that the second half can fail on the listing folder alone.
    QDir(VocabFolder() + "vocab.txt").removeRecursively();
    QDir(DialectListFolder()).removeRecursively();
    QString folder = DialectListFolder();
    // Drops the separator at the end; without this the path would name a folder and couldn't be
    // written as a file.
    folder.chop(1);
    ASSERT_TRUE(WriteTextLines(folder, {"in the way"}));
    BuildInstructionTable(table, 10);
    // A second build meets the same obstacle, but the number of boxes stays at one.
    BuildInstructionTable(table, 11);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).text.contains("Dialect list (HTML)"));
    EXPECT_EQ(table.Count(), 272);
    // The vocabulary file is written again although the listing failed, so the two files don't
    // depend on each other.
    EXPECT_EQ(vocabLines().first(), "Dialect=11");
}

// On a full disk the box comes, and the old vocabulary file stays until a new one is whole.
TEST(VocabularyFiles, AFullDiskKeepsTheOldVocabularyFile)
{
    InstructionTable table;
    BuildInstructionTable(table, 5);
    // Gives a marker text when the file can't be opened, so a missing file can't pass for an empty
    // one.
    const auto bytes = [] {
        QFile file(VocabFolder() + "vocab.txt");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    };
    const QByteArray old = bytes();
    // Guards the comparison below: it would prove nothing if the first build had left no proper
    // file.
    ASSERT_TRUE(old.startsWith("Dialect=5\r\n"));
    auto& shown = test::Doubles().errorBox.shown;
    shown.clear();
    {
        // 100 bytes are far less than a full vocabulary file needs, so writing breaks off part of
        // the way. The inner block confines the limit to this one build.
        test::FileSizeLimit limit(100);
        BuildInstructionTable(table, -1);
    }
    EXPECT_EQ(bytes(), old);
    // Looks through all boxes instead of expecting exactly one, since the limit applies to the
    // other files of the build as well.
    const bool told = std::any_of(shown.cbegin(), shown.cend(), [](const auto& box) {
        return box.text.contains(VocabFolder() + "vocab.txt\r\nFile too large");
    });
    EXPECT_TRUE(told);
    shown.clear();
    // Builds once more without the limit, so that the test leaves complete files behind.
    BuildInstructionTable(table, 5);
}

#include "AssemblerSupport.h"
#include "support/SessionTranslator.h"
#include "instructions/core/InstructionTable.h"
#include "shell/core/startup/AppState.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/LineTags.h"
#include "shell/core/text/TextFiles.h"
#include "support/RegistryPorts.h"
#include "translator/core/PassTwoLine.h"
#include "translator/core/TranslationPasses.h"
#include "translator/core/TranslatorState.h"
#include "translator/core/TranslatorSymbols.h"

#include <QDir>
#include <QFile>

#include <limits>

using namespace morva;
using namespace morva::test;

namespace {

QString tagged(const QString& text, int line, int type = 1)
{
    return AddLineTag(text, line, QStringLiteral("/SRC/PROG.MVT"), LineType(type));
}

} // namespace

TEST_F(AssemblerTest, OneInstructionMakesTheHeaderAndItsBytes)
{
    ASSERT_EQ(Translate({" GoTo 0"}), -2); // a number is no label
    monitor = RecordingMonitor();
    ASSERT_EQ(Translate({"Here: GoTo Here"}), 0);
    ASSERT_EQ(image.size(), 48 + 3);
    EXPECT_EQ(image.left(46), QByteArray(46, '\0'));
    EXPECT_EQ(HexBytes(image.mid(46)), "00 32 80 00 30"); // 48 + 3 - 1
    EXPECT_EQ(monitor.shown, 1);
    EXPECT_GE(monitor.hidden, 1);
    EXPECT_EQ(monitor.captions, (QStringList{"Preprocessor", "Translating Pass 1", "Translating Pass 2"}));
    EXPECT_FALSE(test::SessionTranslator().TranslationActive);
}

TEST_F(AssemblerTest, AMnemonicWrittenAgainIsReadAsTheFirstTime)
{
    // Pass 1 looks a mnemonic up once: each line still gets its prefix byte and its length.
    ASSERT_EQ(Translate({"Start: NOJ:LoadX 5", " NOJ:LoadX 6", " loadx 7", " IASJ:Recall 3", " IASJ:Recall 4", " LoadX 8",
                         " GoTo Start"}),
              0);
    EXPECT_EQ(HexBytes(image.mid(48)), "EF 4A 05 EF 4A 06 4A 07 EE 45 03 EE 45 04 4A 08 80 00 30");
}

TEST_F(AssemblerTest, Nvem0DataLieBehindTheCodeAndTheHeaderNamesTheLastCodeByte)
{
    ASSERT_EQ(Translate({"Start: LoadX 1", " GoTo Start", " NVEM0", "Tbl: NV0Byte 1,2,3"}), 0);
    EXPECT_EQ(HexBytes(image.mid(46)), "00 34 4A 01 80 00 30 01 02 03");
    const QString listing = outputs.Listing();
    EXPECT_TRUE(listing.contains("0000                 NVEM0\r\n")) << listing.toStdString();
    EXPECT_TRUE(listing.contains("0000  01 02 03      Tbl: NV0Byte 1,2,3\r\n")) << listing.toStdString();
}

TEST_F(AssemblerTest, TheListingAndTheDebuggerDataAreExact)
{
    const QStringList program = {
        "Start: LoadX 5",          // 2 bytes
        "; a comment line",        // not listed
        "",                        // not listed
        "Alone:",                  // listed, no bytes
        "   ; indented comment",   // not listed
        " GoIfMEQ 3,4,Start",      // 5 bytes: two lines
        " SetTimer 1,2",           // 3 bytes
        " GoTo Alone",             // 3 bytes
        " NVEM0",
        "Gap: NV0Space 300",
        "Few: NV0Space 4",
    };
    ASSERT_EQ(Translate(program), 0) << Errors().join("|").toStdString();
    const QString expected = QStringLiteral("=============== PASS 2\r\n"
                                            "0030  4A 05         Start: LoadX 5\r\n"
                                            "0032                Alone:\r\n"
                                            "                     GoIfMEQ 3,4,Start\r\n"
                                            "0032  28 03 04 00 30 \r\n"
                                            "0037  C1 00 02       SetTimer 1,2\r\n"
                                            "003A  80 00 32       GoTo Alone\r\n"
                                            "0000                 NVEM0\r\n"
                                            "                    Gap: NV0Space 300\r\n"
                                            "0000  FF FF FF FF FF...   300 bytes of FF\r\n"
                                            "012C  FF FF FF FF   Few: NV0Space 4\r\n");
    EXPECT_EQ(outputs.Listing(), expected);

    // The debugger data: each listed line as read, with its tag (retyped after NVEM0), and the
    // line's address.
    const QString debug = tagged("Start: LoadX 5", 0) + " V['0030]\r\n" + tagged("Alone:", 3) + " V['0032]\r\n"
        + tagged(" GoIfMEQ 3,4,Start", 5) + " V['0032]\r\n" + tagged(" SetTimer 1,2", 6) + " V['0037]\r\n"
        + tagged(" GoTo Alone", 7) + " V['003A]\r\n" + tagged(" NVEM0", 8, 11) + " V['0000]\r\n"
        + tagged("Gap: NV0Space 300", 9, 11) + " V['0000]\r\n" + tagged("Few: NV0Space 4", 10, 11) + " V['012C]\r\n";
    EXPECT_EQ(FormatLiveDebug(outputs.Image, outputs.Program), debug);

    // The image knows the line of every byte.
    const ProgramImage& img = outputs.Image;
    EXPECT_EQ(img.Bytes().size(), 2 + 5 + 3 + 3 + 300 + 4);
    EXPECT_EQ(img.Lines().at(img.LineOfByte(0)).sourceIndex, 0);
    const PreprocessedProgram& made = outputs.Program;
    EXPECT_EQ(made.SourceLine(img.Lines().at(img.LineOfByte(2)).sourceIndex), 5);
    EXPECT_EQ(made.SourceLine(img.Lines().at(img.LineOfByte(2 + 5 + 3 + 3 + 299)).sourceIndex), 9);
    EXPECT_EQ(img.LineOfByte(img.Bytes().size()), -1);
}

TEST_F(AssemblerTest, AListingPathWritesTheListingAndTheDebuggerData)
{
    const QString folder = QDir::tempPath() + "/listing-test";
    QDir().mkpath(folder);
    const QString path = folder + "/PROG.LST";
    ASSERT_EQ(Translate({"K EQU 7", "Top: LoadX K", " GoTo Top"}, path), 0);
    bool ok = false;
    const QStringList listing = ReadTextLines(path, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(listing, SplitTextLines(outputs.Listing()));
    EXPECT_EQ(listing.value(2), "0030  4A 07         Top: LoadX K");

    // listfile.dat: the lines, the definitions, the instruction and directive names.
    const QStringList debug = ReadTextLines(LiveDebugFolder() + "listfile.dat", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(debug, SplitTextLines(FormatLiveDebug(outputs.Image, outputs.Program)
                                    + outputs.DebugTail));
    EXPECT_TRUE(debug.value(3).startsWith("K                        7")) << debug.value(3).toStdString();
    EXPECT_TRUE(debug.contains(QString("LoadX").leftJustified(25) + " ;" + QChar(255) + "    T[28]"));
    EXPECT_TRUE(debug.contains(QString("EQU").leftJustified(25) + " ;" + QChar(255) + "    T[29]"));
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());

    // A listing that cannot be written is reported with its name and the system's reason; the
    // advice about dots only where a folder has one. The translation still succeeds.
    const QString dotted = QDir::tempPath() + "/listing.test";
    QDir().mkpath(dotted);
    for (const auto& [listingFolder, advice] : {std::pair{folder, false}, std::pair{dotted, true}}) {
        const QString missing = listingFolder + "/missing/PROG.LST";
        ASSERT_EQ(Translate({"Top: GoTo Top"}, missing), 0);
        EXPECT_EQ(LastError(), "The list file could not be saved."
                                   + QString(advice ? " Check you have a valid folder name with no dot (\".\") characters" : "")
                                   + "\r\n" + missing + "\r\nNo such file or directory");
        // No source line is at fault.
        EXPECT_FALSE(Doubles().errorBox.shown.constLast().text.contains("Error detected in line"));
        EXPECT_EQ(image.size(), 51);
    }
    // A long name that the file system takes gets its listing.
    const QString longName = folder + '/' + QString(250, u'P') + ".LST";
    Doubles().errorBox.shown.clear();
    ASSERT_EQ(Translate({"Top: GoTo Top"}, longName), 0);
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
    EXPECT_EQ(ReadTextLines(longName), SplitTextLines(outputs.Listing()));
    // ... unless the translator test switch is on.
    Doubles().errorBox.shown.clear();
    State().shell.CommandArguments = {"/CompTestFile"};
    ASSERT_EQ(Translate({"Top: GoTo Top"}, folder + "/missing/PROG.LST"), 0);
    EXPECT_TRUE(Doubles().errorBox.shown.isEmpty());
}

// The listing and the debugger data are written as they are made, past many blocks of the file:
// byte for byte what the whole texts hold, the lines of the NVEM0 section retyped.
TEST_F(AssemblerTest, TheFilesWrittenAsTheyAreMadeEqualTheWholeTexts)
{
    QStringList program{"K EQU 7", "Limit #EQU 3"};
    for (int i = 0; i < 1500; ++i) {
        program << QString("L%1: LoadX K ; comment %1").arg(i) << QString(" GoTo L%1").arg(i)
                << "#IF GT(Limit,2)" << QString(" SetTimer 1,%1").arg(i % 100) << "#ENDIF";
    }
    program << " NVEM0" << "Gap: NV0Space 300" << "Few: NV0Byte 1,2,3";
    const QString folder = QDir::tempPath() + "/stream-test";
    QDir().mkpath(folder);
    const QString path = folder + "/PROG.LST";
    ASSERT_EQ(Translate(program, path), 0) << Errors().join("|").toStdString();
    auto read = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const QByteArray listing = read(path);
    EXPECT_GT(listing.size(), 1 << 17);
    EXPECT_EQ(listing, outputs.Listing().toLatin1());
    const QByteArray debug = read(LiveDebugFolder() + "listfile.dat");
    EXPECT_EQ(debug, (FormatLiveDebug(outputs.Image, outputs.Program) + outputs.DebugTail).toLatin1());
    EXPECT_TRUE(debug.contains("T[11]"));
    QDir(folder).removeRecursively();
}

TEST_F(AssemblerTest, AProgramThatCanRunOffItsEndAsksFirst)
{
    auto questions = [] {
        int n = 0;
        for (const ShownBox& b : Doubles().messages.boxes)
            n += b.title == "WARNING";
        return n;
    };
    ASSERT_EQ(Translate({"Top: LoadX 1", " GoTo Top"}), 0);
    EXPECT_EQ(questions(), 0);

    // The last instruction falls through, even with data behind it; Yes goes on.
    ASSERT_EQ(Translate({" LoadX 1", " NVEM0", "T: NV0Byte 1"}), 0);
    ASSERT_EQ(questions(), 1);
    const ShownBox& box = Doubles().messages.boxes.last();
    EXPECT_EQ(box.style, BoxCritical | BoxYesNo);
    EXPECT_EQ(box.text, "Your program ends in an instruction which can cause problems. If the instruction is executed the "
                        "program will \"run off the end\".\r\n\r\nDo you want to continue with this program?\r\n");
    // A program without an executable instruction asks too.
    ASSERT_EQ(Translate({"K EQU 1"}), 0);
    EXPECT_EQ(questions(), 2);

    // No: nothing is returned and nothing written, and nothing is selected.
    const QString path = QDir::tempPath() + "/declined.LST";
    QFile::remove(path);
    Doubles().messages.answers = {AnswerNo};
    EXPECT_EQ(Translate({" LoadX 1"}, path), -2);
    EXPECT_TRUE(image.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(doc->selected.isEmpty());
    EXPECT_EQ(doc->rewritten, 1);
    EXPECT_FALSE(test::SessionTranslator().TranslationActive);
}

TEST_F(AssemblerTest, TheLabelTableHoldsTheSystemSymbolsAnd2994Labels)
{
    QStringList program;
    for (int i = 0; i < 2994; ++i)
        program << QString("L%1: Push").arg(i);
    program << " GoTo L2993";
    ASSERT_EQ(Translate(program), 0);
    EXPECT_EQ(test::SessionTranslator().Labels.Count(), LabelTableSize);
    EXPECT_EQ(LabelValue(test::SessionTranslator(), "  !obca "), 0xC002);
    EXPECT_EQ(LabelValue(test::SessionTranslator(), "l100"), 48 + 100);
    EXPECT_EQ(LabelValue(test::SessionTranslator(), "Nowhere"), -2);
    EXPECT_EQ(HexBytes(Code().right(3)), "80 0B E1"); // 48 + 2993
    // "!" names in operands are the translator's labels.
    RegistryActiveDocument activeDocument;
    TranslatorSymbolSource symbols{activeDocument, test::SessionLabels().EquSymbols(), test::SessionTranslator()};
    EXPECT_EQ(OperandValue(symbols, "!CPU", 1119), 0xC085);

    program.insert(0, "Extra: Push");
    ASSERT_EQ(Translate(program), -2);
    const ShownBox& box = Doubles().messages.boxes.last();
    EXPECT_EQ(box.title, "Fatal error");
    EXPECT_EQ(box.style, BoxCritical);
    EXPECT_TRUE(box.text.startsWith("Symbol table overflow.\r\n\r\nSorry, this is a fatal error."));
    EXPECT_EQ(doc->selected.last(), 2994); // the 2,995th label
}

TEST_F(AssemblerTest, DefinitionNamesAreNoAddressLabels)
{
    ASSERT_EQ(Translate({"FOO EQU 5", "V DEFBYTE 1", "C FEQU 2.5", "Top: LoadX FOO", " GoTo Top"}), 0);
    EXPECT_EQ(test::SessionTranslator().Labels.Find("FOO"), -2);
    EXPECT_EQ(test::SessionTranslator().Labels.Find("V"), -2);
    EXPECT_EQ(test::SessionTranslator().Labels.Find("C"), -2);
    EXPECT_EQ(test::SessionTranslator().Labels.Find("Top"), 48);
    // The document defines FOO: as a label it answers 0.
    EXPECT_EQ(LabelValue(test::SessionTranslator(), "foo"), 0);
}

TEST_F(AssemblerTest, TheSizeCheckStopsAtTheEndOfProgramMemory)
{
    auto endOfRoad = [] {
        const auto& boxes = Doubles().messages.boxes;
        return !boxes.isEmpty() && boxes.last().title == "The end of the road!" ? boxes.last().text : QString();
    };
    // Three bytes from 48: the address after them is 51.
    const QStringList program = {"Top: GoTo Top"};
    test::SessionTranslator().ProgramMemoryTop = 51;
    EXPECT_EQ(Translate(program), 0);
    test::SessionTranslator().ProgramMemoryTop = 50;
    EXPECT_EQ(Translate(program), -2);
    EXPECT_EQ(endOfRoad(), "Sorry, your program is too large to fit in the available program memory space of 2 bytes.\r\n\r\n"
                           "You will have to make it smaller.\r\n");
    EXPECT_TRUE(image.isEmpty());

    // With an NV page-0 chip the data may go past program memory, the code may not.
    const QStringList withData = {"Top: GoTo Top", " NVEM0", "T: NV0Byte 1,2,3"};
    test::SessionTranslator().ProgramMemoryTop = 51;
    test::SessionTranslator().NvemChipSize = 3;
    EXPECT_EQ(Translate(withData), 0);
    test::SessionTranslator().NvemChipSize = 2;
    EXPECT_EQ(Translate(withData), -2);
    EXPECT_TRUE(endOfRoad().contains("program memory space of 5 bytes."));
    test::SessionTranslator().ProgramMemoryTop = 50;
    test::SessionTranslator().NvemChipSize = 256;
    EXPECT_EQ(Translate(withData), -2);
    EXPECT_TRUE(endOfRoad().contains("program memory space of 2 bytes."));
}

// Whatever sizes reach a run, the size check computes without overflow (the sanitizer build stops
// at a signed overflow): the largest take a program whose page-0 data pass program memory, and
// the least refuse it with the space they give.
TEST_F(AssemblerTest, TheSizeCheckHoldsForAnySizes)
{
    constexpr qint32 most = std::numeric_limits<qint32>::max();
    constexpr qint32 least = std::numeric_limits<qint32>::min();
    const struct {
        qint32 top;
        qint32 chip;
        int result;
        const char* space; // the space the message names
    } rows[] = {
        {most, most, 0, ""},
        {65535, most, 0, ""},
        {most, 0, 0, ""},
        {least, 0, -2, "-2147483696"},
        {least, most, -2, "-2147483696"},
        {51, least, -2, "-2147483645"},
    };
    const QStringList withData = {"Top: GoTo Top", " NVEM0", "T: NV0Byte 1,2,3"};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.top) + ", " + std::to_string(row.chip));
        Doubles().messages.boxes.clear();
        test::SessionTranslator().ProgramMemoryTop = row.top;
        test::SessionTranslator().NvemChipSize = row.chip;
        EXPECT_EQ(Translate(withData), row.result);
        const auto& boxes = Doubles().messages.boxes;
        if (row.result == 0) {
            EXPECT_TRUE(boxes.isEmpty());
        } else {
            EXPECT_EQ(boxes.value(boxes.size() - 1).title, "The end of the road!");
            EXPECT_TRUE(boxes.value(boxes.size() - 1).text.contains(QString("program memory space of ") + row.space + " bytes."));
        }
    }
}

TEST_F(AssemblerTest, TheMemorySizesAreThoseOfTheStartOfTheRun)
{
    test::SessionTranslator().ProgramMemoryTop = 51;
    yieldInterval = 0;
    // A board that identifies itself during the run.
    Doubles().pump.onPump = [] { test::SessionTranslator().ProgramMemoryTop = 60; };
    EXPECT_EQ(Translate({"Top: LoadX 1", " GoTo Top"}), -2);
    Doubles().pump.onPump = [] { test::SessionTranslator().ProgramMemoryTop = 40; };
    test::SessionTranslator().ProgramMemoryTop = 52;
    EXPECT_EQ(Translate({"Top: GoTo Top"}), 0);
}

TEST_F(AssemblerTest, AbandoningEndsTheRunAtTheNextLine)
{
    QStringList program;
    for (int i = 0; i < 40; ++i)
        program << " Push";
    program << "Top: GoTo Top";
    yieldInterval = 0;
    int pumps = 0;
    int abandonAt = 0;
    Doubles().pump.onPump = [&] {
        if (++pumps == abandonAt) {
            test::SessionTranslator().AbortRequested = true;
            test::SessionTranslator().TranslationActive = false;
        }
    };
    for (int at : {5, 60}) { // in pass 1, in pass 2
        SCOPED_TRACE(at);
        pumps = 0;
        abandonAt = at;
        const QString path = QDir::tempPath() + "/abandoned.LST";
        QFile::remove(path);
        EXPECT_EQ(Translate(program, path), 1);
        EXPECT_EQ(pumps, at);
        EXPECT_TRUE(image.isEmpty());
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(doc->selected.isEmpty());
        EXPECT_EQ(doc->rewritten, 1);
        EXPECT_EQ(doc->lines, program);
    }
    // The next run starts afresh.
    abandonAt = -1;
    EXPECT_EQ(Translate(program), 0);
}

TEST_F(AssemblerTest, TheEventPumpRunsAtMostEvery20Milliseconds)
{
    QStringList program(200, " Push");
    program << "Top: GoTo Top";
    int pumps = 0;
    Doubles().pump.onPump = [&] { ++pumps; };
    ASSERT_EQ(Translate(program), 0);
    EXPECT_EQ(pumps, 1 + 1); // the preprocessor's, then the clock stood still
    pumps = 0;
    Doubles().pump.onPump = [&] {
        ++pumps;
        Doubles().clock.Advance(25);
    };
    ASSERT_EQ(Translate(program), 0);
    // The clock is looked at on the first line and every 32nd line after it, through both passes.
    EXPECT_EQ(pumps, 1 + (2 * outputs.Program.size() + 31) / 32);
    // Progress: pass 1 from 0 to 50, pass 2 from 50 to 100.
    EXPECT_EQ(monitor.progress.first(), 0);
    EXPECT_TRUE(monitor.progress.contains(49));
    EXPECT_TRUE(monitor.progress.contains(50));
    EXPECT_EQ(monitor.progress.last(), 99);
}

TEST_F(AssemblerTest, AFailureLeavesTheDocumentAsItWasAndSelectsTheLine)
{
    const QStringList program = {"Top: LoadX 1", " ; note", " LoadX 999", " GoTo Top"};
    EXPECT_EQ(Translate(program), -2);
    EXPECT_EQ(doc->lines, program);
    EXPECT_EQ(doc->selected, QList<int>{2});
    EXPECT_EQ(test::SessionTranslator().ErrorSourceLine, 2);
    // The line number is the one the editor shows.
    EXPECT_EQ(Doubles().errorBox.shown.last().text,
              "The operand in LoadX is invalid. You must use a single value, between 0 and 255.\r\n\r\nError detected in line 3 "
              "of file PROG.MVT");
    EXPECT_TRUE(image.isEmpty());
    EXPECT_FALSE(test::SessionTranslator().TranslationActive);

    // A line of an include file: the file and its line are named, its #INCLUDE line selected.
    files.Add("/src/lib.mvt", {" Push", " LoadX 999"});
    windows.windows = {{"/SRC/LIB.MVT", 2}};
    EXPECT_EQ(Translate({"Top: LoadX 1", "#INCLUDE File(lib.mvt)", " GoTo Top"}), -2);
    EXPECT_EQ(Doubles().messages.boxes.last().title, "Error in #Include file");
    // Both boxes give the line as the editor of lib.mvt numbers it.
    EXPECT_TRUE(Doubles().messages.boxes.last().text.endsWith("The line number within the file is 2"));
    EXPECT_TRUE(Doubles().errorBox.shown.last().text.endsWith("Error detected in line 2 of file PROG.MVT>lib.mvt"))
        << Doubles().errorBox.shown.last().text.toStdString();
    EXPECT_EQ(windows.shown, (QList<QPair<int, int>>{{0, 1}}));
    EXPECT_EQ(doc->selected.last(), 1);
}

TEST_F(AssemblerTest, ADefinitionThatNoLineUsesStillFailsTheTranslation)
{
    struct Case {
        QString definition;
        QString message;
    };
    const Case cases[] = {
        {"K EQU T", "The value given in EQU is not valid\r\nYou must have a valid number."},
        // The preprocessor moves a MEQU line to the top: the line the user wrote is named.
        {"M MEQU -5", "You have attempted an mEQU at a negative location.\r\nData memory locations are numbered from 0."},
        {"B DEFBLOCK 0", "You can't have a zero-value size specifier here."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition.toStdString());
        Doubles().errorBox.shown.clear();
        EXPECT_EQ(Translate({"Top: LoadX 1", c.definition, " GoTo Top"}), -2);
        ASSERT_EQ(Errors(), QStringList{c.message});
        EXPECT_TRUE(Doubles().errorBox.shown.last().text.endsWith("Error detected in line 2 of file PROG.MVT"));
        EXPECT_EQ(doc->selected.last(), 1);
        EXPECT_TRUE(image.isEmpty());
    }
}

TEST_F(AssemblerTest, AFailureInTheSecondInclusionOfAFileSelectsTheSecondIncludeLine)
{
    files.Add("/src/part.mvt", {"Part: Return"});
    EXPECT_EQ(Translate({"#INCLUDE File(part.mvt)", " Push", "#INCLUDE File(part.mvt)", "Top: GoTo Top"}), -2);
    EXPECT_TRUE(LastError().startsWith("The symbol name Part on this line is defined more than once.")) << LastError().toStdString();
    EXPECT_EQ(doc->selected.last(), 2);
}

TEST_F(AssemblerTest, NvPopByteIsNoted)
{
    ASSERT_EQ(Translate({"Top: GoTo Top"}), 0);
    EXPECT_FALSE(test::SessionTranslator().UsesNvPopByte);
    ASSERT_EQ(Translate({" NVPopByte 3", "Top: GoTo Top"}), 0);
    EXPECT_TRUE(test::SessionTranslator().UsesNvPopByte);
    EXPECT_EQ(HexBytes(Code().left(3)), "F3 18 03");
}

TEST_F(AssemblerTest, TheSemaphoreHelpNamesTheForms)
{
    EXPECT_EQ(Translate({"L: GoIfST 5"}), -2);
    EXPECT_EQ(LastError(), "You have too few arguments in the GoIfST instruction. You need a semaphore #, an optional memory base "
                           "address, and a line label.\r\n\r\nExamples:\r\n\r\n      GoIfST     SemNmbr,LineLabel\r\n      "
                           "GoIfST     SemNmbr,BaseAddr,LineLabel\r\n      GoIfST     SemNmbr,,LineLabel\r\n\r\nThe optional base "
                           "address specifies that the semaphore location in memory be calculated from other than the start of "
                           "memory (RAM). If you omit it the semaphore will be located relative to location 0.");
    EXPECT_EQ(Translate({" iSetS"}), -2);
    EXPECT_EQ(LastError(), "You have too few arguments in the iSetS instruction. You need a semaphore # and an optional memory base "
                           "address.\r\n\r\nExamples:\r\n\r\n      iSetS     SemNmbr\r\n      iSetS     SemNmbr,BaseAddr\r\n\r\nThe "
                           "optional base address specifies that the semaphore location in memory be calculated from other than "
                           "the start of memory (RAM). If you omit it the semaphore will be located relative to location 0.\r\n\r\n"
                           "The index register is added to the base address (not the semaphore #).");
    EXPECT_EQ(Translate({" SetS 5,"}), -2);
    EXPECT_TRUE(LastError().startsWith("You have too few arguments in the SetS instruction. "));
}

// A bad item of a data list gives one box, which names it: an undefined name the definitions'
// own box, any other item the list's message. A name defined as -1 is refused by the list.
TEST_F(AssemblerTest, ABadDataListItemGivesOneBoxThatNamesIt)
{
    const QString undefined = QStringLiteral("The operand NOPE is either not defined");
    struct Case {
        int dialect;
        QStringList program;
        QString message;
    };
    const Case cases[] = {
        {18, {" RAZED_Text Nope,\"ab\""}, undefined},
        {18, {" RAZED_Text #Nope"}, undefined},
        {23, {" IIPrintText 251,1,Nope"}, undefined},
        {16, {" NVEM0", "T: NV0Byte 1,Nope,3"}, undefined},
        {23, {" IIPrintText 251,#70000"}, "16-bit argument exceeds 65536: 70000"},
        {18, {" RAZED_Text 1,#70000"}, "16-bit argument exceeds 65536: 70000"},
        {18, {" RAZED_Text \"ab"}, "No closing \""},
        {18, {"Minus EQU -1", " RAZED_Text Minus"}, "Invalid argument: Minus"},
        {16, {"Minus EQU -1", " NVEM0", "T: NV0Byte 1,Minus"}, "Invalid argument: Minus"},
        {23, {" IIPrintText 251,\"\""}, "PrintText instruction error: String is either empty or too long."},
        {18, {" RAZED_Text"}, "RAZED_Text instruction error: String is either empty or too long."},
    };
    for (const Case& c : cases) {
        UseDialect(c.dialect);
        Doubles().errorBox.shown.clear();
        EXPECT_EQ(Translate(c.program), -2) << c.program.join(" | ").toStdString();
        EXPECT_EQ(Errors().size(), 1) << Errors().join(" | ").toStdString();
        EXPECT_TRUE(Errors().value(0).startsWith(c.message)) << Errors().value(0).toStdString();
    }
}

TEST_F(AssemblerTest, PointersIntoPageZero)
{
    // A name that is no page-0 label.
    EXPECT_EQ(Translate({" NVSetPtr Nowhere", " NVEM0", "T: NV0Byte 1"}), -2);
    ASSERT_EQ(Errors().size(), 2);
    EXPECT_TRUE(Errors().first().startsWith("The operand NOWHERE is either not defined")) << Errors().first().toStdString();
    EXPECT_TRUE(LastError().startsWith("The NVEM pointer \"Nowhere\" is not defined or has an illegal constant value."));

    // A definition with a negative value cannot be a pointer.
    EXPECT_EQ(Translate({"Neg EQU -5", " NVSetPtr Neg", " NVEM0", "T: NV0Byte 1"}), -2);
    EXPECT_EQ(LastError(), "The NVEM pointer \"Neg\" has the value -5. A pointer must lie between 0 and 'FFFF.");

    // A literal out of range gives the pointer message with its note.
    EXPECT_EQ(Translate({" NVSetPtr 70000", " NVEM0", "T: NV0Byte 1"}), -2);
    EXPECT_TRUE(LastError().startsWith("The NVEM pointer \"70000\" is not defined or has an illegal constant value.\r\n\r\n"
                                       "Note that from build 329"));
    EXPECT_TRUE(LastError().endsWith("Summary: You use NVEM0, old rules apply. You leave out NVEM0, the new feature and "
                                     "labelling rule applies."));
}

// The example program of the quick tour, as the build puts it beside the program, translates.
TEST_F(AssemblerTest, TheQuickTourExampleTranslates)
{
    bool read = false;
    const QStringList program = ReadTextLines(QStringLiteral(MORVA_PROGRAM_DIR "/tutes/Blink.mvt"), &read);
    ASSERT_TRUE(read);
    EXPECT_EQ(Translate(program), 0);
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_TRUE(Doubles().messages.boxes.isEmpty());
}

// A megabyte where an operand, a name or a label belongs: the error box quotes its first 200
// characters and "...", so that it comes up at once instead of laying out a megabyte.
TEST_F(AssemblerTest, ErrorBoxesQuoteTheStartOfAHugeOperand)
{
    const QString huge(1 << 20, u'Q');
    const QString digits(1 << 20, u'7');
    const QStringList programs[] = {
        {" LoadX " + huge},
        {" GoTo " + huge},
        {" RAZED_Type " + digits},
        {"K EQU " + huge},
        {" DEFBYTE " + huge},
        {huge + ": LoadX " + huge},
        {" " + huge},
        {"#" + huge},
    };
    for (const QStringList& program : programs) {
        SCOPED_TRACE(program.first().left(24).toStdString());
        Doubles().errorBox.shown.clear();
        Doubles().messages.boxes.clear();
        EXPECT_LT(Translate(program), 0);
        QStringList texts = Errors();
        for (const ShownBox& box : Doubles().messages.boxes)
            texts << box.text;
        ASSERT_FALSE(texts.isEmpty());
        for (const QString& text : texts) {
            EXPECT_LT(text.size(), 2000) << text.left(300).toStdString();
            if (text.contains("QQQQ") || text.contains("7777"))
                EXPECT_TRUE(text.contains(QString(199, text.contains("QQQQ") ? u'Q' : u'7') + "...")) << text.left(300).toStdString();
        }
    }
}

/*
 * Gathers the text files that accompany a vocabulary build in memory and writes them when the
 * build ends. StartBuild must come first, as it resets the collected text, the row position and
 * the counters; cells, vocabulary lines and test lines are then added entry by entry, and
 * FinishBuild writes the result. The vocabulary file and the HTML summary belong to each build,
 * while the test file and the index dump depend on a command-line switch. Write failures end in a
 * message box and do not stop the remaining files.
 */
#include "instructions/core/VocabularyFiles.h"
#include "instructions/core/InstructionTable.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/MakerSite.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/text/TextFiles.h"

#include <QDir>
#include <QHash>

namespace morva {

namespace {

const QString VocabFileName = QStringLiteral("vocab.txt");
const QString DialectListFileName = QStringLiteral("instlist.html");
const QString TestFileName = QStringLiteral("comptest.mvt");
const QString IndexDumpFileName = QStringLiteral("quicktab.txt");

// The dialect summary's size: about a hundred characters a cell, a cell for each row of the
// vocabulary.
constexpr qsizetype ListingCapacity = 128 * 1024;

// The listing links to the knowledge-base pages of the maker's site.
QString knowledgeBaseAddress()
{
    // Escaped here because the address ends up inside a quoted href attribute.
    return MakerSiteBase().toHtmlEscaped();
}

// The prefix decides before isInstruction is looked at: "!Abc" and "$Abc" both show as "Abc",
// "#Abc" as "Abc (H)" and "##Abc" as "#Abc (D)". A name without a prefix gets " (D)" when it is no
// instruction.
QString listingDisplayName(const QString& name, bool isInstruction)
{
    if (name.startsWith(u'!') || name.startsWith(u'$'))
        return name.mid(1);
    if (name.startsWith(u'#')) {
        const QString rest = name.mid(1);
        return rest + (rest.startsWith(u'#') ? QStringLiteral(" (D)") : QStringLiteral(" (H)"));
    }
    return isInstruction ? name : name + QStringLiteral(" (D)");
}

// The sample operands of the test file, by operand type. A line may carry a label in front;
// a type may ask for a line of its own before its sample lines.
struct TestSample {
    QString label;
    QString before;
    // One test line is written for each item, so a type without operand needs a list holding one
    // empty string; an empty list would write no line at all.
    QStringList operands;
};

// Built once, on the first call. The symbols used in the samples must be defined elsewhere in the
// test file: the EQU constants and Start by StartBuild, TheEnd by the type 100 sample or by
// writeTestFile.
const QHash<int, TestSample>& testSamples()
{
    static const QHash<int, TestSample> samples = [] {
        QHash<int, TestSample> s;
        for (int type : {0, 5, 6, 114, 6969, 9991, 9992})
            s.insert(type, {{}, {}, {QString()}});
        for (int type : {1, 14, 24, 69, 106})
            s.insert(type, {{}, {}, {QStringLiteral("SingleByte")}});
        for (int type : {2, 96})
            s.insert(type, {{}, {}, {QStringLiteral("Start")}});
        // Type 3 is a jump-table entry, so its sample needs a BRANCH-type line directly in front.
        s.insert(3, {{}, QStringLiteral("\tBranch"), {QStringLiteral("Start")}});
        s.insert(4, {{}, {}, {QStringLiteral("3,12345")}});
        for (int type : {7, 101})
            s.insert(type, {{}, {}, {QStringLiteral("3.12345")}});
        s.insert(8, {{}, {}, {QStringLiteral("SingleByte,TwoByte")}});
        s.insert(9, {{}, {}, {QStringLiteral("SingleByte"), QStringLiteral("32767")}});
        s.insert(10, {{}, {}, {QStringLiteral("SingleByte,Start")}});
        s.insert(11, {{}, {}, {QStringLiteral("SingleByte,34")}});
        s.insert(12, {{}, {}, {QStringLiteral("3,\"The quick and the\"")}});
        s.insert(13, {{}, {}, {QStringLiteral("3,8,Start")}});
        // The text after the tab and semicolon is a comment inside the generated line; it travels
        // with the operand and says which form is being tried.
        s.insert(15, {{}, {}, {QStringLiteral("SingleByte,Start\t;Without optional 2nd arg"),
                               QStringLiteral("45,,Start\t;With optional 2nd arg, 1st form"),
                               QStringLiteral("45,SingleByte,Start\t;With optional 2nd arg")}});
        s.insert(16, {{}, {}, {QStringLiteral("SingleByte\t;Without optional 2nd arg"),
                               QStringLiteral("45,SingleByte\t;With optional 2nd arg")}});
        s.insert(17, {{}, {}, {QStringLiteral("TheEnd,SingleByte     ;with J"), QStringLiteral("TheEnd     ;without J")}});
        // Types 18, 19 and 20 use TwentyFourBits and type 25 uses SixteenBits. StartBuild defines
        // these two for dialects from 16 up and for -1 alone, so a vocabulary row of these types
        // in another dialect would name an undefined constant.
        s.insert(18, {{}, {}, {QStringLiteral("TwentyFourBits,TheEnd")}});
        s.insert(19, {{}, {}, {QStringLiteral("SingleByte,TwentyFourBits")}});
        s.insert(20, {{}, {}, {QStringLiteral("TwentyFourBits")}});
        s.insert(21, {{}, {}, {QStringLiteral("TheEnd     ;without J")}});
        s.insert(22, {{}, {}, {QStringLiteral("1,2,3")}});
        s.insert(23, {{}, {}, {QStringLiteral("SingleByte,\"The quick or the dead\"")}});
        s.insert(25, {{}, {}, {QStringLiteral("SingleByte,SixteenBits")}});
        // The line in front defines TheEnd, the target of the opening GoTo, before the directive
        // itself is written. AddTestLines notes this so that writeTestFile does not add the label
        // again.
        s.insert(100, {{}, QStringLiteral("TheEnd       Return"), {QString()}});
        s.insert(102, {QStringLiteral("NVLine1"), {}, {QStringLiteral("SingleByte")}});
        s.insert(103, {QStringLiteral("NVLine2"), {},
                       {QStringLiteral("\"The quick brown fox jumped over the lazy dog and the cow ran away with the moon. "
                                       "The dog did larf 2 C such sport and the old women vacated her shoe.\"")}});
        // The pointer refers to NVLine2, the label that the type 103 sample carries.
        s.insert(104, {QStringLiteral("NVLine3"), {}, {QStringLiteral("NVLine2")}});
        s.insert(105, {{}, {}, {QStringLiteral("32767"), QStringLiteral("SingleByte")}});
        s.insert(109, {{}, {}, {QStringLiteral("FifteenBits")}});
        s.insert(1051, {{}, {}, {QStringLiteral("singlebyte,32767"), QStringLiteral("SingleByte,singlebyte")}});
        return s;
    }();
    return samples;
}

// The sample operands of the macro forms, by their name as written.
const QHash<QString, QString>& macroSamples()
{
    // Keys keep their "!" and their upper and lower case, and the look-up is exact, so a new macro
    // form must be entered just as its original mnemonic is spelled.
    static const QHash<QString, QString> samples = [] {
        QHash<QString, QString> s;
        // Gives one operand text to several macro names; a name put twice would keep the later
        // text.
        auto put = [&s](const QString& arguments, std::initializer_list<const char*> names) {
            for (const char* name : names)
                s.insert(QString::fromLatin1(name), arguments);
        };
        put(QStringLiteral("TwoByte"), {"!RAZED_GCRAM"});
        put(QStringLiteral("Start"),
            {"!RAZED_GoIfBusy", "!RAZED_GoIfIdle", "!OBCA_GoIfRdg", "!OBCA_GoSubIfRdg", "!OBCA_GoIfNoRdg"});
        put(QStringLiteral("Singlebyte,6"), {"!RAZED_SetCur", "!RAZED_fDispW"});
        put(QStringLiteral("\"The quick brown\",'0d,'0a"), {"!RAZED_Text"});
        put(QStringLiteral("2"), {"!RAZED_Type"});
        put(QStringLiteral("Singlebyte"), {"!RAZED_UDecDispMVW", "!RAZED_UDecDispMFW", "!RAZED_SDecDispMVW",
                                          "!RAZED_SDecDispMFW", "!RAZED_SpclChar", "!RAZED_NVText"});
        put(QStringLiteral("1"), {"!OBCA_Mode"});
        put(QStringLiteral("1,2,3"), {"!RAZED_Dim"});
        // Forms without operands are entered with an empty text on purpose: AddTestLines reports a
        // name that is absent from the table, not one whose operand text is empty.
        put(QString(), {"!RAZED_CharX", "!RAZED_WaitIdle", "!RAZED_SetCurYX", "!RAZED_GetCurYX", "!RAZED_Cls",
                        "!RAZED_CurOn", "!RAZED_CurOff", "!RAZED_CurBlink", "!RAZED_RUT", "!RAZED_UDecDispXVW",
                        "!RAZED_UDecDispXFW", "!RAZED_SDecDispXVW", "!RAZED_SDecDispXFW", "!RAZED_HexDispX",
                        "!RAZED_HHMM", "!RAZED_HHMMSS", "!RAZED_Date", "!RAZED_DM", "!RAZED_HGraph",
                        "!OBCA_RetIfNoRdg", "!OBCA_WaitRdg", "!OBCA_RUT", "!OBCA_Clr", "!OBCA_fRdClr", "!OBCA_fRead"});
        return s;
    }();
    return samples;
}

// Print-list items separated as by commas: each item starts in the next 14-column zone.
QString printZones(const QStringList& items)
{
    QString line;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Pads to the next multiple of 14 above the present length, so neighbouring items stay at
        // least one blank apart. A line of 3 characters grows to 14, and one of exactly 14 grows
        // to 28.
        if (i > 0)
            line = line.leftJustified((line.size() / 14 + 1) * 14, u' ');
        line += items.at(i);
    }
    return line;
}

// A file of the per-user folder (the program's own folder is read-only once installed).
void writeUserFile(const QString& fileName, const QStringList& lines)
{
    // File names are appended directly to the folder text, so it has to end with a separator. The
    // result of mkpath is not looked at; a folder that could not be made shows up as a failed
    // write below.
    const QString folder = AppDataFolder();
    QDir().mkpath(folder);
    QString error;
    if (!WriteTextLines(folder + fileName, lines, &error))
        ErrorBox(QStringLiteral("Unable to write ") + folder + fileName + u'.' + NewLine + error, 0);
}

} // namespace

bool VocabularyFiles::CompTestFile() const
{
    // A true result also implies that programRun_ is set, which StartBuild relies on when it asks
    // for the version text.
    return programRun_ && programRun_->CommandLineHas(SwitchCompTestFile);
}

QString PrintListNumber(qint64 value)
{
    // The first character is kept for the sign and a blank follows the digits: 7 becomes " 7 " and
    // -7 becomes "-7 ".
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(value < 0 ? -value : value) + u' ';
}

void VocabularyFiles::StartBuild(int dialect)
{
    listingColumn_ = 0;
    // A negative dialect is headed "Anything goes" instead of a number. The assignment drops the
    // previous build's listing, and the table opened at the end receives the cells from
    // AddListingCell.
    listingText_ = QStringLiteral(
                       "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"><html><head><title>Dialact "
                       "summary</title></head><body>")
        + QStringLiteral("<div align='center'><H1>Dialect summary D =")
        + (dialect >= 0 ? u' ' + QString::number(dialect) + QStringLiteral("</H1>") : QStringLiteral(" Anything goes</H1>"))
        + QStringLiteral("<p>Listing of all instructions, directives (D) and hash command/functions (H) in the "
                         "selected dialect.</div>")
        + QStringLiteral("<table width=\"80%\" border=\"1\" cellpadding=\"2%\" align=\"center\">");
    // A cell a row of the vocabulary: the text is made once in its whole size.
    listingText_.reserve(ListingCapacity);
    listingPages_ = knowledgeBaseAddress() + QStringLiteral("/mvh/");

    testInstructionCount_ = 0;
    testEndWritten_ = false;
    testLines_.clear();

    // This word is a command to WriteVocabLine and is not stored; it empties the list, so the
    // "Dialect=" line becomes the first line of the file.
    WriteVocabLine(QStringLiteral("NewVocabFile"));
    WriteVocabLine(QStringLiteral("Dialect=") + QString::number(dialect));

    if (CompTestFile()) {
        testLines_ << QStringLiteral(";Automatically generated compiler test file for dialect ") + QString::number(dialect)
                   << QStringLiteral(";Generated by Morva/PC ") + programRun_->VersionText()
                   << QStringLiteral(";Translate this file with a known good compiler version and")
                   << QStringLiteral(";with the version being tested, and compare the .LST outputs") << QString()
                   << QStringLiteral(";Some constants") << QStringLiteral("SingleByte     EQU      '12")
                   << QStringLiteral("TwoByte     EQU      '3456") << QStringLiteral("FifteenBits EQU      32000");
        if (dialect >= 16 || dialect == -1)
            testLines_ << QStringLiteral("TwentyFourBits EQU      16000000") << QStringLiteral("SixteenBits EQU      50000");
        // Defines Start, which the label samples refer to, and jumps to TheEnd, which therefore
        // has to be defined later in the file.
        testLines_ << QString() << QString() << QString() << QStringLiteral("Start     GoTo     TheEnd");
    }
}

void VocabularyFiles::AddListingCell(const QString& name, bool isInstruction, const QString& helpId)
{
    if (listingColumn_ == 0)
        listingText_ += QStringLiteral("<tr>") + NewLine;
    // The help id is turned into a whole number, so an id of "120" links to the page 120.htm under
    // the address set by StartBuild.
    listingText_ += QStringLiteral("  <td align=\"center\"><a href=\"") + listingPages_
        + QString::number(qint64(Val(helpId))) + QStringLiteral(".htm\">") + listingDisplayName(name, isInstruction)
        + QStringLiteral("</a></td>") + NewLine;
    // Rows hold five cells. Going back to 0 makes the next call open a new row.
    if (++listingColumn_ == 5) {
        listingText_ += QStringLiteral("</tr>") + NewLine;
        listingColumn_ = 0;
    }
}

void VocabularyFiles::WriteVocabLine(const QString& text)
{
    // The start word is compared exactly and must come before the lines of a build, otherwise they
    // are added to those of the previous one.
    if (text == QLatin1String("NewVocabFile")) {
        vocabLines_.clear();
        // The old file stays until the new one is whole (flushVocabFile).
        vocabFolderOk_ = EnsureFolder(VocabFolder(), QStringLiteral("Vocab file"), QStringLiteral("111029-1"));
        return;
    }
    vocabLines_.append(text);
}

void VocabularyFiles::flushVocabFile()
{
    // The folder must have been usable when the build started and must still be so now; if the
    // first check failed, the second is not made and the old file stays as it was.
    if (!vocabFolderOk_ || !EnsureFolder(VocabFolder(), QStringLiteral("Vocab file"), QStringLiteral("111029-1")))
        return;
    QString reason;
    if (WriteTextLines(VocabFolder() + VocabFileName, vocabLines_, &reason))
        return;
    ErrorBox(QStringLiteral("Unable to open Vocab File to update it.") + NewLine
                 + QStringLiteral("Perhaps you have it opened in another application?") + NewLine
                 + QStringLiteral("please report error code 100201-3 to Morva Dazudovo") + NewLine + NewLine
                 + VocabFolder() + VocabFileName + NewLine + reason,
             0);
}

void VocabularyFiles::WriteDialectList(const QString& html)
{
    if (!EnsureFolder(DialectListFolder(), QStringLiteral("Dialect list (HTML)"), QStringLiteral("140717-1")))
        return;
    QString reason;
    if (WriteTextFile(DialectListFolder() + DialectListFileName, html + NewLine, &reason))
        return;
    ErrorBox(QStringLiteral("Unable to open Dialect List file instlist.html to update it.") + NewLine
                 + QStringLiteral("Perhaps you have it opened in another application?") + NewLine
                 + QStringLiteral("please report error code 140717-2 to Morva Dazudovo") + NewLine + NewLine
                 + DialectListFolder() + DialectListFileName + NewLine + reason,
             0);
}

void VocabularyFiles::AddTestLines(const InstructionRecord& entry, const QString& storedName,
                                   const QString& originalMnemonic)
{
    // Definitions and Quick-lane forms get no test lines and are not counted.
    if (entry.OperandType == 99 || storedName.startsWith(u'$'))
        return;

    // Macro forms must be handled before the look-up by operand type, because testSamples has no
    // row for their type 888 and they would be reported as unknown.
    if (storedName.startsWith(u'!')) {
        const auto found = macroSamples().constFind(originalMnemonic);
        if (found == macroSamples().cend()) {
            // A macro form without sample operands: reported, and the build goes on.
            MsgBox(QStringLiteral("Fatal error in SetInstructionTable-Entry, CompTest.MVT generation. OriginalMnemonic ")
                       + originalMnemonic + QStringLiteral(" is unknown"),
                   BoxOkOnly);
            return;
        }
        // Counted only once a sample has been found, so reported names do not raise the total.
        ++testInstructionCount_;
        // The "!" is dropped in the written line: a stored name "!RAZED_Type" with the sample "2"
        // gives a tab, RAZED_Type, a tab and 2. The sample itself is found by the original
        // mnemonic, not the stored name.
        testLines_ << u'\t' + storedName.mid(1) + u'\t' + *found;
        return;
    }

    const auto found = testSamples().constFind(entry.OperandType);
    if (found == testSamples().cend()) {
        // An operand type without sample operands: reported, and the build goes on.
        MsgBox(QStringLiteral("Fatal error in SetInstructionTable-Entry, CompTest.MVT generation. Handler ")
                   + QString::number(entry.OperandType) + QStringLiteral(" is unknown"),
               BoxOkOnly);
        return;
    }
    // Counts entries, not lines: an entry of type 15 adds three lines but raises the count by one.
    ++testInstructionCount_;
    const TestSample& sample = *found;
    if (!sample.before.isEmpty())
        testLines_ << sample.before;
    if (entry.OperandType == 100)
        testEndWritten_ = true;
    // With an empty label the line starts with the tab, which leaves the label column blank.
    for (const QString& operands : sample.operands)
        testLines_ << sample.label + u'\t' + storedName + u'\t' + operands;
}

void VocabularyFiles::FinishBuild(const QList<InstructionRecord>& entries)
{
    // The order of the files does not matter, but all entries must have been added by now, since
    // nothing is written to them afterwards.
    flushVocabFile();
    WriteDialectList(listingText_);
    if (CompTestFile()) {
        writeTestFile(int(entries.size()));
        writeIndexDump(entries);
    }
}

void VocabularyFiles::writeTestFile(int tableCount)
{
    // Without a type 100 entry nothing has defined TheEnd yet, so the label is added here for the
    // samples and the opening GoTo that refer to it.
    if (!testEndWritten_) {
        testLines_ << QStringLiteral("TheEnd       Return. Approx ") + PrintListNumber(testInstructionCount_)
                + QStringLiteral(" instructions");
    }
    // This total covers the whole table, including the entries that AddTestLines passed over, so
    // it can be higher than the count of tested instructions.
    testLines_ << QStringLiteral(";*********  Approx ") + PrintListNumber(tableCount)
            + QStringLiteral(" instructions (aliases counted twice)*******");
    writeUserFile(TestFileName, testLines_);
}

void VocabularyFiles::writeIndexDump(const QList<InstructionRecord>& entries)
{
    QStringList lines;
    lines.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString name = entries.at(i).TrimmedName();
        // Splits the table index into two numbers, high part first: entry 300 gives 1 and 44, and
        // the first column puts them together again as 1 * 256 + 44. The mask keeps the high part
        // within one 16-bit character.
        const int high = int((i / 256) & 0xFFFF);
        const int low = int(i % 256);
        // The index follows the bracketed name as two raw characters, which may be zero; QString
        // keeps them because it stores its length. Up to index 65535 each part fits one Latin-1
        // byte, so the conversion below keeps its value.
        const QString entry = u'<' + name + u'>' + QChar(char16_t(high)) + QChar(char16_t(low));
        lines << printZones({PrintListNumber(qint64(high) * 256 + low), name, PrintListNumber(high), PrintListNumber(low),
                             HexToAsciiString(entry.toLatin1())});
    }
    writeUserFile(IndexDumpFileName, lines);
}

} // namespace morva

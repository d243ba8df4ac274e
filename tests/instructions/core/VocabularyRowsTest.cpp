// The vocabulary rows: counts per dialect, the rows that set the rules, lengths, opcodes, flags,
// keypad positions and help pages.
#include "instructions/core/InstructionTable.h"
#include "instructions/core/VocabularyRows.h"
#include "support/Doubles.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace morva;

namespace {

QString rowName(const VocabularyRow& row)
{
    return QString::fromLatin1(row.name);
}

// The rows of a name, in vocabulary order (four names have two rows).
QList<const VocabularyRow*> rowsNamed(const QString& name)
{
    // The pointers refer into the storage VocabularyRows() returns, so they are usable only while
    // that storage lives. The comparison is exact and case-sensitive, and an unknown name gives an
    // empty list.
    QList<const VocabularyRow*> found;
    for (const VocabularyRow& row : VocabularyRows())
        if (rowName(row) == name)
            found.append(&row);
    return found;
}

bool isMacro(const VocabularyRow& r) { return r.name[0] == '!'; }
bool isHidden(const VocabularyRow& r) { return r.name[0] == '$'; }
// These three count as instructions, yet their opcode and operand type columns do not follow the
// length rule: Target has operand type 3 and length 2, Byte type 69 and length 1, Address type 96
// and length 2. The length and opcode-pair checks therefore leave them out.
bool emitsNoOpcode(const VocabularyRow& r)
{
    const QString n = rowName(r);
    return n == QLatin1String("Target") || n == QLatin1String("Byte") || n == QLatin1String("Address");
}

// Gives the number of bytes that follow the opcode for an operand type. Type 7 gives 4, for
// instance, so fLoadQ with its one-byte opcode is 5 long.
int operandBytes(int operandType)
{
    // Built once, at the first call, because the length test asks for every ordinary instruction
    // row.
    static const QHash<int, int> bytes = [] {
        QHash<int, int> b;
        for (int t : {0, 5, 6})
            b.insert(t, 0);
        for (int t : {1, 14, 24, 114})
            b.insert(t, 1);
        for (int t : {2, 4, 9, 11, 12, 16, 23, 105, 109})
            b.insert(t, 2);
        for (int t : {8, 10, 20, 22, 25, 1051, 6969})
            b.insert(t, 3);
        for (int t : {7, 13, 15, 19, 21})
            b.insert(t, 4);
        for (int t : {17, 18})
            b.insert(t, 5);
        return b;
    }();
    // A type missing from the hash gives -1, which no real length can be, so a new operand type
    // shows up as a failure until it is added above.
    return bytes.value(operandType, -1);
}

} // namespace

// One table is rebuilt for each dialect in ascending order, starting at -1. Since 0 expects 63
// entries straight after the 649 of -1, the counts also prove that a rebuild drops what the table
// held before.
TEST(VocabularyRows, EntriesStoredPerDialect)
{
    InstructionTable table;
    const QMap<int, int> expected = {
        {-1, 649}, {0, 63}, {1, 64}, {2, 66}, {3, 72}, {4, 75}, {5, 76}, {6, 137}, {7, 145}, {8, 146},
        {9, 252}, {10, 268}, {11, 272}, {12, 294}, {13, 337}, {14, 319}, {15, 324}, {16, 421}, {17, 429},
        {18, 435}, {19, 443}, {20, 427}, {21, 435}, {22, 439}, {23, 565}, {24, 566}, {25, 580}, {26, 581},
        {27, 583}, {28, 607}, {29, 613}, {100, 560}, {101, 569},
    };
    // The total is four more than the 649 entries of dialect -1, matching the four names that have
    // a second row. A wrong total ends the test here, before the counts per dialect repeat the
    // same news.
    ASSERT_EQ(VocabularyRows().size(), 653u);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        BuildInstructionTable(table, it.key());
        EXPECT_EQ(table.Count(), it.value()) << "dialect " << it.key();
    }
    // No single dialect admits two rows of one name.
    EXPECT_TRUE(test::Doubles().errorBox.shown.isEmpty());
}

// Compares chosen rows in full, so that a shifted or swapped column is caught even where the
// counts stay right. The two WaitOnT rows show how forms divide the dialects: the newer has
// minDialect 16, the older has minDialect 7 and the exclusion From16, which leaves it 7 to 15.
TEST(VocabularyRows, TellingRowsColumnByColumn)
{
    struct Row {
        const char* name;
        int occurrence; // 0 the first row of the name, 1 the second
        bool isInstruction;
        int opcode, secondByte, operandType, padKey, length, minDialect, min32Dialect;
        DialectExclusion excluded;
        const char* flags;
        const char* helpId;
    };
    using enum DialectExclusion;
    const Row rows[] = {
        {"Push", 0, true, 1, 255, 0, 20, 1, 0, 100, None, "NN", "2113"},
        {"LoadX", 0, true, 74, 255, 1, 68, 2, 0, 100, None, "NN", "2130"},
        {"GoTo", 0, true, 128, 255, 2, 0, 3, 0, 100, None, "YN", "2135"},
        {"Target", 0, true, 0, 255, 3, 0, 2, 0, 100, None, "YN", "2141"},
        {"SetTimer", 0, true, 192, 255, 4, 0, 3, 0, 101, None, "NN", "2139"},
        {"Branch", 0, true, 8, 255, 5, 0, 1, 0, 100, None, "NN", "2120"},
        {"AnInC", 0, true, 25, 2, 6, 0, 2, 6, 999, None, "NN", "2195"},
        {"fLoadQ", 0, true, 153, 255, 7, 0, 5, 6, 100, None, "NN", "2172"},
        {"WaitOnT", 0, true, 28, 255, 19, 0, 5, 16, 100, None, "NN", "2214"},
        {"WaitOnT", 1, true, 28, 255, 8, 0, 4, 7, 999, From16, "NN", "2214"},
        {"Pause", 0, true, 30, 255, 20, 0, 4, 16, 100, None, "NN", "2227"},
        {"Pause", 1, true, 30, 255, 9, 0, 3, 7, 999, From16, "NN", "2227"},
        {"$PAUSE", 0, true, 26, 255, 1, 0, 8, 0, 100, From7, "NN", "2227"},
        {"GoIfMEQ", 0, true, 40, 255, 13, 0, 5, 9, 100, None, "NN", "618"},
        {"GoIfSF", 0, true, 97, 255, 15, 0, 5, 12, 100, None, "NN", "2587"},
        {"SetS", 0, true, 104, 255, 16, 0, 3, 12, 100, None, "NN", "2582"},
        {"iStore", 0, true, 177, 255, 1, 0, 2, 6, 100, None, "NN", "2132"},
        {"StringToUV", 0, true, 241, 11, 12, 0, 4, 9, 100, None, "NN", "410"},
        {"LaunchTask", 0, true, 244, 3, 17, 0, 7, 16, 100, None, "NN", "3472"},
        {"LoopIfTiming", 0, true, 244, 7, 18, 0, 7, 16, 100, None, "NY", "3483"},
        {"KillTask", 0, true, 244, 5, 0, 0, 2, 16, 100, None, "YY", "3480"},
        {"YieldTask", 0, true, 244, 2, 0, 0, 2, 16, 100, None, "NY", "3481"},
        {"NVSetPtr", 0, true, 243, 3, 105, 0, 4, 13, 100, Dialects14And15, "NN", "2498"},
        {"TSPGETBYTEH", 0, true, 245, 4, 109, 0, 4, 14, 999, TspSet, "NN", "000"},
        {"OBQC_Status", 0, true, 245, 35, 114, 0, 3, 17, 100, None, "NN", "3798"},
        {"aComSetCCB", 0, true, 246, 2, 1051, 0, 5, 28, 100, None, "NN", "5463"},
        {"PlqCmd0", 0, true, 240, 0, 25, 0, 5, 9, 100, None, "NN", "387"},
        {"IIPrintText", 0, true, 246, 16, 23, 0, 4, 23, 100, None, "NN", "4724"},
        {"fWtoIEEER", 0, true, 224, 1, 0, 0, 2, 21, 100, None, "NN", "4545"},
        {"ComRunScript", 0, true, 246, 3, 105, 0, 4, 17, 101, None, "NN", "3773"},
        {"Byte", 0, true, 255, 0, 69, 0, 1, 0, 100, None, "YN", "000"},
        {"Address", 0, true, 255, 0, 96, 0, 2, 0, 100, None, "YN", "000"},
        {"EXPERIMENTAL", 0, true, 254, 255, 6969, 0, 4, 16, 100, None, "NN", "000"},
        {"!RAZED_fDispW", 0, true, 0, 255, 0, 0, 21, 9, 100, None, "NN", "479"},
        {"##EQU", 0, false, 0, 255, 99, 0, 0, 0, 100, None, "XN", "5532"},
        {"#Include", 0, false, 0, 0, 9991, 0, 0, 23, 100, None, "XN", "5377"},
        {"#Cls", 0, false, 0, 0, 9992, 0, 0, 23, 100, None, "XN", "5248"},
        {"NVEM0", 0, false, 0, 255, 100, 0, 0, 13, 100, Dialects14And15, "NN", "2565"},
        {"NV0fNum", 0, false, 0, 255, 101, 0, 4, 13, 100, Dialects14And15, "NN", "2567"},
        {"GoIfSim", 0, false, 0, 0, 0, 0, 0, 0, 100, None, "XN", "5036"},
    };
    for (const Row& want : rows) {
        SCOPED_TRACE(std::string(want.name) + (want.occurrence ? " (older)" : ""));
        const auto found = rowsNamed(QString::fromLatin1(want.name));
        // A missing row is reported and skipped, so the rest of the list is still compared and
        // at() below is not called out of range.
        EXPECT_GT(found.size(), want.occurrence);
        if (found.size() <= want.occurrence)
            continue;
        const VocabularyRow& got = *found.at(want.occurrence);
        EXPECT_EQ(got.isInstruction, want.isInstruction);
        EXPECT_EQ(got.opcode, want.opcode);
        EXPECT_EQ(got.secondByte, want.secondByte);
        EXPECT_EQ(got.operandType, want.operandType);
        EXPECT_EQ(got.padKey, want.padKey);
        EXPECT_EQ(got.length, want.length);
        EXPECT_EQ(got.minDialect, want.minDialect);
        EXPECT_EQ(got.min32Dialect, want.min32Dialect);
        EXPECT_EQ(got.excluded, want.excluded);
        // Flags and help pages are C strings; EXPECT_EQ would compare the addresses, not the
        // characters.
        EXPECT_STREQ(got.flags, want.flags);
        EXPECT_STREQ(got.helpId, want.helpId);
    }
    // The newer forms come first.
    for (const char* name : {"Pause", "WaitOffT", "WaitOnKT", "WaitOnT"}) {
        // Relies on rowsNamed keeping vocabulary order: index 0 has to be the form from 16 on,
        // index 1 the form from 7 on. Both must name the same help page.
        const auto forms = rowsNamed(QString::fromLatin1(name));
        EXPECT_EQ(forms.size(), 2) << name;
        if (forms.size() != 2)
            continue;
        EXPECT_EQ(forms.at(0)->minDialect, 16) << name;
        EXPECT_EQ(forms.at(1)->minDialect, 7) << name;
        EXPECT_STREQ(forms.at(0)->helpId, forms.at(1)->helpId) << name;
    }
}

// Ordinary instructions are checked against a computed length, while rows that are no
// instructions, macros and hidden rows are checked against fixed values, because their length does
// not come from opcode and operand.
TEST(VocabularyRows, LengthsFollowTheOperandBytes)
{
    for (const VocabularyRow& r : VocabularyRows()) {
        const QString name = rowName(r);
        SCOPED_TRACE(name.toStdString());
        if (!r.isInstruction) {
            // Rows that are no instructions take no room, apart from NV0fNum with 4 and NV0Ptr
            // with 2.
            const int want = name == QLatin1String("NV0fNum") ? 4 : name == QLatin1String("NV0Ptr") ? 2 : 0;
            EXPECT_EQ(r.length, want);
        } else if (!isMacro(r) && !isHidden(r) && !emitsNoOpcode(r)) {
            // Makes an unlisted operand type fail by itself; the -1 would otherwise only appear as
            // a length that is one too small.
            EXPECT_GE(operandBytes(r.operandType), 0);
            // A second byte of 255 means the opcode is a single byte. LoadX (74, 255, type 1)
            // gives 1 + 1 = 2, AnInC (25, 2, type 6) gives 2 + 0 = 2, and LaunchTask (244, 3, type
            // 17) gives 2 + 5 = 7.
            EXPECT_EQ(r.length, (r.secondByte == 255 ? 1 : 2) + operandBytes(r.operandType));
        }
    }
    // The expansions of the translator emit exactly the macro and hidden lengths.
    const QHash<QString, int> expansions = {
        {"!RAZED_GCRAM", 14}, {"!RAZED_CharX", 11}, {"!RAZED_HHMM", 7}, {"!RAZED_Date", 7},
        {"!RAZED_Text", 9}, {"!RAZED_Dim", 22}, {"!RAZED_HGraph", 11}, {"!RAZED_SetCur", 13},
        {"!OBCA_GoSubIfRdg", 14}, {"!OBCA_RetIfNoRdg", 12}, {"!OBCA_Mode", 9}, {"!OBCA_fRdClr", 8},
    };
    for (auto it = expansions.cbegin(); it != expansions.cend(); ++it)
        EXPECT_EQ(rowsNamed(it.key()).at(0)->length, it.value()) << it.key().toStdString();

    // The expected columns of the hidden rows. Several share opcode 26 or 142 and differ only in
    // length, which is why neither the length formula nor the uniqueness of opcodes can be applied
    // to them.
    struct Hidden { const char* name; int opcode, operandType, length; };
    const Hidden hidden[] = {
        {"$WAITON", 26, 1, 5}, {"$WAITOFF", 26, 1, 5}, {"$WAITONT", 26, 1, 15}, {"$WAITOFFT", 26, 1, 16},
        {"$PAUSE", 26, 1, 8}, {"$GOIFINON", 140, 10, 5}, {"$GOIFINOFF", 141, 10, 5},
        {"$DECMGOIFNZ", 142, 10, 9}, {"$DMGNZ", 142, 10, 9}, {"$SETMEM", 143, 11, 4},
    };
    int hiddenRows = 0;
    // The bool adds 0 or 1, which counts the names starting with a dollar sign.
    for (const VocabularyRow& r : VocabularyRows())
        hiddenRows += isHidden(r);
    // Equal to the length of the list above, so a hidden row added to the vocabulary but not
    // listed here fails the test.
    EXPECT_EQ(hiddenRows, 10);
    for (const Hidden& h : hidden) {
        const VocabularyRow& r = *rowsNamed(QString::fromLatin1(h.name)).at(0);
        EXPECT_EQ(r.opcode, h.opcode) << h.name;
        EXPECT_EQ(r.operandType, h.operandType) << h.name;
        EXPECT_EQ(r.length, h.length) << h.name;
        EXPECT_EQ(r.excluded, DialectExclusion::From7) << h.name;
    }
}

// Groups the ordinary instructions by opcode and second byte and expects exactly the listed
// sharers. The comparison of sets works both ways: a new clash fails, and so does a listed pair
// that no longer shares its opcode.
TEST(VocabularyRows, OpcodePairsAreUniqueExceptAliasesAndForms)
{
    // Two names of one instruction, and the one pair of different instructions on one opcode.
    const QSet<QString> shared = {
        "RetIfF/RetIfZ", "RetIfNZ/RetIfT", "GoIfMF/GoIfMZ", "GoIfMNZ/GoIfMT", "GoSubIfMF/GoSubIfMZ",
        "GoSubIfMNZ/GoSubIfMT", "RetIfMF/RetIfMZ", "RetIfMNZ/RetIfMT", "GoIfF/GoIfZ", "GoIfNZ/GoIfT",
        "GoSubIfF/GoSubIfZ", "GoSubIfNZ/GoSubIfT", "DecMGoIfNZ/DMGNZ", "iDecMGoIfNZ/iDMGNZ",
        "ComPutScriptPtr/IIfPrintWFW", "Pause/Pause", "WaitOffT/WaitOffT", "WaitOnKT/WaitOnKT", "WaitOnT/WaitOnT",
    };
    QHash<int, QStringList> byOpcode;
    for (const VocabularyRow& r : VocabularyRows()) {
        // Macros, hidden rows and the three rows without an opcode would clash by design:
        // !RAZED_fDispW and Target, for example, both have 0 and 255.
        if (!r.isInstruction || isMacro(r) || isHidden(r) || emitsNoOpcode(r))
            continue;
        // One number for both bytes, unambiguous as long as the second byte stays below 256. Push
        // gives 1 * 256 + 255 = 511, and StringToUV gives 241 * 256 + 11 = 61707.
        byOpcode[r.opcode * 256 + r.secondByte].append(rowName(r));
    }
    QSet<QString> found;
    for (const QStringList& names : std::as_const(byOpcode)) {
        EXPECT_LE(names.size(), 2) << names.join(u' ').toStdString();
        // The names join in vocabulary order, so the entries of the expected set must be written
        // in that order too. Two forms of one instruction appear as the same name twice, such as
        // Pause/Pause.
        if (names.size() == 2)
            found.insert(names.join(u'/'));
    }
    EXPECT_EQ(found, shared);
}

// Checks the flags and help page of every row against sets of names, then the pad keys of the
// built tables. A new row with unusual flags or without a help page has to be entered in the
// matching set.
TEST(VocabularyRows, FlagsKeypadAndHelpPages)
{
    InstructionTable table;
    const QSet<QString> neverFallThrough = {"GoTo", "Return", "Resume", "iResume", "BranchJ", "RunTaskSForever",
                                            "KillTask", "Target", "Byte", "Address"};
    const QSet<QString> taskOnly = {"YieldTask", "KillTask", "MarkTime", "LoopIfTiming", "WaitForST",
                                    "WaitForSF", "WaitForRTCEvent", "ClrInstCount", "fSTSinceMark"};
    const QSet<QString> nvData = {"NVEM0", "NV0Byte", "NV0fNum", "NV0Ptr", "NV0Space", "NV0Text"};
    const QSet<QString> noHelp = {
        "#ButtonEvent2", "#DrawImage", "#FreezeScreen", "#HBar", "#Port", "#Print", "#ScreenFreeze",
        "#SetBacklight", "#SetBounds", "#SetColors", "#SetColours", "#SetFont", "#IF", "#ELSE", "#ELSEIF",
        "#ENDIF", "Address", "aiEQU", "aoEQU", "BlinkM", "Byte", "EXPERIMENTAL", "fEQU", "InputM", "InputMK",
        "NV0StringDefs", "NV0Text", "!OBCA_RUT", "!RAZED_GCRAM", "TSPGET$H", "TSPGETBYTEH", "TSPGETLONGH",
        "TSPGETWORDH", "TSPPUT$H", "TSPPUTBYTEH", "TSPPUTLONGH", "TSPPUTWORDH",
    };
    // Anchored at both ends, so only the bare name or the name with one letter of the range
    // matches; longer names that merely begin alike are not held to the shared page.
    const QRegularExpression anIn(QStringLiteral("^AnIn[A-J]?$")), anOut(QStringLiteral("^AnOut[A-N]?$"));
    int zeroHelp = 0;
    for (const VocabularyRow& r : VocabularyRows()) {
        const QString name = rowName(r);
        SCOPED_TRACE(name.toStdString());
        const QString flags = QString::fromLatin1(r.flags);
        // The first flag is Y for names in neverFallThrough, the second is Y for names in
        // taskOnly: GoTo has YN, YieldTask NY, and KillTask, which is in both sets, YY. Rows that
        // are no instructions have XN, or NN for the names in nvData.
        if (!r.isInstruction)
            EXPECT_EQ(flags, nvData.contains(name) ? "NN" : "XN");
        else
            EXPECT_EQ(flags, QString(neverFallThrough.contains(name) ? "Y" : "N") + (taskOnly.contains(name) ? "Y" : "N"));
        // The page 000 converts to 0, and toInt() also gives 0 for text that is no number, so a
        // malformed page counts as having no help.
        const int help = QString::fromLatin1(r.helpId).toInt();
        zeroHelp += help == 0;
        EXPECT_EQ(help == 0, noHelp.contains(name));
        if (anIn.match(name).hasMatch()) {
            EXPECT_STREQ(r.helpId, "2195");
        }
        if (anOut.match(name).hasMatch()) {
            EXPECT_STREQ(r.helpId, "2196");
        }
    }
    // The size of noHelp. The loop only sees names that exist in the vocabulary; this total also
    // catches a listed name that has no row.
    EXPECT_EQ(zeroHelp, 37);

    // The keypad sees the same sixteen keys in every dialect.
    const QMap<QString, int> pad = {{"NOT", 17}, {"INPUT", 18}, {"STORE", 19}, {"PUSH", 20}, {"XOR", 33},
                                    {"OUTPUT", 34}, {"RECALL", 35}, {"POP", 36}, {"OR", 49}, {"ON", 50},
                                    {"INCX", 51}, {"SWAP", 52}, {"AND", 65}, {"OFF", 66}, {"DECX", 67},
                                    {"LOADX", 68}};
    // The rows carry pad keys in four runs of four, 16 apart: 17 to 20, 33 to 36, 49 to 52 and 65
    // to 68. A sample of dialects is enough here, with -1, the lowest, and 100 among them.
    for (int dialect : {-1, 0, 9, 16, 100}) {
        BuildInstructionTable(table, dialect);
        QMap<QString, int> keys;
        // Zero means the instruction has no key. The whole map is compared afterwards, so an extra
        // key fails as well as a missing one.
        for (const InstructionRecord& e : table.Entries())
            if (e.PadKey != 0)
                keys.insert(e.TrimmedName(), e.PadKey);
        EXPECT_EQ(keys, pad) << "dialect " << dialect;
    }
}

// Looks the instructions up by their upper-case names in a built table, unlike the tests above,
// which read the mixed-case vocabulary directly. StringToUV with 241 and 11 must thus be found as
// STRINGTOUV and give F1 0B.
TEST(VocabularyRows, SubInstructionsOfTheExpansionsHaveTheirOpcodeBytes)
{
    InstructionTable table;
    const QMap<QString, QString> bytes = {
        {"PLQCMD0", "F0 00"}, {"PLQCMD1", "F0 01"}, {"PLQCMD2", "F0 02"}, {"PLQCMD4", "F0 03"},
        {"PLQCHOUT", "F0 04"}, {"PLQPOLL4", "F0 07"}, {"PUSHU", "F1 01"}, {"POPU", "F1 02"},
        {"WTOU", "F1 05"}, {"UTOW", "F1 06"}, {"SETV", "F1 09"}, {"SETU", "F1 0A"},
        {"STRINGTOUV", "F1 0B"}, {"GOIFUT", "F1 0E"}, {"GOIFUF", "F1 0F"}, {"NVSETPTR", "F3 03"},
        {"NVFGETPTRW", "F3 05"}, {"NVTOUV", "F3 1F"}, {"RTCHHMMTOUV", "F4 15"}, {"RTCHHMMSSTOUV", "F4 16"},
        {"RTCDATETOUV", "F4 17"}, {"RTCDMTOUV", "F4 18"}, {"RECALL", "45"}, {"STORE", "44"}, {"LOADX", "4A"},
        {"INPUT", "40"}, {"TEST", "48"}, {"SETTIMER", "C0"}, {"NOT", "06"}, {"PUSH", "01"}, {"DECX", "0D"},
        {"RETURN", "09"}, {"GOIFZ", "81"}, {"GOIFNZ", "82"}, {"GOSUB", "83"},
    };
    // The highest dialect of the counts above. SetTimer, one of the names looked up, has 101 as
    // its min32Dialect.
    BuildInstructionTable(table, 101);
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it) {
        QStringList hex;
        // Each character of the result carries one byte. Two digits with a leading zero keep the
        // text comparable: 241 and 10 become F1 0A, while a one-byte opcode such as that of PUSH
        // becomes just 01.
        for (QChar c : table.OpcodeBytes(it.key()))
            hex << QStringLiteral("%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
        EXPECT_EQ(hex.join(u' '), it.value()) << it.key().toStdString();
    }
}

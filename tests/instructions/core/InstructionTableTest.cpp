// The instruction table: the admission rule, name forms and lists, look-ups, opcode bytes and the
// faults of the vocabulary that the build survives.
#include "instructions/core/InstructionTable.h"
#include "instructions/core/VocabularyRows.h"
#include "support/Doubles.h"

#include <gtest/gtest.h>

using namespace morva;

namespace {

// Each test builds into a table of its own.
class InstructionTableTest : public testing::Test {
protected:
    // A build runs between two marker rows, this one and the one from finishBuild, and neither is
    // included in Count(). Starting again on the same table drops the rows of the build before,
    // which lets one test run many builds. AddEntry rewrites its name argument, hence the local
    // variable.
    void startBuild(int dialect)
    {
        QString name = QStringLiteral("Reset_Table");
        table.AddEntry(true, dialect, name, 1, 255, 0, 20, 1, 0, 100, QString(), QStringLiteral("NN"), QStringLiteral("000"));
    }

    void finishBuild(int dialect)
    {
        QString name = QStringLiteral("End_Of_Table");
        table.AddEntry(false, dialect, name, 0, 255, 0, 0, 0, 0, 100, QString(), QStringLiteral("XN"), QStringLiteral("000"));
    }

    // Adds a row whose defaults let dialects 0 to 100 and above admit it. The opcode is fixed at
    // 7, so a test can recognise the row later.
    void addRow(int dialect, const QString& rowName, int minDialect = 0, int min32Dialect = 100,
                const QString& excluded = QString(), bool isInstruction = true, int operandType = 0,
                const QString& helpId = QStringLiteral("000"))
    {
        QString name = rowName;
        table.AddEntry(isInstruction, dialect, name, 7, 255, operandType, 0, 1, minDialect, min32Dialect, excluded,
                       isInstruction ? QStringLiteral("NN") : QStringLiteral("XN"), helpId);
    }

    // Whether a one-row build of the dialect admits the row.
    bool admits(int dialect, int minDialect, int min32Dialect, const QString& excluded)
    {
        startBuild(dialect);
        addRow(dialect, QStringLiteral("Probe"), minDialect, min32Dialect, excluded);
        finishBuild(dialect);
        return table.Count() == 1;
    }

    // Names are stored in capitals and padded with blanks, so the trimmed form is compared and the
    // argument must be in capitals. The pointer leads into the table's entries: use it before the
    // next build.
    const InstructionRecord* entryNamed(const QString& name) const
    {
        for (const InstructionRecord& e : table.Entries())
            if (e.TrimmedName() == name)
                return &e;
        return nullptr;
    }

    InstructionTable table;
};

} // namespace

TEST_F(InstructionTableTest, AdmissionRule)
{
    // A set of excluded dialects is a text in which each character code is one dialect number.
    const QString n14and15 = QString(QChar(14)) + QChar(15);
    struct Case { int dialect, minDialect, min32Dialect; QString excluded; bool admitted; };
    // Below 100 the minimum dialect decides, so 99 passes even with a 32-bit minimum of 999. From
    // 100 the 32-bit minimum counts: with 101, dialect 100 is refused and 101 admitted. A dialect
    // in the excluded text is refused, and CharsFrom(7) covers 7 to 255, thus 100 but not 6. -1
    // passes whatever the limits say, even with every code from 0 to 255 excluded.
    const Case cases[] = {
        {16, 16, 100, {}, true}, {29, 16, 100, {}, true}, {100, 16, 100, {}, true}, {101, 16, 100, {}, true},
        {15, 16, 100, {}, false}, {0, 16, 100, {}, false},
        {100, 0, 999, {}, false}, {101, 0, 999, {}, false}, {99, 0, 999, {}, true},
        {101, 0, 101, {}, true}, {100, 0, 101, {}, false},
        {13, 13, 100, n14and15, true}, {16, 13, 100, n14and15, true},
        {14, 13, 100, n14and15, false}, {15, 13, 100, n14and15, false},
        {-1, 13, 100, n14and15, true}, {-1, 50, 999, CharsFrom(0), true},
        {100, 0, 100, CharsFrom(7), false}, {6, 0, 100, CharsFrom(7), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(admits(c.dialect, c.minDialect, c.min32Dialect, c.excluded), c.admitted)
            << "dialect " << c.dialect << " min " << c.minDialect << " min32 " << c.min32Dialect;
}

TEST_F(InstructionTableTest, NameFormsAndNameLists)
{
    BuildInstructionTable(table, -1);
    // A fatal check, because entries are fetched by position further down.
    ASSERT_EQ(table.Count(), 649);

    ASSERT_NE(entryNamed("CLS"), nullptr);
    ASSERT_NE(entryNamed("INCLUDE"), nullptr);
    ASSERT_NE(entryNamed("#EQU"), nullptr);
    ASSERT_NE(entryNamed("$PAUSE"), nullptr);
    ASSERT_NE(entryNamed("!RAZED_CLS"), nullptr);
    EXPECT_EQ(entryNamed("#EQU")->Name, QStringLiteral("#EQU").leftJustified(18));
    // The stored name is all capitals and cannot show whether the form is indexed. The flag has to
    // come from the spelling in the vocabulary, before the case is changed.
    EXPECT_TRUE(entryNamed("ISTORE")->IsIndexed);
    EXPECT_TRUE(entryNamed("IFSTORE")->IsIndexed);
    EXPECT_FALSE(entryNamed("IIFGETNUM")->IsIndexed); // written with a capital I
    EXPECT_FALSE(entryNamed("INCLUDE")->IsIndexed);
    // Under "Anything goes" the newer forms win.
    EXPECT_EQ(entryNamed("PAUSE")->OperandType, 20);
    EXPECT_EQ(entryNamed("WAITONKT")->Length, 5);

    const QStringList directives = table.DirectiveNames().split(QChar(10));
    const QStringList instructions = table.InstructionNames().split(QChar(10));
    // A separator in front would make split() deliver an empty first name.
    EXPECT_FALSE(table.DirectiveNames().startsWith(QChar(10)));
    EXPECT_FALSE(table.InstructionNames().startsWith(QChar(10)));
    EXPECT_EQ(directives.first(), "##EQU");
    EXPECT_TRUE(directives.contains("Cls"));
    // The lists keep the vocabulary's spelling, unlike the entries: INCLUDE appears here as
    // "#Include", whereas CLS has lost its mark in both places.
    EXPECT_TRUE(directives.contains("#Include"));
    EXPECT_TRUE(directives.contains("defBYTE"));
    EXPECT_FALSE(directives.contains("#Cls"));
    EXPECT_TRUE(instructions.contains("LoadX"));
    EXPECT_TRUE(instructions.contains("PAUSE"));        // from "$PAUSE"
    EXPECT_TRUE(instructions.contains("RAZED_Cls"));    // from "!RAZED_Cls"
    EXPECT_EQ(instructions.count("Pause"), 2);          // both forms reach the list
    EXPECT_EQ(instructions.last(), "YieldTask");

    // The index text: "<" NAME ">" and the entry's index in two characters.
    const QString index = table.Index();
    const QString& name300 = table.Entries().at(300).TrimmedName();
    EXPECT_TRUE(index.contains(u'<' + name300 + u'>' + QChar(1) + QChar(44)));
    EXPECT_TRUE(index.startsWith(QStringLiteral("<#EQU>") + QChar(0) + QChar(0)));
}

TEST_F(InstructionTableTest, LookupPrefixesHiddenAndMacroForms)
{
    BuildInstructionTable(table, 16);
    InstructionLookup r;
    // The name is also an output: the look-up strips the prefix and hands back the rest in the
    // case it was written in.
    QString m = QStringLiteral("noj:store");
    table.LookupInstruction(m, r);
    EXPECT_EQ(m, "store");
    EXPECT_EQ(r.opcode, 68);
    EXPECT_TRUE(r.nojFlag);
    EXPECT_FALSE(r.iasjFlag);
    EXPECT_EQ(r.length, 3);
    EXPECT_EQ(r.operandType, OperandType::Byte);
    EXPECT_EQ(r.helpId, entryNamed("STORE")->HelpId);
    EXPECT_TRUE(r.isInstruction);

    // A look-up does not set every field on every path, so each case starts from a fresh result.
    r = InstructionLookup();
    m = QStringLiteral("NOJ:IASJ:STORE");
    table.LookupInstruction(m, r);
    EXPECT_EQ(m, "STORE");
    EXPECT_TRUE(r.nojFlag);
    EXPECT_TRUE(r.iasjFlag);
    EXPECT_EQ(r.length, 3); // the prefix byte counts once

    r = InstructionLookup();
    r.iasjFlag = true; // the refusal leaves it as it was
    // The prefix is refused on this indexed form. The opcode is then -2, and the name comes back
    // with the prefix still on it.
    m = QStringLiteral("IASJ:iSetS");
    table.LookupInstruction(m, r);
    EXPECT_EQ(r.opcode, -2);
    EXPECT_TRUE(r.iasjFlag);
    EXPECT_EQ(m, "IASJ:iSetS");

    r = InstructionLookup();
    // Blanks around the name do not prevent a match.
    m = QStringLiteral(" LaunchTask ");
    table.LookupInstruction(m, r);
    EXPECT_EQ(r.opcode, 244);
    EXPECT_EQ(r.secondByte, 3);
    EXPECT_EQ(r.flowChar, "N");
    r = InstructionLookup();
    m = QStringLiteral("KillTask");
    table.LookupInstruction(m, r);
    EXPECT_EQ(r.flowChar, "Y");
    EXPECT_TRUE(r.taskOnly);

    // The result still holds the values for KillTask, so this also shows that a miss overwrites
    // the opcode of an earlier hit.
    m = QStringLiteral("NoSuchThing");
    table.LookupInstruction(m, r);
    EXPECT_EQ(r.opcode, -2);

    // Only the hidden form of Pause exists in dialect 3.
    BuildInstructionTable(table, 3);
    r = InstructionLookup();
    // Hidden forms leave the help id and the instruction flag to the caller. Both are given
    // unusual values first, so that any write to them would show.
    r.helpId = QStringLiteral("kept");
    r.isInstruction = false;
    m = QStringLiteral("Pause");
    table.LookupInstruction(m, r);
    EXPECT_EQ(r.operandType, OperandType::QuickLane);
    EXPECT_EQ(r.opcode, 26);
    EXPECT_EQ(r.length, 8);
    EXPECT_EQ(r.helpId, "kept");
    EXPECT_FALSE(r.isInstruction);
    r = InstructionLookup();
    m = QStringLiteral("NOJ:Pause");
    table.LookupInstruction(m, r);
    EXPECT_EQ(r.length, 8); // no prefix byte on a hidden form

    // The same written name now has another operand type and length, since dialect 9 admits the
    // plain form.
    BuildInstructionTable(table, 9);
    r = InstructionLookup();
    m = QStringLiteral("Pause");
    table.LookupInstruction(m, r);
    EXPECT_EQ(r.operandType, OperandType::Word15);
    EXPECT_EQ(r.length, 3);

    r = InstructionLookup();
    // A macro form likewise keeps the caller's help id.
    r.helpId = QStringLiteral("kept");
    m = QStringLiteral("RAZED_Cls");
    table.LookupInstruction(m, r);
    EXPECT_EQ(r.operandType, OperandType::Macro);
    EXPECT_EQ(r.opcode, 0);
    EXPECT_EQ(r.length, 5);
    EXPECT_EQ(r.helpId, "kept");
    EXPECT_TRUE(r.isInstruction);

    // A form written with the vocabulary's mark is the form, passed on without the mark; a mark
    // on a name that is no form leaves the name unknown.
    struct Marked {
        int dialect;
        const char* written;
        const char* passedOn;
        int opcode;
        OperandType type;
        int length;
    };
    // Only the mark is removed, the case stays as written. With the unknown name the mark stays
    // too, so the caller gets its text back unchanged.
    for (const Marked& row : {Marked{9, "!razed_Cls", "razed_Cls", 0, OperandType::Macro, 5},
                              Marked{9, "!NoSuchThing", "!NoSuchThing", -2, OperandType::None, 0},
                              Marked{3, "$Pause", "Pause", 26, OperandType::QuickLane, 8}}) {
        SCOPED_TRACE(row.written);
        BuildInstructionTable(table, row.dialect);
        r = InstructionLookup();
        m = QString::fromLatin1(row.written);
        table.LookupInstruction(m, r);
        EXPECT_EQ(m, row.passedOn);
        EXPECT_EQ(r.opcode, row.opcode);
        EXPECT_EQ(r.operandType, row.type);
        EXPECT_EQ(r.length, row.length);
    }
}

TEST_F(InstructionTableTest, LookupDoesNotMatchAcrossEntries)
{
    BuildInstructionTable(table, -1);
    // Text that runs from the end of one entry of the index into the next.
    const InstructionRecord& first = table.Entries().at(1);
    const InstructionRecord& second = table.Entries().at(2);
    // Entry 1 is "<first>" followed by the characters 0 and 1, then "<second>" begins. Set between
    // "<" and ">", this text really occurs in the index, so a plain search alone would report a
    // hit.
    QString m = first.TrimmedName() + u'>' + QChar(0) + QChar(1) + u'<' + second.TrimmedName();
    // Makes sure the trap exists; if the index had another layout, the miss below would prove
    // nothing.
    ASSERT_TRUE(table.Index().contains(u'<' + m + u'>'));
    InstructionLookup r;
    table.LookupInstruction(m, r);
    EXPECT_EQ(r.opcode, -2);
}

TEST_F(InstructionTableTest, OpcodeBytesAndCharsFrom)
{
    BuildInstructionTable(table, 16);
    // One character for an opcode without a second byte, two for one with it.
    EXPECT_EQ(table.OpcodeBytes("LOADX"), QString(QChar(74)));
    EXPECT_EQ(table.OpcodeBytes("NVSETPTR"), QString(QChar(243)) + QChar(3));
    // No case folding here, unlike LookupInstruction: the name must be given in capitals.
    EXPECT_EQ(table.OpcodeBytes("loadx"), QString());
    EXPECT_EQ(table.OpcodeBytes("ANOUTC"), QString(QChar(24)) + QChar(2));
    BuildInstructionTable(table, 14);
    // The result depends on the table built last. NVSETPTR is missing in dialect 14, and an absent
    // name gives an empty text.
    EXPECT_EQ(table.OpcodeBytes("NVSETPTR"), QString());

    // The text runs from the given code up to 255, so 254 gives two characters and 256 none.
    EXPECT_EQ(CharsFrom(254), QString(QChar(254)) + QChar(255));
    EXPECT_EQ(CharsFrom(0).size(), 256);
    EXPECT_EQ(CharsFrom(0).at(100), QChar(100));
    EXPECT_TRUE(CharsFrom(256).isEmpty());
}

TEST_F(InstructionTableTest, DuplicateNameUnderOneDialectIsReportedAndTheFirstKept)
{
    startBuild(5);
    addRow(5, QStringLiteral("Twice"));
    QString second = QStringLiteral("twice");
    // Opcode, operand type and length differ from the first row, so the entry that remains shows
    // which of the two was kept.
    table.AddEntry(true, 5, second, 99, 255, 1, 0, 2, 0, 100, QString(), QStringLiteral("NN"), QStringLiteral("000"));
    addRow(5, QStringLiteral("After"));
    finishBuild(5);

    ASSERT_EQ(test::Doubles().errorBox.shown.size(), 1);
    EXPECT_EQ(test::Doubles().errorBox.shown.at(0).text,
              "Dual instruction table entries have overlapped dialect scope! Please report this to Morva Dazudovo. "
              "Instruction = \"TWICE\" dialect = 5");
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Entries().at(0).Opcode, 7);
    // The refused row leaves no gap: the next one takes position 1.
    EXPECT_EQ(table.Entries().at(1).TrimmedName(), "AFTER");

    // Under "Anything goes" the second row is dropped without a word.
    test::Doubles().errorBox.shown.clear();
    // With -1, rows meant for different dialects meet in one table, so a repeated name is expected
    // there and raises no message.
    startBuild(-1);
    addRow(-1, QStringLiteral("Twice"));
    addRow(-1, QStringLiteral("Twice"));
    finishBuild(-1);
    EXPECT_TRUE(test::Doubles().errorBox.shown.isEmpty());
    EXPECT_EQ(table.Count(), 1);
}

TEST_F(InstructionTableTest, TableGrowsPastItsOldSize)
{
    startBuild(0);
    for (int i = 0; i < 1003; ++i)
        addRow(0, QStringLiteral("Row%1").arg(i));
    finishBuild(0);
    EXPECT_EQ(table.Count(), 1003);
    // The box appears once, although further rows follow after the size it names, and the rows are
    // stored all the same.
    ASSERT_EQ(test::Doubles().messages.boxes.size(), 1);
    EXPECT_EQ(test::Doubles().messages.boxes.at(0).text, " 1001Instruction table full.");
    QString m = QStringLiteral("row1002");
    InstructionLookup r;
    table.LookupInstruction(m, r);
    EXPECT_EQ(r.opcode, 7);
    // 1002 = 3 * 256 + 234, so the two position characters still fit for the last row.
    EXPECT_TRUE(table.Index().endsWith(QStringLiteral("<ROW1002>") + QChar(3) + QChar(234)));
}

TEST_F(InstructionTableTest, AddEntryTrimsAndUpperCasesTheCallersName)
{
    startBuild(-1);
    QString name = QStringLiteral("  #Cls ");
    table.AddEntry(false, -1, name, 0, 0, 9992, 0, 0, 23, 100, QString(), QStringLiteral("XN"), QStringLiteral("5248"));
    // The caller's variable receives the stored name: trimmed, without the mark and in capitals.
    EXPECT_EQ(name, "CLS");
    name = QStringLiteral(" Rejected ");
    // Dialect 5 lies below the minimum of 6, so the row is refused. By then the name has been
    // trimmed, but its case is untouched.
    table.AddEntry(true, 5, name, 1, 255, 0, 0, 1, 6, 100, QString(), QStringLiteral("NN"), QStringLiteral("1"));
    EXPECT_EQ(name, "Rejected");
    finishBuild(-1);
    // The closing marker is passed as a directive as well, yet only the real row reaches the list.
    EXPECT_EQ(table.DirectiveNames(), "Cls");
}

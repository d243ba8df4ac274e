/*
 * Feeds a constant table of rows, in order, through InstructionTable::AddEntry for one dialect.
 * BuildInstructionTable puts a start entry before that pass and an end entry after it, while
 * AddVocabularyRows on its own sends just the rows. On the way, each row's exclusion choice is
 * turned into a text of dialect codes.
 */
#include "instructions/core/VocabularyRows.h"
#include "instructions/core/InstructionTable.h"

namespace morva {

namespace {

using enum DialectExclusion;

const VocabularyRow kRows[] = {
#include "instructions/core/VocabularyRows.inc"
};

// Dialects 0-13 and 20-99 never admit the serial-device rows.
QString tspExclusion()
{
    // The first character has code 0. QString counts its length, so that character is kept and the
    // text holds 14 + 80 = 94 characters; a zero-terminated copy would come out empty.
    QString text;
    for (int code = 0; code <= 13; ++code)
        text += QChar(code);
    for (int code = 20; code <= 99; ++code)
        text += QChar(code);
    return text;
}

} // namespace

std::span<const VocabularyRow> VocabularyRows()
{
    return kRows;
}

QString ExclusionText(DialectExclusion exclusion)
{
    // Built once and shared, because this runs for each row of a build.
    static const QString from7 = CharsFrom(7);
    static const QString from16 = CharsFrom(16);
    static const QString nonVolatileGap = QString(QChar(14)) + QChar(15);
    static const QString tsp = tspExclusion();
    switch (exclusion) {
    case None:
        return QString();
    case From7:
        return from7;
    case From16:
        return from16;
    case Dialects14And15:
        return nonVolatileGap;
    case TspSet:
        return tsp;
    }
    return QString();
}

void AddVocabularyRows(InstructionTable& table, int dialect)
{
    for (const VocabularyRow& row : kRows) {
        QString name = QString::fromLatin1(row.name);
        table.AddEntry(row.isInstruction, dialect, name, row.opcode, row.secondByte, row.operandType, row.padKey,
                 row.length, row.minDialect, row.min32Dialect, ExclusionText(row.excluded),
                 QString::fromLatin1(row.flags), QString::fromLatin1(row.helpId));
    }
}

void BuildInstructionTable(InstructionTable& table, int dialect)
{
    QString name = QStringLiteral("Reset_Table");
    table.AddEntry(true, dialect, name, 1, 255, 0, 20, 1, 0, 100, QString(), QStringLiteral("NN"), QStringLiteral("000"));
    AddVocabularyRows(table, dialect);
    name = QStringLiteral("End_Of_Table");
    table.AddEntry(false, dialect, name, 0, 255, 0, 0, 0, 0, 100, QString(), QStringLiteral("XN"), QStringLiteral("000"));
}

} // namespace morva

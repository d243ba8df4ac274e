/*
 * Expands a compact table of base models into the full list of boards to choose from, each with a
 * ready identification record. BuildBoardTypeList turns the command line into a flag,
 * BoardTypeRows walks the bases in order, composeRecord fills a base's record, and expansionRow
 * copies that record and changes a few bytes for each larger model. Nothing is cached, so a list
 * keeps the stack size of the dialect it was built for until the caller builds another.
 */
#include "boards/core/BoardTypeTable.h"

#include "instructions/core/Dialects.h"
#include "shell/core/startup/ProgramRun.h"

namespace morva {

namespace {

struct BaseBoardRow {
    const char* name;
    quint8 programPages;
    quint8 dataMemorySize;
    quint8 inputs;
    quint8 outputs;
    quint8 boardId;
    quint8 keyInputs;
    quint8 analogConfiguration;
    quint8 nvem0Pages;
    // How many expansion models follow the base, numbered from 1; with 0 the base stands alone.
    int expansions;
};

// One record byte of one expansion model that departs from the 8k rule; byte is the 1-based record
// number.
struct ExpansionException {
    const char* base;
    int k;
    int byte;
    quint8 value;
};

#include "boards/core/BoardTypeRows.inc"

// Used for both dialect bytes: 255 * 256 + 255 = 65535.
constexpr quint8 DialectAnythingGoesByte = 255;
constexpr quint8 TimersPerGroup = 4;

void setByte(QByteArray& record, int n, int value)
{
    // Only the low eight bits are kept, so 256 would be stored as 0; n must lie within the record.
    record[n - 1] = char(quint8(value));
}

QByteArray composeRecord(const BaseBoardRow& row, int stackSize)
{
    // Bytes not set below stay 0, among them the error code, which the identity decoder takes as
    // no run-time error.
    QByteArray record(BoardRecordLength, '\0');
    setByte(record, RecordProgramPages, row.programPages);
    setByte(record, RecordDataMemorySize, row.dataMemorySize);
    setByte(record, RecordGosubStackSize, stackSize);
    setByte(record, RecordInputCount, row.inputs);
    setByte(record, RecordOutputCount, row.outputs);
    setByte(record, RecordTimer100msCount, TimersPerGroup);
    setByte(record, RecordTimer10msCount, TimersPerGroup);
    setByte(record, RecordBoardTypeCode, row.boardId);
    setByte(record, RecordKeyInputCount, row.keyInputs);
    setByte(record, RecordDialectHigh, DialectAnythingGoesByte);
    setByte(record, RecordDialectLow, DialectAnythingGoesByte);
    setByte(record, RecordAnalogConfiguration, row.analogConfiguration);
    setByte(record, RecordNvem0Pages, row.nvem0Pages);
    return record;
}

// Expansion model k of the base: 8k more inputs, outputs and key inputs, the next board IDs.
BoardTypeRow expansionRow(const BaseBoardRow& base, const QByteArray& baseRecord, int k)
{
    QByteArray record = baseRecord;
    setByte(record, RecordInputCount, base.inputs + 8 * k);
    setByte(record, RecordOutputCount, base.outputs + 8 * k);
    setByte(record, RecordKeyInputCount, base.keyInputs + 8 * k);
    setByte(record, RecordBoardTypeCode, base.boardId + k);
    // Runs after the computed bytes, so that an exception overrides them.
    for (const ExpansionException& e : ExpansionExceptions) {
        if (k == e.k && qstrcmp(base.name, e.base) == 0)
            setByte(record, e.byte, e.value);
    }
    // The name counts added inputs and outputs together: k = 2 adds 16 of each and gives
    // "+32Zendo".
    return {QString::fromLatin1(base.name) + QLatin1Char('+') + QString::number(16 * k) + QStringLiteral("Zendo"),
            record};
}

} // namespace

int RecordByte(const QByteArray& record, int n)
{
    return n >= 1 && n <= record.size() ? quint8(record.at(n - 1)) : 0;
}

QList<BoardTypeRow> BoardTypeRows(int dialect, bool withRarOR)
{
    const int stackSize = SubStackSize(dialect);
    QList<BoardTypeRow> rows;
    if (withRarOR)
        rows.append({QString::fromLatin1(RarORRow.name), composeRecord(RarORRow, stackSize)});
    for (const BaseBoardRow& base : BaseBoardRows) {
        const QByteArray record = composeRecord(base, stackSize);
        rows.append({QString::fromLatin1(base.name), record});
        for (int k = 1; k <= base.expansions; ++k)
            rows.append(expansionRow(base, record, k));
    }
    return rows;
}

QList<BoardTypeRow> BuildBoardTypeList(int dialectInForce, const ProgramRun* run)
{
    return BoardTypeRows(dialectInForce, run && run->CommandLineHas(SwitchGoRarOR));
}

} // namespace morva

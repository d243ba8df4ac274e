/*
 * Pins the table of board models: its order, its exact record bytes and the rules that link one
 * record to another. BoardTypeRows takes the dialect and the RarOR switch directly, while
 * BuildBoardTypeList reads the switch from the run it is handed. A few golden records fix absolute
 * values; the later tests compare rows with each other, so a changed base model also alters what
 * is expected of its expansions. The Record constants count bytes from 1, as RecordByte does, so
 * direct indexing into a record subtracts 1.
 */
#include "boards/core/BoardTypeTable.h"
#include "shell/core/startup/AppState.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using namespace morva;

namespace {

// Values run from 0 to 255; going through quint8 keeps the bit pattern of those above 127, such as
// 250, where char is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray record;
    for (int v : values)
        record.append(char(quint8(v)));
    return record;
}

// A repeated name replaces the earlier record, so the map is smaller than the list when names are
// not unique.
QMap<QString, QByteArray> recordsByName(const QList<BoardTypeRow>& rows)
{
    QMap<QString, QByteArray> records;
    for (const BoardTypeRow& row : rows)
        records.insert(row.name, row.record);
    return records;
}

// ADD_FAILURE does not end the test: the empty record returned also fails the caller's comparison,
// and the remaining rows are still checked.
QByteArray recordOf(const QList<BoardTypeRow>& rows, const QString& name)
{
    for (const BoardTypeRow& row : rows) {
        if (row.name == name)
            return row.record;
    }
    ADD_FAILURE() << "no row " << name.toStdString();
    return {};
}

} // namespace

TEST(BoardTypeTable, ListOrderWithAndWithoutTheRarORSwitch)
{
    const QList<BoardTypeRow> plain = BoardTypeRows(0, false);
    ASSERT_EQ(plain.size(), 147);
    EXPECT_EQ(plain.first().name, "Pel857");
    EXPECT_EQ(plain.last().name, "Type 254");
    // A few landmarks: families in place, Ws3958 with its single expansion model.
    EXPECT_EQ(plain.at(1).name, "Kex733");
    EXPECT_EQ(plain.at(5).name, "Kex733+64Zendo");
    EXPECT_EQ(plain.at(99).name, "Ws3958");
    EXPECT_EQ(plain.at(100).name, "Ws3958+16Zendo");
    EXPECT_EQ(plain.at(101).name, "Kaor9");
    EXPECT_EQ(plain.at(94).name, "Kex41 Educational");
    EXPECT_EQ(recordsByName(plain).size(), 147) << "names are unique";

    // The dialect differs from that of the plain list, which alters the depth byte but not the
    // names; the loop below therefore compares names alone, each one place later.
    const QList<BoardTypeRow> withRarOR = BoardTypeRows(-1, true);
    ASSERT_EQ(withRarOR.size(), 148);
    EXPECT_EQ(withRarOR.first().name, "RarOR");
    EXPECT_EQ(withRarOR.first().record, bytes({0, 0, 100, 250, 6, 100, 100, 4, 4, 254, 19, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0}));
    for (int i = 0; i < plain.size(); ++i)
        EXPECT_EQ(withRarOR.at(i + 1).name, plain.at(i).name);
}

TEST(BoardTypeTable, BuildFollowsTheDialectAndTheCommandLine)
{
    const ProgramRun run{State().shell};
    State().shell.CommandArguments = {"C:\\prog.src", "/GoRarOR"};
    // Dialect 16 gives a stack depth of 6, dialect 3 further down a depth of 4, so both inputs of
    // the list are seen to act.
    QList<BoardTypeRow> rows = BuildBoardTypeList(16, &run);
    EXPECT_EQ(rows.first().name, "RarOR");
    EXPECT_EQ(RecordByte(rows.first().record, RecordGosubStackSize), 6);

    // The switch in its case, as a whole argument only.
    State().shell.CommandArguments = {"/gorarOR", "/GoRarORx", "/w/GoRarOR/prog.mvt"};
    // The first argument differs in case, the second has a letter too many and the third holds the
    // switch inside a path; none of them turns it on.
    rows = BuildBoardTypeList(3, &run);
    EXPECT_EQ(rows.first().name, "Pel857");
    EXPECT_EQ(RecordByte(rows.first().record, RecordGosubStackSize), 4);

    // The list follows the run it is handed, not the process's command line; without a run no
    // switch is on.
    State().shell.CommandArguments = {"/GoRarOR"};
    EXPECT_EQ(BuildBoardTypeList(16, nullptr).first().name, "Pel857");
    ShellState own;
    const ProgramRun ownRun(own);
    EXPECT_EQ(BuildBoardTypeList(16, &ownRun).first().name, "Pel857");
    own.CommandArguments = {"/GoRarOR"};
    State().shell.CommandArguments.clear();
    // The run was made while its state had no arguments, yet it finds the switch now: it reads the
    // state at each build and keeps no copy from its construction.
    EXPECT_EQ(BuildBoardTypeList(16, &ownRun).first().name, "RarOR");
}

TEST(BoardTypeTable, GoldenRecords)
{
    struct Row {
        int dialect;
        const char* name;
        QByteArray record;
    };
    // The fifth value is the depth byte, 4 or 6 by the row's dialect. Kex733+16Zendo and
    // Kex732+16Zendo differ only in the third, the program pages, 0 against 100.
    const Row rows[] = {
        {0, "Pel857", bytes({0, 0, 0, 250, 4, 8, 8, 4, 4, 254, 8, 0, 0, 0, 0, 0, 255, 255, 0, 0, 24, 0})},
        {-1, "Re58+64Zendo", bytes({0, 0, 38, 128, 6, 54, 50, 4, 4, 45, 54, 0, 0, 0, 0, 0, 255, 255, 0, 0, 6, 0})},
        {-1, "Re58+48Zendo", bytes({0, 0, 38, 128, 6, 46, 42, 4, 4, 44, 46, 0, 0, 0, 0, 0, 255, 255, 0, 0, 6, 0})},
        {5, "Kex733+16Zendo", bytes({0, 0, 0, 250, 4, 27, 30, 4, 4, 77, 27, 0, 0, 0, 0, 0, 255, 255, 0, 0, 3, 0})},
        {5, "Kex732+16Zendo", bytes({0, 0, 100, 250, 4, 27, 30, 4, 4, 77, 27, 0, 0, 0, 0, 0, 255, 255, 0, 0, 3, 0})},
        {12, "Lim-RT+16Zendo", bytes({0, 0, 100, 250, 6, 13, 20, 4, 4, 134, 13, 0, 0, 0, 0, 0, 255, 255, 0, 0, 21, 0})},
        {12, "Lim6384+48Zendo", bytes({0, 0, 100, 250, 6, 29, 36, 4, 4, 149, 13, 0, 0, 0, 0, 0, 255, 255, 0, 0, 21, 0})},
        {0, "Hoba58", bytes({0, 0, 45, 250, 4, 46, 46, 4, 4, 46, 46, 0, 0, 0, 0, 0, 255, 255, 0, 0, 7, 128})},
        {0, "Wumex", bytes({0, 0, 38, 192, 4, 50, 46, 4, 4, 47, 46, 0, 0, 0, 0, 0, 255, 255, 0, 0, 7, 128})},
        {0, "Tb573", bytes({0, 0, 15, 64, 4, 10, 8, 4, 4, 1, 15, 0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0})},
        {0, "Type 253", bytes({0, 0, 38, 250, 4, 31, 31, 4, 4, 254, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0, 253, 0})},
        {0, "Ws3958+16Zendo", bytes({0, 0, 100, 250, 4, 24, 20, 4, 4, 129, 24, 0, 0, 0, 0, 0, 255, 255, 0, 0, 17, 0})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(recordOf(BoardTypeRows(row.dialect, false), row.name), row.record);
    }
}

TEST(BoardTypeTable, StackDepthByteFollowsTheDialectAndNothingElse)
{
    const QList<BoardTypeRow> reference = BoardTypeRows(0, true);
    const struct {
        int dialect;
        int depth;
    } cases[] = {{-1, 6}, {12, 6}, {29, 6}, {100, 6}, {101, 6}, {0, 4}, {11, 4}};
    // The values 11 and 12 lie on either side of the change from 4 to 6; a negative dialect counts
    // with the upper group.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialect);
        const QList<BoardTypeRow> rows = BoardTypeRows(c.dialect, true);
        ASSERT_EQ(rows.size(), reference.size());
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, reference[i].name);
            EXPECT_EQ(RecordByte(rows[i].record, RecordGosubStackSize), c.depth) << rows[i].name.toStdString();
            QByteArray same = rows[i].record;
            // With the depth byte levelled to the reference, the comparison below proves that no
            // other byte depends on the dialect.
            same[RecordGosubStackSize - 1] = reference[i].record[RecordGosubStackSize - 1];
            EXPECT_EQ(same, reference[i].record) << rows[i].name.toStdString();
        }
    }
}

TEST(BoardTypeTable, BytesEveryRecordShares)
{
    for (const BoardTypeRow& row : BoardTypeRows(0, true)) {
        SCOPED_TRACE(row.name.toStdString());
        // A fatal check, because the reads that follow need a record of full length.
        ASSERT_EQ(row.record.size(), BoardRecordLength);
        const QByteArray& r = row.record;
        EXPECT_EQ(RecordByte(r, RecordFirmwareMajor), 0);
        EXPECT_EQ(RecordByte(r, RecordFirmwareMinor), 0);
        EXPECT_EQ(RecordByte(r, RecordTimer100msCount), 4);
        EXPECT_EQ(RecordByte(r, RecordTimer10msCount), 4);
        for (int n : {RecordFirstKeyInput, RecordErrorAddressHigh, RecordErrorAddressLow, RecordErrorCode,
                      RecordErrorOpcode, RecordHighSpeedCapable, RecordVerifySkipCode})
            EXPECT_EQ(RecordByte(r, n), 0) << "byte " << n;
        EXPECT_EQ(RecordByte(r, RecordDialectHigh), 255);
        EXPECT_EQ(RecordByte(r, RecordDialectLow), 255);
        // The identification refuses a record without data memory: every model has some.
        EXPECT_GT(RecordByte(r, RecordDataMemorySize), 0);
        EXPECT_EQ(RecordByte(r, RecordNvem0Pages), row.name == "Hoba58" || row.name == "Wumex" ? 128 : 0);
    }
}

TEST(BoardTypeTable, BoardIdsAndTheirSharedFamilies)
{
    const QList<BoardTypeRow> rows = BoardTypeRows(0, true);
    QMap<int, QStringList> namesById;
    for (const BoardTypeRow& row : rows)
        namesById[RecordByte(row.record, RecordBoardTypeCode)].append(row.name);
    // The 148 rows lose 10 to the ten pairs that share an ID and 3 to the four models under 254:
    // 148 - 10 - 3 = 135.
    EXPECT_EQ(namesById.size(), 135);

    QMap<int, QStringList> shared;
    // Names were appended in table order, so the expected lists depend on that order too: Kex733
    // stands before Kex732.
    for (auto it = namesById.cbegin(); it != namesById.cend(); ++it) {
        if (it.value().size() > 1)
            shared.insert(it.key(), it.value());
    }
    const QMap<int, QStringList> expected{
        {76, {"Kex733", "Kex732"}},
        {77, {"Kex733+16Zendo", "Kex732+16Zendo"}},
        {78, {"Kex733+32Zendo", "Kex732+32Zendo"}},
        {79, {"Kex733+48Zendo", "Kex732+48Zendo"}},
        {80, {"Kex733+64Zendo", "Kex732+64Zendo"}},
        {91, {"Vd317", "Vd310"}},
        {92, {"Vd317+16Zendo", "Vd310+16Zendo"}},
        {93, {"Vd317+32Zendo", "Vd310+32Zendo"}},
        {94, {"Vd317+48Zendo", "Vd310+48Zendo"}},
        {95, {"Vd317+64Zendo", "Vd310+64Zendo"}},
        {254, {"RarOR", "Pel857", "Type 253", "Type 254"}},
    };
    EXPECT_EQ(shared, expected);

    // The pairs that share an ID differ only in the program size, which tells them apart.
    const QMap<QString, QByteArray> records = recordsByName(rows);
    for (const QString suffix : {"", "+16Zendo", "+32Zendo", "+48Zendo", "+64Zendo"}) {
        for (const auto& [large, small] : {std::pair{"Kex733", "Kex732"}, std::pair{"Vd317", "Vd310"}}) {
            // This is a copy, as its page byte is overwritten below to match the smaller model;
            // what remains must be equal.
            QByteArray a = records.value(large + suffix);
            const QByteArray b = records.value(small + suffix);
            EXPECT_EQ(RecordByte(a, RecordProgramPages), 0);
            EXPECT_EQ(RecordByte(b, RecordProgramPages), 100);
            a[RecordProgramPages - 1] = char(100);
            EXPECT_EQ(a, b) << (small + suffix).toStdString();
        }
        // Lim-RT is Lim6384 under other board IDs: 133-137 against 146-150.
        QByteArray rt = records.value("Lim-RT" + suffix);
        const QByteArray lim = records.value("Lim6384" + suffix);
        EXPECT_EQ(RecordByte(lim, RecordBoardTypeCode) - RecordByte(rt, RecordBoardTypeCode), 13);
        // The ID is levelled only after its distance was checked; from here on, any other
        // difference between the two families fails.
        rt[RecordBoardTypeCode - 1] = lim[RecordBoardTypeCode - 1];
        EXPECT_EQ(rt, lim) << suffix.toStdString();
    }
}

// Each step of 16 in the name adds 8 to the inputs, outputs and key inputs and 1 to the board ID.
// Lim6384+48Zendo is three steps: 5 inputs become 29 and ID 146 becomes 149. Its key inputs would
// also be 29, but the exceptions put 13.
TEST(BoardTypeTable, ExpansionModelsFollowTheirBaseExceptTheListedBytes)
{
    // The bytes of expansion models that the rule does not give: name, byte, value.
    const QMap<QString, QPair<int, int>> exceptions{
        {"Ej61+16Zendo", {RecordKeyInputCount, 32}},    {"Ej61+32Zendo", {RecordKeyInputCount, 40}},
        {"Ej61+48Zendo", {RecordKeyInputCount, 48}},    {"Lim6384+32Zendo", {RecordKeyInputCount, 13}},
        {"Lim6384+48Zendo", {RecordKeyInputCount, 13}}, {"Lim-RT+32Zendo", {RecordKeyInputCount, 13}},
        {"Lim-RT+48Zendo", {RecordKeyInputCount, 13}},  {"Re58+48Zendo", {RecordOutputCount, 42}},
        {"Re58+64Zendo", {RecordOutputCount, 50}},
    };
    const QList<BoardTypeRow> rows = BoardTypeRows(0, false);
    const QMap<QString, QByteArray> records = recordsByName(rows);
    for (const BoardTypeRow& row : rows) {
        const int plus = row.name.indexOf('+');
        if (plus < 0)
            continue;
        SCOPED_TRACE(row.name.toStdString());
        ASSERT_TRUE(row.name.endsWith("Zendo"));
        // The two digits after the plus give the number of steps, "48" / 16 = 3; a size of one or
        // three digits would be misread.
        const int k = row.name.mid(plus + 1, 2).toInt() / 16;
        QByteArray expected = records.value(row.name.left(plus));
        // An expansion whose base model is missing gets an empty array here, and the byte writes
        // below must not run on it.
        ASSERT_FALSE(expected.isEmpty());
        for (int n : {RecordInputCount, RecordOutputCount, RecordKeyInputCount})
            expected[n - 1] = char(RecordByte(expected, n) + 8 * k);
        expected[RecordBoardTypeCode - 1] = char(RecordByte(expected, RecordBoardTypeCode) + k);
        if (exceptions.contains(row.name)) {
            const auto [n, value] = exceptions.value(row.name);
            // An exception must really depart from the rule: an entry that the rule already yields
            // fails here, so the list cannot keep needless ones.
            EXPECT_NE(RecordByte(expected, n), value);
            expected[n - 1] = char(value);
        }
        EXPECT_EQ(row.record, expected);
    }

    // Key inputs differ from inputs in these models only.
    const QMap<QString, QPair<int, int>> keysAndInputs{
        {"RarOR", {19, 100}},          {"Ej61", {32, 24}},          {"Ej61+64Zendo", {64, 56}},
        {"Tb573", {15, 10}},           {"Lim6384+32Zendo", {13, 21}}, {"Lim-RT+32Zendo", {13, 21}},
        {"Lim6384+48Zendo", {13, 29}}, {"Lim-RT+48Zendo", {13, 29}}, {"Obu6N", {28, 29}},
        {"Wumex", {46, 50}},           {"Type 253", {0, 31}},       {"Type 254", {0, 31}},
    };
    // Ej61 shows why some expansions are missing from this map. Its base has 32 key inputs and 24
    // inputs; at +16 the inputs rise to 32 while the exception holds the keys at 32, so they are
    // equal. At +64 the rule applies to both again, giving 64 and 56.
    for (const BoardTypeRow& row : BoardTypeRows(0, true)) {
        const int keys = RecordByte(row.record, RecordKeyInputCount);
        const int inputs = RecordByte(row.record, RecordInputCount);
        if (keysAndInputs.contains(row.name))
            EXPECT_EQ(qMakePair(keys, inputs), keysAndInputs.value(row.name)) << row.name.toStdString();
        else
            EXPECT_EQ(keys, inputs) << row.name.toStdString();
    }
}

/*
 * Expands compact board and caption rows into a full table of I/O panel layouts and finds a layout
 * by its model key. The table is built once, on first use, and joins each board with its caption
 * groups by key. For every board it then derives one more layout per expansion size. Lookup goes
 * through a hash of row indexes into that same table, so the pointers it returns stay valid until
 * the program's statics are destroyed.
 */
#include "peripherals/io/core/BoardLayoutTable.h"

#include <QHash>

namespace morva {

namespace {

struct BoardRow {
    const char* key;
    int largestExpansion;
    int bidirectionalFirst;
    int bidirectionalLast;
};

constexpr IoPanelRow Outputs = IoPanelRow::Outputs;
constexpr IoPanelRow Inputs = IoPanelRow::Inputs;

struct GroupRowData {
    const char* key;
    IoPanelRow row;
    int first;
    int last;
    const char* caption;
    int helpId;
};

#include "peripherals/io/core/BoardLayoutRows.inc"

constexpr int PointsPerExpansionGroup = 8;
constexpr int ExpansionStep = 16; // points added per side for each added group

// The groups an expansion adds after a row's last group: one of 8 points per 16 added points.
void addExpansionGroups(QList<GroupCaption>& groups, int addedPoints)
{
    if (groups.isEmpty())
        return; // a model without captions has none on its expansions either
    // Numbering goes on from the last group. If that ends at 15 and 32 points are added, the loop
    // runs twice and appends 16 to 23 and 24 to 31.
    int next = groups.last().last + 1;
    for (int added = 0; added < addedPoints; added += ExpansionStep) {
        // GroupCaption starts with the last point, then the first, so the two numbers come in
        // descending order.
        groups.append(GroupCaption{next + PointsPerExpansionGroup - 1, next, QStringLiteral("Zendo"), 4590});
        next += PointsPerExpansionGroup;
    }
}

QList<BoardLayout> buildTable()
{
    QList<BoardLayout> table;
    for (const BoardRow& board : BoardRows) {
        BoardLayout base;
        base.key = QString::fromLatin1(board.key);
        base.bidirectionalFirst = board.bidirectionalFirst;
        base.bidirectionalLast = board.bidirectionalLast;
        // Groups are appended in the order of GroupRows, which fixes the order of the captions. A
        // board without matching rows keeps empty lists.
        for (const GroupRowData& group : GroupRows) {
            if (base.key != QLatin1String(group.key))
                continue;
            const GroupCaption caption{group.last, group.first, QString::fromLatin1(group.caption), group.helpId};
            (group.row == IoPanelRow::Outputs ? base.outputs : base.inputs).append(caption);
        }
        table.append(base);
        // A largest expansion of 48 gives rows for 16, 32 and 48; 0 gives none. Each starts from a
        // copy of the base, not of the previous expansion, so no group is added twice.
        for (int added = ExpansionStep; added <= board.largestExpansion; added += ExpansionStep) {
            BoardLayout expansion = base;
            expansion.key = base.key + u'+' + QString::number(added) + QStringLiteral("ZENDO");
            addExpansionGroups(expansion.outputs, added);
            addExpansionGroups(expansion.inputs, added);
            table.append(expansion);
        }
    }
    return table;
}

} // namespace

const QList<BoardLayout>& BoardLayoutTable()
{
    static const QList<BoardLayout> table = buildTable();
    return table;
}

const BoardLayout* FindBoardLayout(const QString& key)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const QList<BoardLayout>& table = BoardLayoutTable();
        // Should two rows share a key, the later one replaces the earlier in the index.
        for (int i = 0; i < table.size(); ++i)
            h.insert(table.at(i).key, i);
        return h;
    }();
    const auto it = index.find(key);
    return it == index.end() ? nullptr : &BoardLayoutTable().at(it.value());
}

bool IsSilentBoardName(const QString& key)
{
    return key.isEmpty() || key == u"RAROR" || key == u"BA7638" || key == u"MORVA";
}

} // namespace morva

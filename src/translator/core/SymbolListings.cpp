/*
 * Turns symbols into two texts: a listing of the store sorted by name, and debugger lines that go
 * through the definition table one kind after another. The debugger lines follow the sequence of
 * DebugKindOrder, which pairs each list of the table with the code written in its tag, and keep
 * the table's own order within a kind.
 */
#include "translator/core/SymbolListings.h"
#include "shell/core/text/LineTags.h"
#include "shell/core/text/NewLine.h"
#include "translator/core/DefinitionTable.h"

#include <algorithm>

namespace morva {

namespace {

// The number as the language writes it: a blank in front of a value of 0 or more.
QString signedText(qint32 v)
{
    return v < 0 ? QString::number(v) : u' ' + QString::number(v);
}

// Negative values come out as 32-bit two's complement, so -1 gives FFFFFFFF; higher bits are
// dropped.
QString hexText(qint64 v)
{
    return QString::number(quint32(qint32(v)), 16).toUpper();
}

} // namespace

const QList<DebugKind>& DebugKindOrder()
{
    static const QList<DebugKind> order = {
        {int(DefinitionKind::IEqu), 14},     {int(DefinitionKind::OEqu), 15},    {int(DefinitionKind::AIEqu), 16},
        {int(DefinitionKind::AOEqu), 17},    {int(DefinitionKind::DefSem), 26},  {int(DefinitionKind::MEqu), 25},
        {int(DefinitionKind::DefByte), 19},  {int(DefinitionKind::DefWord), 20}, {int(DefinitionKind::DefAddr), 21},
        {int(DefinitionKind::DefTime24), 22}, {int(DefinitionKind::DefLong), 23}, {int(DefinitionKind::DefFloat), 24},
        {int(DefinitionKind::DefBlock), 27}, {int(DefinitionKind::Equ), 12},
    };
    return order;
}

QString FormatSymbolListing(const QList<StoreEntry>& store)
{
    QList<const StoreEntry*> sorted;
    sorted.reserve(store.size());
    qsizetype width = 4;
    for (const StoreEntry& e : store) {
        sorted.append(&e);
        width = qMax(width, signedText(e.value).size());
    }
    // Sorting pointers leaves the store as it is, and entries of the same name keep their store
    // order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const StoreEntry* a, const StoreEntry* b) { return a->name < b->name; });
    QString out = QStringLiteral("Symbol table") + NewLine;
    for (const StoreEntry* e : sorted)
        out += signedText(e->value).rightJustified(width) + QStringLiteral("   ") + e->name + NewLine;
    return out;
}

QString FormatDebugSymbolLines(const DefinitionTable& table)
{
    QString out;
    const QString tagStart = QStringLiteral(";") + QChar(LineTagMark) + QStringLiteral(" T[");
    for (const DebugKind& kind : DebugKindOrder()) {
        for (const DefinitionEntry& e : table.List(DefinitionKind(kind.listIndex))) {
            // The name is filled or cut to 24 characters and the whole to 32, so the tag starts at
            // the same column in every line. That leaves 7 characters for the decimal value, which
            // the tag repeats in hex.
            QString line = (e.name.leftJustified(24, u' ', true) + u' ' + QString::number(e.value)).leftJustified(32, u' ', true);
            line += tagStart + QString::number(kind.code) + QStringLiteral("] V['") + hexText(e.value) + u']';
            if (e.hasCount)
                line += QStringLiteral(" N['") + hexText(e.count) + u']';
            out += line + NewLine;
        }
    }
    return out;
}

} // namespace morva

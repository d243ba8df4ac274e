#pragma once
// The two listings of a document's definitions: the symbol list saved beside the program
// ("_SYMBOLS.TXT") and the tagged definition lines of the debugger data.
#include <QList>
#include <QString>

namespace morva {

class DefinitionTable;
struct StoreEntry;

// "Symbol table", then one line per name in character-code order of the upper-case names (an
// earlier entry first when two are equal): the value right-aligned, three blanks, the name.
// Values keep all their digits; the value column is four wide, or as wide as the longest value.
QString FormatSymbolListing(const QList<StoreEntry>& store);

// One tagged line per entry of the kind lists (FEQU constants excepted), kind by kind:
// the name in 24 columns, a blank and the value, in 32 columns, then ";", the tag mark,
// " T[" kind "]", " V['" hex value "]" and, for allocations, " N['" hex count "]".
QString FormatDebugSymbolLines(const DefinitionTable& table);

// The kind code of the debugger data for each kind list, in output order.
struct DebugKind {
    int listIndex; // DefinitionKind
    int code;
};
const QList<DebugKind>& DebugKindOrder();

} // namespace morva

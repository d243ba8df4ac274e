/*
 * Takes the instruction and directive names from the instruction table and turns such a list into
 * an upper-cased set; words must be upper-cased before they are looked up.
 */
#include "editor/core/KeywordLists.h"
#include "instructions/core/InstructionSet.h"

namespace morva {

KeywordLists CurrentKeywordLists(const InstructionSet& instructions)
{
    const InstructionTable& table = instructions.Table();
    return KeywordLists{table.InstructionNames(), table.DirectiveNames()};
}

QSet<QString> KeywordSet(const QString& list)
{
    QSet<QString> names;
    for (const QString& name : list.split(u'\n', Qt::SkipEmptyParts))
        names.insert(name.toUpper());
    return names;
}

} // namespace morva

#include "editor/core/KeywordLists.h"
#include "instructions/core/InstructionTable.h"

namespace morva {

KeywordLists CurrentKeywordLists()
{
    return KeywordLists{InstructionNameList(), DirectiveNameList()};
}

QSet<QString> KeywordSet(const QString& list)
{
    QSet<QString> names;
    for (const QString& name : list.split(u'\n', Qt::SkipEmptyParts))
        names.insert(name.toUpper());
    return names;
}

} // namespace morva

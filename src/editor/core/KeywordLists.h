#pragma once
// The keyword lists of the editor's colouring language: the vocabulary's instruction and
// directive names for the dialect in force, each a text of names separated by line feeds.
#include <QSet>
#include <QString>

namespace morva {

class InstructionSet;

struct KeywordLists {
    QString instructions;
    QString directives;
    bool operator==(const KeywordLists& other) const = default;
};

// The lists as the instruction set's vocabulary holds them now.
KeywordLists CurrentKeywordLists(const InstructionSet& instructions);

// The names of a list, upper-cased, for a look-up that ignores case.
QSet<QString> KeywordSet(const QString& list);

} // namespace morva

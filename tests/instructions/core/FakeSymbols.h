#pragma once
// A symbol source for operand tests: "#EQU" symbols, document symbols, NVEM0 labels and
// translator labels from tables.
#include "instructions/core/MemoryLabels.h"
#include "instructions/core/OperandSymbols.h"

#include <QHash>
#include <QStringList>
#include <initializer_list>
#include <ostream>

// Test failures print texts as texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace morva::test {

// A text of one character per byte.
inline QString Chars(std::initializer_list<int> codes)
{
    QString s;
    for (int c : codes)
        s.append(QChar(c));
    return s;
}

class FakeSymbols : public OperandSymbolSource {
public:
    QString ResolveSymbol(const QString& text) override
    {
        const QString key = text.trimmed().toUpper();
        return hashEqu.contains(key) ? hashEqu.value(key) : text;
    }
    qint32 SymbolValue(const QString& name, NameUse use) override
    {
        asked.append(name);
        parsingWhenAsked.append(use == NameUse::DataListItem);
        if (name == u"!") {
            memoryLabels.ClearFEquList();
            memoryLabels.AddFEquEntry(fEquList);
        }
        undefined = !symbols.contains(name);
        return symbols.value(name, -1);
    }
    bool UndefinedNameReported() override { return reportsUndefined && undefined; }
    qint32 Nvem0LabelAddress(const QString& name) override { return nvem0.value(name, -1); }
    qint32 LabelValue(const QString& name) override { return labels.value(name, -2); }

    QHash<QString, QString> hashEqu;   // upper-case name -> value text
    QHash<QString, qint32> symbols;    // document symbols (-3 for a bad definition)
    QHash<QString, qint32> nvem0;
    QHash<QString, qint32> labels;     // "!NAME" -> address
    QString fEquList;                  // what "!" builds
    MemoryLabels memoryLabels;         // where "!" builds it
    QStringList asked;
    QList<bool> parsingWhenAsked;
    // Whether an undefined name has had its box, as the document's symbol service shows one.
    bool reportsUndefined = false;
    bool undefined = false;
};

} // namespace morva::test

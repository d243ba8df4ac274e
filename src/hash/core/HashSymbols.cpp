/*
 * Keeps definitions in a list in the order they were made and finds them through a hash from
 * upper-case name to list position. Defining and looking up share one search, which strips a
 * trailing colon and folds case, so both agree on what counts as the same name.
 */
#include "hash/core/HashSymbols.h"
#include "shell/core/services/ErrorBox.h"

#include <QHash>

namespace morva {

namespace {

struct SymbolTable {
    QList<SymbolRecord> records;
    QHash<QString, int> index; // upper-case name -> record
};

SymbolTable& table()
{
    static SymbolTable t;
    return t;
}

QString normalised(const QString& name)
{
    return name.endsWith(u':') ? name.chopped(1) : name;
}

const SymbolRecord* find(const QString& name)
{
    // The returned pointer refers into the list, so it is good only until the next definition or
    // clearing.
    const SymbolTable& t = table();
    const auto it = t.index.constFind(normalised(name).toUpper());
    return it == t.index.cend() ? nullptr : &t.records.at(*it);
}

} // namespace

void ClearSymbols()
{
    table().records.clear();
    table().index.clear();
}

int DefineSymbol(const QString& value, const QString& name, qint32 kind, QString* message)
{
    const QString n = normalised(name);
    auto refuse = [message](const QString& text) {
        if (message)
            *message = text;
        else
            ErrorBox(text);
        return -1;
    };
    if (find(n))
        return refuse(n + QStringLiteral(" is defined more than once"));
    SymbolTable& t = table();
    if (t.records.size() >= MaxHashSymbols)
        return refuse(QStringLiteral("Too many #EQU symbols. A program may define at most ") + QString::number(MaxHashSymbols)
                      + QStringLiteral(", so ") + n + QStringLiteral(" cannot be defined."));

    // With A stored as 5, defining B as A stores 5; if B is defined first, it keeps the text A. An
    // empty earlier value is not passed on. The copy is taken before the append, which may move
    // the records.
    const SymbolRecord* earlier = find(value);
    const QString stored = earlier && !earlier->value.isEmpty() ? earlier->value : value;
    t.index.insert(n.toUpper(), int(t.records.size()));
    t.records.append(SymbolRecord{n, stored, kind});
    return 0;
}

QString LookUpSymbol(const QString& name, qint32& kind, QString& storedName, const QString& defaultValue)
{
    const SymbolRecord* r = find(name);
    if (!r)
        return defaultValue;
    kind = r->kind;
    storedName = r->name;
    return r->value;
}

QString ResolveSymbol(const QString& text)
{
    const SymbolRecord* r = find(text);
    return r ? r->value : text;
}

bool IsSymbolDefined(const QString& name)
{
    return find(name) != nullptr;
}

const QList<SymbolRecord>& SymbolRecords()
{
    return table().records;
}

} // namespace morva

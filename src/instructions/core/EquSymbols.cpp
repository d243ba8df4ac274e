/*
 * Keeps text substitutions as a list of records in definition order beside a hash from the
 * upper-case name to the record's position. Define appends to both, Clear empties both, and
 * look-ups go through find, so letter case and one trailing colon make no difference. Single
 * records are not removed, which keeps the stored positions right.
 */
#include "instructions/core/EquSymbols.h"
#include "shell/core/services/ErrorBox.h"

namespace morva {

namespace {

QString normalised(const QString& name)
{
    return name.endsWith(u':') ? name.chopped(1) : name;
}

} // namespace

const SymbolRecord* EquSymbolTable::find(const QString& name) const
{
    const auto it = index_.constFind(normalised(name).toUpper());
    return it == index_.cend() ? nullptr : &records_.at(*it);
}

void EquSymbolTable::Clear()
{
    records_.clear();
    index_.clear();
}

int EquSymbolTable::Define(const QString& value, const QString& name, qint32 kind, QString* message)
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
    if (records_.size() >= MaxHashSymbols)
        return refuse(QStringLiteral("Too many #EQU symbols. A program may define at most ") + QString::number(MaxHashSymbols)
                      + QStringLiteral(", so ") + n + QStringLiteral(" cannot be defined."));

    // A value that is itself a defined name is replaced by that name's stored value: after A = 5,
    // defining B as A stores 5. Only earlier definitions count, and a name with an empty value is
    // not substituted.
    const SymbolRecord* earlier = find(value);
    const QString stored = earlier && !earlier->value.isEmpty() ? earlier->value : value;
    index_.insert(n.toUpper(), int(records_.size()));
    records_.append(SymbolRecord{n, stored, kind});
    return 0;
}

QString EquSymbolTable::LookUp(const QString& name, qint32& kind, QString& storedName, const QString& defaultValue) const
{
    const SymbolRecord* r = find(name);
    if (!r)
        return defaultValue;
    kind = r->kind;
    storedName = r->name;
    return r->value;
}

QString EquSymbolTable::Resolve(const QString& text) const
{
    const SymbolRecord* r = find(text);
    return r ? r->value : text;
}

bool EquSymbolTable::IsDefined(const QString& name) const
{
    return find(name) != nullptr;
}

} // namespace morva

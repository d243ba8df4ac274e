#pragma once
// The "#EQU" symbol table: text substitutions. A name maps to a value text and is found without
// regard to letter case; one trailing ":" of a name is ignored. The preprocessor empties the
// table at the start of every run and fills it from the "#EQU" lines; hash commands, directives,
// the definition tables and operand reading resolve names through it. The program's table is
// part of its MemoryLabels, so the symbols of the last run stay visible to the editor and the
// simulator until the next one.
#include <QHash>
#include <QList>
#include <QString>

namespace morva {

struct SymbolRecord {
    QString name;   // as written, case kept, one trailing ":" removed
    QString value;  // the value text, resolved one level at definition time
    qint32 kind = 0;
};

// The most definitions the table holds.
inline constexpr int MaxHashSymbols = 32767;

class EquSymbolTable {
public:
    // Empties the table.
    void Clear();

    // Adds a definition: 0 when added, -1 when the name is defined already (or the table is
    // full). The message goes to `message` when given, else it is shown in the error box.
    int Define(const QString& value, const QString& name, qint32 kind, QString* message = nullptr);

    // The stored value of a defined name, with its kind and its name as stored; the default,
    // with the out arguments untouched, when the name is not defined.
    QString LookUp(const QString& name, qint32& kind, QString& storedName, const QString& defaultValue) const;

    // The stored value when the text is a defined name, else the text itself.
    QString Resolve(const QString& text) const;

    // True when the name is defined.
    bool IsDefined(const QString& name) const;

    // The definitions, in definition order.
    const QList<SymbolRecord>& Records() const { return records_; }

private:
    const SymbolRecord* find(const QString& name) const;

    QList<SymbolRecord> records_;
    QHash<QString, int> index_; // upper-case name -> record
};

} // namespace morva

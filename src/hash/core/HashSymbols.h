#pragma once
// The "#EQU" symbol table: one process-wide table of text substitutions. A name maps to a value
// text and is found without regard to letter case; one trailing ":" of a name is ignored. The
// preprocessor empties the table at the start of every run; the symbols of the last run stay
// visible to the editor and the simulator until the next one.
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

// Empties the table.
void ClearSymbols();

// Adds a definition: 0 when added, -1 when the name is defined already (or the table is full).
// The message goes to `message` when given, else it is shown in the error box.
int DefineSymbol(const QString& value, const QString& name, qint32 kind, QString* message = nullptr);

// The stored value of a defined name, with its kind and its name as stored; the default, with
// the out arguments untouched, when the name is not defined.
QString LookUpSymbol(const QString& name, qint32& kind, QString& storedName, const QString& defaultValue);

// The stored value when the text is a defined name, else the text itself.
QString ResolveSymbol(const QString& text);

// True when the name is defined.
bool IsSymbolDefined(const QString& name);

// The definitions, in definition order.
const QList<SymbolRecord>& SymbolRecords();

} // namespace morva

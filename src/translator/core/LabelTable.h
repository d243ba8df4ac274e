#pragma once
// The translator's address labels: the seven system symbols and every line label of the program
// with its program address. Pass 1 fills it, pass 2 and the operand service read it through
// LabelValue (TranslatorState.h). Names keep their case; a look-up ignores case and surrounding blanks and is a hash
// look-up (the first entry of a name answers).
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace morva {

// Entries the table holds, system symbols included.
inline constexpr int LabelTableSize = 3001;

class LabelTable {
public:
    // Empty, without the system symbols.
    void Clear();
    // Empties the table and enters the system symbols !RAZED, !OBCA, !QVRE, !CPU, !HOBM0,
    // !HOBM1 and !OBMG.
    void Preload();
    // Adds the entry; false (nothing added) when the table is full.
    bool Add(const QString& name, qint32 value);
    // The value of the first entry of the name; -2 when there is none.
    qint32 Find(const QString& name) const;
    // The same for a name already made a key (Key).
    qint32 FindKey(const QString& key) const;

    // The key of a name: trimmed and upper-cased, written into scratch (whose room is used
    // again) unless the name holds a character outside ASCII.
    static const QString& Key(const QString& name, QString& scratch);

    int Count() const { return int(names_.size()); }
    bool IsFull() const { return Count() >= LabelTableSize; }
    const QString& Name(int index) const { return names_.at(index); }
    qint32 Value(int index) const { return values_.at(index); }

private:
    QStringList names_;
    QList<qint32> values_;
    QHash<QString, int> index_; // trimmed upper-case name -> first entry
};


} // namespace morva

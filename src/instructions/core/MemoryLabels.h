#pragma once
// The symbol names that definitions attach to data-memory addresses and to the simulated inputs
// and outputs: the translator writes them, the data-memory, floating-point and I/O windows show
// them. The table also keeps the data memory's last address, which the translator lays out its
// definitions against and the data memory sets when its size changes, the fEQU constants that
// floating-point operands are read from, the "#EQU" symbol table, and whether the Quick-lane
// alert was shown since the dialect was put in force.
#include "instructions/core/EquSymbols.h"

#include <QHash>
#include <QList>
#include <QString>

namespace morva {

// One data-memory address: the label of the definition that starts there.
struct DataMemoryLabel {
    QString label;
    QString defType;      // "DEFBYTE", "DEFWORD" ...
    qint16 highestIndex = 0;
};

// The table of one program session: app/ makes it and hands it to every part that writes or
// shows the labels (translator, simulator, data-memory, floating-point and I/O models, editor).
class MemoryLabels {
public:
    // The last data-memory address; 0 until a size is set.
    int DataMemoryEnd() const { return dataMemoryEnd_; }
    void SetDataMemoryEnd(int lastAddress);
    // A new size: the data memory ends at lastAddress and every address loses its label.
    void ResizeDataMemoryLabels(int lastAddress);
    // Addresses 0 to DataMemoryEnd, once a size is set or a label is given.
    const QList<DataMemoryLabel>& DataMemoryLabels() const { return dataMemoryLabels_; }
    // Counts the times the labels were emptied: the data-memory window relabels its rows when it
    // changes.
    int DataMemoryLabelsCleared() const { return dataMemoryLabelsCleared_; }

    // The name of input or output 0 to 100; empty for no name or another number.
    QString InputSymbolName(int point) const;
    QString OutputSymbolName(int point) const;
    void SetInputSymbolName(int point, const QString& name);
    void SetOutputSymbolName(int point, const QString& name);

    // Labels the data-memory addresses of a definition: one label per element ("POS(0)", "POS(1)"
    // for arrays), on the first byte of each element. "DEFSEM" and addresses outside the data
    // memory label nothing; an unknown definition type is reported as internal error 111123-1.
    void SetMemLabel(int address, const QString& name, const QString& defType, int count);

    // Empties the input and output symbol names and the data-memory labels, and counts the clear
    // in DataMemoryLabelsCleared, which has the data-memory window redraw its row labels.
    void ClearSymbolLabels();

    // Called together with ClearSymbolLabels wherever the program's symbols are reset; nothing
    // reads what it clears.
    void ClearSpareArrays() {}

    // "[" NAME "]" value for every EQU, EQUALS, SEQU and FEQU definition of the active program,
    // NAME in upper case, one after the other: shared by every document, like the names above.
    // The definition tables fill it; floating-point operands are read from it.
    const QString& FEquList() const { return fEquList_; }
    void ClearFEquList();
    void AddFEquEntry(const QString& entry);
    // Where the list first holds `key` ("[" NAME "]"), as FEquList().indexOf(key) finds it; -1
    // when it does not. A hash look-up while no name or value holds a bracket, which is how the
    // definition tables write it.
    qsizetype FindFEqu(const QString& key) const;

    // The "#EQU" symbols of the program's last preprocessing run: the preprocessor fills them,
    // hash commands, directives, definitions and operand reading resolve names through them.
    EquSymbolTable& EquSymbols() { return equSymbols_; }
    const EquSymbolTable& EquSymbols() const { return equSymbols_; }

    // The translator shows its Quick-lane alert once after each change of dialect.
    bool QuickLaneAlertShown() const { return quickLaneAlertShown_; }
    void NoteQuickLaneAlertShown() { quickLaneAlertShown_ = true; }
    // Another dialect is in force: the next Quick-lane form alerts again.
    void ForgetQuickLaneAlert() { quickLaneAlertShown_ = false; }

private:
    static constexpr int SymbolPoints = 101; // inputs and outputs 0 to 100

    int dataMemoryEnd_ = 0;
    QList<DataMemoryLabel> dataMemoryLabels_;
    int dataMemoryLabelsCleared_ = 0;
    QString inputSymbolNames_[SymbolPoints];
    QString outputSymbolNames_[SymbolPoints];
    QString fEquList_;
    QHash<QString, qsizetype> fEquIndex_; // "[" NAME "]" -> its first place in fEquList_
    bool fEquIndexed_ = true;             // no entry holds a bracket of its own
    EquSymbolTable equSymbols_;
    bool quickLaneAlertShown_ = false;
};

} // namespace morva

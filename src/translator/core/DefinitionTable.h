#pragma once
// The definition table of a document: the EQU family (EQU, EQUALS, SEQU, IEQU, OEQU, AIEQU,
// AOEQU, FEQU, MEQU) and the data-memory allocations (DEFBYTE, DEFWORD, DEFADDR, DEFTIME24,
// DEFLONG, DEFFLOAT, DEFSEM, DEFBLOCK) with the map of the data memory they take. It is built on
// demand by reading the document's lines, and it is the one place where a definition's name
// turns into a number: EqualsTable answers the translator, the simulator and the editor.
#include "instructions/core/OperandSymbols.h"
#include "translator/core/SymbolLines.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace morva {

class MemoryLabels;
struct TranslatorState;

// What the table needs of its document besides the lines it reads.
class DefinitionTableHost {
public:
    virtual ~DefinitionTableHost() = default;
    virtual int CaretLine() const = 0;
    // Selects the 0-based line in the editor.
    virtual void SelectLine(int line) = 0;
    // Resets the document's symbols and simulation state (clears this table too).
    virtual void RebuildSimulationContext() = 0;
    virtual void UpdateStatusBar() = 0;
    virtual void SetEditingEnabled(bool enabled) = 0;
    // A running program stops (the definitions it ran with are gone).
    virtual void StopRun() = 0;
};

// The kind lists of the table.
enum class DefinitionKind {
    IEqu, OEqu, AIEqu, AOEqu, FEqu, MEqu,
    DefByte, DefWord, DefAddr, DefTime24, DefLong, DefFloat, DefSem, DefBlock,
    Equ, // EQU, EQUALS and SEQU
};
inline constexpr int DefinitionKindCount = 15;

// One entry of a kind list.
struct DefinitionEntry {
    QString name;       // as written (upper case for FEQU)
    QString valueText;  // decimal text: the defined number, the address or the semaphore number
    qint32 value = 0;   // the same, rounded to a whole number
    qint32 count = 0;   // the element count of the DEF kinds and DEFBLOCK
    bool hasCount = false;
};

// One name that EqualsTable answers, in source order.
struct StoreEntry {
    QString name; // upper case
    qint32 value = 0;
};

// The bytes of the data-memory map.
namespace RamMark {
inline constexpr char Free = 0;
inline constexpr char Mequ = char(255);
inline constexpr char Allocated = char(170);
inline constexpr char Reserved = char(187); // reserved by DEFBLOCK, not yet given out
} // namespace RamMark

// True when the (comment-free) line holds an EQU-family definition.
bool IsEquLine(const QString& text);

// The note that messages about names add, on the rule for labels of NVEM0 data lines.
QString Nvem0LabelNote();

class DefinitionTable {
public:
    // The table reads its lines through `lines` (the document's text, or its preprocessed copy
    // while it is translated) and the operands of its lines through `symbols`.
    // The definitions label the data memory and the inputs and outputs in labels.
    DefinitionTable(const SymbolLines& lines, DefinitionTableHost& host, OperandSymbolSource& symbols,
                    MemoryLabels& labels, TranslatorState& translator);

    // The request service:
    //   ""  clears the table (0);           "#" the number of free data-memory bytes;
    //   "$" makes SymbolListing (0);        "@" makes DebugSymbolLines (0);
    //   "!" builds the table unless built (0, or -3 after a definition error);
    //   a name: its value, -1 undefined, -3 definition error. The request text becomes its
    //   "#EQU" resolution.
    // A build for an item of a byte list (`use`) lets a definition repeat a name that the
    // document defines (EditorSymbolNames).
    qint32 EqualsTable(QString& request, NameUse use = NameUse::Operand);
    // True when the last name request answered -1 because the name is not defined, after its
    // box; false when -1 is the value a definition gives the name.
    bool UndefinedNameReported() const { return undefinedNameReported_; }

    bool IsBuilt() const { return built_; }
    const QString& SymbolListing() const { return symbolListing_; }
    const QString& DebugSymbolLines() const { return debugSymbolLines_; }

    const QList<StoreEntry>& Store() const { return store_; }
    const QList<DefinitionEntry>& List(DefinitionKind kind) const { return lists_[int(kind)]; }
    // One byte per data-memory address (RamMark values).
    const QByteArray& RamMap() const { return ramMap_; }
    int FreeBytes() const;
    int SemaphoreByte() const { return semaphoreByte_; }
    int SemaphoreBitsUsed() const { return semaphoreBitsUsed_; }
    bool DefSeen() const { return defSeen_; }
    // The labels and FEquList that the definitions write.
    MemoryLabels& SymbolLabels() { return memoryLabels_; }
    TranslatorState& Translator() { return translator_; }

    // Empties the table (FEquList, shared by every document, with it) and takes the names that
    // its definitions entered out of EditorSymbolNames again.
    void Clear();

    // The line whose definition failed the last build; -1 when none has failed since the table
    // was last emptied.
    int FailedLine() const { return failedLine_; }

private:
    void reset();
    int build(NameUse use);
    int equLine(QString text, int line, NameUse use);
    int defLine(QString text, int line, NameUse use);
    // Shows a definition error with the line's tag, selects the line and rebuilds the context.
    int definitionError(const QString& message, int line);
    qint32 undefinedName(const QString& name);
    void addStore(const QString& upperName, qint32 value);
    // Enters a definition's name in EditorSymbolNames; false when the document defines it
    // already (an item of a byte list may repeat it).
    bool enterName(const QString& upperName, NameUse use);
    // Gives out n bytes from `start` on (DEFBLOCK-reserved bytes first); -1 when there is no room.
    int allocate(qint64 n, int start);
    int findRun(char mark, qint64 n, int start) const;
    // Marks count bytes from `from` on.
    void markRam(qint64 from, qint64 count, char mark);

    const SymbolLines& lines_;
    DefinitionTableHost& host_;
    OperandSymbolSource& symbols_;
    MemoryLabels& memoryLabels_;
    TranslatorState& translator_;
    bool built_ = false;
    bool building_ = false;
    bool undefinedNameReported_ = false;
    int failedLine_ = -1;
    QList<StoreEntry> store_;
    QHash<QString, int> storeIndex_;
    QSet<QString> enteredNames_; // the names this table entered in EditorSymbolNames
    QList<DefinitionEntry> lists_[DefinitionKindCount];
    QByteArray ramMap_;
    int firstFree_ = 0;     // no byte below it is free
    qint64 reservedBytes_ = 0;
    bool defSeen_ = false;
    int semaphoreByte_ = 0;
    int semaphoreBitsUsed_ = 0;
    QString symbolListing_;
    QString debugSymbolLines_;
};

} // namespace morva

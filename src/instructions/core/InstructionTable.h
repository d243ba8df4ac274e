#pragma once
// The instruction table of the dialect in force: the entries that the last build admitted, the
// index text that lists them, the keyword lists of the editor's colouring, and the look-ups of
// the translator, the executor and the keyword help. A build runs AddEntry with "Reset_Table",
// then once per vocabulary row, then with "End_Of_Table" (BuildInstructionTable does all three).
#include "instructions/core/OperandTypes.h"
#include "instructions/core/VocabularyFiles.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace morva {

// Stored names are cut or padded to this many characters.
inline constexpr int InstructionNameWidth = 18;

// One entry of the table.
struct InstructionRecord {
    qint16 Opcode = 0;
    qint16 SecondByte = 255; // 255: the opcode is one byte
    QString Name;            // upper case, without a leading "#", blank-padded to 18 characters
    qint16 OperandType = 0;
    qint16 PadKey = 0;       // keypad row * 16 + column, 0 for none
    qint16 Length = 0;       // bytes in the board image
    QString Flags;           // flow character ("N", "Y", "X"), then "Y" for task-queue only
    bool IsInstruction = false;
    bool IsIndexed = false;
    QString HelpId;

    QString TrimmedName() const;
    QChar FlowChar() const;
    bool TaskOnly() const;
};

// The answers of LookupInstruction. A path leaves the fields it does not name as the caller set
// them.
struct InstructionLookup {
    int opcode = 0;       // -2: not in the vocabulary of the dialect in force
    int secondByte = 255;
    OperandType operandType = OperandType::None; // Macro: a macro form, QuickLane: a hidden form
    int length = 0;       // plus 1 for a "NOJ:" or "IASJ:" prefix on a direct hit
    QString flowChar;
    bool isIndexed = false;
    bool isInstruction = false;
    bool taskOnly = false;
    bool iasjFlag = false;
    bool nojFlag = false;
    QString helpId;
};

// The table of the dialect in force: the entries of the last build, with their names hashed for
// the look-ups, the index text, the name lists and the files every build leaves behind. The
// instruction set (InstructionSet) holds the one the program uses.
class InstructionTable {
public:
    // The entries of the last build, in the order they were admitted. Every reader stops at the
    // end of the list (the slot after the last entry is always empty).
    const QList<InstructionRecord>& Entries() const { return entries_; }
    int Count() const { return int(entries_.size()); }

    // "<" NAME ">" and two characters holding the entry's index (high, low) for every entry.
    const QString& Index() const { return index_; }

    // Names in the vocabulary's own letter case, separated by the character with code 10.
    const QString& InstructionNames() const { return instructionNames_; }
    const QString& DirectiveNames() const { return directiveNames_; }

    // Takes one vocabulary row for the build of `dialect` (-1: "Anything goes"). `name` is
    // trimmed, and for an admitted row upper-cased and stripped of a leading "#". The
    // pseudo-names "Reset_Table" and "End_Of_Table" start and finish a build and its vocabulary
    // files.
    void AddEntry(bool isInstruction, int dialect, QString& name, int opcode, int secondByte, int operandType,
                  int padKey, int length, int minDialect, int min32Dialect, const QString& excludedDialects,
                  const QString& flags, const QString& helpId);

    // Finds a mnemonic in any letter case: the name itself, then its hidden form ("$" NAME), then
    // its macro form ("!" NAME). Strips a "NOJ:" and an "IASJ:" prefix from `mnemonic`, and the
    // mark of a form written as the vocabulary writes it ("!RAZED_Cls" is RAZED_Cls).
    void LookupInstruction(QString& mnemonic, InstructionLookup& result) const;

    // The opcode byte, and the second byte unless it is 255, as characters, of the entry whose
    // stored name is exactly `name` (upper case); empty when the table has no such entry.
    QString OpcodeBytes(const QString& name) const;

    // Empties the table, the index and the name lists (the state before the first build); the
    // program's run stays.
    void Reset()
    {
        const ProgramRun* run = files_.ProgramRunOf();
        *this = InstructionTable();
        files_.SetProgramRun(run);
    }
    // The program's run, whose switches the build's files follow (none: no switches).
    void SetProgramRun(const ProgramRun* run) { files_.SetProgramRun(run); }

private:
    // The entries by upper-case name, with the entries of the name's hidden ("$" NAME) and macro
    // ("!" NAME) forms beside its own, so that a look-up that misses the name itself finds either
    // form without hashing the name again. Open addressing over a power-of-two table; the names
    // are hashed as they stand (upper case), FNV-1a over their UTF-16 units.
    class NameTable {
    public:
        struct Forms {
            qint32 plain = -1;  // the entry of the name itself
            qint32 hidden = -1; // of "$" NAME
            qint32 macro = -1;  // of "!" NAME
        };
        const Forms* find(QStringView name) const;
        // The entry `index` under its full name, and as a form of the name behind a "$" or "!".
        void insert(const QString& name, qint32 index);

    private:
        struct Slot {
            QString key;
            Forms forms;
            bool used = false;
        };
        Forms& slot(const QString& name);
        void grow();

        QList<Slot> slots_;
        qsizetype used_ = 0;
    };

    void startBuild(int dialect);
    void finishBuild();
    void addToNameLists(QString& name, bool isInstruction, int operandType);
    void fillFromEntry(qint32 index, InstructionLookup& r) const;

    QList<InstructionRecord> entries_;
    QList<QString> flowTexts_; // each entry's flow character as a text, as look-ups hand it out
    NameTable byName_;
    QString index_;
    QString instructionNames_;
    QString directiveNames_;
    VocabularyFiles files_;
    // The key of the last look-up, kept so that its room serves the next one: a look-up is made
    // for every line of every pass. The table is read on the GUI thread only.
    mutable QString lookupKey_;
};

// The characters with codes n, n+1 ... 255; empty when n is above 255 (n below 0 counts as 0).
QString CharsFrom(int n);

} // namespace morva

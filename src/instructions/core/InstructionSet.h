#pragma once
// The instruction set of the program: the vocabulary of the dialect in force (its table), the
// dialect in force and the one the table was built for, and the dialect the linked board
// reported. app/ makes the one the program uses and hands it to the parts that read it: the
// translator (through its values), the simulator's executor, the editor's colouring and keyword
// help, the instruction keypad, the board (CurrentBoard) and the Dialects window. Tests make
// their own.
#include "instructions/core/InstructionTable.h"

#include <QString>

namespace morva {

class InstructionSet {
public:
    // The table of the last build (empty before the first).
    const InstructionTable& Table() const { return table_; }
    InstructionTable& Table() { return table_; }
    // The program's run, whose "/CompTestFile" switch the table's builds follow.
    void SetProgramRun(const ProgramRun* run) { table_.SetProgramRun(run); }

    // The dialect in force (-1 "anything goes"; 0 until the first selection).
    int CurrentDialect() const { return currentDialect_; }
    void SetCurrentDialect(int dialect) { currentDialect_ = dialect; }
    // The dialect the table was built for by SelectDialect; -2 while none is built.
    int TableDialect() const { return tableDialect_; }
    void SetTableDialect(int dialect) { tableDialect_ = dialect; }
    bool VocabularyBuilt() const { return tableDialect_ != -2; }
    // The dialect the connected board reported (0 when it reported none it knows; -1 before).
    int BoardDialect() const { return boardDialect_; }
    void SetBoardDialect(int dialect) { boardDialect_ = dialect; }
    // The dialects that never admit the serial-device rows, as a text of their codes.
    const QString& TspDialectSet() const { return tspDialectSet_; }
    void SetTspDialectSet(const QString& dialects) { tspDialectSet_ = dialects; }

private:
    InstructionTable table_;
    int currentDialect_ = 0;
    int tableDialect_ = -2;
    int boardDialect_ = -1;
    QString tspDialectSet_;
};

} // namespace morva

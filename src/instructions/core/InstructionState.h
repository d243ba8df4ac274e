#pragma once
// The instruction set's own values: the dialect in force and the one its vocabulary was built
// for, the board's dialect, and the scratch of operand reading. Other subsystems read and change
// them through the functions below; InstructionValues() is for the instruction set's own files
// (and tests). ResetInstructionState() restores the start-up values (tests).
#include <QString>

namespace morva {

struct InstructionState {
    int CurrentDialect = 0; // 0 until the first selection
    int TableDialect = -2; // no vocabulary built yet
    int BoardDialect = -1;
    QString TspDialectSet;           // dialects that never admit the serial-device rows
    bool DataListParsing = false;    // true while a byte list is parsed
};

InstructionState& InstructionValues();
void ResetInstructionState();

// The dialect in force (-1 "anything goes"; 0 until the first selection).
int CurrentDialect();
void SetCurrentDialect(int dialect);
// The dialect the vocabulary was built for; -2 while none is built.
int TableDialect();
// The dialect the connected board reported (0 when it reported none it knows).
int BoardDialect();
void SetBoardDialect(int dialect);
// True while a byte list is read (its names may be the document's own symbols).
bool ParsingDataList();

} // namespace morva

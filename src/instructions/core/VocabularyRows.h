#pragma once
// The instruction vocabulary of every dialect as constant rows, and the build that hands them,
// in order, to a table's AddEntry. The rows themselves live in VocabularyRows.inc.
#include <QString>
#include <QtGlobal>

#include <span>

namespace morva {

class InstructionTable;

// Which dialects a row leaves out, besides its MinDialect and Min32Dialect bounds.
enum class DialectExclusion : quint8 {
    None,
    From7,           // dialects 7 and up (the hidden forms of the oldest boards)
    From16,          // dialects 16 and up (older forms of the timed waits and Pause)
    Dialects14And15, // the two dialects without non-volatile memory
    TspSet,          // dialects 0-13 and 20-99: the serial-device instructions
};

// The arguments of one AddEntry call, in AddEntry's order (without the dialect).
struct VocabularyRow {
    bool isInstruction;
    const char* name; // as written: mixed case, with its "#", "!" or "$" mark
    qint16 opcode;
    qint16 secondByte;
    qint16 operandType;
    qint16 padKey;
    qint16 length;
    qint16 minDialect;
    qint16 min32Dialect;
    DialectExclusion excluded;
    const char* flags;
    const char* helpId;
};

// All rows, in build order.
std::span<const VocabularyRow> VocabularyRows();

// The exclusion text of a row: one character per excluded dialect, its code the dialect.
QString ExclusionText(DialectExclusion exclusion);

// Every row through AddEntry for the dialect (-1: "Anything goes").
void AddVocabularyRows(InstructionTable& table, int dialect);

// A whole build: "Reset_Table", every row, "End_Of_Table".
void BuildInstructionTable(InstructionTable& table, int dialect);

} // namespace morva

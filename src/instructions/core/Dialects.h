#pragma once
// Dialects: the instruction repertoire of one generation of boards. The valid numbers are 0 to
// 29, 100, 101 and -1 ("Anything goes", every instruction admitted); -1 is stored as 65535 where
// a dialect is kept as an unsigned 16-bit number. Dialects below 16 and from 16 up are
// incompatible program generations.
#include <QString>

namespace morva {

class InstructionSet;
class MemoryLabels;

inline constexpr int AnythingGoes = -1;

// 0 to 29, 100, 101 or -1. Nothing is wrapped: 65536 + 5 is not dialect 5.
bool IsValidDialect(qint64 d);

// Subroutine levels of the simulated processor: 6 for dialects 12 and up and for -1, else 4.
int SubStackSize(int d);

// The characters with the codes 0 to 13 and 20 to 99: the dialects that never admit the
// serial-device instructions.
QString TspDialectCodes();

// What follows the dialect in force outside the instruction set: the board types offered and the
// depth of the simulated processor's subroutine stack; once the Dialects window has put a dialect
// in force, the I/O panel laid out afresh and the register rows that the dialect shows.
class DialectFollowers {
public:
    virtual ~DialectFollowers() = default;
    virtual void RebuildBoardTypes() = 0;
    virtual void SetSubStackSize(int levels) = 0;
    virtual void RefreshIOPanel() = 0;
    // The dialect's low byte.
    virtual void ShowDialectRows(int dialectByte) = 0;
};

// Puts the dialect in force in the instruction set and rebuilds what depends on it: the
// board-type list, the subroutine stack size and the instruction vocabulary; the next Quick-lane
// form alerts again (labels). Nothing happens when the vocabulary was last built for d. The
// caller makes sure d is valid.
void SelectDialect(InstructionSet& instructions, int d, DialectFollowers& followers, MemoryLabels& labels);

// Whether a program translated for one dialect fits a board of another (both as decimal text,
// 65535 meaning -1): 0 the same, -2 different generations, -1 otherwise (the user is asked).
// Records the board's dialect as the instruction set's BoardDialect.
int CompareDialects(InstructionSet& instructions, const QString& boardDialect, const QString& programDialect);

// The main window's dialect field after the dialect was applied: "D = 16", "D = -1 (Anything goes)".
QString DialectFieldCaption(int d);
// The entry box's text for a dialect: "Anything goes" for -1, else the number.
QString DialectEntryText(int d);
// The dialect an entry box text asks for (its leading number rounded, halves to even; "Anything
// goes" is -1); -32768 - 1 when the number does not fit 16 bits. The caller tests validity.
qint64 DialectFromEntry(const QString& entry);

// The explanation the Dialects window shows.
QString DialectHelpText();

} // namespace morva

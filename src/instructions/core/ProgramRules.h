#pragma once
// Small routines beside operand reading: the data-memory address of indexed and task-queue
// instructions, the last-address field of a board image, and the one board-specific rule.
#include <QByteArray>
#include <QString>
#include <optional>

namespace morva {

// What the address of an instruction depends on besides its operand: the prefixes of the
// instruction and the simulated processor's registers I and J.
struct AddressOffsets {
    bool noj = false;         // "NOJ:" prefix
    bool iasj = false;        // "IASJ:" prefix
    bool inTaskQueue = false; // the instruction runs inside the task queue
    qint16 i = 0;             // register I
    qint16 j = 0;             // the running task's J register
};

// The data-memory address an instruction works on: the address plus register I (indexed forms
// and the "IASJ:" prefix) or J (inside the task queue) times the scale (0: the form's own
// multiplier). Empty when the sum leaves the 16-bit range (an overflow error for the caller).
std::optional<qint16> EffectiveAddress(qint16 address, bool isIndexed, qint16 scale, const AddressOffsets& offsets);

// The image with bytes 47 and 48 (counting from 1) set to the address of its last byte, high
// byte first, when both are 0; otherwise unchanged.
QByteArray StampImageLength(const QByteArray& image);

// Empty, or the message of the one board rule (a Kex730 cannot mix AnOutA/AnOutB with OBCA),
// given the board the program is written for and what the program uses.
QString CheckBoardRules(const QString& boardName, bool usesAnOut, bool usesObca);

} // namespace morva

#pragma once
// One source line as the families of instructions see it: the record, where names in its operand
// are looked up, and its mnemonic as read.
#include "instructions/core/OperandSymbols.h"
#include "instructions/core/OperandTypes.h"
#include "shell/core/windows/CallArgs.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "simulator/core/run/SimulatorState.h"

#include <QString>

namespace morva {

// The member of its family that a line was decoded to: the family's table and the index in it.
// An empty one (no table) leaves the family to look the mnemonic up.
struct DecodedMember {
    const void* table = nullptr;
    int index = -1;
};

// The value of a line's operand written as a number (no name in it), kept with the line once
// read: such a value does not change while the text does not.
struct OperandMemo {
    QString text; // the operand read, held so that a line handing in the same text is known
    int mask = -1;
    qint32 value = 0;
};

// One line as the families see it.
struct InstructionCall {
    LineRecord& record;
    OperandSymbolSource& symbols; // where names in the operand are looked up
    QString line;     // the line's number as it came in (element 1 before it was cleared)
    QString mnemonic; // as written, without its prefix and the I of an indexed form
    QString upper;    // the same, upper case
    bool indexed = false;
    OperandType operandType = OperandType::None; // as the vocabulary gives it
    // The prefixes, index register, J and task-queue flag that address offsets read; none: no
    // offsets.
    const SimulatorState* processor = nullptr;
    DecodedMember member{}; // found when the line was decoded
    OperandMemo* operandMemo = nullptr; // where the line keeps its operand's value

    QString operand() const { return record.at(FieldOperand); }
    QString label() const { return record.at(FieldLabel); }
    // Ends the instruction with a message for the step routine to show.
    int fail(const QString& message)
    {
        record[FieldLine] = message;
        return OutcomeError;
    }
};

} // namespace morva

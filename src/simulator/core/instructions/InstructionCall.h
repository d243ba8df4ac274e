#pragma once
// One source line as the families of instructions see it: the record, where names in its operand
// are looked up, and its mnemonic as read.
#include "instructions/core/OperandSymbols.h"
#include "instructions/core/OperandTypes.h"
#include "shell/core/windows/CallArgs.h"
#include "simulator/core/run/SimulatorCodes.h"
#include "simulator/core/run/SimulatorState.h"

#include <QString>
#include <array>

namespace morva {

// The member of its family that a line was decoded to: the family's table and the index in it.
// An empty one (no table) leaves the family to look the mnemonic up.
struct DecodedMember {
    const void* table = nullptr;
    int index = -1;
};

// The values of a line's operand parts written as numbers (no name in them), kept with the line
// once read: such a value depends on nothing but its text and the kind mask, so a part is known
// again by an equal text; an edited operand reads anew.
struct OperandMemo {
    struct Part {
        QString text; // the part as read
        int mask = -1;
        qint32 value = 0;
    };
    static constexpr int Parts = 3; // "a,b,label" has three
    std::array<Part, Parts> parts{};
    int next = 0; // the part to overwrite next
};

// One line as the families see it.
struct InstructionCall {
    LineRecord& record;
    OperandSymbolSource& symbols; // where names in the operand are looked up
    QString line;     // the line's number as it came in (element 1 before it was cleared)
    // Held by the executor for as long as the vocabulary stands, so not copied per line.
    const QString& mnemonic; // as written, without its prefix and the I of an indexed form
    const QString& upper;    // the same, upper case
    bool indexed = false;
    OperandType operandType = OperandType::None; // as the vocabulary gives it
    // The prefixes, index register, J and task-queue flag that address offsets read; none: no
    // offsets.
    const SimulatorState* processor = nullptr;
    DecodedMember member{}; // found when the line was decoded
    OperandMemo* operandMemo = nullptr; // where the line keeps its operand's value

    // The operand in place in the record (read it before writing the record's operand).
    const QString& operand() const
    {
        static const QString none;
        const QStringList& items = record.list();
        return FieldOperand <= items.size() ? items.at(FieldOperand - 1) : none;
    }
    QString label() const { return record.at(FieldLabel); }
    // Ends the instruction with a message for the step routine to show.
    int fail(const QString& message)
    {
        record[FieldLine] = message;
        return OutcomeError;
    }
};

} // namespace morva

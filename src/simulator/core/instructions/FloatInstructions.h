#pragma once
// The floating-point instructions as the executor runs them: the W tests and the conditional
// jumps on W (from the unit's comparison and class answers), the moves between W and the tick
// counter or U (FSTSINCEMARK, FIXTOU, FLOATFROMU), and every other F-prefix instruction, which
// goes to the floating-point unit with its operand evaluated and whose status the executor acts
// on (R, X and the stack, a timer, the pulse of output 0).
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"

namespace morva {

int ExecuteFloatingPointInstruction(InstructionCall& call, ProcessorState& processor, const SimulatorPorts& ports);

// The scale by which an F-prefix instruction's address operand takes the line's register offset
// (-1: the value as written), under the vocabulary built for tableDialect.
int FloatOperandScale(const QString& upperMnemonic, int tableDialect);

// The W test an upper-case mnemonic decodes to; none for the other members.
DecodedMember DecodeFloatMember(const QString& upper);

} // namespace morva

#pragma once
// The instructions that work on the registers alone: constants, moves round the register
// stack, 8-bit addition and subtraction with the carry in bit 0 of R, Boolean and bitwise
// logic, rotates and comparisons.
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/instructions/InstructionFamilies.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"
#include "simulator/core/run/RegisterWindowModel.h"

namespace morva {

// Executes one member; outcome 0, or -2 for an operand that is no byte number.
int ExecuteRegisterInstruction(RegisterOp op, InstructionCall& call, ProcessorState& processor);

} // namespace morva

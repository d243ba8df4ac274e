#pragma once
// The routines that several instruction families share: the two-argument split, the address an
// operand names, and the conditional jump, subroutine call and return by which the control-flow,
// data-memory and semaphore families move the program.
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/instructions/InstructionFamilies.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"
#include "simulator/core/run/RegisterWindowModel.h"

#include <optional>

namespace morva {

// Start-up log lines "Returning to line" written per run at the most.
inline constexpr int MaxLoggedReturns = 1000;

struct TwoArguments {
    QString first;
    QString second;
};

// The operand split at its first comma, which must be neither its first nor its last
// character; the parts are not trimmed.
std::optional<TwoArguments> SplitTwoArguments(const QString& operand);
// mnemonic & " instruction should have two arguments."
QString TwoArgumentsMessage(const QString& mnemonic);

// A byte number operand (0 to 255); -1 for anything else.
int ByteOperand(InstructionCall& call, const QString& text);
// Two byte numbers separated by a comma. Without the comma the step fails with
// TwoArgumentsMessage, with a part that is not a byte number it fails with invalid.
std::optional<std::pair<int, int>> TwoByteOperands(InstructionCall& call, const QString& invalid);

struct ThreeArguments {
    QString first;
    QString second;
    QString third;
};
// The two-argument split applied to the operand and then to what follows its first comma.
std::optional<ThreeArguments> SplitThreeArguments(const QString& operand);
// mnemonic & " instruction should have three arguments."
QString ThreeArgumentsMessage(const QString& mnemonic);

// The operand "input,label" of the input jumps: the input number (a byte without T and F,
// through the register offset of the line) and a line label. Empty after call.fail with the
// reason.
struct InputAndLabel {
    int input = 0;
    QString label;
};
std::optional<InputAndLabel> SplitInputAndLabel(InstructionCall& call);

// The value of the operand text (the line's operand or a part of it) under the mask, as
// OperandValue reads it; a number already read for the line is taken from its memo.
qint32 LineOperandValue(InstructionCall& call, const QString& text, int mask);

// The data-memory address an operand names: an empty operand of an indexed form is 0, anything
// else a byte value without T and F; then the register offset of the line (EffectiveAddress)
// with the scale, unless the scale is negative (the value as written). Empty after call.fail
// with the reason.
std::optional<int> ResolveAddress(InstructionCall& call, const QString& operand, int scale);
// A value already read, passed through the register offset of the line. Empty when the offset
// leaves the 16-bit range.
std::optional<int> OffsetAddress(const InstructionCall& call, int address, int scale);

// Outcome 0: with the condition, element 1 becomes the label (refused when it is missing or no
// line label); without it element 1 stays empty (the next line).
int JumpIfCondition(InstructionCall& call, bool condition, const QString& label);
// With the condition: refused when the return stack is full or the label missing or refused;
// otherwise the line goes on the return stack and the label into element 1 (outcome 0).
int CallSubroutine(InstructionCall& call, ProcessorState& processor, bool condition, const QString& label);
// With the condition: refused when nothing is on the return stack, or when inside the task
// queue the call was made before the task ran; otherwise the top address into element 1
// (outcome 2, go on after that line). Without it: outcome 0.
int ReturnFromSubroutine(InstructionCall& call, ProcessorState& processor, bool condition);

} // namespace morva

#pragma once
// The codes the simulator's callers use: the result of executing one line, the step states of
// the task queue, the register window's name, settings section and requests, and the reset
// request of the peripheral windows.
#include <QString>
#include <QStringList>

namespace morva {

// The result of executing one source line (ExecuteInstruction, ExecuteTaskInstruction).
enum StepOutcome : int {
    OutcomeNext = 0,    // element 1 empty: the next line holding code; a label or number: go there
    OutcomeBranch = 1,  // element 1: n, go to the n-th TARGET line after this line
    OutcomeReturn = 2,  // element 1: a line number, go on after that line
    OutcomeWait = 3,    // the instruction waits inside the task queue: the task yields
    OutcomeError = -2,  // element 1: the message, empty when it was shown already
};

// Element 6 of a line record: how a line runs inside the task queue.
enum StepState : int {
    StepOutsideQueue = 0, // outside the task queue
    StepFirstRun = 1,     // the line runs afresh inside the queue
    StepStillWaiting = 2, // a waiting instruction is resumed
};

// The fields of a line record (LineRecord), numbered from 1.
enum LineField : int {
    FieldLine = 1,        // in: the 0-based line number; out: message or jump target
    FieldLabel = 2,
    FieldMnemonic = 3,
    FieldOperand = 4,     // the first operand token
    FieldOperandText = 5, // everything after the mnemonic
    FieldStepState = 6,
    FieldLineCount = 9,
    FieldRawText = 10,
};

// The register window (frmVP).
inline const QString RegisterWindowName = QStringLiteral("frmVP");
inline const QString RegisterSettingsSection = QStringLiteral("[VP]");

enum RegisterWindowRequest : int {
    VpResetProcessor = 0,
    VpLoadSettings = 1,
    VpSaveSettings = 2,
    VpExecuteInstruction = 3,
    VpLinkStateChanged = 4,
    VpSetSubStackSize = 5,
    VpRememberVisibility = 6,
    VpCountInput7Edge = 7,
    VpFitRegisterRows = 8,
    VpSetCounterC = 9,
    VpGetX = 10,
    VpSetTaskContext = 11,
    VpPopX = 12,
};

// Request 0 of every simulated peripheral window.
enum PeripheralRequest : int { ResetPeripheral = 0 };

// The registers by index: X, Y, Z and T are the stack (X on top), C the input-7 count-down,
// I the index register, R the result register (bit 0 the carry).
enum RegisterIndex : int { RegX = 0, RegY = 1, RegZ = 2, RegT = 3, RegC = 4, RegI = 5, RegR = 6 };
inline constexpr int RegisterCount = 7;

} // namespace morva

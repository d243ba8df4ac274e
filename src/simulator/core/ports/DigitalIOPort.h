#pragma once
// What the I/O instructions need of the simulated digital inputs and outputs: reading inputs,
// key presses and outputs, writing outputs one at a time or under a mask, the output pulse and
// the waits for an input. The digital I/O model implements it (peripherals/io/core/DigitalIO).
// A refusal carries the message the step shows.
#include "simulator/core/ports/DataMemoryPort.h"

#include <QString>

namespace morva {

// A value, or the refusal with its message.
using IoAnswer = MemoryAnswer;

// What a wait or a key read looks for in an input.
enum class InputTest {
    On,    // the input is on
    Off,   // the input is off
    KeyOn, // a key press not read yet (consumed); on a plain input, as On
    Never, // an unknown mode: never matches
};

// "ON", "OFF", "KON"; any other text never matches.
InputTest InputTestFromText(const QString& mode);

// The results of the waits.
enum WaitResult : int {
    WaitEnded = 0,        // WaitInput: the run flag was cleared; TimedWaitInput: timed out or failed by the user
    WaitMatched = 1,
    WaitBroken = 2,       // TimedWaitInput: the run flag was cleared
};

// What a wait for something other than an input looks for, tested each time round its loop.
class WaitCondition {
public:
    virtual ~WaitCondition() = default;
    virtual bool Met() = 0;
};

class DigitalIOPort {
public:
    virtual ~DigitalIOPort() = default;

    // 1 when the input (or, on a shared terminal, its output) is on, else 0.
    virtual IoAnswer ReadInput(int input) = 0;
    // 1 for a key press the program has not read yet (the read consumes it), else 0.
    virtual IoAnswer ReadKeyInput(int input) = 0;
    virtual IoAnswer WriteOutput(int output, bool on) = 0;
    // 1 when the output is on (in the older dialects also while a pulse runs on it).
    virtual IoAnswer ReadOutput(int output) = 0;
    // Eight points from first, the first in bit 0.
    virtual IoAnswer ReadInputByte(int first) = 0;
    virtual IoAnswer ReadOutputByte(int first) = 0;
    // The outputs first + k whose mask bit k is set take bit k of value.
    virtual IoAnswer WriteOutputByte(int first, int mask, int value) = 0;
    // Keeps the output on for length + 5 instruction steps (point 0 to 100).
    virtual void StartPulse(int output, qint32 length) = 0;
    virtual void ResetKeyLatches() = 0;
    // Whether reading a key input beeps (KBEEPON, KBEEPOFF; on as the program starts).
    virtual void SetKeyBeep(bool on) = 0;
    virtual bool KeyBeep() const = 0;

    // Waits until the input passes the test (WaitMatched) or the run flag is cleared
    // (WaitEnded); periods receives the quarter seconds waited. The caller sets the run flag
    // (IsRunning) for the wait, so that Break ends it also while single-stepping, and sends
    // EndWait afterwards.
    virtual IoAnswer WaitInput(int input, InputTest test, int& periods) = 0;
    // The same wait, until the condition is met; the input's label blinks meanwhile. Refuses an
    // input that does not exist, as WaitInput does.
    virtual IoAnswer WaitUntil(int input, WaitCondition& condition, int& periods) = 0;
    // The same for at most timeoutUnits of 10 ms; elapsed receives the units that passed.
    virtual IoAnswer TimedWaitInput(int input, qint32 timeoutUnits, InputTest test, int& elapsed) = 0;
    // Ends what a wait shows (hidden labels, the countdown caption).
    virtual void EndWait() = 0;
};

} // namespace morva

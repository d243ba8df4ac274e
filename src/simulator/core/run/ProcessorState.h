#pragma once
// The simulated processor: its registers, the subroutine return stack, the time counters and
// the state the task queue shares with the executor. The registers, J, the task-queue flag and
// the prefixes of the instruction being executed are its Flags (SimulatorState.h), which an
// instruction's address offsets read.
#include "simulator/core/run/SimulatorCodes.h"
#include "simulator/core/run/SimulatorState.h"

#include <QString>
#include <vector>

namespace morva {

class ProcessorState {
public:
    // The return stack holds at least this many and at most this many levels.
    static constexpr int MinSubStackSize = 2;
    static constexpr int MaxSubStackSize = 255;
    // The time an instruction takes on the quadrature counter, in seconds.
    static constexpr double SecondsPerInstruction = 0.00005;

    ProcessorState();

    SimulatorState& Flags() { return shared_; }
    const SimulatorState& Flags() const { return shared_; }

    qint16& Register(int index) { return shared_.Registers[index]; }
    qint16 Register(int index) const { return shared_.Registers[index]; }
    qint16& X() { return shared_.Registers[RegX]; }
    qint16& Y() { return shared_.Registers[RegY]; }
    qint16& Z() { return shared_.Registers[RegZ]; }
    qint16& T() { return shared_.Registers[RegT]; }
    qint16& C() { return shared_.Registers[RegC]; }
    qint16& I() { return shared_.Registers[RegI]; }
    qint16& R() { return shared_.Registers[RegR]; }
    qint16& JRegister() { return shared_.JRegister; }
    qint16 JRegister() const { return shared_.JRegister; }
    bool InTaskQueue() const { return shared_.InTaskQueue; }
    void SetInTaskQueue(bool on) { shared_.InTaskQueue = on; }

    // T = Z, Z = Y, Y = X; X keeps its value.
    void PushStack()
    {
        qint16* r = shared_.Registers;
        r[RegT] = r[RegZ];
        r[RegZ] = r[RegY];
        r[RegY] = r[RegX];
    }
    // X = Y, Y = Z, Z = T; T keeps its value.
    void PopStack()
    {
        qint16* r = shared_.Registers;
        r[RegX] = r[RegY];
        r[RegY] = r[RegZ];
        r[RegZ] = r[RegT];
    }
    // X, then the stack pops.
    qint16 PopX()
    {
        const qint16 x = X();
        PopStack();
        return x;
    }

    // Registers, subroutine depth, tick counter, time marks and instruction count to 0. J, the
    // time scale, the tick accumulators and the shadow memory keep their values.
    void Reset();

    // The allowed subroutine nesting, kept within MinSubStackSize..MaxSubStackSize; a change
    // empties the return stack.
    int SubStackSize() const { return subStackSize_; }
    // False when n is the size in force already (nothing changes).
    bool SetSubStackSize(int n);

    // The return addresses (0-based line numbers as decimal text) below GosubDepth.
    QString& ReturnEntry(int index) { return returnStack_[size_t(index)]; }

    qint16 GosubDepth = 0;
    qint16 TaskGosubBase = 0;     // GosubDepth when the task queue started
    qint32 StTicks = 0;           // simulated 10 ms ticks, 0..16,777,215
    qint32 TimeMark = 0;          // tick count of MARKTIME, PAUSE and the task switch
    qint32 TaskQueueNow = 0;      // StTicks at the last task switch
    qint16 TimeScale = 1;         // time units (50 us) per executed instruction
    qint16 InstructionsSinceYield = 0;
    qint16 Tick10Accumulator = 0;
    qint16 Tick100Accumulator = 0;
    qint16 Tick10Count = 0;
    qint16 Tick100Count = 0;
    qint32 LastPauseElapsed = 0;
    qint16 ShadowMemory[256] = {};

    // Task queue state read by the executor: RUNTASKSFOREVER has run (Run > Reset clears it).
    bool RunForeverMode = false;

    // The simulated PERMRECALL's report about the permanent store: 0 OK, 1 old, 2 no data.
    int PermRecallMode = 0;
    // A PERMSTORE that could not write the store has said so (once while the program runs).
    bool PermStoreFailureReported = false;

    // "Returning to line" lines written to the start-up log since Run > Reset or the start of Go.
    int LoggedReturns = 0;

    // Set when Reset or Set Next moves the highlight while an instruction waits: the wait
    // ends at its next look at the flag (besides IsRunning). Each instruction starts with it
    // cleared.
    bool EndWaitRequested = false;

private:
    SimulatorState shared_;
    int subStackSize_ = 4;
    std::vector<QString> returnStack_;
};

} // namespace morva

#pragma once
// The instruction executor: executes one source line on the simulated processor and returns
// the StepOutcome by which the step routine moves the highlighted line. It checks the
// instruction against the dialect in force, counts the instructions of a running task, advances
// simulated time by one instruction and hands the line to the family that executes it.
#include "instructions/core/InstructionSet.h"
#include "shell/core/windows/CallArgs.h"
#include "simulator/core/clock/SimulatedClock.h"
#include "simulator/core/instructions/InstructionCall.h"
#include "simulator/core/instructions/InstructionFamilies.h"
#include "simulator/core/ports/SimulatorPorts.h"
#include "simulator/core/run/ProcessorState.h"
#include "simulator/core/run/RegisterWindowModel.h"

#include <QHash>
#include <array>
#include <deque>

namespace morva {

// Whatever executes a line for the step routine: the executor, or a scripted one in tests.
class InstructionRunner {
public:
    virtual ~InstructionRunner() = default;
    // Elements 1 to 6 of the record in; element 1 (message or target) and 6 (step state) out.
    virtual int ExecuteInstruction(LineRecord& record) = 0;
    // True while a line executes (a wait inside it lets the event loop run).
    virtual bool Executing() const = 0;
};

class InstructionExecutor : public InstructionRunner {
public:
    // More instructions than this since a task's last yield are refused.
    static constexpr int InstructionsPerYield = 255;
    // The size of the tables of decoded mnemonics and operands, by the place of their text.
    static constexpr int RecentMnemonics = 64;

    InstructionExecutor(ProcessorState& processor, RegisterWindowModel& registers, const SimulatorPorts& ports);
    InstructionExecutor(const InstructionExecutor&) = delete;
    InstructionExecutor& operator=(const InstructionExecutor&) = delete;

    int ExecuteInstruction(LineRecord& record) override;
    bool Executing() const override { return executing_; }

    // Simulated time, advanced by every instruction.
    SimulatedClock& Clock() { return clock_; }

private:
    // A mnemonic as written, looked up once for the vocabulary in force.
    struct KnownMnemonic {
        InstructionLookup found;
        QString mnemonic; // without its prefix and the I of an indexed form
        QString upper;
        FamilyMatch match;
        DecodedMember member; // the member of its family
    };
    // The mnemonic looked up, once while the vocabulary stays.
    const KnownMnemonic* lookUp(const QString& written);
    int dispatch(const FamilyMatch& match, InstructionCall& call);

    ProcessorState& processor_;
    RegisterWindowModel& registers_;
    SimulatorPorts ports_;
    SimulatedClock clock_;
    bool executing_ = false;
    // What was found for a mnemonic, by the place of its text: a line that comes again with the
    // text it came with before (the decoded lines of a run hand out the same text each time) is
    // not looked up again. The copy kept here holds the text, so its place cannot be reused.
    struct RecentMnemonic {
        QString mnemonic;
        const KnownMnemonic* entry = nullptr;
    };
    std::array<RecentMnemonic, RecentMnemonics> recent_{};
    // The operands' numbers by the place of their text, as the mnemonics.
    std::array<OperandMemo, RecentMnemonics> operandMemos_{};
    std::deque<KnownMnemonic> known_; // stable addresses: recent_ points into it
    QHash<QString, const KnownMnemonic*> knownIndex_;
    int knownDialect_ = -3;
    int knownCount_ = -1;
};

// The messages of a mnemonic that the dialect in force does not know.
QString UnknownInstructionMessage(const QString& mnemonic);

} // namespace morva

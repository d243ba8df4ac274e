/*
 * Runs one program line and returns an outcome code, with the line's FieldLine carrying any
 * refusal text back to the caller. ExecuteInstruction looks the mnemonic up, applies the task
 * queue rules, lets simulated time pass, and only then has dispatch pick the handler by
 * instruction family. A refusal before the time step therefore costs no simulated time, while a
 * failure inside dispatch does. The registers are refreshed unless the outcome is an error.
 */
#include "simulator/core/InstructionExecutor.h"
#include "instructions/core/InstructionTable.h"
#include "instructions/core/ProgramRules.h"
#include "shell/core/AppState.h"
#include "shell/core/Services.h"
#include "simulator/core/RegisterInstructions.h"

namespace morva {

namespace {

// Marks an execution as running for the length of a scope. The destructor clears the flag on every
// return path, so no early return can leave the executor refusing all later lines. Copying is
// barred because a copy's destructor would clear the flag too soon.
class ExecutingFlag {
public:
    explicit ExecutingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ExecutingFlag() { flag_ = false; }
    ExecutingFlag(const ExecutingFlag&) = delete;
    ExecutingFlag& operator=(const ExecutingFlag&) = delete;

private:
    bool& flag_;
};

QString notSimulatedYet(InstructionFamily family, const QString& mnemonic)
{
    return QStringLiteral("The ") + FamilyName(family) + QStringLiteral(" instructions are not simulated yet (")
        + mnemonic + QStringLiteral(").");
}

} // namespace

// Compares in upper case, so the special hints appear however the line was typed, while the
// general message quotes the mnemonic as written.
QString UnknownInstructionMessage(const QString& mnemonic)
{
    const QString upper = mnemonic.toUpper();
    if (upper == QLatin1String("IASJ:ISETS") || upper == QLatin1String("IASJ:ICLRS")
        || upper == QLatin1String("IASJ:IRECALLS") || upper == QLatin1String("IASJ:ISTORES"))
        return QStringLiteral("You can't combine indexed semaphore instructions with IasJ");
    if (upper == QLatin1String("INPUTM") || upper == QLatin1String("INPUTKM"))
        return QStringLiteral("The only form of mask input is INPUTFM plus INPUTOM for dialects 12 or later");
    return QStringLiteral("The instruction ") + mnemonic + QStringLiteral(" is unknown.") + NewLine + NewLine
        + QStringLiteral("Hint: Check dialect settings.");
}

InstructionExecutor::InstructionExecutor(ProcessorState& processor, RegisterWindowModel& registers,
                                         const SimulatorPorts& ports)
    : processor_(processor), registers_(registers), ports_(ports)
{
}

int InstructionExecutor::ExecuteInstruction(LineRecord& record)
{
    // A line is already executing (a wait let the event loop run, and something asked for
    // another line): refused.
    if (executing_) {
        // This refusal leaves no text, only the beep, and returns before the guard is made, so the
        // flag of the outer execution stays set.
        Beep();
        record[FieldLine].clear();
        return OutcomeError;
    }
    const ExecutingFlag executing(executing_);
    processor_.EndWaitRequested = false;

    // A copy, because the index prefix is cut from it further down and the record must keep its
    // full mnemonic.
    QString mnemonic = record.at(FieldMnemonic);
    if (mnemonic.isEmpty()) {
        // A line with only a label: no time passes.
        record[FieldLine].clear();
        return OutcomeNext;
    }

    InstructionLookup found;
    LookupInstruction(mnemonic, found);
    InstructionState& flags = State().instructions;
    // Stored before the test for an unknown instruction, so a failed lookup also replaces the
    // flags of the line before.
    flags.NOJFlag = found.nojFlag;
    flags.IASJFlag = found.iasjFlag;
    if (found.opcode == -2) {
        record[FieldLine] = UnknownInstructionMessage(mnemonic);
        return OutcomeError;
    }

    const bool inQueue = processor_.InTaskQueue();
    if (found.taskOnly && !inQueue) {
        record[FieldLine] = QStringLiteral("The instruction ") + mnemonic
            + QStringLiteral(" can only be executed while running the task queue.");
        return OutcomeError;
    }
    if (inQueue) {
        qint16& count = processor_.InstructionsSinceYield;
        // Stops at 32767, since a wrapped 16-bit count would turn negative and pass the limit test
        // again.
        if (count < 32767)
            ++count;
        // The count is raised before the test: with a limit of 256, the 256th instruction runs and
        // the 257th is refused. CLRINSTCOUNT is counted too, so it must come before the limit is
        // passed.
        if (count > InstructionsPerYield) {
            record[FieldLine] = QStringLiteral(
                "The task has exceeded the allowed limit of 256 instructions executed before Yielding");
            return OutcomeError;
        }
    } else {
        processor_.InstructionsSinceYield = 0;
    }

    // Time passes for every instruction accepted so far, also when it then fails.
    ports_.timers.TickTimers();
    ports_.pulse.TickPulse();
    ports_.time.TimeStep();

    record[FieldLine].clear();
    // Handlers see the plain name; that it was indexed survives only in the call's isIndexed.
    if (found.isIndexed)
        mnemonic.remove(0, 1);
    InstructionCall call{record, mnemonic, mnemonic.toUpper(), found.isIndexed};
    const int outcome = dispatch(ClassifyMnemonic(call.upper), call);
    if (outcome != OutcomeError)
        registers_.RefreshRegisters();
    return outcome;
}

int InstructionExecutor::dispatch(const FamilyMatch& match, InstructionCall& call)
{
    switch (match.family) {
    case InstructionFamily::Registers:
        return ExecuteRegisterInstruction(match.registerOp, call, processor_);
    case InstructionFamily::Executor: // CLRINSTCOUNT
        processor_.InstructionsSinceYield = 0;
        return OutcomeNext;
    case InstructionFamily::AnalogBoardRule: {
        // Set before the board rules are checked, and it stays set when they refuse.
        State().translator.UsesOBCA = true;
        const QString refusal = CheckBoardRules();
        return refusal.isEmpty() ? OutcomeNext : call.fail(refusal);
    }
    case InstructionFamily::Ignored:
        return OutcomeNext;
    case InstructionFamily::Unknown:
        return call.fail(QStringLiteral("Unknown instruction"));
    default:
        return call.fail(notSimulatedYet(match.family, call.mnemonic));
    }
}

} // namespace morva

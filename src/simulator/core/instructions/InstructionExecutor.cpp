/*
 * Runs one source line from its record: looks the mnemonic up, checks the task rules, advances
 * simulated time and passes an InstructionCall to the routine of its family. The lookup goes
 * through two caches, one by the place of the text and one by its content, before it asks the
 * vocabulary. Both hold pointers into known_ and are emptied together with it when the vocabulary
 * changes. Checks that refuse a line come before time advances, and the register window is
 * refreshed only after an instruction that did not fail.
 */
#include "simulator/core/instructions/InstructionExecutor.h"
#include "instructions/core/InstructionSet.h"
#include "instructions/core/ProgramRules.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/NewLine.h"
#include "simulator/core/instructions/AnalogInstructions.h"
#include "simulator/core/instructions/ControlFlowInstructions.h"
#include "simulator/core/instructions/DataMemoryInstructions.h"
#include "simulator/core/instructions/DeviceInstructions.h"
#include "simulator/core/instructions/DigitalIoInstructions.h"
#include "simulator/core/instructions/DisplayInstructions.h"
#include "simulator/core/instructions/FloatInstructions.h"
#include "simulator/core/instructions/NvInstructions.h"
#include "simulator/core/instructions/PanelOutputInstructions.h"
#include "simulator/core/instructions/PermanentMemoryInstructions.h"
#include "simulator/core/instructions/RegisterInstructions.h"
#include "simulator/core/instructions/RtcInstructions.h"
#include "simulator/core/instructions/SemaphoreInstructions.h"
#include "simulator/core/instructions/SerialPortInstructions.h"
#include "simulator/core/instructions/TimeInstructions.h"
#include "simulator/core/instructions/UVInstructions.h"
#include "simulator/core/run/SimulatorState.h"

namespace morva {

namespace {

// Holds the flag up for one scope, so that every return path of ExecuteInstruction lowers it.
// Copying is disabled because the destructor of a copy would lower it too early.
class ExecutingFlag {
public:
    explicit ExecutingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ExecutingFlag() { flag_ = false; }
    ExecutingFlag(const ExecutingFlag&) = delete;
    ExecutingFlag& operator=(const ExecutingFlag&) = delete;

private:
    bool& flag_;
};

// The member of its family that an upper-case mnemonic decodes to, for the families that look
// their members up by name.
DecodedMember decodeMember(InstructionFamily family, const QString& upper)
{
    // Devices and Network share one table. A family without a case gets an empty member; the
    // register family, for one, is told its operation by the FamilyMatch instead.
    switch (family) {
    case InstructionFamily::ControlFlow: return DecodeControlFlowMember(upper);
    case InstructionFamily::DataMemory: return DecodeDataMemoryMember(upper);
    case InstructionFamily::Semaphores: return DecodeSemaphoreMember(upper);
    case InstructionFamily::UVRegisters: return DecodeUVMember(upper);
    case InstructionFamily::NonVolatile: return DecodeNvMember(upper);
    case InstructionFamily::RealTimeClock: return DecodeRtcMember(upper);
    case InstructionFamily::Display: return DecodeDisplayMember(upper);
    case InstructionFamily::Devices:
    case InstructionFamily::Network: return DecodeDeviceMember(upper);
    case InstructionFamily::SimulatedTime: return DecodeTimeMember(upper);
    case InstructionFamily::DigitalIo: return DecodeDigitalIoMember(upper);
    case InstructionFamily::PanelOutput: return DecodePanelOutputMember(upper);
    case InstructionFamily::SerialPort: return DecodeSerialPortMember(upper);
    case InstructionFamily::FloatingPoint: return DecodeFloatMember(upper);
    default: return {};
    }
}

// A field of the record without a copy; an empty text past its end.
const QString& fieldOf(const LineRecord& record, int field)
{
    // Static, because the function returns a reference that must outlive it. Fields count from 1,
    // list items from 0. The reference points into the record and does not survive a write to that
    // field.
    static const QString none;
    const QStringList& items = record.list();
    return field >= 1 && field <= items.size() ? items.at(field - 1) : none;
}

// The slot of the executor's small tables that a text's place falls in. Texts live at aligned
// places: the place is mixed so that its high bits choose.
size_t slotOf(const QString& text)
{
    // The key is the address of the characters, not their content. Equal texts in different
    // buffers can fall in different slots, and different texts can share one, so whoever uses a
    // slot must compare what it holds.
    const quint64 place = reinterpret_cast<quintptr>(text.constData());
    // The shift by 58 keeps the top 6 of 64 bits, which gives slots 0 to 63. Another table size
    // needs another shift; 128 would need 57.
    static_assert(InstructionExecutor::RecentMnemonics == 64);
    return size_t((place * 0x9E3779B97F4A7C15ULL) >> 58);
}

} // namespace

QString UnknownInstructionMessage(const QString& mnemonic)
{
    // The comparisons use the upper-case form, while the message quotes the mnemonic as it was
    // passed in.
    const QString upper = mnemonic.toUpper();
    if (upper == QLatin1String("IASJ:ISETS") || upper == QLatin1String("IASJ:ICLRS")
        || upper == QLatin1String("IASJ:IRECALLS") || upper == QLatin1String("IASJ:ISTORES"))
        return QStringLiteral("You can't combine indexed semaphore instructions with IasJ");
    if (upper == QLatin1String("INPUTM") || upper == QLatin1String("INPUTKM"))
        return QStringLiteral("The only form of mask input is INPUTFM plus INPUTOM for dialects 12 or later");
    return QStringLiteral("The instruction ") + mnemonic + QStringLiteral(" is unknown.") + NewLine + NewLine
        + QStringLiteral("Hint: Check dialect settings.");
}

// clock_ is built from the member ports_, not from the parameter. Members are initialized in the
// order of their declaration, so ports_ has to stay declared before clock_.
InstructionExecutor::InstructionExecutor(ProcessorState& processor, RegisterWindowModel& registers,
                                         const SimulatorPorts& ports)
    : processor_(processor), registers_(registers), ports_(ports), clock_(processor, ports_.quadratureAdvance, ports_.rxSim)
{
}

int InstructionExecutor::ExecuteInstruction(LineRecord& record)
{
    // A line is already executing (a wait let the event loop run, and something asked for
    // another line): refused.
    if (executing_) {
        Beep();
        // The refusal carries no message text; the beep is its only sign.
        record[FieldLine].clear();
        return OutcomeError;
    }
    const ExecutingFlag executing(executing_);
    // A request to end a wait that was left from an earlier line must not cut short a wait in this
    // one.
    processor_.EndWaitRequested = false;

    // Read in place: the record is not written until the mnemonic has been looked up.
    const QString& written = fieldOf(record, FieldMnemonic);
    if (written.isEmpty()) {
        // A line with only a label: no time passes.
        record[FieldLine].clear();
        return OutcomeNext;
    }

    SimulatorState& flags = processor_.Flags();
    const KnownMnemonic* known = lookUp(written);
    if (!known) {
        // lookUp returns only null for an unknown name, so the vocabulary is asked again for the
        // flags and the stripped name that the message quotes. It works on a copy because the
        // lookup changes the text.
        QString stripped = written;
        InstructionLookup refused;
        ports_.instructions.Table().LookupInstruction(stripped, refused);
        flags.NOJFlag = refused.nojFlag;
        flags.IASJFlag = refused.iasjFlag;
        record[FieldLine] = UnknownInstructionMessage(stripped);
        return OutcomeError;
    }
    const InstructionLookup& found = known->found;
    // Set for each line, also when the mnemonic came from a cache, since the families read these
    // flags through call.processor.
    flags.NOJFlag = found.nojFlag;
    flags.IASJFlag = found.iasjFlag;

    const bool inQueue = processor_.InTaskQueue();
    if (found.taskOnly && !inQueue) {
        record[FieldLine] = QStringLiteral("The instruction ") + known->mnemonic
            + QStringLiteral(" can only be executed while running the task queue.");
        return OutcomeError;
    }
    if (inQueue) {
        qint16& count = processor_.InstructionsSinceYield;
        // Stops at 32767 so that the 16-bit count cannot overflow. The instruction is counted
        // before the test below: the 255th since the last yield still runs and the 256th is
        // refused.
        if (count < 32767)
            ++count;
        if (count > InstructionsPerYield) {
            record[FieldLine] = QStringLiteral(
                "The task has exceeded the allowed limit of 256 instructions executed before Yielding");
            return OutcomeError;
        }
    } else {
        // Outside the queue the count stays at 0, so a task that starts later has its full
        // allowance.
        processor_.InstructionsSinceYield = 0;
    }

    // Time passes for every instruction accepted so far, also when it then fails.
    ports_.timers.TickTimers();
    ports_.pulse.TickPulse();
    clock_.TimeStep();

    // The line's number moves into the call: element 1 is left empty, as the step routine
    // expects of a line that did not fail.
    QString line = std::move(record[FieldLine]);
    // A moved-from string is valid but its content is unspecified, so the element is cleared
    // explicitly.
    record[FieldLine].clear();
    // The call refers to the mnemonic and upper-case text inside known_. They stay in place while
    // the instruction runs, even if it waits, because lookUp is the only code that clears known_
    // and executing_ keeps a second line from reaching it. The memo slot may hold parts of another
    // operand, which are told apart by their text.
    InstructionCall call{record,        ports_.symbols,  std::move(line), known->mnemonic,
                         known->upper,  found.isIndexed, found.operandType, &processor_.Flags(),
                         known->member, &operandMemos_[slotOf(fieldOf(record, FieldOperand))]};
    const int outcome = dispatch(known->match, call);
    if (outcome != OutcomeError)
        registers_.RefreshRegisters();
    return outcome;
}

const InstructionExecutor::KnownMnemonic* InstructionExecutor::lookUp(const QString& written)
{
    // The answers hold while the vocabulary does.
    const int dialect = ports_.instructions.TableDialect();
    const int count = ports_.instructions.Table().Count();
    // All three are emptied together: recent_ and knownIndex_ hold pointers into known_ that would
    // dangle if it were cleared alone.
    if (dialect != knownDialect_ || count != knownCount_) {
        recent_.fill({});
        knownIndex_.clear();
        known_.clear();
        knownDialect_ = dialect;
        knownCount_ = count;
    }
    RecentMnemonic& kept = recent_[slotOf(written)];
    // isSharedWith asks whether both strings use the same buffer, so no characters are compared.
    // An equal text in another buffer misses here and is found by the hash below.
    if (kept.entry && written.isSharedWith(kept.mnemonic))
        return kept.entry;

    const KnownMnemonic* entry = knownIndex_.value(written);
    if (!entry) {
        KnownMnemonic found;
        found.mnemonic = written;
        ports_.instructions.Table().LookupInstruction(found.mnemonic, found.found);
        // The vocabulary reports an unknown name by opcode -2. Such a name is not kept, so it is
        // looked up afresh each time it comes.
        if (found.found.opcode == -2)
            return nullptr;
        // The vocabulary marks every name with a leading "i" as an indexed form; the definition
        // iEQU is none (it names an input).
        if (found.found.isIndexed && !found.found.isInstruction)
            found.found.isIndexed = false;
        // An indexed iSETS becomes SETS here. The upper-case form, the family and the member below
        // are all derived from the shortened name, so this has to come first.
        if (found.found.isIndexed)
            found.mnemonic.remove(0, 1);
        found.upper = found.mnemonic.toUpper();
        found.match = ClassifyMnemonic(found.upper);
        found.member = decodeMember(found.match.family, found.upper);
        known_.push_back(std::move(found));
        entry = &known_.back();
        // The key is the text as written, with prefix and index letter, so each spelling has its
        // own entry and its own flags.
        knownIndex_.insert(written, entry);
    }
    // Texts that share a slot displace each other, which costs only a hash lookup the next time.
    kept = {written, entry};
    return entry;
}

// Each family is handed only the ports it takes. The call's record carries any message back, and
// the return value is the outcome of the whole line.
int InstructionExecutor::dispatch(const FamilyMatch& match, InstructionCall& call)
{
    switch (match.family) {
    case InstructionFamily::Registers:
        return ExecuteRegisterInstruction(match.registerOp, call, processor_);
    case InstructionFamily::ControlFlow:
        return ExecuteControlFlowInstruction(call, processor_, ports_.memory);
    case InstructionFamily::DataMemory:
        return ExecuteDataMemoryInstruction(call, processor_, ports_);
    case InstructionFamily::Semaphores:
        return ExecuteSemaphoreInstruction(call, processor_, ports_.memory);
    case InstructionFamily::UVRegisters:
        return ExecuteUVInstruction(call, processor_, ports_);
    case InstructionFamily::NonVolatile:
        return ExecuteNvInstruction(call, processor_, ports_);
    case InstructionFamily::RealTimeClock:
        return ExecuteRtcInstruction(call, processor_, ports_);
    case InstructionFamily::Display:
        return ExecuteDisplayInstruction(call, processor_, ports_);
    case InstructionFamily::Analog:
        return ExecuteAnalogInstruction(call, processor_, ports_.analog, ports_.translator, ports_.target);
    case InstructionFamily::Devices:
    case InstructionFamily::Tsp:
    case InstructionFamily::Network:
        // One routine serves the three families, so it is told which of them matched.
        return ExecuteDeviceInstruction(match.family, call, processor_, ports_);
    case InstructionFamily::SimulatedTime:
        return ExecuteTimeInstruction(call, processor_, ports_, clock_);
    case InstructionFamily::DigitalIo:
        return ExecuteDigitalIoInstruction(call, processor_, ports_, clock_);
    case InstructionFamily::PanelOutput:
        return ExecutePanelOutputInstruction(call, processor_, ports_);
    case InstructionFamily::SerialPort:
        return ExecuteSerialPortInstruction(call, processor_, ports_);
    case InstructionFamily::PermanentMemory:
        return ExecutePermanentMemoryInstruction(call, processor_, ports_);
    case InstructionFamily::FloatingPoint:
        return ExecuteFloatingPointInstruction(call, processor_, ports_);
    case InstructionFamily::Executor: // CLRINSTCOUNT
        // This instruction was itself counted before dispatch; the reset takes that count away
        // too.
        processor_.InstructionsSinceYield = 0;
        return OutcomeNext;
    case InstructionFamily::AnalogBoardRule: {
        // The use is noted before the rules are checked, so that the check already sees this
        // instruction.
        ports_.translator.NoteUsesOBCA();
        const QString refusal = CheckBoardRules(ports_.target.CurrentBoardName(), ports_.translator.UsesAnOut(), ports_.translator.UsesOBCA());
        return refusal.isEmpty() ? OutcomeNext : call.fail(refusal);
    }
    case InstructionFamily::Ignored:
        // Accepted without effect, though time has already advanced for it in ExecuteInstruction.
        return OutcomeNext;
    case InstructionFamily::Unknown:
        return call.fail(QStringLiteral("Unknown instruction"));
    default:
        return call.fail(NotSimulatedYetMessage(match.family, call.mnemonic));
    }
}

} // namespace morva

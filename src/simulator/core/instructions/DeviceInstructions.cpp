#include "simulator/core/instructions/DeviceInstructions.h"
#include "instructions/core/OperandParsing.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/NumberConversions.h"
#include "simulator/core/instructions/FamilyMembers.h"
#include "simulator/core/instructions/InstructionRoutines.h"

#include <algorithm>
#include <cmath>

namespace morva {

namespace {

enum class Op {
    NotSimulated,
    QcClear, QcSet, QcGet, QcStatus,
    KeyBeep,
    PollCount, ErrorCount, ComErr, Jumpers, SetAddress, Master, Stop, IdlePoll,
};

const MemberTable<Op>& members()
{
    static const MemberTable<Op> table = {
        {QStringLiteral("OBQC_CLR"), Op::QcClear},
        {QStringLiteral("OBQC_FSET"), Op::QcSet},
        {QStringLiteral("OBQC_FGET"), Op::QcGet},
        {QStringLiteral("OBQC_STATUS"), Op::QcStatus},
        {QStringLiteral("KBEEP"), Op::KeyBeep},
        {QStringLiteral("NEXLOGETPOLLCNTR"), Op::PollCount},
        {QStringLiteral("NEXLOGETERRCOUNT"), Op::ErrorCount},
        {QStringLiteral("NEXLOGETCOMERR"), Op::ComErr},
        {QStringLiteral("NEXLOGETJUMPERS"), Op::Jumpers},
        {QStringLiteral("NEXLOSETADDR"), Op::SetAddress},
        {QStringLiteral("NEXLOMASTER"), Op::Master},
        {QStringLiteral("NEXLOSTOP"), Op::Stop},
        {QStringLiteral("NEXLOIDLEPOLL"), Op::IdlePoll},
        {QStringLiteral("NEXLOSLAVE"), Op::NotSimulated},
        {QStringLiteral("NEXLOPHYS"), Op::NotSimulated},
    };
    return table;
}

// Int(v + 0.5): halves round up.
double roundHalfUp(double v)
{
    return std::floor(v + 0.5);
}

// A number read from a text as a register takes it: rounded, kept to the register's range.
qint16 registerValue(double v)
{
    return qint16(std::clamp(roundHalfUp(v), -32768.0, 32767.0));
}

class DeviceStep {
public:
    DeviceStep(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports)
        : call_(call), p_(p), ports_(ports)
    {
    }

    int run(Op op);
    int tsp();

private:
    // The channel of an OBQC_ member: only 0 exists. A refusal is shown at once and the step
    // ends with an empty message.
    bool channelChecked();
    int push(qint16 value)
    {
        p_.PushStack();
        p_.X() = value;
        return OutcomeNext;
    }

    InstructionCall& call_;
    ProcessorState& p_;
    const SimulatorPorts& ports_;
};

bool DeviceStep::channelChecked()
{
    const QString operand = call_.operand();
    const qint32 v = OperandValue(call_.symbols, operand, MaskByteOrEmpty);
    const int channel = v >= 0 && v <= 255 ? v : -1;
    if (channel == 0)
        return true;
    ErrorBox(channel < 0 ? operand + QStringLiteral(" is not a valid argument")
                         : QStringLiteral("The OBQC channel number is out of bounds"));
    return false;
}

int DeviceStep::run(Op op)
{
    switch (op) {
    case Op::NotSimulated:
        ports_.notices.ReportNotSimulated(call_.mnemonic);
        return OutcomeNext;
    case Op::QcClear: // OBQC_CLR: the count becomes 0
    case Op::QcSet:   // OBQC_FSET: the count becomes W rounded
    case Op::QcGet:   // OBQC_FGET: W becomes the count rounded
    case Op::QcStatus: // OBQC_STATUS: push; X = -1 after a miscount, else 0
        if (!channelChecked())
            return call_.fail(QString());
        if (op == Op::QcClear) {
            ports_.quadrature.SetCountText(QStringLiteral("0"));
        } else if (op == Op::QcSet) {
            const double v = roundHalfUp(Val(ports_.floats.WText()));
            ports_.quadrature.SetCountText(QString::number(v, 'f', 0));
        } else if (op == Op::QcGet) {
            const double v = roundHalfUp(Val(ports_.quadrature.CountText()));
            const QString text = QString::number(v, 'f', 0);
            ports_.floats.SetWText(v >= 0 ? QStringLiteral(" ") + text : text);
        } else {
            push(ports_.quadrature.TakeMiscount() ? -1 : 0);
        }
        return OutcomeNext;
    case Op::KeyBeep: // KBEEP: a beep while key beeps are on
        if (ports_.io.KeyBeep())
            Beep();
        return OutcomeNext;
    case Op::PollCount: // NEXLOGETPOLLCNTR
        return push(registerValue(Val(ports_.network.PollCountText())));
    case Op::ErrorCount: // NEXLOGETERRCOUNT
        return push(registerValue(Val(ports_.network.ErrorCountText())));
    case Op::ComErr: // NEXLOGETCOMERR
        return push(registerValue(Val(ports_.network.ComErrText())));
    case Op::Jumpers: // NEXLOGETJUMPERS: no jumpers set
        return push(0);
    case Op::SetAddress: // NEXLOSETADDR: the address in X is consumed
        p_.PopStack();
        return OutcomeNext;
    case Op::Master: // NEXLOMASTER
        ports_.network.Start();
        return OutcomeNext;
    case Op::Stop: // NEXLOSTOP
        ports_.network.Stopp();
        return OutcomeNext;
    case Op::IdlePoll: // NEXLOIDLEPOLL: push; X = 255 while idle, else 0
        return push(qint16(ports_.network.Idle()));
    }
    return OutcomeNext;
}

// Every mnemonic beginning "TSP": the status branch, or a transfer that only marks the panel
// busy once its operand has been checked. No data moves.
int DeviceStep::tsp()
{
    const QString family = call_.upper.mid(3, 3);
    if (family == QLatin1String("BRA")) {
        call_.record[FieldLine] = QString::number(ports_.tsp.GetTspStatus());
        return OutcomeBranch;
    }
    static const QStringList transfers = {QStringLiteral("GET"), QStringLiteral("RES"), QStringLiteral("PUT"),
                                          QStringLiteral("TOG"), QStringLiteral("SEN")};
    if (!transfers.contains(family))
        return OutcomeNext;
    ports_.tsp.BeginTransfer();

    const QString member = call_.upper.mid(3);
    static const QStringList bitForms = {QStringLiteral("GETBIT"), QStringLiteral("PUTBIT"),
                                         QStringLiteral("TOGGLEBIT")};
    if (bitForms.contains(member))
        return ResolveAddress(call_, call_.operand(), -1) ? OutcomeNext : OutcomeError;

    static const QStringList addressForms = [] {
        QStringList forms;
        for (const char* direction : {"GET", "PUT"})
            for (const char* size : {"BYTE", "WORD", "LONG", "$"})
                for (const char* half : {"L", "H"})
                    forms.append(QLatin1String(direction) + QLatin1String(size) + QLatin1String(half));
        return forms;
    }();
    if (addressForms.contains(member)) {
        const qint32 address = OperandValue(call_.symbols, call_.operand(), MaskUpTo32767);
        if (address < 0 || address > 32767)
            return call_.fail(QStringLiteral("The TSP address is missing or not between 0 and 32767"));
    }
    return OutcomeNext;
}

} // namespace

int ExecuteDeviceInstruction(InstructionFamily family, InstructionCall& call, ProcessorState& processor,
                             const SimulatorPorts& ports)
{
    DeviceStep step(call, processor, ports);
    if (family == InstructionFamily::Tsp)
        return step.tsp();
    const auto it = members().Find(call, call.upper);
    if (it != nullptr)
        return step.run(*it);
    // Another network name is unknown; every other member of the family is accepted and passed
    // over with the banner.
    if (family == InstructionFamily::Network)
        return call.fail(QStringLiteral("Unknown instruction"));
    return step.run(Op::NotSimulated);
}

DecodedMember DecodeDeviceMember(const QString& upper)
{
    return members().Decode(upper);
}

} // namespace morva

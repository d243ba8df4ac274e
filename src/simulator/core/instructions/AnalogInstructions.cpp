#include "simulator/core/instructions/AnalogInstructions.h"
#include "instructions/core/OperandParsing.h"
#include "instructions/core/ProgramRules.h"
#include "shell/core/text/NumberConversions.h"

#include <algorithm>

namespace morva {

QString InvalidArgumentValueMessage()
{
    return QStringLiteral("The argument value (or symbol) in this instruction is not a valid value for the instruction.");
}

namespace {

// The channel of a lettered form (ANINC is channel 2), or of the operand of ANIN and ANOUT as a
// byte number; -1 when the operand names none.
int channelOf(InstructionCall& call, int prefixLength)
{
    if (call.upper.size() > prefixLength)
        return call.upper.at(prefixLength).unicode() - 'A';
    const qint32 v = OperandValue(call.symbols, call.operand(), MaskByte);
    return v >= 0 && v <= 255 ? v : -1;
}

// A value text as X takes it: rounded to a whole number, kept to X's range.
qint16 registerValue(const QString& text)
{
    const double v = std::clamp(Val(text), -32768.0, 32767.0);
    return RoundToInteger(v).value_or(0);
}

QString registerText(qint16 x)
{
    return x >= 0 ? QStringLiteral(" ") + QString::number(x) : QString::number(x);
}

} // namespace

int ExecuteAnalogInstruction(InstructionCall& call, ProcessorState& processor, AnalogChannelsPort& analog,
                             TranslatorFlags& translator, const TargetBoard& board)
{
    if (call.upper.startsWith(QLatin1String("ANIN"))) {
        // ANINA .. ANINJ, ANIN: push; X = the channel's value.
        const int channel = channelOf(call, 4);
        if (channel < 0)
            return call.fail(InvalidArgumentValueMessage());
        const AnalogAnswer answer = analog.ReadAnalogInput(channel);
        if (answer.result != 0)
            return call.fail(answer.text);
        processor.PushStack();
        processor.X() = registerValue(answer.text);
        return OutcomeNext;
    }

    // ANOUTA .. ANOUTN, ANOUT: X to the channel; pop.
    const int channel = channelOf(call, 5);
    if (channel < 0)
        return call.fail(InvalidArgumentValueMessage());
    if (call.upper == QLatin1String("ANOUTA") || call.upper == QLatin1String("ANOUTB")) {
        translator.NoteUsesAnOut();
        const QString refusal = CheckBoardRules(board.CurrentBoardName(), translator.UsesAnOut(), translator.UsesOBCA());
        if (!refusal.isEmpty())
            return call.fail(refusal);
    }
    const AnalogAnswer answer = analog.WriteAnalogOutput(channel, registerText(processor.X()));
    if (answer.result != 0)
        return call.fail(answer.text);
    processor.PopStack();
    return OutcomeNext;
}

} // namespace morva

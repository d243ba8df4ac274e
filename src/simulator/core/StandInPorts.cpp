/*
 * Answers waits without waiting and passes names and clock texts on to where they can be seen.
 * Each wait is logged through record, whose own zero answer is dropped in favour of a matched one.
 * Point names go to a list and to the shared state; clock output becomes window requests whose
 * arguments are numbered from 1.
 */
#include "simulator/core/StandInPorts.h"
#include "shell/core/AppState.h"
#include "shell/core/WindowRegistry.h"
#include "simulator/core/SimulatorCodes.h"

namespace morva {

IoAnswer StandInDigitalIO::WaitInput(int input, InputTest, int& periods)
{
    record(QStringLiteral("WaitInput"), input);
    periods = 0;
    return IoAnswer::Value(WaitMatched);
}

IoAnswer StandInDigitalIO::WaitUntil(int input, WaitCondition&, int& periods)
{
    record(QStringLiteral("WaitUntil"), input);
    periods = 0;
    return IoAnswer::Value(WaitMatched);
}

IoAnswer StandInDigitalIO::TimedWaitInput(int input, qint32, InputTest, int& elapsed)
{
    record(QStringLiteral("TimedWaitInput"), input);
    elapsed = 0;
    return IoAnswer::Value(WaitMatched);
}

void StandInPorts::NameInput(int point, const QString& name)
{
    namedInputs.append({point, name});
    State().peripherals.InputSymbolNames[point] = name;
}

void StandInPorts::NameOutput(int point, const QString& name)
{
    namedOutputs.append({point, name});
    State().peripherals.OutputSymbolNames[point] = name;
}

void StandInPorts::WriteUSetV(const QByteArray& bytes)
{
    CallArgs args(2);
    args.setCharCode(1, 0);
    // Latin-1 turns a byte above 127 into one character of the same value, which UTF-8 decoding
    // would not.
    args[2] = QString::fromLatin1(bytes);
    Windows().CallForm(SimulatorWindows::UV, UvWriteUSetV, args);
}

void StandInPorts::WriteDisplayText(const QString& text)
{
    CallArgs args{text};
    Windows().CallForm(SimulatorWindows::Display, LcdWriteText, args);
}

void StandInPorts::WriteDisplayDayMask(int dayMask, int dayNumber)
{
    CallArgs args(2);
    // Only the low byte fits the character code: a mask of 300 would be sent as 44.
    args.setCharCode(1, dayMask & 0xFF);
    args.setCharCode(2, dayNumber & 0xFF);
    Windows().CallForm(SimulatorWindows::Display, LcdWriteDayMask, args);
}

} // namespace morva

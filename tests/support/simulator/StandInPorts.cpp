#include "support/simulator/StandInPorts.h"
#include "display/core/LcdRequests.h"
#include "instructions/core/MemoryLabels.h"
#include "shell/core/windows/WindowRegistry.h"
#include "simulator/core/run/SimulatorCodes.h"

namespace morva {

IoAnswer StandInDigitalIO::WaitInput(int input, InputTest, int& periods)
{
    record(QStringLiteral("WaitInput"), input);
    periods = 0;
    // The function set by a test supplies the whole answer, while the periods reported stay 0.
    return IoAnswer::Value(waiting ? waiting() : WaitMatched);
}

IoAnswer StandInDigitalIO::WaitUntil(int input, WaitCondition&, int& periods)
{
    record(QStringLiteral("WaitUntil"), input);
    periods = 0;
    // The condition is never asked, so a test cannot rely on it being evaluated here.
    return IoAnswer::Value(WaitMatched);
}

IoAnswer StandInDigitalIO::TimedWaitInput(int input, qint32, InputTest, int& elapsed)
{
    record(QStringLiteral("TimedWaitInput"), input);
    elapsed = 0;
    return IoAnswer::Value(waiting ? waiting() : WaitMatched);
}

void StandInPorts::NameInput(int point, const QString& name)
{
    namedInputs.append({point, name});
    labels.SetInputSymbolName(point, name);
}

void StandInPorts::NameOutput(int point, const QString& name)
{
    namedOutputs.append({point, name});
    labels.SetOutputSymbolName(point, name);
}

namespace {

// The arguments go by reference, so a caller can read back what the window puts into them.
int displayRequest(int code, CallArgs& args)
{
    return Windows().CallForm(DisplayWindowName, code, args);
}

int displayRequest(int code, std::initializer_list<int> charCodes = {})
{
    CallArgs args;
    int i = 0;
    // Arguments count from 1: {row, column} becomes argument 1 and argument 2. An empty list sends
    // none.
    for (const int c : charCodes)
        args.setCharCode(++i, c);
    return displayRequest(code, args);
}

} // namespace

int StandInDisplay::SetType(int type)
{
    return displayRequest(LcdSetDisplayType, {type});
}

int StandInDisplay::Clear()
{
    return displayRequest(LcdClearDisplay);
}

int StandInDisplay::CursorOn()
{
    return displayRequest(LcdCursorOn);
}

int StandInDisplay::CursorOff()
{
    return displayRequest(LcdCursorOff);
}

int StandInDisplay::CursorBlink()
{
    return displayRequest(LcdCursorBlink);
}

int StandInDisplay::MoveCursor(int row, int column)
{
    return displayRequest(LcdMoveCursor, {row, column});
}

int StandInDisplay::Write(const QByteArray& text)
{
    CallArgs args{QString::fromLatin1(text)};
    return displayRequest(LcdWriteTextRequest, args);
}

int StandInDisplay::WriteDayMask(int mask, int dayNumber)
{
    // Only the low byte of each value is sent: 0x1FF goes out as 255, and so does -1.
    return displayRequest(LcdWriteDayMaskRequest, {mask & 0xFF, dayNumber & 0xFF});
}

int StandInDisplay::GetCursor(int& row, int& column, int& mode)
{
    // Three places are made for the window to fill; they are read only after the request returns.
    CallArgs args(3);
    const int result = displayRequest(LcdGetCursor, args);
    row = args.charCode(1);
    column = args.charCode(2);
    mode = args.charCode(3);
    return result;
}

int StandInDisplay::BarGraph(int value, int width)
{
    // Both numbers travel as decimal text, 12 as "12", not as character codes.
    CallArgs args{QString::number(value), QString::number(width)};
    return displayRequest(LcdDrawBarGraph, args);
}

int StandInDisplay::LoadCustomCharacters(const QByteArray& bytes)
{
    // The bytes are the second argument, one Latin-1 character for each; the first is left empty.
    CallArgs args{QString(), QString::fromLatin1(bytes)};
    return displayRequest(LcdLoadCustomCharacters, args);
}

} // namespace morva

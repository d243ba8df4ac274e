/*
 * Moves time, date, day mask and events between the running clock, a staging set of registers and
 * the X stack. Instructions edit the staging fields, and only the write members copy them to the
 * clock or to an event. The staging fields hh, mm and ss serve both as hour, minute, second and as
 * year, month, day; timeMode, set by the read members, says which and so selects the limits for
 * counting. The text functions format the same staging, so a read member has to come before them
 * for the text to show the current clock.
 */
#include "simulator/core/instructions/RtcInstructions.h"
#include "instructions/core/OperandParsing.h"
#include "simulator/core/clock/RtcClock.h"
#include "simulator/core/instructions/FamilyMembers.h"
#include "simulator/core/instructions/InstructionRoutines.h"

namespace morva {

namespace {

enum class Op {
    PushHH, PushMM, PushSS, PushDN, PushDM,
    PopHH, PopMM, PopSS, PopDN, PopDM,
    ReadTime, WriteTime, WriteDN, ReadDate, WriteDate,
    IncHH, DecHH, IncMM, DecMM, IncSS, DecSS, IncDN, DecDN,
    NotDM, SetDM, ClrDM,
    WriteEvent, ReadEvent, TestEvent,
    HHMMToUV, HHMMSSToUV, DateToUV, DMToUV,
    GoIfEvent,
};

const MemberTable<Op>& members()
{
    static const MemberTable<Op> table = {
        {QStringLiteral("RTCPUSHHH"), Op::PushHH},       {QStringLiteral("RTCPUSHMM"), Op::PushMM},
        {QStringLiteral("RTCPUSHSS"), Op::PushSS},       {QStringLiteral("RTCPUSHDN"), Op::PushDN},
        {QStringLiteral("RTCPUSHDM"), Op::PushDM},       {QStringLiteral("RTCPOPHH"), Op::PopHH},
        {QStringLiteral("RTCPOPMM"), Op::PopMM},         {QStringLiteral("RTCPOPSS"), Op::PopSS},
        {QStringLiteral("RTCPOPDN"), Op::PopDN},         {QStringLiteral("RTCPOPDM"), Op::PopDM},
        {QStringLiteral("RTCREADTIME"), Op::ReadTime},   {QStringLiteral("RTCWRITETIME"), Op::WriteTime},
        {QStringLiteral("RTCWRITEDN"), Op::WriteDN},     {QStringLiteral("RTCREADDATE"), Op::ReadDate},
        {QStringLiteral("RTCWRITEDATE"), Op::WriteDate}, {QStringLiteral("RTCINCHH"), Op::IncHH},
        {QStringLiteral("RTCDECHH"), Op::DecHH},         {QStringLiteral("RTCINCMM"), Op::IncMM},
        {QStringLiteral("RTCDECMM"), Op::DecMM},         {QStringLiteral("RTCINCSS"), Op::IncSS},
        {QStringLiteral("RTCDECSS"), Op::DecSS},         {QStringLiteral("RTCINCDN"), Op::IncDN},
        {QStringLiteral("RTCDECDN"), Op::DecDN},         {QStringLiteral("RTCNOTDM"), Op::NotDM},
        {QStringLiteral("RTCSETDM"), Op::SetDM},         {QStringLiteral("RTCCLRDM"), Op::ClrDM},
        {QStringLiteral("RTCWRITEEVENT"), Op::WriteEvent}, {QStringLiteral("RTCREADEVENT"), Op::ReadEvent},
        {QStringLiteral("RTCTESTEVENT"), Op::TestEvent}, {QStringLiteral("RTCHHMMTOUV"), Op::HHMMToUV},
        {QStringLiteral("RTCHHMMSSTOUV"), Op::HHMMSSToUV}, {QStringLiteral("RTCDATETOUV"), Op::DateToUV},
        {QStringLiteral("RTCDMTOUV"), Op::DMToUV},       {QStringLiteral("GOIFRTCEVENT"), Op::GoIfEvent},
    };
    return table;
}

// A value already above high also goes to low: with 0 to 23, both 23 and 80 become 0.
int wrapIncrement(int value, int low, int high)
{
    return value + 1 > high ? low : value + 1;
}

int wrapDecrement(int value, int low, int high)
{
    return value - 1 < low ? high : value - 1;
}

// The days of month mm in two-digit year hh.
int daysInMonth(int month, int year)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 2:
        // Every fourth year is a leap year, 0 included, so year 24 gives 29 and year 23 gives 28.
        return year % 4 == 0 ? 29 : 28;
    // Months 4, 6, 9 and 11, and also any number outside 1 to 12 that was popped into mm.
    default:
        return 30;
    }
}

// The day-mask bit of a day number; none for a number that names no bit.
int dayBit(int dayNumber)
{
    // Day 3 gives 8. Returning 0 for other numbers makes the set, clear and invert members leave
    // the mask as it is, and keeps the shift within range.
    return dayNumber >= 0 && dayNumber <= 14 ? 1 << dayNumber : 0;
}

// The event number of the operand: an address with scale 1, 0 to 7. Empty after call.fail.
std::optional<int> eventNumber(InstructionCall& call)
{
    const std::optional<int> n = ResolveAddress(call, call.operand(), 1);
    if (!n)
        return std::nullopt;
    // A task's J offset can take the number below 0: no such event either.
    if (*n < 0 || *n >= RtcEventCount) {
        call.fail(QStringLiteral("Attempting to access a non-existent RTC Event"));
        return std::nullopt;
    }
    return n;
}

// GOIFRTCEVENT n,label: jumps when box n is ticked, and unticks it. X is not touched.
int goIfRtcEvent(InstructionCall& call, RealTimeClock& clock)
{
    const std::optional<InputAndLabel> parts = SplitInputAndLabel(call);
    if (!parts)
        return OutcomeError;
    if (parts->input >= RtcEventCount)
        return call.fail(QStringLiteral("You have attempted to exceed the permitted number of RTC Events"));
    // TakeEvent both tests and unticks, so a tick causes one jump. The jump is made by putting the
    // label in the record's line field; an unticked event leaves the field alone, and the outcome
    // is OutcomeNext either way.
    if (clock.TakeEvent(parts->input))
        call.record[FieldLine] = parts->label;
    return OutcomeNext;
}

void writeUV(const SimulatorPorts& ports, const QString& text, bool toDisplay)
{
    ports.uv.WriteUSetV(0, text.toLatin1());
    if (toDisplay)
        ports.display.Write(text.toLatin1());
}

} // namespace

// After a date read hh, mm and ss hold year, month and day, so the text runs in that order. The
// mode is not checked.
QString DateText(const RtcStaging& s)
{
    return TwoDigits(s.hh) + u'/' + TwoDigits(s.mm) + u'/' + TwoDigits(s.ss);
}

QString TimeText(const RtcStaging& s)
{
    return TwoDigits(s.hh) + u':' + TwoDigits(s.mm) + u':' + TwoDigits(s.ss);
}

void ClockTimeToUV(const SimulatorPorts& ports, int length, bool toDisplay)
{
    // Length 5 keeps the hours and minutes of the eight-character text, 8 keeps the seconds too.
    writeUV(ports, TimeText(ports.clock.Registers().staging).left(length), toDisplay);
}

void ClockDateToUV(const SimulatorPorts& ports, bool toDisplay)
{
    writeUV(ports, DateText(ports.clock.Registers().staging), toDisplay);
}

void ClockDayMaskToUV(const SimulatorPorts& ports, bool toDisplay)
{
    const RtcStaging& s = ports.clock.Registers().staging;
    QByteArray bytes;
    // Unlike the time and date, the mask and day number go out as two raw bytes, mask first; the
    // display gets the numbers through a call of its own.
    bytes.append(char(s.dm & 0xFF));
    bytes.append(char(s.dn & 0xFF));
    ports.uv.WriteUSetV(0, bytes);
    if (toDisplay)
        ports.display.WriteDayMask(s.dm, s.dn);
}

int ExecuteRtcInstruction(InstructionCall& call, ProcessorState& p, const SimulatorPorts& ports)
{
    const auto found = members().Find(call, call.upper);
    if (found == nullptr)
        return call.fail(QStringLiteral("Unknown instruction"));

    RealTimeClock& clock = ports.clock;
    // These are references into the clock's registers, so an assignment below changes the clock or
    // its staging at once.
    RtcTime& c = clock.Registers().clock;
    RtcStaging& s = clock.Registers().staging;
    const auto push = [&p](int value) {
        p.PushStack();
        p.X() = qint16(value);
    };
    // Takes X as it is, without a range check; PopDN and PopDM narrow the value afterwards.
    const auto pop = [&p](int& field) {
        field = p.X();
        p.PopStack();
    };
    // The members that change what the frame shows redraw it.
    bool redraw = true;

    switch (*found) {
    case Op::PushHH: push(s.hh); redraw = false; break;
    case Op::PushMM: push(s.mm); redraw = false; break;
    case Op::PushSS: push(s.ss); redraw = false; break;
    case Op::PushDN: push(s.dn); redraw = false; break;
    case Op::PushDM: push(s.dm); redraw = false; break;
    case Op::PopHH: pop(s.hh); break;
    case Op::PopMM: pop(s.mm); break;
    case Op::PopSS: pop(s.ss); break;
    case Op::PopDN:
        pop(s.dn);
        if (s.dn > 6)
            s.dn = 0;
        break;
    case Op::PopDM:
        pop(s.dm);
        // Keeps the seven bits of days 0 to 6: 200 becomes 72.
        s.dm &= 127;
        break;
    case Op::ReadTime:
        s.hh = c.hour;
        s.mm = c.minute;
        s.ss = c.second;
        s.dn = c.dayNumber;
        s.dm = dayBit(c.dayNumber); // only today's bit
        s.timeMode = true;
        break;
    case Op::WriteTime:
        c.hour = s.hh;
        c.minute = s.mm;
        // The staged seconds are not used: setting the time starts the minute at 0. The day number
        // is left to RTCWRITEDN and RTCWRITEDATE.
        c.second = 0;
        redraw = false;
        break;
    case Op::WriteDN:
        c.dayNumber = s.dn;
        redraw = false;
        break;
    case Op::ReadDate:
        s.hh = c.year;
        s.mm = c.month;
        s.ss = c.day;
        s.dn = c.dayNumber;
        s.dm = 127;
        s.timeMode = false;
        break;
    case Op::WriteDate:
        c.year = s.hh;
        c.month = s.mm;
        c.day = s.ss;
        // The day number is copied from staging, not worked out from the date, so dn has to be
        // right before this member runs.
        c.dayNumber = s.dn;
        redraw = false;
        break;
    // In time mode 23 is followed by 0; in date mode hh is a year and runs on to 99.
    case Op::IncHH: s.hh = wrapIncrement(s.hh, 0, s.timeMode ? 23 : 99); break;
    case Op::DecHH: s.hh = wrapDecrement(s.hh, 0, s.timeMode ? 23 : 99); break;
    case Op::IncMM: s.mm = s.timeMode ? wrapIncrement(s.mm, 0, 59) : wrapIncrement(s.mm, 1, 12); break;
    case Op::DecMM: s.mm = s.timeMode ? wrapDecrement(s.mm, 0, 59) : wrapDecrement(s.mm, 1, 12); break;
    case Op::IncSS:
        // In date mode ss is the day of month mm of year hh; in time mode the seconds stay.
        if (!s.timeMode)
            s.ss = wrapIncrement(s.ss, 1, daysInMonth(s.mm, s.hh));
        break;
    case Op::DecSS:
        if (!s.timeMode)
            s.ss = wrapDecrement(s.ss, 1, daysInMonth(s.mm, s.hh));
        break;
    case Op::IncDN: s.dn = wrapIncrement(s.dn, 0, 6); break;
    case Op::DecDN: s.dn = wrapDecrement(s.dn, 0, 6); break;
    case Op::NotDM: s.dm ^= dayBit(s.dn); break;
    case Op::SetDM: s.dm |= dayBit(s.dn); break;
    case Op::ClrDM: s.dm &= ~dayBit(s.dn); break;
    case Op::WriteEvent: {
        const std::optional<int> n = eventNumber(call);
        if (!n)
            return OutcomeError;
        clock.Registers().events[*n] = RtcEvent{s.hh, s.mm, s.dm};
        redraw = false;
        break;
    }
    case Op::ReadEvent: {
        const std::optional<int> n = eventNumber(call);
        if (!n)
            return OutcomeError;
        const RtcEvent& event = clock.Registers().events[*n];
        s.hh = event.hour;
        s.mm = event.minute;
        s.dm = event.dayMask;
        // An event holds no day number or seconds, so the first comes from the clock and the
        // second is 0.
        s.dn = c.dayNumber;
        s.ss = 0;
        s.timeMode = true;
        break;
    }
    case Op::TestEvent: {
        const std::optional<int> n = eventNumber(call);
        if (!n)
            return OutcomeError;
        // The event number is checked before the push, so a bad one leaves the stack as it was.
        // The test also unticks the event.
        push(clock.TakeEvent(*n) ? 255 : 0);
        redraw = false;
        break;
    }
    case Op::HHMMToUV: ClockTimeToUV(ports, 5, false); redraw = false; break;
    case Op::HHMMSSToUV: ClockTimeToUV(ports, 8, false); redraw = false; break;
    case Op::DateToUV: ClockDateToUV(ports, false); redraw = false; break;
    case Op::DMToUV: ClockDayMaskToUV(ports, false); redraw = false; break;
    case Op::GoIfEvent:
        // Returns directly, past the redraw, as only the event and the jump target are affected.
        return goIfRtcEvent(call, clock);
    }
    if (redraw)
        clock.ShowClockFrame();
    return OutcomeNext;
}

DecodedMember DecodeRtcMember(const QString& upper)
{
    return members().Decode(upper);
}

} // namespace morva

/*
 * Keeps a simulated time of day that is copied from the PC clock and then carried forward by its
 * own arithmetic. SetClockFromPc records the PC second it copied, so ClockTimerTick does not count
 * that second again. The event boxes and the staging texts stand apart from this path, and the
 * view is told of changes only while one is attached.
 */
#include "simulator/core/clock/RtcClock.h"
#include "instructions/core/NumberDisplay.h"
#include "shell/core/services/Services.h"

#include <QDateTime>

namespace morva {

namespace {

QString pcTimeText(const QTime& time)
{
    return time.toString(QStringLiteral("HHmmss"));
}

bool validBox(int n)
{
    return n >= 0 && n < RtcEventCount;
}

} // namespace

// Widening to 64 bits comes before qAbs because the smallest int has no positive 32-bit
// counterpart. The sign is added after padding, so -5 gives "-05".
QString TwoDigits(int value)
{
    const QString digits = QStringLiteral("%1").arg(qAbs(qint64(value)), 2, 10, QLatin1Char('0'));
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

void RtcClock::SetClockFromPc()
{
    const QDateTime now = Now();
    const QDate date = now.date();
    const QTime time = now.time();
    RtcTime& c = registers_.clock;
    c.hour = time.hour();
    c.minute = time.minute();
    c.second = time.second();
    // The day number comes from the date itself (Monday 0 .. Sunday 6), whatever the locale.
    c.dayNumber = date.dayOfWeek() - 1;
    c.year = date.year() % 100;
    c.month = date.month();
    c.day = date.day();
    lastPcTime_ = pcTimeText(time);
    ShowClockFrame();
}

void RtcClock::ShowClockFrame()
{
    if (view_)
        view_->ClockFrameChanged();
}

void RtcClock::ClockTimerTick()
{
    const QString pcTime = pcTimeText(Now().time());
    // Repeated looks within one PC second add nothing.
    if (pcTime == lastPcTime_)
        return;
    lastPcTime_ = pcTime;
    advanceOneSecond();
}

void RtcClock::advanceOneSecond()
{
    // The date of the month never moves: only the day of the week does.
    RtcTime& c = registers_.clock;
    // A field carries only at its limit: Sunday 23:59:59 becomes 00:00:00 with dayNumber going
    // from 6 to 0.
    if (c.second <= 58) {
        ++c.second;
        return;
    }
    c.second = 0;
    if (c.minute <= 58) {
        ++c.minute;
        return;
    }
    c.minute = 0;
    if (c.hour <= 22) {
        ++c.hour;
        return;
    }
    c.hour = 0;
    c.dayNumber = c.dayNumber >= 6 ? 0 : c.dayNumber + 1;
}

// Reading a ticked box clears it, so a second call returns false until it is ticked again.
bool RtcClock::TakeEvent(int n)
{
    if (!validBox(n) || !boxes_[n])
        return false;
    boxes_[n] = false;
    if (view_)
        view_->EventBoxesChanged();
    return true;
}

bool RtcClock::EventBox(int n) const
{
    return validBox(n) && boxes_[n];
}

// Unlike TakeEvent, this does not notify the view; a number outside 0..7 is ignored.
void RtcClock::SetEventBox(int n, bool ticked)
{
    if (validBox(n))
        boxes_[n] = ticked;
}

RtcFrameTexts RtcClock::FrameTexts() const
{
    const RtcStaging& s = registers_.staging;
    const QString separator = s.timeMode ? QStringLiteral(":") : QStringLiteral("-");
    RtcFrameTexts texts;
    texts.time = TwoDigits(s.hh) + separator + TwoDigits(s.mm) + separator + TwoDigits(s.ss);
    texts.dayNumber = QString::number(s.dn);
    texts.dayMask = DayMaskText(s.dm, s.dn);
    return texts;
}

} // namespace morva

/*
 * Keeps a window of board addresses, inclusive at both ends, and moves bytes between the board and
 * the simulated data memory through it. The setters and step buttons each change one end, then
 * pull the other along so that the count stays between 1 and LiveMaxCount. Fetches and writes take
 * their range from that window. A reply comes back separately through LiveDataFromBoard, which
 * relies on the start address in the reply and not on the window, as the window may have moved
 * since the request.
 */
#include "comms/core/LiveMemory.h"

#include "comms/core/CommsLink.h"
#include "comms/core/LinkFrame.h"
#include "instructions/core/NumberDisplay.h"
#include "peripherals/io/core/DataMemory.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/LogFileAppend.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/WindowPlacement.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace morva {

const QList<int>& LiveMemory::Intervals()
{
    // Ascending order matters: IntervalUp and IntervalDown step by position in this list.
    static const QList<int> intervals{50, 100, 250, 500, 1000, 2500, 5000};
    return intervals;
}

LiveMemory::LiveMemory(CommsLink& link, DataMemory& memory, HasPlacement& floatingPoint)
    : link_(link)
    , memory_(memory)
    , floatingPoint_(floatingPoint)
{
}

int LiveMemory::Top() const
{
    // A negative end address counts as 0, so the clamps against Top() always have a valid range.
    return std::max(memory_.DataMemoryEndCopy(), 0);
}

namespace {

// A typed address: its number to the nearest whole (halves to even) within 0..top; any value
// out of range, however large, is brought to the nearer end.
int TypedAddress(const QString& text, int top)
{
    const double value = Val(text);
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (!std::isfinite(value))
        return 0;
    // Clamping comes before the conversion because a double too large for int has no defined
    // result. With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(std::clamp(value, 0.0, double(top))));
}

} // namespace

void LiveMemory::SetLiveEnd(const QString& text)
{
    // The typed end wins and the start gives way: from 0..15, an end of 40 moves the start to 25,
    // which keeps 16 bytes.
    liveEnd_ = TypedAddress(text, Top());
    if (liveEnd_ < liveStart_)
        liveStart_ = liveEnd_;
    else if (liveStart_ < liveEnd_ + 1 - LiveMaxCount)
        liveStart_ = liveEnd_ + 1 - LiveMaxCount;
}

void LiveMemory::SetLiveStart(const QString& text)
{
    // Here the start wins: from 0..15, a start of 20 gives the one-byte window 20..20.
    liveStart_ = TypedAddress(text, Top());
    if (liveEnd_ < liveStart_)
        liveEnd_ = liveStart_;
    else if (liveStart_ + LiveMaxCount - 1 < liveEnd_)
        liveEnd_ = liveStart_ + LiveMaxCount - 1;
}

void LiveMemory::StartUp()
{
    // The end stays put, so the window shrinks until one byte is left; after that both ends move
    // up together.
    liveStart_ = std::min(liveStart_ + 1, Top());
    liveEnd_ = std::max(liveEnd_, liveStart_);
}

void LiveMemory::StartDown()
{
    // The window grows downwards until it is full, then slides: 25..40 becomes 24..39.
    liveStart_ = std::max(liveStart_ - 1, 0);
    liveEnd_ = std::min(liveEnd_, liveStart_ + LiveMaxCount - 1);
}

void LiveMemory::CountUp()
{
    // A full window slides up instead of growing: 0..15 becomes 1..16.
    liveEnd_ = std::min(liveEnd_ + 1, Top());
    liveStart_ = std::max(liveStart_, liveEnd_ - LiveMaxCount + 1);
}

void LiveMemory::CountDown()
{
    // At a count of one the start follows the end down, so the count never reaches 0.
    liveEnd_ = std::max(liveEnd_ - 1, 0);
    liveStart_ = std::min(liveStart_, liveEnd_);
}

void LiveMemory::IntervalUp()
{
    // An interval that is not in the list gives -1 and is left unchanged; at the last entry the
    // step has no effect.
    const qsizetype at = Intervals().indexOf(liveInterval_);
    if (at >= 0)
        liveInterval_ = Intervals()[std::min(at + 1, Intervals().size() - 1)];
}

void LiveMemory::IntervalDown()
{
    const qsizetype at = Intervals().indexOf(liveInterval_);
    if (at >= 0)
        liveInterval_ = Intervals()[std::max<qsizetype>(at - 1, 0)];
}

QString LiveMemory::CountText() const
{
    return QString::number(Count()) + QStringLiteral(" bytes");
}

QString LiveMemory::IntervalText() const
{
    return IntervalText(liveInterval_);
}

QString LiveMemory::IntervalText(int ms)
{
    // Seconds with one or two decimals and no digit before the point below one second.
    const int whole = ms / 1000;
    // Hundredths padded to two digits, less one trailing zero: 50 gives ".05S", 2500 gives "2.5S"
    // and 1000 gives "1.0S".
    QString fraction = QStringLiteral("%1").arg((ms % 1000) / 10, 2, 10, QLatin1Char('0'));
    if (fraction.endsWith(u'0'))
        fraction.chop(1);
    return (whole > 0 ? QString::number(whole) : QString()) + u'.' + fraction + u'S';
}

void LiveMemory::RequestLiveFetch(bool panelShown)
{
    if (link_.Status().ComPortNumber.isEmpty() || !panelShown)
        return;
    link_.ConfigurePort();
    link_.fsmComms(QByteArray(1, 'G') + char(liveStart_) + char(Count()));
}

void LiveMemory::Put(bool panelShown)
{
    // Unlike RequestLiveFetch, this configures the port before the test, so that happens even when
    // nothing is sent.
    link_.ConfigurePort();
    if (link_.Status().ComPortNumber.isEmpty() || !panelShown)
        return;
    QByteArray bytes;
    memory_.RecallBytes(liveStart_, liveEnd_, bytes);
    link_.SendLinkFrame(LinkMessage(ClassExtended, ExtendedLiveWrite) + char(liveStart_) + bytes);
}

void LiveMemory::PermStore(bool shift, bool ctrl, bool alt)
{
    if (shift && !ctrl && !alt)
        link_.SendLinkFrame(LinkMessage(ClassControl, ControlSavePermanent));
}

QString LiveMemory::LogPath() const
{
    return LinkDataFolder() + LogFileName;
}

void LiveMemory::ClearLog()
{
    QFile::remove(LogPath());
}

void LiveMemory::LiveDataFromBoard(const QByteArray& startAndData)
{
    if (startAndData.isEmpty())
        return;
    // Through quint8, since a plain char may be signed and would turn addresses from 128 up
    // negative.
    const int start = quint8(startAndData[0]);
    const QByteArray data = startAndData.mid(1);
    // The folder is only ensured while logging is on. A record is one line of decimal values such
    // as " 12, 255,", without the start address.
    if (logging && EnsureFolder(LinkDataFolder(), QStringLiteral("MorvaLink data logging"), QStringLiteral("100202-3"))) {
        QString line;
        for (char byte : data)
            line += u' ' + QString::number(quint8(byte)) + u',';
        QString error;
        if (!WriteLogFile(LogPath(), (line + NewLine).toLatin1(), LogStart::Append, &error, &logRecordsLost_) && !logFailureReported_) {
            // Skipped while it cannot be written (another program may hold it); said once a run.
            logFailureReported_ = true;
            MsgBox(QStringLiteral("Unable to open ") + LogPath() + QStringLiteral(" for logging: ") + error,
                   BoxExclamation, QStringLiteral("MorvaLink"));
        }
    }
    memory_.StoreBytes(start, data); // what does not fit is left out
    if (PlaceableWindow* window = memory_.Placement())
        window->SetVisible(true);
    if (PlaceableWindow* window = floatingPoint_.Placement())
        window->SetVisible(true);
}

PermDumpView ShowPermDump(const QByteArray& dump, int radix)
{
    PermDumpView view;
    // An empty dump reads as indicator 0: the OK status with no rows.
    const int indicator = dump.isEmpty() ? 0 : quint8(dump[0]);
    if (indicator == 0 || indicator == 1) {
        view.status = indicator == 0 ? QStringLiteral("Indicator: 0 (OK)") : QStringLiteral("Indicator: 1 (Old)");
        for (qsizetype i = 1; i < dump.size(); ++i) {
            // Labels start at 6 for the first data byte, padded to two characters.
            const QString label = (u' ' + QString::number(i + 5)).right(2);
            // Taking the last 11 characters right-aligns the value behind dots: "12" becomes
            // "........ 12".
            const QString value = (QStringLiteral("........... ") + FormatValue(quint8(dump[i]), radix)).right(11);
            view.rows.append(label + value);
        }
    } else if (indicator == 2) {
        view.status = QStringLiteral("Indicator: 2 (No Data)");
    }
    return view;
}

} // namespace morva

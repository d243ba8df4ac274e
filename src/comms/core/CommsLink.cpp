/*
 * Carries messages between the program and a board's serial line, with the state machine fsmComms
 * as the meeting point. Outgoing messages are framed and traced before they are written to the
 * port; received bytes gather in a buffer, are cut into frames, checked, and passed on as an event
 * letter plus payload. Ticks and requests enter as events too. While a BoxHold exists the timer is
 * stopped and Tick does nothing, so open boxes do not age the link's time-outs. Status setters
 * signal only real changes.
 */
#include "comms/core/CommsLink.h"

#include "comms/core/LinkFrame.h"
#include "comms/core/ProgramDownload.h"
#include "shell/core/services/Services.h"
#include "shell/core/startup/Folders.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/LogFileAppend.h"
#include "shell/core/text/NewLine.h"

#include <QDir>
#include <QFileInfo>
#include <QTime>

namespace morva {

QString CommsTraceFilePath()
{
    return AppDataFolder() + QStringLiteral("ComLog.log");
}

CommsLink::CommsLink(const LinkParts& parts, QObject* parent)
    : QObject(parent)
    , parts_(parts)
{
    download_ = std::make_unique<ProgramDownload>(*this);
    // Checked in debug builds only. The live memory sink and the program run are left out because
    // they may be null.
    Q_ASSERT(parts_.points && parts_.analog && parts_.identity && parts_.window && parts_.monitor && parts_.terminal);
    timer_.setInterval(TickMs);
    connect(&timer_, &QTimer::timeout, this, &CommsLink::Tick);
    connect(&port_, &SerialPortControl::PortEvent, this, &CommsLink::PortEvent);
    pumpLater_.setSingleShot(true);
    // A zero interval lets the event loop handle what is pending before the next slice of received
    // bytes.
    pumpLater_.setInterval(0);
    connect(&pumpLater_, &QTimer::timeout, this, &CommsLink::PumpReceive);
    settingsText_ = port_.Settings();
}

// Defined here, where ProgramDownload is complete, because the header only declares it and
// unique_ptr needs the full type to delete it.
CommsLink::~CommsLink() = default;

namespace {

// Stores the value and tells whether it differed, so a listener that sets the same value again
// causes no further signal.
template <typename T>
bool changes(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void CommsLink::SetComPortNumber(const QString& port)
{
    if (changes(status_.ComPortNumber, port))
        emit StatusChanged();
}

void CommsLink::SetConnected(bool connected)
{
    if (changes(status_.Connected, connected))
        emit StatusChanged();
}

void CommsLink::SetFirmware(int major, int minor)
{
    const bool majorChanged = changes(status_.FirmwareMajor, major);
    // Both fields are stored before the one signal, so listeners never see a new major number with
    // an old minor one. The call stands left of || so that it runs even when the major number
    // changed.
    if (changes(status_.FirmwareMinor, minor) || majorChanged)
        emit StatusChanged();
}

void CommsLink::SetBoardTypeCode(int code)
{
    if (changes(status_.BoardTypeCode, code))
        emit StatusChanged();
}

void CommsLink::SetDownloadStatus(int status)
{
    if (changes(status_.DownloadStatus, status))
        emit StatusChanged();
}

void CommsLink::Load()
{
    StepBaud('I');
}

bool CommsLink::DownloadProgram(const QByteArray& image, int showResult)
{
    // The download under way keeps its status and its result box: they speak for its image only.
    if (download_->Running()) {
        MsgBox(DownloadUnderWayText, BoxExclamation, DownloadUnderWayTitle);
        return false;
    }
    // Failed unless the download starts: a status left from an earlier download must not let
    // Translate and Go start a program that was never sent.
    SetDownloadStatus(2);
    if (image.size() > ProgramDownload::AddressSpaceBytes) {
        MsgBox(ImageTooLargeText(image.size()), BoxExclamation, ImageTooLargeTitle);
        return false;
    }
    // A running board takes no download: told, rather than nothing done.
    if (linkState_ == LinkRunning) {
        MsgBox(BoardRunsText, BoxExclamation, BoardRunsTitle);
        return false;
    }
    // Set before the event, since the download may begin inside the fsmComms call.
    download_->Record().ShowDownloadResult = showResult;
    fsmComms('P' + image);
    return download_->Running();
}

void CommsLink::RunBoard()
{
    fsmComms(QByteArrayLiteral("R"));
}

void CommsLink::StartTimer()
{
    timer_.start();
}

void CommsLink::StopTimer()
{
    timer_.stop();
}

CommsLink::BoxHold::BoxHold(CommsLink& link) : link_(link)
{
    // Holds nest: only the first notes whether the timer ran, as an inner one would find it
    // already stopped. Two nested boxes count 1, 2, 1, 0, and the timer restarts only at 0, if it
    // ran before.
    if (link_.holds_++ == 0) {
        link_.timerRanBeforeHold_ = link_.timer_.isActive();
        link_.timer_.stop();
    }
}

CommsLink::BoxHold::~BoxHold()
{
    if (--link_.holds_ != 0)
        return;
    if (link_.timerRanBeforeHold_)
        link_.timer_.start();
    // What the port kept meanwhile is handled from the event loop, a slice at a time.
    if (link_.ReceivePending())
        link_.pumpLater_.start();
}

void CommsLink::Tick()
{
    if (Held())
        return;
    ++ticks_;
    // Received bytes are pumped before the "T" event, so frames handled here have already changed
    // the link's state when the tick is judged.
    PumpReceive();
    fsmComms(QByteArrayLiteral("T"));
}

QString CommsLink::TraceCounts() const
{
    return QString::number(port_.BytesWaiting()) + u' ' + QString::number(receiveBuffer_.size());
}

QByteArray CommsLink::TracedFrame(const QByteArray& message)
{
    const QByteArray body = EscapedFrameBody(message);
    const double secondsSinceMidnight = Now().time().msecsSinceStartOfDay() / 1000.0;
    // Seconds are rounded to single precision and seven digits: 12:34:56.789 is 45296.789 and is
    // written as 45296.79.
    const QString line = QStringLiteral("Tx: ") + HexToAsciiString(body) + u' ' + TraceCounts() + u' ' +
                         QString::number(double(float(secondsSinceMidnight)), 'g', 7);
    parts_.monitor->ShowTx(line);
    WriteCommsTrace(line);
    // The delimiters are added after tracing, so the trace shows the escaped body alone.
    return FrameDelimiter + body + FrameDelimiter;
}

void CommsLink::SendLinkFrame(const QByteArray& message)
{
    port_.Write(TracedFrame(message));
}

void CommsLink::SendLinkFrames(const QList<QByteArray>& messages)
{
    QByteArray bytes;
    for (const QByteArray& message : messages)
        bytes += TracedFrame(message);
    port_.Write(bytes);
}

void CommsLink::SendCrcBlock(const QByteArray& addressAndData, const QList<QByteArray>& thenMessages)
{
    QByteArray bytes = WireCrcBlock(addressAndData);
    // Only the messages after the block go through TracedFrame here; the block's own bytes are
    // added without it.
    for (const QByteArray& message : thenMessages)
        bytes += TracedFrame(message);
    port_.Write(bytes);
}

void CommsLink::WriteCommsTrace(const QString& line)
{
    if (!parts_.monitor->LogTicked())
        return;
    QDir().mkpath(QFileInfo(traceFile_).absolutePath());
    // Never a device, a named pipe or a folder; a trace that cannot be written is told once.
    QString error;
    // The write comes first in the condition, so every line is still attempted after a failure has
    // been told.
    if (!WriteLogFile(traceFile_, (line + NewLine).toLatin1(), LogStart::Append, &error, &traceRecordsLost_) && !traceFailureReported_) {
        // Set before the box opens, so another failed line while it is open cannot raise a second
        // box.
        traceFailureReported_ = true;
        const BoxHold hold(*this);
        MsgBox(LogWriteFailedText(traceFile_, error), BoxOkOnly | BoxExclamation);
    }
}

void CommsLink::ParseReceiveBuffer()
{
    // Each frame is handled in full, state machine included, before the next is cut out.
    while (std::optional<QByteArray> escaped = TakeFrameBody(receiveBuffer_))
        DispatchFrame(Unescape(*escaped));
}

void CommsLink::DispatchFrame(const QByteArray& body)
{
    const QString line = QStringLiteral("Rx: ") + HexToAsciiString(body) + u' ' + TraceCounts();
    parts_.monitor->ShowRx(line);
    WriteCommsTrace(line);
    const ReceivedFrame frame = CheckFrame(body);
    // A frame with a bad sum leaves a "CS" mark in the monitor, one with a bad length only its Rx
    // line; neither reaches the state machine.
    if (frame.outcome == ReceivedFrame::BadSum) {
        parts_.monitor->AppendRxSim(QStringLiteral("CS") + NewLine);
        return;
    }
    if (frame.outcome == ReceivedFrame::BadLength)
        return;
    if (frame.commandClass == ClassPermanentDump) {
        // No event: the permanent-memory view shows it.
        parts_.monitor->ShowEeprom(QStringLiteral("Perm: ") + HexToAsciiString(frame.payload));
        // Stored before the redisplay call, so the window can read the new dump through
        // PermDumpText().
        permDumpText_ = frame.payload;
        parts_.window->RedisplayPermanentMemory();
        return;
    }
    // The event letter of each class from the board, in class order (00, 20, ... E0).
    static constexpr char EventLetters[] = {'o', 'p', 'i', 's', 'c', 'r', 0, 'x'};
    // The top three bits of the class pick the letter: 0x80 >> 5 is 4, giving 'c'. The payload
    // follows the letter directly, as fsmComms expects.
    fsmComms(EventLetters[frame.commandClass >> 5] + frame.payload);
    if (frame.commandClass == ClassReadBack)
        parts_.monitor->ShowEeprom(HexToAsciiString(frame.payload));
}

} // namespace morva

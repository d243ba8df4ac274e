#include "terminal/core/TerminalSession.h"

#include "comms/core/ComPortList.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/EscapedText.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/NewLine.h"

#include <QDateTime>

#include <utility>

namespace morva {

QString ReminderText()
{
    return QStringLiteral("If a communications protocol runs in your board, remember") + NewLine
           + QStringLiteral("that you have to restart the board before you can Connect") + NewLine
           + QStringLiteral("from the Module window");
}

QString ClosedPortNote()
{
    return QStringLiteral("The port is closed: nothing sent");
}

QString PortLostNote()
{
    return QStringLiteral("The port has closed: its device is gone");
}

QString PortBackNote()
{
    return QStringLiteral("The port is open again");
}

QString ReceiveDroppedText()
{
    return PortOverflowText(PortReceiveOverflow)
           + QStringLiteral(" A panel message cut there was not acted on; the log files mark where records were lost.");
}

TerminalSession::TerminalSession(PanelMessageReader& panel, QObject* parent)
    : QObject(parent)
    , panel_(panel)
{
    connect(&port_, &SerialPortControl::PortEvent, this, &TerminalSession::PortEvent);
    retry_.setInterval(PortRetryMs);
    connect(&retry_, &QTimer::timeout, this, [this] { openHeldPort(); });
    pumpLater_.setSingleShot(true);
    pumpLater_.setInterval(0);
    connect(&pumpLater_, &QTimer::timeout, this, &TerminalSession::PumpTerminalInput);
}

void TerminalSession::Load(const QString& portPath)
{
    options_.baudIndex = DefaultBaudIndex;
    options_.charIndex = DefaultCharIndex;
    port_.SetPortName(portPath);
    ApplyTerminalSettings();
}

void TerminalSession::ReadSettings(SettingsReader& section)
{
    ReadTerminalOptions(options_, section);
    ApplyTerminalSettings();
}

void TerminalSession::SelectBaud(int index)
{
    if (index < 0 || index >= BaudOptionCount)
        return;
    options_.baudIndex = index;
    ApplyTerminalSettings();
}

void TerminalSession::SelectCharacter(int index)
{
    if (index < 0 || index >= CharOptionCount)
        return;
    options_.charIndex = index;
    ApplyTerminalSettings();
}

void TerminalSession::ApplyTerminalSettings()
{
    if (settingsBusy_)
        return;
    settingsBusy_ = true;
    const bool wasOpen = port_.IsOpen();
    if (wasOpen)
        port_.Close();
    const QString text = CommSettingsText(options_.baudIndex, options_.charIndex);
    port_.SetSettings(text);
    if (view_)
        view_->ShowSettingsText(text);
    if (wasOpen && !port_.Open())
        portLost();
    settingsBusy_ = false;
}

void TerminalSession::Action(int what, const QString& port)
{
    if (what == TerminalOpen || what == TerminalClose)
        endSession();
    if (what == TerminalOpen) {
        portHeld_ = true;
        forgetLoss();
        if (view_)
            view_->ShowTerminal();
        if (port_.IsOpen())
            port_.Close();
        // A box gives the focus back to the window it was shown over as it closes: the terminal
        // comes to the front again after each.
        if (!port_.SetPortName(port) || !port_.Open()) {
            ErrorBox(OpenFailedMessage);
            if (view_)
                view_->ShowTerminal();
            return;
        }
        reopenAllowed_ = true;
        if (!reminderShown_) {
            reminderShown_ = true;
            MsgBox(ReminderText(), BoxOkOnly, ReminderTitle);
            if (view_)
                view_->ShowTerminal();
        }
    } else if (what == TerminalClose) {
        portHeld_ = false;
        forgetLoss();
        port_.Close();
        if (view_)
            view_->HideTerminal();
    }
}

void TerminalSession::portLost()
{
    if (!portHeld_ || port_.IsOpen())
        return;
    if (!lostNoteShown_ && view_)
        view_->ShowPortNote(PortLostNote());
    lostNoteShown_ = true;
    retry_.start();
}

void TerminalSession::forgetLoss()
{
    retry_.stop();
    if (lostNoteShown_ && view_)
        view_->ShowPortNote(QString());
    lostNoteShown_ = false;
}

bool TerminalSession::openHeldPort()
{
    if (port_.IsOpen() || !portHeld_ || !port_.Open())
        return port_.IsOpen();
    if (lostNoteShown_ && view_)
        view_->ShowStatusNote(PortBackNote());
    forgetLoss();
    if (button_)
        button_->ShowPortCaption(portNames_.ButtonCaption(port_.PortName()));
    return true;
}

void TerminalSession::tellOverflow(int code)
{
    if (sendDropTold_)
        return;
    sendDropTold_ = true;
    if (view_)
        view_->ShowStatusNote(PortOverflowText(code));
}

void TerminalSession::PortEvent(int code)
{
    // Received bytes dropped at the bound are dealt with where the gap is read (the pump); a box
    // may be up now, over which nothing is told.
    if (code == PortReceiveOverflow)
        return;
    if (code == PortSendOverflow) {
        tellOverflow(code);
        return;
    }
    // A full receive buffer is read like any other: reopening the port would throw away the
    // bytes it keeps, not those it dropped.
    if (code == PortReceived) {
        PumpTerminalInput();
        return;
    }
    // A line failure closed the port already; it is opened again once, since a line that keeps
    // failing would otherwise be reopened without end. Data received afterwards allows it again.
    port_.Close();
    if (reopenAllowed_) {
        reopenAllowed_ = false;
        port_.Open();
    }
    if (!port_.IsOpen())
        portLost();
}

void TerminalSession::PumpTerminalInput()
{
    if (pumpBusy_)
        return;
    pumpBusy_ = true;
    const qint64 start = services().clock->MonotonicMs();
    // Handling a slice may let the event loop run (a panel message box): bytes that arrive
    // meanwhile are kept by the port, and their event returned at once above. Nothing else
    // announces them, so they are read here as soon as the slices before them are done.
    for (;;) {
        if (readAt_ == read_.size()) {
            read_.clear();
            readAt_ = 0;
            if (port_.BytesWaiting() == 0)
                break;
            read_ = port_.ReadInput();
            droppedAfterRead_ = port_.DroppedAfterInput();
            if (read_.isEmpty())
                break;
            reopenAllowed_ = true;
            repeatsHold_.Hold();
        }
        const QByteArray slice = read_.mid(readAt_, ReceiveSliceBytes);
        readAt_ += slice.size();
        try {
            AddThisLot(slice);
        } catch (...) {
            // The rest of this slice's handling is dropped; the next slice starts afresh.
        }
        if (readAt_ == read_.size() && std::exchange(droppedAfterRead_, 0) > 0) {
            try {
                receivedDropped();
            } catch (...) {
            }
        }
        if (services().clock->MonotonicMs() - start >= ReceiveSliceMs) {
            if (readAt_ < read_.size() || port_.BytesWaiting() != 0) {
                pumpLater_.start();
                pumpBusy_ = false;
                return;
            }
            break;
        }
    }
    pumpBusy_ = false;
    repeatsHold_.Release();
}

void TerminalSession::receivedDropped()
{
    // The message the gap cut has lost its end; what follows the gap starts in the middle of
    // another, which the reader skips up to the next message start.
    panelInput_.clear();
    panel_.PanelInputCut();
    markLogsLost(DroppedRecordsLine);
    boxes_.Show(ReceiveDroppedText(), BoxOkOnly | BoxExclamation, ReceiveDroppedTitle);
}

void TerminalSession::markLogsLost(const QString& line)
{
    const QString mark = NewLine + line + NewLine;
    LogReceivedAscii(mark);
    LogReceivedHex(mark);
}

void TerminalSession::endSession()
{
    // Whether or not the port is still open: a port lost meanwhile may lead to another board
    // now. A box of the panel may be up over the pump: once it closes, the pump finds nothing
    // left of this session. The user asked for the end, so no box tells what went with it.
    const bool lost = readAt_ < read_.size() || droppedAfterRead_ > 0 || port_.BytesWaiting() > 0;
    pumpLater_.stop();
    read_.clear();
    readAt_ = 0;
    droppedAfterRead_ = 0;
    panelInput_.clear();
    if (lost)
        markLogsLost(ClosedSessionLine);
    panel_.PanelSessionEnded(lost);
    repeatsHold_.Release();
}

void TerminalSession::AddThisLot(const QByteArray& chunk)
{
    // The history is cut to its bound before the view is given it: a chunk of a megabyte (what
    // was kept while a box was up) would otherwise reach the view whole.
    const QString printable = PrintableText(chunk);
    if (printable.size() >= AsciiHistoryKeep)
        asciiHistory_ = printable.right(AsciiHistoryKeep);
    else
        asciiHistory_ = asciiHistory_.right(AsciiHistoryKeep - printable.size()) + printable;
    LogReceivedAscii(printable);

    if (hexHistory_.isEmpty())
        hexLineCount_ = 0;
    QString hex;
    hex.reserve(chunk.size() * 3 + chunk.size() / HexBytesPerLine * 2 + 2);
    for (const char byte : chunk) {
        hex += Hex2(static_cast<unsigned char>(byte));
        hex += u' ';
        if (++hexLineCount_ == HexBytesPerLine) {
            hexLineCount_ = 0;
            hex += NewLine;
        }
    }
    hexHistory_ += hex;
    LogReceivedHex(hex);
    while (hexHistory_.size() > HexHistoryMost) {
        const qsizetype cut = hexHistory_.indexOf(NewLine);
        if (cut < 0) {
            hexHistory_.clear();
            break;
        }
        hexHistory_.remove(0, cut + NewLine.size());
    }

    if (!frozen_) {
        asciiShown_ = asciiHistory_;
        hexShown_ = hexHistory_;
        if (view_)
            view_->ReceivedChanged();
    }

    panelInput_ = panelInput_.right(PanelInputKeep) + chunk;
    panel_.SplitPanelMessages(panelInput_);
}

void TerminalSession::SendPanelReply(const QByteArray& bytes)
{
    if (port_.IsOpen())
        port_.Write(bytes);
}

QString TerminalSession::ShownText() const
{
    return options_.rxView == RxView::Ascii ? asciiShown_ : hexShown_;
}

void TerminalSession::ClearReceived()
{
    asciiHistory_.clear();
    hexHistory_.clear();
    asciiShown_.clear();
    hexShown_.clear();
    if (view_)
        view_->ReceivedChanged();
}

void TerminalSession::Send(int line)
{
    if (line < 0 || line >= TransmitLineCount)
        return;
    if (!openHeldPort()) {
        if (view_)
            view_->ShowStatusNote(ClosedPortNote());
        return;
    }
    const QString& typed = options_.txLines[line];
    port_.Write(EscapedTextToBytes(typed));
    if (!options_.logSent)
        return;
    const QString s = NewLine + QStringLiteral("<<< ") + typed + NewLine;
    AppendHexLogLine(s);
    AppendAsciiLogLine(s);
}

QString TerminalSession::CheckDisplay(int line) const
{
    if (line < 0 || line >= TransmitLineCount)
        return {};
    return HexToAsciiString(EscapedTextToBytes(options_.txLines[line]));
}

void TerminalSession::MarkLogs()
{
    const QString s = NewLine + QString(40, u'-') + u' ' + SystemTimeOfDay(Now().time()) + NewLine;
    AppendHexLogLine(s);
    AppendAsciiLogLine(s);
}

void TerminalSession::LogReceivedAscii(const QString& text)
{
    if (options_.logAscii)
        appendText(options_.asciiLogFile, text);
}

void TerminalSession::LogReceivedHex(const QString& text)
{
    if (options_.logHex)
        appendText(options_.hexLogFile, text);
}

void TerminalSession::pick(QString& name)
{
    if (!picker_)
        return;
    const QString chosen = picker_->PickLogFile(TerminalLogPath(name));
    if (!chosen.isEmpty())
        name = chosen;
}



} // namespace morva

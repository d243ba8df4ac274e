// The link's port: configuring and opening it, its two speeds, the receive pump, the port's
// events, and the port modes that lend it to the terminal and the live memory panel.
#include "comms/core/CommsLink.h"

#include "comms/core/ComPortList.h"
#include "comms/core/LinkFrame.h"
#include "comms/core/ProgramDownload.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/NewLine.h"

#include <utility>

namespace morva {


QString CommsLink::ChosenPort() const
{
    return status_.ComPortNumber;
}

void CommsLink::ConfigurePort()
{
    reopenAllowed_ = true;
    // Compared exactly: the port's own initial "9600,N,8,1" differs from "9600,n,8,1".
    const bool settingsChanged = port_.Settings() != settingsText_;
    if (port_.PortName() != status_.ComPortNumber || settingsChanged) {
        CloseComm();
        port_.SetPortName(status_.ComPortNumber);
        port_.SetSettings(settingsText_);
    }
    if (!status_.ComPortNumber.isEmpty() && !port_.IsOpen())
        port_.Open(); // a caller that needs the port tests whether it is open
}

void CommsLink::CloseComm()
{
    port_.Close();
}

void CommsLink::SetBaud(int selector)
{
    if (selector != record_.BaudSelector) {
        if (selector == 0) {
            settingsText_ = Settings9600;
            parts_.window->ShowBaudRate(portNames_.DeviceName(status_.ComPortNumber) + QStringLiteral(" 9600 baud"));
            crcDownloadMode_ = false;
        } else if (selector == 2) {
            settingsText_ = Settings38400;
            parts_.window->ShowBaudRate(portNames_.DeviceName(status_.ComPortNumber) +
                                        (allow38K_ ? QStringLiteral(" 38400 baud") : QStringLiteral(" 38400 baud*")));
            crcDownloadMode_ = true;
        } else {
            MsgBox(QStringLiteral("Unknown baudrate selector in frmComms.SetBaud: ") + QString::number(selector));
        }
    }
    record_.BaudSelector = selector;
    ConfigurePort();
}

void CommsLink::ToSpeed(int selector)
{
    SetBaud(selector);
    record_.BaudState = selector == 2 ? BaudAt38400 : BaudAt9600;
}

void CommsLink::StepBaud(char event, int number)
{
    switch (event) {
    case 'I':
        SetBaud(2);
        SetBaud(0);
        break;
    case 'C':
        record_.BaudLocked = -1;
        break;
    case 'P':
        if (!record_.BaudLocked)
            ToSpeed(number % 2 != 0 ? 0 : 2);
        break;
    case 'H':
        if (record_.BaudState == BaudAt9600 || record_.BaudState == BaudSwitchAsked) {
            SendLinkFrame(LinkMessage(ClassControl, ControlSwitch38400));
            record_.BaudState = BaudSwitchAsked;
        }
        break;
    case 'c':
        if (record_.BaudState == BaudSwitchAsked)
            ToSpeed(2);
        break;
    case 'R':
        if (record_.BaudState != BaudAt9600)
            ToSpeed(0);
        break;
    case 'D':
        record_.BaudLocked = 0;
        if (record_.BaudState != BaudAt9600)
            ToSpeed(0);
        break;
    default:
        break;
    }
}

// What the port received is handled a slice at a time, and the event loop runs between slices:
// the megabyte the port kept while a box was up must not keep keys and windows waiting. The port
// is read again only once what it gave was all handled, so a gap it tells of is told right after
// the bytes it follows.
void CommsLink::PumpReceive()
{
    if (record_.ReceiveBusy || Held())
        return;
    // A port closed meanwhile (a Disc, the terminal took it): what it gave is handled no more.
    if (!port_.IsOpen()) {
        received_.clear();
        receivedAt_ = 0;
        droppedAfterReceived_ = 0;
        return;
    }
    if (receivedAt_ == received_.size()) {
        received_.clear();
        receivedAt_ = 0;
        if (port_.BytesWaiting() <= 0)
            return;
        received_ = port_.ReadInput();
        droppedAfterReceived_ = port_.DroppedAfterInput();
        if (received_.isEmpty() && droppedAfterReceived_ == 0)
            return;
        reopenAllowed_ = reopenAllowed_ || !received_.isEmpty();
    }
    record_.ReceiveBusy = -1;
    QByteArray slice = received_.mid(receivedAt_, ReceiveSliceBytes);
    receivedAt_ += slice.size();
    // After a gap the bytes start in the middle of a frame: they count from a delimiter on.
    if (skipToDelimiter_ && !slice.isEmpty()) {
        const qsizetype at = slice.indexOf(FrameDelimiter);
        slice.remove(0, at < 0 ? slice.size() : at);
        skipToDelimiter_ = at < 0;
    }
    receiveBuffer_ = receiveBuffer_.right(ReceiveBufferKeep) + slice;
    ParseReceiveBuffer();
    qint64 dropped = 0;
    if (receivedAt_ == received_.size())
        dropped = std::exchange(droppedAfterReceived_, 0);
    // The frame the gap cut has lost its end: it is never joined to what follows.
    if (dropped > 0) {
        receiveBuffer_.clear();
        skipToDelimiter_ = true;
    }
    record_.ReceiveBusy = 0;
    // Told each time, once what was kept has been read (the box that kept it from being read
    // has closed); drops while this box is up are counted.
    if (dropped > 0) {
        parts_.monitor->AppendRxSim(PortOverflowText(PortReceiveOverflow) + NewLine);
        const BoxHold hold(*this);
        dropBoxes_.Show(PortOverflowText(PortReceiveOverflow), BoxOkOnly | BoxExclamation, ReceiveDroppedTitle);
    }
    if (ReceivePending())
        pumpLater_.start();
}

bool CommsLink::ReceivePending() const
{
    return receivedAt_ < received_.size() || (port_.IsOpen() && port_.BytesWaiting() > 0);
}

void CommsLink::PortEvent(int code)
{
    if (code == PortReceived) {
        PumpReceive();
        return;
    }
    // Received bytes dropped at the port's bound are told where the gap is read (PumpReceive).
    if (code == PortReceiveOverflow)
        return;
    // Bytes to send dropped at the port's bound: the line is sound; said once a run.
    if (code == PortSendOverflow) {
        if (!sendDropTold_)
            parts_.monitor->AppendRxSim(PortOverflowText(code) + NewLine);
        sendDropTold_ = true;
        return;
    }
    const bool quiet = code == 1 || (code >= 3 && code <= 7) || (code >= 1001 && code <= 1004) ||
                       (code >= 1006 && code <= 1010);
    if (quiet)
        return;
    // The port is closed already (SerialPortControl closes it at a line failure); it is opened
    // again once, so that a port that keeps failing does not flood the monitor.
    port_.Close();
    if (reopenAllowed_) {
        reopenAllowed_ = false;
        port_.Open();
    }
    parts_.monitor->AppendRxSim(QStringLiteral("R") + QString::number(code) + NewLine);
    // A download cannot go on over a line that failed: it ends now, as failed, and the link with
    // it, instead of after the waits of every block.
    if (download_->Running()) {
        download_->LineLost();
        if (linkState_ == LinkDisconnected)
            return;
    }
    // A linked board that runs its program is not polled, so no missed reply would ever end the
    // link: a line that is gone ends it now, as the missed polls do while the board is stopped.
    if (linkState_ == LinkRunning && !port_.IsOpen()) {
        DropLink();
        return;
    }
    // Whatever answers from now on may be another board, plugged in where the last one was.
    BoardMayHaveChanged();
}

void CommsLink::SetPortMode(char request)
{
    int from = record_.PortMode == PortInitial ? PortIdle : record_.PortMode;
    int to = -1;
    switch (request) {
    case 'T':
        to = from == PortIdle ? PortTerminal : from == PortTerminal ? PortIdle : from == PortLivePanel ? PortTerminal : -1;
        break;
    case 'S':
        to = from == PortIdle || from == PortTerminal ? PortLivePanel : from == PortLivePanel ? PortIdle : -1;
        break;
    case 'C':
        to = from == PortIdle ? PortLinked : from == PortTerminal ? PortLinkedFromTerminal
             : from == PortLivePanel ? PortLinkedFromLivePanel : -1;
        break;
    case 'D':
        to = from == PortLinked ? PortIdle : from == PortLinkedFromTerminal ? PortTerminal
             : from == PortLinkedFromLivePanel ? PortLivePanel : -1;
        break;
    default:
        break;
    }
    if (to >= 0)
        EnterPortMode(to);
}

void CommsLink::EnterPortMode(int mode)
{
    const bool linked = mode == PortLinked || mode == PortLinkedFromTerminal || mode == PortLinkedFromLivePanel;
    parts_.window->ShowLivePanel(mode == PortLivePanel);
    parts_.window->SetFullHeight(linked || mode == PortLivePanel);
    if (mode == PortTerminal) {
        CloseComm();
        parts_.terminal->Action(TerminalOpen, status_.ComPortNumber);
    } else {
        parts_.terminal->Action(TerminalClose, QString());
        ConfigurePort();
    }
    parts_.window->EnablePortButtons(!linked);
    record_.PortMode = mode;
}

} // namespace morva

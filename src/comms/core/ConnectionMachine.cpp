// fsmComms: the connection state machine. Every event of the link arrives here as one text, the
// event letter followed by its data.
#include "comms/core/CommsLink.h"

#include "comms/core/BoardIdentityDecoder.h"
#include "comms/core/ComPortList.h"
#include "comms/core/LinkFrame.h"
#include "comms/core/ProgramDownload.h"
#include "shell/core/services/Services.h"
#include "shell/core/services/Sounds.h"
#include "shell/core/startup/ProgramRun.h"
#include "shell/core/text/NewLine.h"

namespace morva {

namespace {

bool InPhase(LinkPhase phase, std::initializer_list<LinkPhase> phases)
{
    for (LinkPhase p : phases) {
        if (p == phase)
            return true;
    }
    return false;
}

} // namespace

void CommsLink::fsmComms(const QByteArray& event)
{
    if (event.isEmpty())
        return;
    const QByteArray data = event.mid(1);
    const LinkPhase phase = record_.Phase;
    switch (event[0]) {
    case 'C':
        ConnectEvent();
        break;
    case 'D':
        if (linkState_ == LinkRunning || linkState_ == LinkStopped) {
            // Disc in the middle of a download ends it unfinished, with nothing said: the progress
            // box stays until the user closes it. Failed rather than still sending, so that
            // Translate and Go stops waiting and runs nothing.
            const bool downloadEnded = download_->Running() && !download_->Record().ResultBoxOpen;
            DropLink();
            if (downloadEnded) {
                record_.Phase = LinkPhase::None;
                download_->Dropped();
            }
        }
        break;
    case 'R':
        if (linkState_ == LinkStopped &&
            InPhase(phase, {LinkPhase::PollWait, LinkPhase::ReplyWait, LinkPhase::PollRetry, LinkPhase::RunAckWait}))
            SendRunCommand();
        break;
    case 'S':
        if (linkState_ == LinkRunning)
            StartConnect();
        break;
    case 'T':
        TickEvent();
        break;
    case 'O':
        if (linkState_ == LinkStopped)
            SendLinkFrame(char(ClassOutputs) + data);
        break;
    case 'A':
        if (linkState_ == LinkStopped && data.startsWith('m'))
            SendLinkFrame(LinkMessage(ClassExtended, ExtendedAnalogModes) + data.mid(1));
        else if (linkState_ == LinkStopped && data.startsWith('o'))
            SendLinkFrame(LinkMessage(ClassExtended, ExtendedSetAnalogOutputs) + data.mid(1));
        break;
    case 'G':
        // The live memory read: only while no link polls the board (none, or the board runs).
        if (linkState_ == LinkDisconnected || linkState_ == LinkRunning)
            SendLinkFrame(LinkMessage(ClassExtended, ExtendedLiveRead) + data);
        break;
    case 'H':
        if (linkState_ == LinkDisconnected)
            parts_.identity->DecodeIdentity(*this, data);
        break;
    case 's':
        if (!data.isEmpty())
            peer_.Heard(quint8(data[0]));
        if ((linkState_ == LinkStopped || linkState_ == LinkConnecting) &&
            InPhase(phase, {LinkPhase::ReplyWait, LinkPhase::PollRetry}))
            HandleStatusReply(data);
        else if (download_->Running() && !download_->Record().ResultBoxOpen && AnotherBoardAnswers(data))
            BoardChanged();
        else if (download_->Running())
            download_->StatusAnswer(data);
        break;
    case 'c':
        HandleControlAck(data.isEmpty() ? 0 : quint8(data[0]));
        break;
    case 'o':
        if (linkState_ == LinkStopped)
            parts_.points->OutputsFromBoard(data);
        break;
    case 'i':
        if (linkState_ == LinkStopped)
            parts_.points->InputsFromBoard(data);
        break;
    case 'x':
        HandleExtendedReply(data);
        break;
    case 'P':
        download_->Start(data);
        break;
    case 'p':
        download_->BlockAcknowledged();
        break;
    case 'r':
        download_->ReadBack(data);
        break;
    default:
        break;
    }
}

void CommsLink::ConnectEvent()
{
    parts_.window->ShowBaudRate(portNames_.DeviceName(status_.ComPortNumber) + QStringLiteral(" 9600 baud"));
    if (linkState_ == LinkRunning) {
        ConnectStopped();
        return;
    }
    if (linkState_ != LinkDisconnected)
        return;
    ConfigurePort();
    if (!port_.IsOpen()) {
        if (!port_.SetPortName(status_.ComPortNumber))
            return;
        if (!port_.Open()) {
            const QStringList lines{
                QStringLiteral("Morva/PC is unable to access the COM port. This means either that:"),
                QString(),
                QStringLiteral("a) You have not yet configured a *valid* COM port"),
                QStringLiteral("b) Another program is using the COM port. "),
                QString(),
                QStringLiteral("Hints: Having two or more copies of Morva/PC running that will cause this problem."),
                QStringLiteral("       If you are using a USB to serial adaptor, the system Device manager can help"),
                QStringLiteral("       you identify which port number it is on. You may need to change the port"),
                QStringLiteral("       number to be less than 16"),
            };
            QString text;
            for (const QString& line : lines)
                text += line + NewLine;
            MsgBox(text, BoxCritical, QStringLiteral("Comms problem"));
        }
    }
    StartConnect();
}

void CommsLink::BeginConnection(int state)
{
    SetPortMode('C');
    record_.Identified = 0;
    record_.NoDataMemoryNoticeShown = 0;
    parts_.window->SetRunEnabled(false);
    // The connection's state is written in full before anything can answer: a nested event (a
    // Disc, a tick, a reply) meets a link that polls, and what it does to the link stands.
    linkState_ = state;
    record_.Countdown = PollTries;
    record_.WrongAnswerAllowance = WrongAnswersTolerated;
    record_.AnalogOutputsSeen.clear();
    parts_.window->BroadcastLinkState(linkState_);
    parts_.window->ShowLinkButtons();
    const ProgramRun* run = parts_.programRun;
    parts_.monitor->SetMonitorVisible(run && run->CommandLineHas(HiddenSwitch::CommsMonitor));
    if (state == LinkStopped)
        parts_.window->SetRunEnabled(true);
    // The first poll goes now, and the link waits for its answer: that answer identifies the board.
    PollAndAwaitAnswer();
    // One pass of the event loop, last.
    DoEvents();
}

void CommsLink::StartConnect()
{
    BeginConnection(LinkConnecting);
}

void CommsLink::ConnectStopped()
{
    BeginConnection(record_.BoardInDoubt ? LinkConnecting : LinkStopped);
}

void CommsLink::BoardMayHaveChanged()
{
    if (linkState_ == LinkDisconnected)
        return;
    record_.BoardInDoubt = true;
    if (linkState_ == LinkRunning)
        return;
    // The result box of a download that has ended already speaks for the board it went to.
    if (download_->Running() && !download_->Record().ResultBoxOpen)
        download_->Interrupted();
    IdentifyAgain();
}

void CommsLink::BoardChanged()
{
    if (linkState_ != LinkStopped && linkState_ != LinkConnecting)
        return;
    record_.BoardInDoubt = true;
    if (download_->Running() && !download_->Record().ResultBoxOpen)
        download_->BoardChanged();
    IdentifyAgain();
}

void CommsLink::IdentifyAgain()
{
    if (linkState_ == LinkDisconnected)
        return;
    record_.Identified = 0;
    record_.IdentifiedRecord.clear();
    SetFirmware(0, 0);
    record_.VerifySkipCode = 0;
    record_.VerifyExclusions.clear();
    download_->Record().VerifyExclusions.clear();
    // Its speed is sought again: another board may not have been switched to 38400 baud. The
    // speed line names the device the port leads to now.
    StepBaud('D');
    parts_.window->ShowBaudRate(portNames_.DeviceName(status_.ComPortNumber) + QStringLiteral(" 9600 baud"));
    if (linkState_ == LinkConnecting)
        parts_.window->ShowLinkCaption();
    else
        StartConnect();
}

void CommsLink::DropLink()
{
    download_->LinkDropped();
    StepBaud('D');
    record_.Identified = 0;
    record_.IdentifiedRecord.clear();
    record_.RuntimeErrorsTold.clear();
    record_.UnknownDialectsTold.clear();
    SetFirmware(0, 0);
    linkState_ = LinkDisconnected;
    parts_.window->ShowLinkButtons();
    parts_.window->BroadcastLinkState(linkState_);
    parts_.window->CloseWindow();
    SetPortMode('D');
}

void CommsLink::SendStatusPoll()
{
    StepBaud('P', record_.Countdown);
    peer_.Sent(record_.Challenge & 0xFF);
    SendLinkFrame(LinkMessage(ClassStatus, record_.Challenge & 0xFF));
}

void CommsLink::PollAndAwaitAnswer()
{
    record_.Phase = LinkPhase::ReplyWait;
    record_.PhaseTicks = ReplyTicks;
    SendStatusPoll();
}

void CommsLink::SendRunCommand()
{
    SendLinkFrame(LinkMessage(ClassControl, ControlStartProgram));
    record_.RunTries = RunCommands;
    record_.PhaseTicks = RunAckTicks;
    record_.Phase = LinkPhase::RunAckWait;
}

void CommsLink::BoardStarted()
{
    linkState_ = LinkRunning;
    // Started, the board has cleared its run-time error: one it shows later is news.
    record_.RuntimeErrorsTold.clear();
    SetPortMode('D');
    record_.Countdown = 3;
    StepBaud('R');
    parts_.window->ShowLinkButtons();
    parts_.window->BroadcastLinkState(linkState_);
    parts_.window->MakeVisible();
}

void CommsLink::TickEvent()
{
    if (record_.FlashTicks > 0 && --record_.FlashTicks == 0)
        parts_.window->MarkMissedReply(false);
    if (linkState_ != LinkStopped && linkState_ != LinkConnecting)
        return;
    switch (record_.Phase) {
    case LinkPhase::PollWait:
        if (--record_.PhaseTicks <= 0) {
            SendStatusPoll();
            record_.PhaseTicks = ReplyTicks;
            record_.Phase = LinkPhase::ReplyWait;
        }
        break;
    case LinkPhase::ReplyWait:
        if (--record_.PhaseTicks <= 0) {
            record_.Phase = LinkPhase::PollRetry;
            parts_.window->MarkMissedReply(true);
            record_.FlashTicks = FlashTicks;
        }
        break;
    case LinkPhase::PollRetry:
        if (--record_.Countdown > 0) {
            SendStatusPoll();
            record_.PhaseTicks = ReplyTicks;
            record_.Phase = LinkPhase::ReplyWait;
        } else {
            DropLink();
        }
        break;
    case LinkPhase::RunAckWait:
        if (--record_.PhaseTicks <= 0) {
            if (--record_.RunTries <= 0) {
                BoardStarted(); // taken as running without an acknowledgement
            } else {
                SendLinkFrame(LinkMessage(ClassControl, ControlStartProgram));
                record_.PhaseTicks = RunAckTicks;
            }
        }
        break;
    case LinkPhase::LoadModeWait:
    case LinkPhase::BlockAckWait:
    case LinkPhase::ReadBackWait:
    case LinkPhase::CrcAckWait:
        download_->Tick();
        break;
    default:
        break;
    }
}

void CommsLink::HandleStatusReply(const QByteArray& payload)
{
    StepBaud('C');
    record_.Countdown = PollTries;
    record_.Answer = payload.isEmpty() ? 0 : quint8(payload[0]);
    record_.ReplyCount = (record_.ReplyCount + 1) % 16384;
    bool answerPassed = true;
    if (record_.Challenge != 0) {
        record_.ExpectedAnswer = PeerAnswer(quint8(record_.Challenge));
        answerPassed = record_.Answer == record_.ExpectedAnswer;
        if (answerPassed) {
            record_.WrongAnswerAllowance = WrongAnswersTolerated;
        } else {
            parts_.monitor->AppendRxSim(QString::number(record_.ReplyCount) + NewLine);
            record_.ReplyCount = 0;
            --record_.WrongAnswerAllowance;
        }
    }
    record_.PreviousAnswer = record_.Answer;
    record_.Challenge = peer_.NextChallenge();
    // A record is only believed from a reply that passed the peer test: a garbled frame must not
    // set the program up for another board.
    const QByteArray boardRecord = payload.mid(1);
    // The board identified on this connection stays known when the connection starts again
    // (after a download, a run): another board's record is not decoded as a fresh one.
    const bool anotherBoard = answerPassed && !record_.IdentifiedRecord.isEmpty() &&
                              !SameBoardRecord(record_.IdentifiedRecord, boardRecord);
    if (!record_.Identified && answerPassed && !anotherBoard) {
        // A box of the identification (an unknown dialect or board, a run-time error) holds the
        // link while it is open.
        const BoxHold hold(*this);
        parts_.identity->DecodeIdentity(*this, boardRecord);
        if (record_.Identified)
            record_.IdentifiedRecord = boardRecord;
    }
    if (record_.WrongAnswerAllowance >= 0) {
        record_.Phase = LinkPhase::PollWait;
        record_.PhaseTicks = PollIntervalTicks;
        if (anotherBoard)
            BoardChanged();
    } else {
        DropLink();
    }
}

// A status answer outside the polling (the answer to the poll that was out when a download
// started, or to the poll that closes it) that passes the peer test and carries another board's
// record.
bool CommsLink::AnotherBoardAnswers(const QByteArray& payload) const
{
    if (record_.IdentifiedRecord.isEmpty() || payload.isEmpty())
        return false;
    const quint8 answer = quint8(payload[0]);
    if (record_.Challenge != 0 && answer != PeerAnswer(quint8(record_.Challenge)) &&
        !download_->AwaitsStatusAnswer(answer))
        return false;
    return !SameBoardRecord(record_.IdentifiedRecord, payload.mid(1));
}

void CommsLink::HandleControlAck(int value)
{
    record_.WorkValue = value;
    if (value == 0) {
        // In the middle of a download the acknowledgement is of a run command from before it: the
        // download fails, and the link polls the board again rather than take it as running.
        if (!download_->Interrupted())
            BoardStarted();
    } else if (value == 2) {
        PlaySnapSound();
    } else if (value >= 17 && value <= 31) {
        // Only the acknowledgement of a switch the link asked for is answered, by a poll at the
        // new speed; one the board sends unasked is only heard.
        const bool switchAsked = record_.BaudState == BaudSwitchAsked;
        StepBaud('c', value & 0x0F);
        // No status poll goes out while a download runs: its waits are its own, and its end is
        // proved by a poll of its own.
        if (!switchAsked || download_->Running())
            return;
        // The link waits for the answer of that poll unless it waits for one already.
        if (record_.Phase == LinkPhase::PollWait && (linkState_ == LinkStopped || linkState_ == LinkConnecting))
            PollAndAwaitAnswer();
        else
            SendStatusPoll();
    }
}

void CommsLink::HandleExtendedReply(const QByteArray& data)
{
    if (data.isEmpty())
        return;
    record_.WorkValue = quint8(data[0]);
    record_.EventPayload = data.mid(1);
    if (record_.WorkValue == ExtendedLiveMemory) {
        if (parts_.liveData)
            parts_.liveData->LiveDataFromBoard(record_.EventPayload);
        return;
    }
    if (linkState_ != LinkStopped)
        return;
    switch (record_.WorkValue) {
    case ExtendedAnalogInputs:
        parts_.analog->AnalogInputsFromBoard(record_.EventPayload);
        break;
    case ExtendedAnalogOutputs:
        if (!record_.EventPayload.isEmpty() && !record_.AnalogOutputsSeen.contains(record_.EventPayload[0])) {
            record_.AnalogOutputsSeen.append(record_.EventPayload[0]);
            parts_.analog->AnalogOutputsFromBoard(record_.EventPayload);
        }
        break;
    case ExtendedInputChannels:
        parts_.analog->SetInputChannels(record_.EventPayload);
        break;
    case ExtendedOutputChannels:
        parts_.analog->SetOutputChannels(record_.EventPayload);
        break;
    default:
        break;
    }
}

void CommsLink::SwitchSpeedOrIdentify(int highSpeedCapable)
{
    LinkRecord& r = Record();
    r.HighSpeedCapable = highSpeedCapable;
    if (SettingsText() == Settings9600 && highSpeedCapable >= 1 && Allow38K()) {
        StepBaud('H'); // decoded again at the new speed, and identified then
    } else {
        r.Identified = -1;
        r.BoardInDoubt = false;
        if (LinkState() == LinkConnecting)
            SetLinkState(LinkStopped);
        Window().BroadcastLinkState(LinkState());
        Window().ShowLinkButtons();
    }
    // Set afresh for each board: CRC blocks at 38400 baud, or for a board that can take them.
    SetCrcDownloadMode(highSpeedCapable > 0 || SettingsText() == Settings38400);
}

} // namespace morva

#include "comms/core/ProgramDownload.h"

#include "comms/core/CommsLink.h"
#include "comms/core/LinkFrame.h"
#include "comms/core/PeerTest.h"
#include "instructions/core/ProgramRules.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/RequestCodes.h"

#include <QStringList>

#include <utility>

namespace morva {

namespace {

constexpr int SkipFieldCodeLow = 253;
constexpr int SkipFieldCodeHigh = 254;
// The image's last-code-address field, and the block that holds it with the value a board may
// read back there.
constexpr int LastAddressField = 46;
constexpr int LastAddressBlock = 0x28;
const QByteArray LastAddressReadBack("\x30\x00", 2);

bool IsDownloadPhase(LinkPhase phase)
{
    return phase == LinkPhase::LoadModeWait || phase == LinkPhase::BlockAckWait ||
           phase == LinkPhase::ReadBackWait || phase == LinkPhase::CrcAckWait;
}

QByteArray AddressBytes(qint32 address)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char((address / 256) % 256);
    bytes[1] = char(address % 256);
    return bytes;
}

// Compares every position of the read-back with the block; only the excluded addresses may differ.
bool SameBytesApartFromExclusions(const QByteArray& blockInFlight, qint32 blockAddress, const QByteArray& readBack,
                                  const QList<int>& exclusions)
{
    if (readBack.size() != blockInFlight.size() || !readBack.startsWith(blockInFlight.left(2)))
        return false;
    for (qsizetype i = 2; i < readBack.size(); ++i) {
        if (readBack[i] != blockInFlight[i] && !exclusions.contains(blockAddress + int(i) - 2))
            return false;
    }
    return true;
}

} // namespace

// ---- the comparison ----

QList<int> VerifyExclusionsFor(int verifySkipCode)
{
    if (verifySkipCode == SkipFieldCodeLow || verifySkipCode == SkipFieldCodeHigh)
        return {LastAddressField, LastAddressField + 1};
    return {};
}

bool ReadBackConfirms(const QByteArray& blockInFlight, qint32 blockAddress, const QByteArray& readBack,
                      const QList<int>& exclusions)
{
    if (readBack.startsWith(blockInFlight))
        return true;
    if (blockAddress == LastAddressBlock && blockInFlight.size() >= 4 &&
        readBack.startsWith(blockInFlight.left(blockInFlight.size() - 2) + LastAddressReadBack))
        return true;
    return SameBytesApartFromExclusions(blockInFlight, blockAddress, readBack, exclusions);
}

QString UnprovedEndText(const std::bitset<256>& answers)
{
    QString text = QStringLiteral("Sorry, your program could not be confirmed as downloaded to the Morva module.") +
                   NewLine + NewLine;
    if (answers.count() <= 1) {
        return text +
               QStringLiteral("Every part of it read back right, but the module gave the same answer to every status "
                              "poll, so its answer to the last poll cannot be told from an earlier one and the end of "
                              "the download cannot be proved. A module that answers every status poll alike cannot "
                              "complete a download.");
    }
    QStringList bytes;
    for (int answer = 0; answer < 256; ++answer) {
        if (answers.test(std::size_t(answer)))
            bytes.append(QStringLiteral("%1").arg(answer, 2, 16, QLatin1Char('0')).toUpper());
    }
    return text + QStringLiteral("Every part of it read back right, but the module answered the status polls only with "
                                 "answers it had given before they were sent (hex ") +
           bytes.join(QStringLiteral(", ")) +
           QStringLiteral("), so its answer to the last poll cannot be told from an earlier one and the end of the "
                          "download cannot be proved.");
}

QString ImageTooLargeText(qsizetype imageBytes)
{
    return QStringLiteral("This program image is ") + QString::number(imageBytes) +
           QStringLiteral(" bytes long: more than the ") + QString::number(ProgramDownload::AddressSpaceBytes) +
           QStringLiteral(" bytes a Morva module can address. Nothing has been sent to the module.");
}

// ---- the download ----

ProgramDownload::ProgramDownload(CommsLink& link)
    : link_(link)
{
}

void ProgramDownload::SetProgressBox(DownloadProgressBox* box)
{
    QObject::disconnect(box_, nullptr, &boxWatch_, nullptr);
    box_ = box ? box : &noBox_;
    QObject::connect(box_, &DownloadProgressBox::Cancelled, &boxWatch_, [this] { Cancel(); });
}

void ProgramDownload::Cancel()
{
    // A box left open after the download ended (a Disc), or closed while the result box is up,
    // cancels nothing.
    if (!Running() || record_.ResultBoxOpen)
        return;
    Forget();
    link_.SetDownloadStatus(2);
    link_.ConnectStopped();
    ended();
}

bool ProgramDownload::Running() const
{
    return (link_.LinkState() == LinkStopped || link_.LinkState() == LinkConnecting) &&
           IsDownloadPhase(link_.Record().Phase);
}

bool ProgramDownload::Start(const QByteArray& image)
{
    const LinkPhase phase = link_.Record().Phase;
    if (link_.LinkState() != LinkStopped ||
        (phase != LinkPhase::PollWait && phase != LinkPhase::ReplyWait && phase != LinkPhase::PollRetry))
        return false;
    link_.SendLinkFrame(LinkMessage(ClassControl, ControlLoadMode));
    // A program sent clears the board's run-time error: one it shows later is news.
    link_.Record().RuntimeErrorsTold.clear();
    Forget();
    // The status answers that may stand for this download's closing poll are those this download
    // hears, and the one the link heard last before it (a copy of it may still come): every
    // download is judged alike, the first as the thousandth, whatever those before it heard.
    link_.Peer().ForgetAllButTheLastHeard();
    const DownloadRecord last = std::exchange(record_, DownloadRecord());
    record_.Clock = link_.Ticks();
    judge_.Begin(record_.Clock, TicksFor(SilenceMs));
    record_.ShowDownloadResult = last.ShowDownloadResult;
    record_.VerifyExclusions = last.VerifyExclusions;
    record_.ImageRest = StampImageLength(image);
    record_.WrittenImage = record_.ImageRest;
    record_.ImageLength = qint32(image.size());
    // The first block goes after the load-mode wait, which counts its own ticks: nothing the
    // board sends meanwhile shortens or lengthens it.
    record_.LoadModeTicksLeft = LoadModeTicks;
    link_.Record().Phase = LinkPhase::LoadModeWait;
    box_->ShowProgressBox(ProgressCaption);
    link_.SetDownloadStatus(0);
    return true;
}

void ProgramDownload::SendNextBlock()
{
    if (link_.CrcDownloadMode()) {
        link_.Record().Phase = LinkPhase::CrcAckWait;
        PumpCrc();
        return;
    }
    QByteArray data = record_.ImageRest.left(BlockBytes);
    record_.ImageRest.remove(0, data.size());
    record_.BlockInFlight = AddressBytes(record_.NextBlockAddress) + data;
    record_.BlockAddress = record_.NextBlockAddress;
    record_.NextBlockAddress += qint32(data.size());
    record_.BlockRetries = BlockResends;
    record_.BlockWrites = 0;
    WriteBlock();
    WaitForAcknowledgement(BlockAckTicks);
    UpdateProgress();
}

// The block in flight goes; an answer to a read-back asked before counts for nothing.
void ProgramDownload::WriteBlock()
{
    ++record_.BlockGeneration;
    ++record_.BlockWrites;
    ++record_.UnacknowledgedWrites;
    record_.Deferred = false;
    StopClosing();
    for (const ReadBackAsked& asked : std::exchange(record_.ReadsAsked, {}))
        GivenUp(asked);
    Written(record_.BlockAddress);
    link_.SendLinkFrame(char(ClassProgramBlock) + record_.BlockInFlight);
    link_.Record().Phase = LinkPhase::BlockAckWait;
}

// Sent again, its address is asked for again: an answer to the first request that comes late
// would look like the answer to the next.
void ProgramDownload::ResendBlock()
{
    WriteBlock();
    WaitForAcknowledgement(ResentAckTicks);
}

// Once the board has answered a read-back while blocks went unacknowledged, it is there: an
// acknowledgement that does not come as promptly as an answer is not coming.
void ProgramDownload::WaitForAcknowledgement(int ticks)
{
    link_.Record().Countdown = record_.ProbeAnswered ? qMin(ticks, TicksFor(LateReplyMs)) : ticks;
}

void ProgramDownload::UpdateProgress()
{
    ShowProgress(record_.ImageLength - record_.ImageRest.size());
}

void ProgramDownload::ShowProgress(qint64 doneBytes)
{
    if (record_.ImageLength == 0)
        return;
    const double percent = double(doneBytes) * 100 / record_.ImageLength;
    box_->SetProgress(RoundToLong(percent).value_or(100));
}

void ProgramDownload::Heard()
{
    record_.Probed = false;
    record_.SilentTicks = 0;
    record_.QuietTicks = 0;
    record_.IdleTicks = 0;
}

// ---- answers from before a write, and copies ----
//
// An answer names its address but not the request it answers, and a board may hold one back, or
// send it twice. An answer asked for before a block's last write shows the memory as it was then:
// taken for the answer to a later request, it can confirm a write that was stored wrong. So once a
// block has been written again while a request for one of its pieces went unanswered, no answer of
// that piece counts until that request is older than any answer may be late: the silence that ends
// a download, or longer when an answer has been seen later than that. However many copies of the
// old answer come, and whenever the answers to the new requests are lost, none can stand in for
// them. A right answer that comes before is held over, and the piece asked for again after. The
// judge keeps the times (ReadBackJudge).

void ProgramDownload::Asked(const ReadBackAsked& asked)
{
    record_.ReadsAsked.append(asked);
    record_.ReadsAsked.last().At = record_.Clock;
    judge_.Asked(record_.Clock);
}

void ProgramDownload::GivenUp(const ReadBackAsked& asked)
{
    judge_.GivenUp(asked);
}

// The block at the address (an 8-byte block, or a CRC block's piece) is written: the requests for
// it still unanswered, or given up unanswered, were asked before the write.
void ProgramDownload::Written(qint32 address)
{
    judge_.Written(address, record_.ReadsAsked);
}

bool ProgramDownload::MayBeCopy(const QByteArray& payload) const
{
    return judge_.MayBeCopy(payload, record_.Clock);
}

bool ProgramDownload::MayBeStale(qint32 address) const
{
    return judge_.MayBeStale(address, record_.Clock);
}

// A quiet spell lasts longer than the latest answer seen (1.2 s at least, the silence at most).
int ProgramDownload::QuietSpellTicks() const
{
    return qBound(TicksFor(LateReplyMs), judge_.LongestLateTicks() + 1, TicksFor(SilenceMs));
}

void ProgramDownload::BlockAcknowledged()
{
    LinkRecord& link = link_.Record();
    if (record_.ResultBoxOpen || (link_.LinkState() != LinkStopped && link_.LinkState() != LinkConnecting))
        return;
    if (link.Phase == LinkPhase::BlockAckWait) {
        Heard();
        record_.UnacknowledgedWrites = 0;
        record_.ProbeAnswered = false;
        AskBlockReadBack();
    } else if (link.Phase == LinkPhase::CrcAckWait) {
        CrcAcknowledged();
    } else if (link.Phase == LinkPhase::ReadBackWait) {
        Heard();
        record_.UnacknowledgedWrites = 0;
        record_.ProbeAnswered = false;
    }
    // In any other phase no block waits for an acknowledgement: it is not counted.
}

// Written more than once (or read again), a block is asked for twice: a late copy of an answer
// may stand in for one of the two, never for both.
void ProgramDownload::AskBlockReadBack(bool probe)
{
    record_.AnswersNeeded = record_.BlockWrites == 1 ? 1 : 2;
    record_.RightAnswers = 0;
    record_.Deferred = false;
    StopClosing();
    const QByteArray ask = char(ClassReadBack) + record_.BlockInFlight.left(2);
    link_.SendLinkFrames(QList<QByteArray>(record_.AnswersNeeded, ask));
    for (int i = 0; i < record_.AnswersNeeded; ++i) {
        ReadBackAsked asked{record_.BlockAddress, record_.BlockGeneration};
        asked.Probe = probe;
        Asked(asked);
    }
    link_.Record().Countdown = TicksFor(LateReplyMs);
    link_.Record().Phase = LinkPhase::ReadBackWait;
}

void ProgramDownload::ReadBack(const QByteArray& payload)
{
    if (record_.ResultBoxOpen || link_.LinkState() != LinkStopped)
        return;
    const LinkPhase phase = link_.Record().Phase;
    if (IsDownloadPhase(phase))
        judge_.Heard(payload);
    if (phase == LinkPhase::CrcAckWait)
        CrcReadBack(payload);
    else if (phase == LinkPhase::BlockAckWait || phase == LinkPhase::ReadBackWait)
        BlockReadBack(payload);
}

// The oldest request of the address. The requests before it were passed over: those passed over
// already are dropped (their answers were lost, or came with another address), those passed over
// now are kept, marked, for an answer that may still come; inOrder tells whether there were any.
std::optional<ReadBackAsked> ProgramDownload::TakeRequest(qint32 address, bool* inOrder)
{
    QList<ReadBackAsked>& asked = record_.ReadsAsked;
    qsizetype at = 0;
    while (at < asked.size() && asked[at].Address != address)
        ++at;
    if (at == asked.size())
        return std::nullopt;
    const ReadBackAsked answered = asked[at];
    judge_.AnsweredAfter(record_.Clock - answered.At);
    QList<ReadBackAsked> passed;
    for (qsizetype i = 0; i < at; ++i) {
        if (!asked[i].Passed) {
            passed.append(asked[i]);
            passed.last().Passed = true;
        } else {
            GivenUp(asked[i]);
        }
    }
    if (inOrder)
        *inOrder = passed.isEmpty();
    asked = passed + asked.mid(at + 1);
    return answered;
}

// An answer in the 8-byte download: only one to the read-back of the block's last write counts.
// One that no request awaited and that reads a block already passed otherwise than written has
// that block read again at the end.
void ProgramDownload::BlockReadBack(const QByteArray& payload)
{
    if (payload.size() < 2)
        return;
    const qint32 address = quint8(payload[0]) * 256 + quint8(payload[1]);
    const std::optional<ReadBackAsked> answered = TakeRequest(address, nullptr);
    if (!answered) {
        // Read again first: a board that keeps answering otherwise meets the bound of its address
        // soon, not after every other address has had its turns.
        const bool inFlight = !record_.Closing && address == record_.BlockAddress;
        if (Unasked(address, payload) && !inFlight && address % BlockBytes == 0 &&
            address < record_.NextBlockAddress) {
            record_.ReadAgain.removeAll(address);
            record_.ReadAgain.prepend(address);
            if (record_.Closing) {
                StopClosing();
                ReadAgainOrClose();
            }
        }
        return;
    }
    Heard();
    record_.ProbeAnswered = record_.ProbeAnswered || answered->Probe;
    if (link_.Record().Phase != LinkPhase::ReadBackWait || answered->Generation != record_.BlockGeneration)
        return;
    link_.Monitor().ShowBlockSent(HexToAsciiString(record_.BlockInFlight));
    link_.Monitor().ShowBlockReadBack(HexToAsciiString(payload));
    if (ReadBackConfirms(record_.BlockInFlight, record_.BlockAddress, payload, record_.VerifyExclusions)) {
        if (MayBeStale(record_.BlockAddress)) {
            record_.Deferred = true;
        } else if (record_.AnswersNeeded < 2 && MayBeCopy(payload)) {
            // It may be a copy of an earlier download's answer: a second answer, asked now,
            // shows what the board holds.
            record_.AnswersNeeded = 2;
            record_.RightAnswers = 1;
            AskBlockReadBackAgain();
        } else if (++record_.RightAnswers >= record_.AnswersNeeded) {
            BlockPassed();
        }
        return;
    }
    // Read back wrong: sent again at once.
    if (record_.BlockRetries <= 0) {
        Fail();
        return;
    }
    --record_.BlockRetries;
    ResendBlock();
}

void ProgramDownload::BlockPassed()
{
    if (!record_.ImageRest.isEmpty()) {
        SendNextBlock();
        return;
    }
    ReadAgainOrClose();
}

// A block that an unasked answer read otherwise is read again, as the block in flight; with none
// left, the poll that closes the download goes.
void ProgramDownload::ReadAgainOrClose()
{
    if (record_.EndFrom < 0)
        record_.EndFrom = record_.Clock;
    if (record_.ReadAgain.isEmpty()) {
        SendClosingPoll();
        return;
    }
    const qint32 address = record_.ReadAgain.takeFirst();
    if (++record_.ReadAgainCount[address] > BlockResends) {
        Fail();
        return;
    }
    record_.BlockInFlight = AddressBytes(address) + record_.WrittenImage.mid(address, BlockBytes);
    record_.BlockAddress = address;
    record_.BlockRetries = BlockResends;
    record_.BlockWrites = 2;
    ++record_.BlockGeneration;
    AskBlockReadBack();
}

void ProgramDownload::Tick()
{
    record_.Clock = link_.Ticks();
    if (record_.ResultBoxOpen)
        return;
    LinkRecord& link = link_.Record();
    if (link.Phase == LinkPhase::LoadModeWait) {
        if (--record_.LoadModeTicksLeft <= 0)
            SendNextBlock();
        return;
    }
    if (!EndTick())
        return;
    --link.Countdown;
    if (link.Phase == LinkPhase::CrcAckWait)
        CrcTick();
    else
        BlockTick();
}

// A block not acknowledged, or not read back, within its wait is sent again; a board that has said
// nothing for the silence's length, and then does not answer a read-back, has reset or gone; one
// that answers it and goes on acknowledging no block refuses them.
void ProgramDownload::BlockTick()
{
    ++record_.QuietTicks;
    if (record_.Closing)
        return;
    // Read back right before an answer from before its last write could no longer come: asked for
    // again once it cannot, with nothing awaited meanwhile.
    if (record_.Deferred && record_.ReadsAsked.isEmpty()) {
        record_.SilentTicks = 0;
        if (!MayBeStale(record_.BlockAddress))
            AskBlockReadBack();
        return;
    }
    // Nothing heard for the silence's length: one read-back asks whether the board is still there
    // (a block stored whose acknowledgements were lost reads back right); unanswered, it has reset
    // or gone.
    const int silence = TicksFor(SilenceMs);
    if (++record_.SilentTicks >= silence) {
        if (!record_.Probed) {
            record_.Probed = true;
            if (link_.Record().Phase == LinkPhase::BlockAckWait)
                AskBlockReadBack(true);
            return;
        }
        if (record_.SilentTicks >= silence + TicksFor(LateReplyMs)) {
            Fail();
            return;
        }
    }
    if (link_.Record().Countdown > 0)
        return;
    // A right answer held over, and the other answers not come: given up, and asked for again.
    if (record_.Deferred) {
        for (const ReadBackAsked& asked : std::exchange(record_.ReadsAsked, {}))
            GivenUp(asked);
        if (!MayBeStale(record_.BlockAddress))
            AskBlockReadBack();
        return;
    }
    // Blocks go unacknowledged while the board answers read-backs: it refuses them, as a board
    // that has left load mode (it reset) does.
    if (link_.Record().Phase == LinkPhase::BlockAckWait && record_.ProbeAnswered &&
        record_.UnacknowledgedWrites >= RefusedWrites) {
        Fail();
        return;
    }
    if (record_.BlockRetries > 0) {
        --record_.BlockRetries;
        if (link_.Record().Phase == LinkPhase::ReadBackWait)
            AskBlockReadBackAgain();
        else
            ResendBlock();
        return;
    }
    Fail();
}

// The block was acknowledged and its read-back went unanswered: asked for again, the block not
// written again. Any answer to a request asked since the block's last write shows the memory as
// that write left it, so the requests still unanswered stay awaited, and none of them gives an
// answer from before a write that could pass for this one's.
void ProgramDownload::AskBlockReadBackAgain()
{
    const int missing = qMax(1, record_.AnswersNeeded - record_.RightAnswers);
    const QByteArray ask = char(ClassReadBack) + record_.BlockInFlight.left(2);
    link_.SendLinkFrames(QList<QByteArray>(missing, ask));
    for (int i = 0; i < missing; ++i)
        Asked({record_.BlockAddress, record_.BlockGeneration});
    link_.Record().Countdown = TicksFor(LateReplyMs);
}

// ---- the CRC download ----

namespace {

quint32 PieceBit(const CrcBlockInFlight& block, qint32 address)
{
    return quint32(1) << ((address - block.Address) / ProgramDownload::BlockBytes);
}

bool ReadBackOfCurrentWrite(const ReadBackAsked& asked, const CrcBlockInFlight& block)
{
    return asked.Generation == block.Generation && !block.Due;
}

bool Done(const CrcBlockInFlight& block)
{
    return !block.Due && !block.AwaitingAck && (block.Confirmed & block.Pieces) == block.Pieces;
}

} // namespace

// ---- the end ----

void ProgramDownload::SendClosingPoll()
{
    // Whether or not the link checks its polls' answers, the poll carries a challenge of its own,
    // so that its answer is one no earlier status answer carried (see StatusAnswer).
    PeerTest& peer = link_.Peer();
    const quint8 challenge = peer.FreshChallenge(record_.ClosingChallenges);
    record_.ClosingChallenges.append(challenge);
    const quint64 mark = peer.Mark();
    peer.Sent(challenge);
    record_.Closing = true;
    record_.ClosingPolls.append({PeerAnswer(challenge), mark, false});
    record_.ClosingPollAt = record_.Clock;
    link_.SendLinkFrame(LinkMessage(ClassStatus, challenge));
}

void ProgramDownload::StopClosing()
{
    record_.Closing = false;
    record_.ClosingPolls.clear();
}

void ProgramDownload::Unsettle()
{
    for (ClosingPoll& poll : record_.ClosingPolls)
        poll.Unsettled = true;
}

bool ProgramDownload::AwaitsStatusAnswer(quint8 answer) const
{
    for (const ClosingPoll& poll : record_.ClosingPolls) {
        if (poll.Answer == answer)
            return true;
    }
    return false;
}

// A closing poll's answer is one that no earlier status answer can stand for: the answer the peer
// test gives for its challenge, or, from a board that answers by a function of its own, an answer
// byte the link had not heard in this download (or last before it, see Start) before the first
// closing poll still out went. A copy of an earlier
// status answer is neither. The answer to a poll whose answer was lost, or is late, still ends the
// download: the answers come in order, and whatever went after that poll is judged by the blocks'
// own state. Any other status answer is counted and shown, and neither ends the download nor
// restarts a wait.
void ProgramDownload::StatusAnswer(const QByteArray& payload)
{
    if (record_.ResultBoxOpen || !Running())
        return;
    qsizetype at = 0;
    while (!payload.isEmpty() && at < record_.ClosingPolls.size() &&
           record_.ClosingPolls[at].Answer != quint8(payload[0]))
        ++at;
    if (!payload.isEmpty() && at == record_.ClosingPolls.size() && !record_.ClosingPolls.isEmpty() &&
        !link_.Peer().HeardBefore(quint8(payload[0]), record_.ClosingPolls.first().Mark))
        at = 0;
    if (payload.isEmpty() || at == record_.ClosingPolls.size()) {
        if (!payload.isEmpty() && !record_.ClosingPolls.isEmpty()) {
            ++record_.ClosingAnswersHeardBefore;
            record_.ClosingAnswersSeen.set(quint8(payload[0]));
        }
        ++record_.UnaskedAnswers;
        link_.Monitor().AppendRxSim(QStringLiteral("Unasked status answer ") + QString::number(record_.UnaskedAnswers) +
                                    QStringLiteral(": ") + HexToAsciiString(payload) + NewLine);
        return;
    }
    const bool unsettled = record_.ClosingPolls[at].Unsettled;
    StopClosing();
    if (!link_.CrcDownloadMode()) {
        if (record_.ReadAgain.isEmpty())
            Finish();
        else
            ReadAgainOrClose();
        return;
    }
    if (!unsettled && AllReadBackRight()) {
        Finish();
        return;
    }
    PumpCrc();
}

// Every piece of the image has read back right since its last write, and nothing has read back
// otherwise since: only the closing poll's answer is missing.
bool ProgramDownload::AllReadBackRight() const
{
    if (!record_.ImageRest.isEmpty())
        return false;
    if (!link_.CrcDownloadMode())
        return record_.Closing && record_.ReadAgain.isEmpty();
    for (const CrcBlockInFlight& block : record_.CrcBlocks) {
        if (!Done(block))
            return false;
    }
    for (const ClosingPoll& poll : record_.ClosingPolls) {
        if (poll.Unsettled)
            return false;
    }
    return true;
}

// False when the download has ended: the end has lasted as long as it may. A board that answered
// the closing polls, every time with an answer heard before, cannot prove its end: it answers
// every challenge alike, and the box says so.
bool ProgramDownload::EndTick()
{
    if (record_.EndFrom >= 0 && record_.Clock - record_.EndFrom >= TicksFor(EndMs)) {
        if (record_.Closing && record_.ClosingAnswersHeardBefore >= 2 && AllReadBackRight()) {
            Forget();
            ReportDownloadFailed(UnprovedEndText(record_.ClosingAnswersSeen));
            BackToPolling();
        } else {
            Fail();
        }
        return false;
    }
    if (record_.Closing && record_.Clock - record_.ClosingPollAt >= TicksFor(LateReplyMs))
        SendClosingPoll();
    return true;
}

// Counted and shown; it confirms nothing, and it neither holds the download nor restarts a wait.
bool ProgramDownload::Unasked(qint32 address, const QByteArray& payload)
{
    ++record_.UnaskedAnswers;
    link_.Monitor().AppendRxSim(QStringLiteral("Unasked read-back ") + QString::number(record_.UnaskedAnswers) +
                                QStringLiteral(": ") + HexToAsciiString(payload) + NewLine);
    if (address < 0 || address % BlockBytes != 0 || address >= record_.WrittenImage.size())
        return false;
    const QByteArray piece = AddressBytes(address) + record_.WrittenImage.mid(address, BlockBytes);
    return !ReadBackConfirms(piece, address, payload, record_.VerifyExclusions);
}

int ProgramDownload::TicksFor(int ms) const
{
    const int interval = link_.Timer1().interval() > 0 ? link_.Timer1().interval() : CommsLink::TickMs;
    return qMax(1, RoundToLong(double(ms) / interval).value_or(ms / CommsLink::TickMs));
}

// The blocks are kept in address order, one for each 128 bytes from 0.
CrcBlockInFlight* ProgramDownload::CrcBlockHolding(qint32 address)
{
    if (address < 0 || address % BlockBytes != 0)
        return nullptr;
    const qsizetype index = address / CrcBlockBytes;
    return index < record_.CrcBlocks.size() ? &record_.CrcBlocks[index] : nullptr;
}

// The block, and when asked for, the read-back of each of its pieces, in one write.
void ProgramDownload::WriteCrcBlock(CrcBlockInFlight& block, bool withReadBack)
{
    for (int piece = 0; piece < CrcBlockBytes / BlockBytes; ++piece) {
        if (block.Pieces & (quint32(1) << piece))
            Written(block.Address + piece * BlockBytes);
    }
    block.Due = false;
    block.Confirmed = 0;
    block.CopyChecked = 0;
    block.ReadWrong = 0;
    block.Recheck = 0;
    block.RightOnce = 0;
    block.Deferred = 0;
    block.Asks.fill(0);
    block.ToAsk = block.Pieces;
    block.AwaitingAck = !withReadBack;
    record_.BlockInFlight = block.Block;
    record_.BlockAddress = block.Address;
    link_.SendCrcBlock(block.Block, withReadBack ? AskReadBack(block) : QList<QByteArray>());
    record_.IdleTicks = 0;
}

// The read-back requests of the pieces still to be asked for.
QList<QByteArray> ProgramDownload::AskReadBack(CrcBlockInFlight& block)
{
    QList<QByteArray> asks;
    for (int piece = 0; piece < CrcBlockBytes / BlockBytes; ++piece) {
        if (!(block.ToAsk & (quint32(1) << piece)))
            continue;
        ++block.Asks[piece];
        const qint32 address = block.Address + piece * BlockBytes;
        const int times = block.Generation > 0 && !(block.RightOnce & (quint32(1) << piece)) ? 2 : 1;
        for (int i = 0; i < times; ++i) {
            asks.append(char(ClassReadBack) + AddressBytes(address));
            Asked({address, block.Generation});
        }
    }
    block.ToAsk = 0;
    return asks;
}

// A read-back asked for since its block was last written, and not answered yet.
bool ProgramDownload::ReadBackOutstanding() const
{
    for (const ReadBackAsked& asked : record_.ReadsAsked) {
        const qsizetype index = asked.Address / CrcBlockBytes;
        if (index >= record_.CrcBlocks.size())
            continue;
        const CrcBlockInFlight& block = record_.CrcBlocks[index];
        if (ReadBackOfCurrentWrite(asked, block) && !(block.Confirmed & PieceBit(block, asked.Address)))
            return true;
    }
    return false;
}

// Something is on its way that the board should answer.
bool ProgramDownload::CrcAwaiting() const
{
    if (!record_.ReadsAsked.isEmpty())
        return true;
    for (const CrcBlockInFlight& block : record_.CrcBlocks) {
        if (block.AwaitingAck)
            return true;
    }
    return false;
}

// What goes out next. Up to four blocks not yet read back right are on their way, each followed by
// its read-back requests; after a lost message, one block at a time, its read-back asked for only
// once it has been acknowledged. Pieces that an unasked answer named are read again once the line
// has been quiet; the download is done when every block has been read back right, after a last
// quiet spell when there was doubt.
void ProgramDownload::PumpCrc()
{
    QList<CrcBlockInFlight>& blocks = record_.CrcBlocks;
    const qint32 verifiedBefore = record_.VerifiedBytes;
    const bool quiet = record_.QuietTicks >= QuietSpellTicks();
    int open = 0;
    for (CrcBlockInFlight& block : blocks) {
        if (quiet && block.Recheck && !block.Due) {
            block.ToAsk |= block.Recheck;
            block.Recheck = 0;
        }
        for (int piece = 0; block.Deferred && piece < CrcBlockBytes / BlockBytes; ++piece) {
            const quint32 bit = quint32(1) << piece;
            if ((block.Deferred & bit) && !MayBeStale(block.Address + piece * BlockBytes)) {
                block.Deferred &= ~bit;
                block.ToAsk |= bit;
            }
        }
        if (!Done(block)) {
            ++open;
        } else if (!block.Counted) {
            block.Counted = true;
            record_.VerifiedBytes += qMin(qint32(CrcBlockBytes), qint32(record_.WrittenImage.size()) - block.Address);
        }
        for (int piece = 0; piece < CrcBlockBytes / BlockBytes; ++piece) {
            if ((block.ToAsk & (quint32(1) << piece)) && block.Asks[piece] >= AsksPerPiece) {
                Fail();
                return;
            }
        }
    }
    if (record_.VerifiedBytes != verifiedBefore)
        ShowProgress(record_.VerifiedBytes);
    if (open == 0 && record_.ImageRest.isEmpty()) {
        if (record_.EndFrom < 0)
            record_.EndFrom = record_.Clock;
        if (!record_.Closing)
            SendClosingPoll();
        return;
    }
    const auto newBlock = [this]() -> CrcBlockInFlight& {
        QByteArray data = record_.ImageRest.left(CrcBlockBytes);
        record_.ImageRest.remove(0, data.size());
        const qint32 address = record_.NextBlockAddress;
        const qint32 imageBytes = qint32(data.size());
        data.append(QByteArray(CrcBlockBytes - data.size(), char(0xFF)));
        record_.NextBlockAddress += CrcBlockBytes;
        CrcBlockInFlight block;
        block.Block = AddressBytes(address) + data;
        block.Address = address;
        block.Resends = BlockResends;
        const int pieces = (imageBytes + BlockBytes - 1) / BlockBytes;
        block.Pieces = pieces >= 32 ? ~quint32(0) : (quint32(1) << pieces) - 1;
        record_.CrcBlocks.append(block);
        return record_.CrcBlocks.last();
    };
    QList<QByteArray> asks;
    if (!record_.OneAtATime) {
        for (CrcBlockInFlight& block : blocks) {
            if (block.Due)
                WriteCrcBlock(block, true);
            else if (block.ToAsk)
                asks += AskReadBack(block);
        }
        for (; open < CrcBlocksOnTheWay && !record_.ImageRest.isEmpty(); ++open)
            WriteCrcBlock(newBlock(), true);
    } else {
        // A board may keep nothing that comes while it writes a block: nothing more goes out
        // before the block written last has been acknowledged (or its wait ran out), and no
        // block is written while read-backs are outstanding.
        for (const CrcBlockInFlight& block : blocks) {
            if (block.AwaitingAck)
                return;
        }
        for (CrcBlockInFlight& block : blocks) {
            if (!block.Due && block.ToAsk)
                asks += AskReadBack(block);
        }
        if (asks.isEmpty() && !ReadBackOutstanding()) {
            CrcBlockInFlight* due = nullptr;
            for (CrcBlockInFlight& block : blocks) {
                if (block.Due) {
                    due = &block;
                    break;
                }
            }
            if (due)
                WriteCrcBlock(*due, false);
            else if (!record_.ImageRest.isEmpty())
                WriteCrcBlock(newBlock(), false);
        }
    }
    if (!asks.isEmpty()) {
        link_.SendLinkFrames(asks);
        record_.IdleTicks = 0;
    }
}

// An acknowledgement says that the board heard something and, one block at a time, that it has
// finished writing; it never says which block was written right.
void ProgramDownload::CrcAcknowledged()
{
    Heard();
    for (CrcBlockInFlight& block : record_.CrcBlocks) {
        if (block.AwaitingAck) {
            block.AwaitingAck = false;
            PumpCrc();
            return;
        }
    }
}

// An answer to a read-back request. The board answers in order, so an answer is taken for the
// oldest request of its address; the requests before it were passed over: their answers were lost,
// or one of them came with another address. Only an answer to the oldest request still awaited is
// believed: one that comes after a lost answer may carry another address than its data's. It counts only when it was asked for since the block was last
// written: a piece read back wrong twice has its block written again, and one that reads back wrong
// after it had read back right is no longer confirmed. An answer that no request awaited is never
// ignored: it makes its piece unconfirmed again.
void ProgramDownload::CrcReadBack(const QByteArray& payload)
{
    if (payload.size() < 2)
        return;
    const qint32 address = quint8(payload[0]) * 256 + quint8(payload[1]);
    bool inOrder = true;
    const std::optional<ReadBackAsked> answered = TakeRequest(address, &inOrder);
    if (!answered) {
        if (Unasked(address, payload))
            UnaskedAnswer(address);
        PumpCrc();
        return;
    }
    Heard();
    if (!inOrder) {
        // A message was lost: one block at a time from now on.
        record_.OneAtATime = true;
        record_.PromptReplies = 0;
    } else if (record_.OneAtATime && ++record_.PromptReplies >= PromptRepliesToFullPace) {
        record_.OneAtATime = false;
        record_.PromptReplies = 0;
    }
    CrcBlockInFlight* block = CrcBlockHolding(address);
    if (block && ReadBackOfCurrentWrite(*answered, *block) && (block->Pieces & PieceBit(*block, address))) {
        const quint32 bit = PieceBit(*block, address);
        const QByteArray piece = AddressBytes(address) + record_.WrittenImage.mid(address, BlockBytes);
        link_.Monitor().ShowBlockSent(HexToAsciiString(piece));
        link_.Monitor().ShowBlockReadBack(HexToAsciiString(payload));
        if (!inOrder) {
            // Not believed; asked for again once the line is idle.
        } else if (ReadBackConfirms(piece, address, payload, record_.VerifyExclusions)) {
            if (MayBeStale(address)) {
                block->Deferred |= bit;
            } else if (block->Generation == 0 && !(block->CopyChecked & bit) && MayBeCopy(payload)) {
                // It may be a copy of an earlier download's answer, in place of the board's own:
                // read again, as after a first wrong answer. (Written again, a block's pieces need
                // two right answers anyway.)
                block->CopyChecked |= bit;
                block->RightOnce |= bit;
                block->ReadWrong &= ~bit;
                block->ToAsk |= bit;
            } else {
                block->CopyChecked |= bit;
                if (block->Generation == 0 || (block->RightOnce & bit))
                    block->Confirmed |= bit;
                block->RightOnce |= bit;
            }
        } else if (!(block->ReadWrong & bit)) {
            if (block->Confirmed & bit)
                Unsettle();
            block->Confirmed &= ~bit;
            block->RightOnce &= ~bit;
            block->ReadWrong |= bit;
            block->ToAsk |= bit;
        } else if (!WriteAgain(*block)) {
            return;
        }
    }
    PumpCrc();
}

// An answer that no request awaited, and that reads its piece otherwise than written: a late one, a
// second copy of one, or the board's own answer behind such a copy. The answer believed for its
// piece may have been that copy, so the piece is read again once the line is quiet.
void ProgramDownload::UnaskedAnswer(qint32 address)
{
    CrcBlockInFlight* block = CrcBlockHolding(address);
    if (!block || block->Due)
        return;
    const quint32 bit = PieceBit(*block, address);
    if (!(block->Pieces & bit))
        return;
    Unsettle();
    block->Confirmed &= ~bit;
    block->RightOnce &= ~bit;
    block->Deferred &= ~bit;
    block->ToAsk &= ~bit;
    block->Recheck |= bit;
}

// The block is written again, and read back again after that; false when it has been sent as
// often as it may be: the download has failed. A block stored wrong, or lost while the board
// still answered what followed it, needs no change of pace.
bool ProgramDownload::WriteAgain(CrcBlockInFlight& block)
{
    if (block.Due)
        return true;
    if (block.Resends <= 0) {
        Fail();
        return false;
    }
    --block.Resends;
    ++block.Generation;
    Unsettle();
    block.Due = true;
    block.AwaitingAck = false;
    block.Confirmed = 0;
    block.CopyChecked = 0;
    block.ToAsk = 0;
    block.Recheck = 0;
    block.Deferred = 0;
    return true;
}

// Nothing heard for longer than an answer may be late: every piece not read back right (and not
// waiting for a quiet spell) is asked for again, the pace kept, and a block written one at a time is read back without its acknowledgement.
// Nothing heard for the silence's length while something is on its way: the download has failed.
void ProgramDownload::CrcTick()
{
    ++record_.QuietTicks;
    ++record_.IdleTicks;
    if (!CrcAwaiting())
        record_.SilentTicks = 0;
    else if (++record_.SilentTicks >= TicksFor(SilenceMs)) {
        Fail();
        return;
    }
    if (record_.IdleTicks >= TicksFor(LateReplyMs)) {
        record_.IdleTicks = 0;
        // The pieces whose requests went unanswered are asked for after the others, so that a
        // piece the board never answers cannot keep the answer after it from being believed.
        const QList<ReadBackAsked> unanswered = std::exchange(record_.ReadsAsked, {});
        for (CrcBlockInFlight& block : record_.CrcBlocks) {
            block.AwaitingAck = false;
            if (!block.Due)
                block.ToAsk |= block.Pieces & ~block.Confirmed & ~block.Recheck & ~block.Deferred;
        }
        QList<qint32> last;
        for (const ReadBackAsked& asked : unanswered) {
            GivenUp(asked);
            CrcBlockInFlight* block = CrcBlockHolding(asked.Address);
            if (block && (block->ToAsk & PieceBit(*block, asked.Address))) {
                block->ToAsk &= ~PieceBit(*block, asked.Address);
                last.append(asked.Address);
            }
        }
        if (!last.isEmpty()) {
            PumpCrc();
            if (!Running())
                return;
            for (const qint32 address : last) {
                if (CrcBlockInFlight* block = CrcBlockHolding(address))
                    block->ToAsk |= PieceBit(*block, address);
            }
        }
    }
    PumpCrc();
}

void ProgramDownload::Finish()
{
    Forget();
    ReportDownloadDone();
    BackToPolling();
}

void ProgramDownload::Fail()
{
    Forget();
    ReportDownloadFailed(link_.Record().Phase);
    BackToPolling();
}

// What is on its way no longer matters to this download; the answers it still awaits are
// remembered for the next.
void ProgramDownload::Forget()
{
    judge_.End(link_.Ticks(), record_.ReadsAsked);
    record_.CrcBlocks.clear();
    record_.ReadsAsked.clear();
    record_.ReadAgain.clear();
    StopClosing();
}

void ProgramDownload::BackToPolling()
{
    // Unless the link dropped while the result box was open.
    if (link_.LinkState() == LinkStopped || link_.LinkState() == LinkConnecting)
        link_.ConnectStopped();
}

bool ProgramDownload::Interrupted()
{
    if (!Running() || record_.ResultBoxOpen)
        return false;
    const LinkPhase phase = link_.Record().Phase;
    Forget();
    link_.Record().Phase = LinkPhase::None;
    ReportDownloadFailed(phase);
    BackToPolling();
    return true;
}

bool ProgramDownload::BoardChanged()
{
    if (!Running() || record_.ResultBoxOpen)
        return false;
    Forget();
    link_.Record().Phase = LinkPhase::None;
    ReportDownloadFailed(BoardChangedText);
    return true;
}

// Nothing more can be sent or heard: the download ends now rather than after its waits, and the
// link is dropped, as the missed polls would drop it later.
void ProgramDownload::LineLost()
{
    if (!Running() || record_.ResultBoxOpen)
        return;
    const LinkPhase phase = link_.Record().Phase;
    Forget();
    link_.Record().Phase = LinkPhase::None;
    link_.DropLink();
    ReportDownloadFailed(phase);
}

void ProgramDownload::Dropped()
{
    Forget();
    link_.SetDownloadStatus(2);
    ended();
}

void ProgramDownload::LinkDropped()
{
    judge_.LinkDropped();
}

void ProgramDownload::ReportDownloadDone()
{
    if (record_.ShowDownloadResult != 0) {
        record_.ResultBoxOpen = -1;
        MsgBox(QStringLiteral("The download is complete.") + NewLine + NewLine +
                   QStringLiteral("You can now hit RUN in the Module window to try your program.") + NewLine,
               BoxInformation, QStringLiteral("It Worked!"));
        record_.ResultBoxOpen = 0;
    }
    link_.SetDownloadStatus(1);
    box_->HideProgressBox();
    ended();
}

void ProgramDownload::ReportDownloadFailed(LinkPhase phase)
{
    const QString text =
        QStringLiteral("Sorry, your program did not successfully download to the Morva module.") + NewLine + NewLine +
        QStringLiteral("Please check all connections, and that the module has power, before trying again.") + NewLine +
        NewLine +
        QStringLiteral("Hint: If you can control the module's outputs from the computer screen, then the connection is OK.") +
        NewLine + NewLine + QString::number(int(phase));
    ReportDownloadFailed(text);
}

void ProgramDownload::ReportDownloadFailed(const QString& text)
{
    record_.ResultBoxOpen = -1;
    ErrorBox(text);
    record_.ResultBoxOpen = 0;
    link_.SetDownloadStatus(2);
    box_->HideProgressBox();
    ended();
}

void ProgramDownload::ended()
{
    if (ended_)
        ended_();
}

// ---- the entry ----

LinkDownloadEntry::LinkDownloadEntry(CommsLink& link) : link_(link)
{
    link_.Download().OnEnd([this] { emit DownloadEnded(); });
}

LinkDownloadEntry::~LinkDownloadEntry()
{
    link_.Download().OnEnd({});
}

bool LinkDownloadEntry::DownloadProgram(const QByteArray& image, int showResult)
{
    return link_.DownloadProgram(image, showResult);
}

void LinkDownloadEntry::RunBoard()
{
    link_.RunBoard();
}

bool LinkDownloadEntry::BoardConnected() const
{
    return link_.Status().Connected;
}

int LinkDownloadEntry::DownloadStatus() const
{
    return link_.Status().DownloadStatus;
}

} // namespace morva

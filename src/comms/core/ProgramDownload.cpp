#include "comms/core/ProgramDownload.h"

#include "comms/core/CommsLink.h"
#include "comms/core/LinkFrame.h"
#include "comms/core/LinkStatus.h"
#include "instructions/core/ProgramRules.h"
#include "shell/core/services/ErrorBox.h"
#include "shell/core/services/Services.h"
#include "shell/core/text/HexText.h"
#include "shell/core/text/NewLine.h"
#include "shell/core/text/NumberConversions.h"
#include "shell/core/windows/RequestCodes.h"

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

// ---- the download ----

ProgramDownload::ProgramDownload(CommsLink& link)
    : link_(link)
{
}

void ProgramDownload::SetProgressBox(DownloadProgressBox* box)
{
    box_ = box ? box : &noBox_;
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
    record_.ImageRest = StampImageLength(image);
    record_.WrittenImage = record_.ImageRest;
    record_.Verifying = false;
    record_.CrcBlocks.clear();
    record_.CrcAnomaly = false;
    record_.NextBlockAddress = 0;
    record_.ImageLength = qint32(image.size());
    record_.BlockInFlight.clear();
    record_.ResultBoxOpen = 0;
    // The first block goes after the load-mode wait; a value that an event stores meanwhile (a
    // control acknowledgement, say) replaces the ticks still to wait.
    link_.Record().WorkValue = LoadModeTicks;
    link_.Record().Phase = LinkPhase::LoadModeWait;
    box_->ShowProgressBox(ProgressCaption);
    BoardLinkStatus().DownloadStatus = 0;
    return true;
}

void ProgramDownload::SendNextBlock()
{
    if (link_.CrcDownloadMode()) {
        SendCrcBlocks();
        return;
    }
    QByteArray data = record_.ImageRest.left(BlockBytes);
    record_.ImageRest.remove(0, data.size());
    record_.BlockInFlight = AddressBytes(record_.NextBlockAddress) + data;
    link_.SendLinkFrame(char(ClassProgramBlock) + record_.BlockInFlight);
    record_.BlockAddress = record_.NextBlockAddress;
    record_.NextBlockAddress += qint32(data.size());
    UpdateProgress();
    LinkRecord& link = link_.Record();
    link.Countdown = BlockAckTicks;
    record_.BlockRetries = BlockResends;
    link.Phase = LinkPhase::BlockAckWait;
}

// New CRC blocks, the last padded with FF bytes, while fewer than CrcBlocksOnTheWay are on the
// way; then the wait for the oldest fence's answer starts afresh.
void ProgramDownload::SendCrcBlocks()
{
    while (!record_.ImageRest.isEmpty() && record_.CrcBlocks.size() < CrcBlocksOnTheWay) {
        QByteArray data = record_.ImageRest.left(CrcBlockBytes);
        record_.ImageRest.remove(0, data.size());
        data.append(QByteArray(CrcBlockBytes - data.size(), char(0xFF)));
        record_.BlockAddress = record_.NextBlockAddress;
        record_.NextBlockAddress += CrcBlockBytes;
        SendCrcBlock({AddressBytes(record_.BlockAddress) + data, 0, BlockResends});
        UpdateProgress();
    }
    LinkRecord& link = link_.Record();
    link.Countdown = RoundToLong(double(CrcAckMs) / link_.Timer1().interval()).value_or(CrcAckMs / CommsLink::TickMs);
    link.Phase = LinkPhase::CrcAckWait;
}

// The block and its fence go out in one write.
void ProgramDownload::SendCrcBlock(CrcBlockInFlight block)
{
    block.Acks = 0;
    record_.BlockInFlight = block.Block;
    link_.SendCrcBlock(block.Block, char(ClassReadBack) + block.Block.left(2));
    record_.CrcBlocks.append(block);
}

// False when one of the blocks has been sent as often as it may be: the download has failed.
bool ProgramDownload::ResendCrcBlocks(const QList<CrcBlockInFlight>& blocks)
{
    for (CrcBlockInFlight block : blocks) {
        record_.CrcAnomaly = true;
        if (block.Resends <= 0) {
            ReportDownloadFailed();
            BackToPolling();
            return false;
        }
        --block.Resends;
        SendCrcBlock(block);
    }
    return true;
}

void ProgramDownload::ResendBlock()
{
    link_.SendLinkFrame(char(ClassProgramBlock) + record_.BlockInFlight);
    link_.Record().Phase = LinkPhase::BlockAckWait;
    link_.Record().Countdown = ResentAckTicks;
}

void ProgramDownload::UpdateProgress()
{
    if (record_.ImageLength == 0)
        return;
    const double percent = double(record_.ImageLength - record_.ImageRest.size()) * 100 / record_.ImageLength;
    box_->SetProgress(RoundToLong(percent).value_or(100));
}

void ProgramDownload::BlockAcknowledged()
{
    LinkRecord& link = link_.Record();
    if (record_.ResultBoxOpen || (link_.LinkState() != LinkStopped && link_.LinkState() != LinkConnecting))
        return;
    if (link.Phase == LinkPhase::BlockAckWait) {
        link.Countdown = ReadBackTicks;
        link_.SendLinkFrame(char(ClassReadBack) + record_.BlockInFlight.left(2));
        link.Phase = LinkPhase::ReadBackWait;
    } else if (link.Phase == LinkPhase::CrcAckWait) {
        // It counts for the oldest block on the way: the fences before it have been answered.
        if (record_.CrcBlocks.isEmpty())
            record_.CrcAnomaly = true;
        else
            ++record_.CrcBlocks.first().Acks;
    }
    // In any other phase no block waits for an acknowledgement: it is not counted.
}

// A fence answered. Its block is written when it was acknowledged since the previous fence's
// answer and its first 8 bytes read back as sent; otherwise it is sent again. The blocks whose
// fences should have been answered before it are sent again too: the acknowledgements heard
// meanwhile cannot be told apart. An answer that names no block on the way (a late one, or one
// with a garbled address) is left alone.
void ProgramDownload::FenceAnswered(const QByteArray& payload)
{
    QList<CrcBlockInFlight>& onTheWay = record_.CrcBlocks;
    qsizetype at = 0;
    while (at < onTheWay.size() && !payload.startsWith(onTheWay[at].Block.left(2)))
        ++at;
    if (at == onTheWay.size()) {
        record_.CrcAnomaly = true;
        return;
    }
    const CrcBlockInFlight fenced = onTheWay[at];
    const QByteArray piece = fenced.Block.left(2 + BlockBytes);
    link_.Monitor().ShowBlockSent(HexToAsciiString(piece));
    link_.Monitor().ShowBlockReadBack(HexToAsciiString(payload));
    QList<CrcBlockInFlight> again = onTheWay.mid(0, at);
    const qint32 address = quint8(piece[0]) * 256 + quint8(piece[1]);
    if (at > 0 || fenced.Acks == 0 || !ReadBackConfirms(piece, address, payload, record_.VerifyExclusions))
        again.append(fenced);
    else if (fenced.Acks > 1)
        record_.CrcAnomaly = true;
    onTheWay.remove(0, at + 1);
    if (!ResendCrcBlocks(again))
        return;
    if (!onTheWay.isEmpty() || !record_.ImageRest.isEmpty()) {
        SendCrcBlocks();
        return;
    }
    // Every block written; after anything out of order, only once the whole image reads back right.
    if (record_.CrcAnomaly)
        VerifyNextPiece();
    else
        Finish();
}

// No fence answered within the wait: every block on the way goes again.
void ProgramDownload::CrcTimedOut()
{
    const QList<CrcBlockInFlight> again = record_.CrcBlocks;
    record_.CrcBlocks.clear();
    if (ResendCrcBlocks(again))
        SendCrcBlocks();
}

// The written memory of a CRC download, read back from address 0 in pieces of a read-back's
// size (the 8 bytes of a full block) and compared as the 8-byte mode compares its blocks.
void ProgramDownload::VerifyNextPiece()
{
    const qint32 address = record_.Verifying ? record_.BlockAddress + BlockBytes : 0;
    record_.Verifying = true;
    if (address >= record_.WrittenImage.size()) {
        record_.Verifying = false;
        Finish();
        return;
    }
    record_.BlockAddress = address;
    record_.BlockInFlight = AddressBytes(address) + record_.WrittenImage.mid(address, BlockBytes);
    record_.BlockRetries = BlockResends;
    AskForPiece();
}

void ProgramDownload::AskForPiece()
{
    link_.SendLinkFrame(char(ClassReadBack) + record_.BlockInFlight.left(2));
    link_.Record().Countdown = ReadBackTicks;
    link_.Record().Phase = LinkPhase::ReadBackWait;
}

// A piece that did not come back, or came back wrong, is asked for again; the board's memory is
// taken to differ from the image when it never comes back right.
void ProgramDownload::PieceNotConfirmed()
{
    if (record_.BlockRetries > 0) {
        --record_.BlockRetries;
        AskForPiece();
        return;
    }
    record_.Verifying = false;
    ReportDownloadFailed();
    BackToPolling();
}

void ProgramDownload::ReadBack(const QByteArray& payload)
{
    if (record_.ResultBoxOpen || link_.LinkState() != LinkStopped)
        return;
    if (link_.Record().Phase == LinkPhase::CrcAckWait) {
        FenceAnswered(payload);
        return;
    }
    if (link_.Record().Phase != LinkPhase::ReadBackWait)
        return;
    link_.Monitor().ShowBlockSent(HexToAsciiString(record_.BlockInFlight));
    link_.Monitor().ShowBlockReadBack(HexToAsciiString(payload));
    if (record_.Verifying) {
        // A late answer to an earlier question names another address: left alone.
        if (!payload.startsWith(record_.BlockInFlight.left(2)))
            return;
        if (ReadBackConfirms(record_.BlockInFlight, record_.BlockAddress, payload, record_.VerifyExclusions))
            VerifyNextPiece();
        else
            PieceNotConfirmed();
        return;
    }
    // A block that does not come back right waits for its resend.
    if (!ReadBackConfirms(record_.BlockInFlight, record_.BlockAddress, payload, record_.VerifyExclusions))
        return;
    if (record_.ImageRest.isEmpty())
        Finish();
    else
        SendNextBlock();
}

void ProgramDownload::Tick()
{
    LinkRecord& link = link_.Record();
    if (link.Phase == LinkPhase::LoadModeWait) {
        if (--link.WorkValue <= 0)
            SendNextBlock();
        return;
    }
    if (record_.ResultBoxOpen)
        return;
    --link.Countdown;
    if (!box_->ProgressBoxVisible()) {
        // The user closed the progress box: abandoned, with nothing said. It counts as not
        // done, so that Translate and Go stops waiting for it and runs nothing.
        BoardLinkStatus().DownloadStatus = 2;
        link_.ConnectStopped();
        ended();
        return;
    }
    if (link.Countdown > 0)
        return;
    if (record_.Verifying) {
        PieceNotConfirmed();
        return;
    }
    if (link.Phase == LinkPhase::CrcAckWait) {
        CrcTimedOut();
        return;
    }
    if (record_.BlockRetries > 0) {
        --record_.BlockRetries;
        ResendBlock();
        return;
    }
    ReportDownloadFailed();
    BackToPolling();
}

void ProgramDownload::Finish()
{
    ReportDownloadDone();
    BackToPolling();
}

void ProgramDownload::BackToPolling()
{
    // Unless the link dropped while the result box was open.
    if (link_.LinkState() == LinkStopped || link_.LinkState() == LinkConnecting)
        link_.ConnectStopped();
}

void ProgramDownload::Interrupted()
{
    if (!Running() || record_.ResultBoxOpen)
        return;
    record_.Verifying = false;
    record_.CrcBlocks.clear();
    ReportDownloadFailed();
    link_.Record().Phase = LinkPhase::None;
}

void ProgramDownload::Dropped()
{
    BoardLinkStatus().DownloadStatus = 2;
    ended();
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
    BoardLinkStatus().DownloadStatus = 1;
    box_->HideProgressBox();
    ended();
}

void ProgramDownload::ReportDownloadFailed()
{
    const QString text =
        QStringLiteral("Sorry, your program did not successfully download to the Morva module.") + NewLine + NewLine +
        QStringLiteral("Please check all connections, and that the module has power, before trying again.") + NewLine +
        NewLine +
        QStringLiteral("Hint: If you can control the module's outputs from the computer screen, then the connection is OK.") +
        NewLine + NewLine + QString::number(int(link_.Record().Phase));
    record_.ResultBoxOpen = -1;
    ErrorBox(text);
    record_.ResultBoxOpen = 0;
    BoardLinkStatus().DownloadStatus = 2;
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

void LinkDownloadEntry::DownloadProgram(const QByteArray& image, int showResult)
{
    link_.DownloadProgram(image, showResult);
}

void LinkDownloadEntry::RunBoard()
{
    link_.RunBoard();
}

bool LinkDownloadEntry::BoardConnected() const
{
    return BoardLinkStatus().Connected;
}

int LinkDownloadEntry::DownloadStatus() const
{
    return BoardLinkStatus().DownloadStatus;
}

} // namespace morva

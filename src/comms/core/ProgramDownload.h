#pragma once
// Writing a board image into the connected board: load mode, then the image from address 0 in
// 8-byte blocks that are acknowledged, read back and compared (and resent when they do not come
// back right), or in 128-byte CRC blocks. A CRC block's acknowledgement carries no address, so
// each CRC block goes out with a fence in the same write: the read-back of the block's first 8
// bytes. The board answers in order and its read-back names its address, so the acknowledgements
// that count for a block are those heard after the previous fence's answer and before its own.
// A block with no acknowledgement there, or whose fence bytes differ from the image, is sent
// again (10 times at most); two blocks are on the way at a time. When anything was out of order
// (a resend, a wait that ran out, an acknowledgement too many), the whole image is read back in
// 8-byte pieces and compared before the download is reported done. It runs inside the link's
// state machine in the phases LoadModeWait to CrcAckWait; progress goes to a progress box and the
// result to DownloadStatus (0 while sending, 1 done, 2 failed).
#include "shell/core/services/BoardDownloader.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace morva {

class CommsLink;

// The box that shows a download's progress (the translator's window). The user may close it; the
// download then stops.
class DownloadProgressBox {
public:
    virtual ~DownloadProgressBox() = default;
    virtual void ShowProgressBox(const QString& caption) = 0; // shown, bar at 0
    virtual void SetProgress(int percent) = 0;
    virtual void HideProgressBox() = 0;
    virtual bool ProgressBoxVisible() const = 0;
};

// No box: nothing is shown, and as the box is never visible a download stops at its first wait.
class NoProgressBox : public DownloadProgressBox {
public:
    void ShowProgressBox(const QString&) override {}
    void SetProgress(int) override {}
    void HideProgressBox() override {}
    bool ProgressBoxVisible() const override { return false; }
};

// A CRC block on its way: sent with its fence, whose answer has not come yet.
struct CrcBlockInFlight {
    QByteArray Block; // address high, address low, then the 128 data bytes
    int Acks = 0;     // acknowledgements heard for it
    int Resends = 0;  // resends left
};

// Where a download stands.
struct DownloadRecord {
    QByteArray ImageRest;     // image bytes not yet sent
    qint32 NextBlockAddress = 0;
    qint32 ImageLength = 0;   // the base of the progress percentage
    QByteArray BlockInFlight; // address high, address low, then the block's data
    qint32 BlockAddress = 0;
    int BlockRetries = 0;     // resends left for the 8-byte block in flight
    int ResultBoxOpen = 0;    // the success or failure box is open
    int ShowDownloadResult = 0;
    // The image as written (stamped, without the padding of the last CRC block), and while the
    // CRC download's written memory is being read back, the piece asked for is BlockInFlight.
    QByteArray WrittenImage;
    bool Verifying = false;
    // Board addresses at which a read-back difference is ignored.
    QList<int> VerifyExclusions;
    // CRC blocks sent whose fences are not answered yet, oldest first, and whether anything was
    // out of order, which asks for the whole image to be read back at the end.
    QList<CrcBlockInFlight> CrcBlocks;
    bool CrcAnomaly = false;
};

// The addresses a board's verify-skip code excludes from the read-back comparison: the image's
// last-code-address field for 253 and 254, nothing otherwise.
QList<int> VerifyExclusionsFor(int verifySkipCode);

// True when a read-back (address and bytes) confirms the block in flight (address and data)
// sent to blockAddress.
bool ReadBackConfirms(const QByteArray& blockInFlight, qint32 blockAddress, const QByteArray& readBack,
                      const QList<int>& exclusions);

class ProgramDownload {
public:
    static constexpr int LoadModeTicks = 4;
    static constexpr int BlockBytes = 8;
    static constexpr int CrcBlockBytes = 128;
    static constexpr int BlockAckTicks = 20;
    static constexpr int ResentAckTicks = 30;
    static constexpr int ReadBackTicks = 5;
    static constexpr int BlockResends = 10;
    static constexpr int CrcAckMs = 5000;
    static constexpr int CrcBlocksOnTheWay = 2;
    static inline const QString ProgressCaption = QStringLiteral("Sending to Module");

    explicit ProgramDownload(CommsLink& link);

    // The progress box (the translator's window in the program); none when null.
    void SetProgressBox(DownloadProgressBox* box);
    bool ProgressBoxVisible() const { return box_->ProgressBoxVisible(); }
    // Called each time a download ends: done, failed or abandoned; empty: nobody.
    void OnEnd(std::function<void()> ended) { ended_ = std::move(ended); }

    // Event "P": taken only while connected, stopped and polling; false when not taken.
    bool Start(const QByteArray& image);
    // Event "p": a block acknowledged.
    void BlockAcknowledged();
    // Event "r": a block read back.
    void ReadBack(const QByteArray& payload);
    // The tick in the download phases.
    void Tick();
    // The link dropped or the board started its program in the middle of a download: it has
    // failed, and says so.
    void Interrupted();
    // The user's Disc dropped the link in the middle of a download: failed, with nothing said;
    // the progress box stays until the user closes it.
    void Dropped();

    bool Running() const;
    DownloadRecord& Record() { return record_; }
    const DownloadRecord& Record() const { return record_; }

private:
    void SendNextBlock();
    void ResendBlock();
    void SendCrcBlocks();
    void SendCrcBlock(CrcBlockInFlight block);
    bool ResendCrcBlocks(const QList<CrcBlockInFlight>& blocks);
    void FenceAnswered(const QByteArray& payload);
    void CrcTimedOut();
    void VerifyNextPiece();
    void AskForPiece();
    void PieceNotConfirmed();
    void UpdateProgress();
    void ReportDownloadDone();
    void ReportDownloadFailed();
    void Finish();
    void BackToPolling();
    void ended();

    CommsLink& link_;
    NoProgressBox noBox_;
    DownloadProgressBox* box_ = &noBox_;
    DownloadRecord record_;
    std::function<void()> ended_;
};

// The link as the program's download entry (requests 5 and 8 of the communications window); it
// tells DownloadEnded as the link's download ends.
class LinkDownloadEntry : public BoardDownloader {
public:
    explicit LinkDownloadEntry(CommsLink& link);
    ~LinkDownloadEntry() override;
    void DownloadProgram(const QByteArray& image, int showResult) override;
    void RunBoard() override;
    bool BoardConnected() const override;
    int DownloadStatus() const override;

private:
    CommsLink& link_;
};

} // namespace morva

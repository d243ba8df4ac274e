#pragma once
// Writing a board image into the connected board: load mode, then the image from address 0 in
// 8-byte blocks that are acknowledged, read back and compared (and resent when they do not come
// back right), or in 128-byte CRC blocks. A download is done only when every byte of the image has
// been read back from the board after its last write and compared. An acknowledgement carries no
// address, so it proves nothing about which block arrived: each CRC block goes out followed, in
// the same write, by the read-back requests (A0) of its 8-byte pieces, and up to four blocks are
// on their way, so that the read-back of one block comes back while the next blocks go out. The
// board answers in order and each answer names its address, but no answer says which request it
// answers: a late answer, or a second copy of one, looks like a prompt one. So an answer that
// finds no request of its address waiting, or comes for a piece whose block has been written
// again since it was asked for, never confirms anything. The first is counted and shown in the
// monitor; when it reads its piece otherwise than written (it may be the board's own answer behind
// a copy that took its request's place) the piece is unconfirmed again, to be read again. It
// restarts no wait. Every download ends with a status poll sent once every piece has read back
// right: the board answers in order, so each answer to a read-back asked before the poll comes
// before the poll's answer and is judged, and the download is done on that answer, which no
// earlier answer can stand for: it is known by the poll's challenge, whose answer no status answer
// on the line has carried, so that a stray copy of an earlier status answer is no answer to it,
// and is counted as any unasked answer is. The end lasts a bounded time whatever the line carries. Once a block
// has been written again while a read-back of it went unanswered, no answer of it counts until
// that read-back's answer can no longer come (see ReadBackJudge); the same holds across downloads:
// the read-backs a download leaves unanswered, however it ends (done, failed, its box closed, a
// Disc), are remembered by the link, and in the downloads after it no answer of their addresses
// counts until theirs can no longer come; the answers it heard are remembered too, while a copy of
// them can still come, and in the downloads meanwhile a right answer that reads as one of them (a
// copy of it may have come in place of the board's own) counts only with a second, asked after it.
// A piece that
// reads back wrong is asked for once more (the answer may have been garbled on its way); read back
// wrong again, its block is sent again (10 times at most) and read back again. An 8-byte block
// whose read-back goes unanswered within its wait is asked for again, not written again. A piece
// whose answer is late is waited for; one whose answer was lost (later ones came) is asked for again,
// and from then on the download goes one block at a time: the block alone, its acknowledgement
// (or a short wait), then its read-back, for a board that cannot take a second message while it
// writes a block; a run of prompt answers brings back the full pace. Every wait is bounded: a
// piece is asked for a bounded number of times, so are the blocks read again in a download (a bound
// that grows with the image), a
// board that answers nothing for 5 s while something is on its way has reset or gone, and one
// that answers read-backs but acknowledges no block refuses them (it has left load mode): either
// way the download fails. It runs inside the link's
// state machine in the phases LoadModeWait to CrcAckWait; progress goes to a progress box and the
// result to DownloadStatus (0 while sending, 1 done, 2 failed).
#include "comms/core/LinkTypes.h"
#include "comms/core/ReadBackJudge.h"
#include "shell/core/services/BoardDownloader.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <bitset>
#include <functional>
#include <optional>

namespace morva {

class CommsLink;

// The box that shows a download's progress (the translator's progress box). The user may close
// it: the box says Cancelled, and the download under way stops.
class DownloadProgressBox : public QObject {
    Q_OBJECT
public:
    virtual void ShowProgressBox(const QString& caption) = 0; // shown, bar at 0
    virtual void SetProgress(int percent) = 0;
    virtual void HideProgressBox() = 0;

signals:
    // The user closed the box.
    void Cancelled();
};

// No box: nothing is shown, and nothing cancels a download.
class NoProgressBox : public DownloadProgressBox {
public:
    void ShowProgressBox(const QString&) override {}
    void SetProgress(int) override {}
    void HideProgressBox() override {}
};

// A CRC block written, or to be written, and what is known of its read-back.
struct CrcBlockInFlight {
    QByteArray Block;         // address high, address low, then the 128 data bytes
    qint32 Address = 0;
    int Resends = 0;          // resends left
    // Counts the writes of the block: a read-back answer counts only when it was asked for since
    // the last one.
    int Generation = 0;
    quint32 Pieces = 0;       // the 8-byte pieces that hold image bytes, one bit each
    quint32 Confirmed = 0;    // pieces read back right since the block was last written
    quint32 ToAsk = 0;        // pieces whose read-back is still to be asked for
    quint32 ReadWrong = 0;    // pieces read back wrong once since the block was last written
    quint32 Recheck = 0;      // pieces to read again once the line has been quiet
    // Written again, a block's pieces are confirmed by two right answers: a late copy of an
    // answer from before the rewrite may stand in for one of them. Those read back right once.
    quint32 RightOnce = 0;
    // Pieces read back right while an answer asked for before the block's last write may still
    // come: asked for again once it can no longer.
    quint32 Deferred = 0;
    // Pieces read back right since the block was last written, once asked for again when that
    // answer read as an earlier download's (a copy of it may have come in place of the board's
    // own): from then on the answers are the board's own.
    quint32 CopyChecked = 0;
    // Read-backs asked for each piece since the block was last written.
    std::array<quint8, 16> Asks{};
    bool Due = false;         // to be written again
    bool AwaitingAck = false; // one block at a time: written, its read-back not asked for yet
    bool Counted = false;     // its bytes are in the progress
};

// A status poll that closes a download: the answer of its challenge by the peer test; the peer
// test's mark when it went; whether a piece has lost its confirmation since it went (CRC blocks).
struct ClosingPoll {
    quint8 Answer = 0;
    quint64 Mark = 0;
    bool Unsettled = false;
};

// Where a download stands.
struct DownloadRecord {
    // Ticks left of the load-mode wait: its own count, which nothing the board sends changes.
    int LoadModeTicksLeft = 0;
    QByteArray ImageRest;     // image bytes not yet sent
    qint32 NextBlockAddress = 0;
    qint32 ImageLength = 0;   // the base of the progress percentage
    QByteArray BlockInFlight; // address high, address low, then the block's data
    qint32 BlockAddress = 0;
    int BlockRetries = 0;     // resends left for the 8-byte block in flight
    int BlockGeneration = 0;  // counts the writes of 8-byte blocks
    int BlockWrites = 0;      // of the block in flight
    // Right answers the 8-byte block in flight needs: two after a resend or when it is read again.
    int AnswersNeeded = 1;
    int RightAnswers = 0;
    int ResultBoxOpen = 0;    // the success or failure box is open
    int ShowDownloadResult = 0;
    // The image as written (stamped, without the padding of the last CRC block).
    QByteArray WrittenImage;
    // Board addresses at which a read-back difference is ignored.
    QList<int> VerifyExclusions;
    // The read-backs asked for and not answered, in the order asked.
    QList<ReadBackAsked> ReadsAsked;
    // The CRC download: every block written so far, in address order; one block at a time after
    // a lost message, and the prompt answers in a row since; the image bytes read back right.
    QList<CrcBlockInFlight> CrcBlocks;
    bool OneAtATime = false;
    int PromptReplies = 0;
    qint32 VerifiedBytes = 0;
    // The 8-byte download: blocks already passed that an unasked answer read otherwise than
    // written, to be read again; how often each was.
    QList<qint32> ReadAgain;
    QHash<qint32, int> ReadAgainCount;
    // Answers that no request of this download awaited: counted, each shown in the monitor.
    int UnaskedAnswers = 0;
    // The end. Once every piece has read back right, a status poll goes: the board answers in
    // order, so every answer to a read-back asked before it comes before its answer, and a late
    // or second copy of an earlier answer that took a request's place cannot hide the board's own
    // answer behind it. The download is done on the answer to such a poll (the answer of its
    // challenge, no other) when nothing has read back otherwise since it went. Closing: such polls
    // await their answers; those not answered yet; when the last went; when the end began (-1:
    // not yet). The end lasts EndMs at most, whatever the line carries.
    bool Closing = false;
    QList<ClosingPoll> ClosingPolls;
    // The challenges of the closing polls sent, the first first. Status answers that came while
    // closing polls were out and carried a byte heard before, and those bytes.
    QList<quint8> ClosingChallenges;
    int ClosingAnswersHeardBefore = 0;
    std::bitset<256> ClosingAnswersSeen;
    int ClosingPollAt = 0;
    int EndFrom = -1;
    // Ticks since the board was last heard while something was awaited; since it was last heard;
    // since it was last heard or asked for something.
    int SilentTicks = 0;
    int QuietTicks = 0;
    bool Probed = false; // 8-byte blocks: the silence's read-back asked
    int IdleTicks = 0;
    // The download's clock, in ticks.
    int Clock = 0;
    // 8-byte blocks: the block in flight read back right while an answer from before its last
    // write may still come.
    bool Deferred = false;
    // 8-byte blocks: the blocks written since the board last acknowledged one, and whether it has
    // answered the silence's read-back meanwhile.
    int UnacknowledgedWrites = 0;
    bool ProbeAnswered = false;
};

// The addresses a board's verify-skip code excludes from the read-back comparison: the image's
// last-code-address field for 253 and 254, nothing otherwise.
QList<int> VerifyExclusionsFor(int verifySkipCode);

// The boxes of a download refused before anything is sent: one is under way already, the board
// runs its program, or the image does not fit the board's addresses.
inline const QString DownloadUnderWayTitle = QStringLiteral("Download in progress");
inline const QString DownloadUnderWayText = QStringLiteral(
    "A program is already being sent to the Morva module. Wait until that download has ended, or close its "
    "progress box to cancel it, before you send another.");
inline const QString BoardRunsTitle = QStringLiteral("Module running");
inline const QString BoardRunsText = QStringLiteral(
    "The Morva module is running its program, and a program can only be sent to a module that is stopped. "
    "Click Stop in the Module window, then send your program again. Nothing has been sent to the module.");
// The failure box of a download during which another board answered on the line.
inline const QString BoardChangedText = QStringLiteral(
    "Sorry, your program did not successfully download to the Morva module.\r\n\r\n"
    "The module on the line has changed: another module answered while your program was being sent. "
    "It is being identified now; check that it is the module you want, then send your program again.");
// The failure box of a download whose every piece read back right but whose board gave its
// closing polls only answers heard before (the bytes given): its end cannot be told from an
// earlier answer. The box says whether they were one answer or several.
QString UnprovedEndText(const std::bitset<256>& answers);
inline const QString ImageTooLargeTitle = QStringLiteral("Program too large");
QString ImageTooLargeText(qsizetype imageBytes);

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
    static constexpr int BlockResends = 10;
    // The longest an answer may be late: a read-back unanswered for that long with nothing heard
    // is asked for again (an 8-byte block is sent again), and a quiet spell lasts that long.
    static constexpr int LateReplyMs = 1200;
    // A board that answers nothing for this long while something is on its way has reset or
    // gone.
    static constexpr int SilenceMs = 5000;
    // Read-backs of one piece asked for since its block was last written, at most.
    static constexpr int AsksPerPiece = BlockResends + 1;
    // The end of a download (see DownloadRecord::Closing) lasts this long at most: longer than an
    // answer from before a write may come, so that a piece held over for one is read again within it.
    static constexpr int EndMs = 3 * SilenceMs;
    // Blocks written in a row with no acknowledgement, the board answering the silence's
    // read-back meanwhile: a board that refuses blocks (it has left load mode).
    static constexpr int RefusedWrites = 5;
    static constexpr int CrcBlocksOnTheWay = 4;
    // Prompt answers in a row that bring back the full pace after a lost message: as many as four
    // blocks' pieces.
    static constexpr int PromptRepliesToFullPace = CrcBlocksOnTheWay * CrcBlockBytes / BlockBytes;
    static inline const QString ProgressCaption = QStringLiteral("Sending to Module");
    // Image addresses are 16-bit: a longer image cannot be written.
    static constexpr qint32 AddressSpaceBytes = 0x10000;

    explicit ProgramDownload(CommsLink& link);

    // The progress box (the translator's in the program); none when null. Its Cancelled ends
    // the download under way.
    void SetProgressBox(DownloadProgressBox* box);
    // Called each time a download ends: done, failed or abandoned; empty: nobody.
    void OnEnd(std::function<void()> ended) { ended_ = std::move(ended); }

    // Event "P": taken only while connected, stopped and polling; false when not taken.
    bool Start(const QByteArray& image);
    // Event "p": a block acknowledged.
    void BlockAcknowledged();
    // Event "r": a block read back.
    void ReadBack(const QByteArray& payload);
    // A status answer in the middle of a download (the payload: the answer byte, then the
    // record): the answer to a poll that closes it, or another (to a poll from before the
    // download, a copy), which is counted as unasked and confirms nothing.
    void StatusAnswer(const QByteArray& payload);
    // Whether the answer is the one that a poll closing the download awaits.
    bool AwaitsStatusAnswer(quint8 answer) const;
    // The tick in the download phases.
    void Tick();
    // A run acknowledgement came in the middle of a download: it answers a run command sent
    // before the download (none goes out during one), and the board has heard the load-mode
    // command since. The download has failed and says so, nothing more is sent while its box is
    // open, and the link then polls the board again, which stops a program that runs. False when
    // no download was under way.
    bool Interrupted();
    // Another board answered on the line in the middle of a download: the download has failed,
    // and its box says the board changed; the link then identifies the board on the line. False
    // when no download was under way.
    bool BoardChanged();
    // The port failed (the board was unplugged) in the middle of a download: the link is dropped
    // and the download has failed, and says so.
    void LineLost();
    // The user's Disc dropped the link in the middle of a download: failed, with nothing said;
    // the progress box stays until the user closes it.
    void Dropped();
    // The link dropped (a Disc, missed polls, the line lost): no answer heard before can be
    // copied into the downloads after it.
    void LinkDropped();
    // The user closed the progress box: a download under way is abandoned, with nothing said.
    // It counts as not done, so that Translate and Go stops waiting for it and runs nothing.
    void Cancel();

    bool Running() const;
    DownloadRecord& Record() { return record_; }
    const DownloadRecord& Record() const { return record_; }

private:
    void SendNextBlock();
    void WriteBlock();
    void ResendBlock();
    void WaitForAcknowledgement(int ticks);
    // The 8-byte download.
    void AskBlockReadBack(bool probe = false);
    void BlockReadBack(const QByteArray& payload);
    void BlockPassed();
    void BlockTick();
    void ReadAgainOrClose();
    // The end.
    void SendClosingPoll();
    void StopClosing();
    // A piece lost its confirmation: the polls out can no longer end the download.
    void Unsettle();
    bool EndTick();
    bool AllReadBackRight() const;
    // An answer that no request awaited: counted and shown; true when it reads the image otherwise
    // than written at its address.
    bool Unasked(qint32 address, const QByteArray& payload);
    // An answer heard: which request it answers, if any.
    std::optional<ReadBackAsked> TakeRequest(qint32 address, bool* inOrder);
    void Heard();
    // Answers from before a write, and copies of earlier ones (see ReadBackJudge).
    void Asked(const ReadBackAsked& asked);
    void GivenUp(const ReadBackAsked& asked);
    void Written(qint32 address);
    bool MayBeStale(qint32 address) const;
    bool MayBeCopy(const QByteArray& payload) const;
    void AskBlockReadBackAgain();
    int QuietSpellTicks() const;
    // The CRC download.
    void PumpCrc();
    void WriteCrcBlock(CrcBlockInFlight& block, bool withReadBack);
    QList<QByteArray> AskReadBack(CrcBlockInFlight& block);
    bool ReadBackOutstanding() const;
    bool CrcAwaiting() const;
    CrcBlockInFlight* CrcBlockHolding(qint32 address);
    void CrcReadBack(const QByteArray& payload);
    void CrcAcknowledged();
    void CrcTick();
    void UnaskedAnswer(qint32 address);
    bool WriteAgain(CrcBlockInFlight& block);
    int TicksFor(int ms) const;
    void UpdateProgress();
    void ShowProgress(qint64 doneBytes);
    void ReportDownloadDone();
    void ReportDownloadFailed(LinkPhase phase);
    void ReportDownloadFailed(const QString& text);
    void Finish();
    void Fail();
    void Forget();
    void BackToPolling();
    void ended();

    CommsLink& link_;
    NoProgressBox noBox_;
    DownloadProgressBox* box_ = &noBox_;
    // Holds the connection to the box's Cancelled for as long as the download exists.
    QObject boxWatch_;
    DownloadRecord record_;
    // Whether an answer may be stale or a copy: what it keeps of this download and of the ones
    // before it, for as long as their answers may still come.
    ReadBackJudge judge_;
    std::function<void()> ended_;
};

// The link as the program's download entry (requests 5 and 8 of the communications window); it
// tells DownloadEnded as the link's download ends.
class LinkDownloadEntry : public BoardDownloader {
public:
    explicit LinkDownloadEntry(CommsLink& link);
    ~LinkDownloadEntry() override;
    bool DownloadProgram(const QByteArray& image, int showResult) override;
    void RunBoard() override;
    bool BoardConnected() const override;
    int DownloadStatus() const override;

private:
    CommsLink& link_;
};

} // namespace morva

#pragma once
// The judgement of read-back answers. An answer names its address but not the request it answers,
// and a board may hold one back or send it twice, so a right answer may not be the board's answer
// to the request it seems to answer:
// - stale: asked for before its piece was last written (in this download, or in an earlier one and
//   not answered there), it shows the memory before that write;
// - a copy: it reads as an answer heard in an earlier download, and a copy of that one may have
//   come in place of the board's own.
// Either holds only while such an answer can still come: for as long as an answer may be late
// (StaleTicks), counted from the request whose answer it is, or for a copy from the last request of
// the download that heard it. Then it is forgotten, so that a download costs what its own program
// needs. What is kept of a download is plain: its requests given up and its writes, while it runs;
// its unanswered requests and the answers it heard, after it, until they can no longer come, and
// the answers not after the link dropped. Times are the link's ticks.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QtGlobal>

#include <optional>

namespace morva {

// A read-back asked for. The board answers in the order asked.
struct ReadBackAsked {
    qint32 Address = 0;
    int Generation = 0;   // the block's, when asked
    bool Passed = false;  // a later one was answered first: its answer was lost, or may yet come
    int At = 0;           // the download's clock when asked
    bool Probe = false;   // asked after a silence, of a block never acknowledged
};

class ReadBackJudge {
public:
    // A download begins at now; an answer is known to come up to silenceTicks late (twice that at
    // most, when one came later).
    void Begin(int now, int silenceTicks);
    // This download asked for the address at the tick given.
    void Asked(int at);
    // An answer came this many ticks after its request.
    void AnsweredAfter(int ticks);
    // The latest an answer has come after its request in this download.
    int LongestLateTicks() const { return longestLate_; }
    // How long an answer from before a write may still come: the silence, or longer than the latest
    // answer seen (twice the silence at most).
    int StaleTicks() const;
    // A request of this download given up unanswered.
    void GivenUp(const ReadBackAsked& asked);
    // The piece at the address is written; the requests still awaited were asked before the write.
    void Written(qint32 address, const QList<ReadBackAsked>& awaited);
    // An answer heard in this download (address and bytes, right or wrong).
    void Heard(const QByteArray& payload);

    // At now, an answer of the address may still be one asked before its piece was last written.
    bool MayBeStale(qint32 address, int now) const;
    // At now, a copy of an earlier download's answer may still come, and it would read as this one.
    bool MayBeCopy(const QByteArray& payload, int now) const;

    // The download ended at now with these requests still awaited: what of it may still come is
    // kept for the downloads after it, and what can no longer come from earlier ones forgotten.
    void End(int now, const QList<ReadBackAsked>& awaited);
    // The link dropped: no copy of an answer heard before counts any more, this download's
    // included.
    void LinkDropped();

    // What is kept of earlier downloads: the addresses whose unanswered requests may still be
    // answered, and the answers that may still be copied.
    qsizetype EarlierRequestsKept() const { return earlierDue_.size(); }
    qsizetype EarlierAnswersKept() const;

private:
    static qint32 AddressOf(const QByteArray& payload);
    void ForgetGone(int now);

    // This download.
    int silenceTicks_ = 1;
    int longestLate_ = 0;
    std::optional<int> lastAsked_;
    // By address: when a request for it was last given up unanswered; once its piece has been
    // written again, the last request before that write that went unanswered.
    QHash<qint32, int> unansweredAt_;
    QHash<qint32, int> staleFrom_;
    // The answers heard, by address (hashes of address and bytes).
    QHash<qint32, QSet<size_t>> heard_;
    // Earlier downloads: by address, the tick until which the answer to a request they left
    // unanswered may still come; by address and answer, the tick until which a copy of an answer
    // they heard may still come.
    QHash<qint32, int> earlierDue_;
    QHash<qint32, QHash<size_t, int>> earlierAnswers_;
};

} // namespace morva

// The judgement of read-back answers on its own: what it keeps of a download, and for how long.
// Times are ticks; an answer may be late by the silence (50 ticks here), or by more when one came
// later (twice the silence at most).
#include "comms/core/ReadBackJudge.h"

#include <gtest/gtest.h>

#include <string>

namespace morva {
namespace {

constexpr int Silence = 50;

QByteArray Answer(qint32 address, char fill)
{
    return QByteArray(1, char(address / 256)) + char(address % 256) + QByteArray(8, fill);
}

// A download from `from` that asks for each address at `from` and hears its answer `fill`, its last
// request at `lastAsked`, ending at `end`.
void Download(ReadBackJudge& judge, int from, int lastAsked, int end, const QList<qint32>& addresses, char fill,
              int lateTicks = 1)
{
    judge.Begin(from, Silence);
    for (const qint32 address : addresses) {
        judge.Asked(from);
        judge.Heard(Answer(address, fill));
    }
    judge.Asked(lastAsked);
    judge.AnsweredAfter(lateTicks);
    judge.End(end, {});
}

// An answer heard in a download stands as a possible copy in the downloads after it only while a
// copy can still come: until the bound after that download's last request, and not after the link
// dropped. Only the same bytes at the same address count.
TEST(ReadBackJudge, AnEarlierAnswerIsAPossibleCopyOnlyWhileACopyCanStillCome)
{
    struct Row {
        const char* what;
        int lastAsked;   // the earlier download's last request (its answers asked at 100)
        int lateTicks;   // the latest an answer came in it
        int now;         // in the next download
        bool dropped;    // the link dropped in between
        QByteArray answer;
        bool copy;
    } rows[] = {
        {"the same answer at once", 100, 1, 103, false, Answer(0x40, 'a'), true},
        {"another answer of the address", 100, 1, 103, false, Answer(0x40, 'b'), false},
        {"the same bytes at another address", 100, 1, 103, false, Answer(0x48, 'a'), false},
        {"the last tick a copy may come", 100, 1, 100 + Silence - 1, false, Answer(0x40, 'a'), true},
        {"once it can no longer come", 100, 1, 100 + Silence, false, Answer(0x40, 'a'), false},
        {"a minute later", 100, 1, 700, false, Answer(0x40, 'a'), false},
        {"counted from the download's last request", 400, 1, 440, false, Answer(0x40, 'a'), true},
        {"longer when an answer came late", 100, 70, 100 + 70, false, Answer(0x40, 'a'), true},
        {"never longer than twice the silence", 100, 500, 100 + 2 * Silence, false, Answer(0x40, 'a'), false},
        {"not after the link dropped", 100, 1, 103, true, Answer(0x40, 'a'), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ReadBackJudge judge;
        Download(judge, 100, row.lastAsked, row.lastAsked + 2, {0x40}, 'a', row.lateTicks);
        if (row.dropped)
            judge.LinkDropped();
        judge.Begin(row.now, Silence);
        EXPECT_EQ(judge.MayBeCopy(row.answer, row.now), row.copy);
    }
}

// A link dropped in the middle of a download: the answers it heard are not kept after it, its
// unanswered requests are (their answers are the board's own, late).
TEST(ReadBackJudge, ADownloadCutByADroppedLinkLeavesNoAnswersToCopy)
{
    ReadBackJudge judge;
    judge.Begin(100, Silence);
    judge.Asked(100);
    judge.Heard(Answer(0x40, 'a'));
    judge.Asked(101);
    judge.LinkDropped();
    judge.End(102, {ReadBackAsked{0x48, 0, false, 101}});
    judge.Begin(103, Silence);
    EXPECT_FALSE(judge.MayBeCopy(Answer(0x40, 'a'), 103));
    EXPECT_TRUE(judge.MayBeStale(0x48, 103));
    EXPECT_FALSE(judge.MayBeStale(0x48, 101 + Silence));
}

// A request given up, or still awaited, when its piece is written again: its answer shows the
// memory before the write, until it can no longer come; a request left unanswered by a download
// holds its address in the next one as long. Other addresses are not held.
TEST(ReadBackJudge, AnAnswerAskedBeforeAWriteIsStaleUntilItCanNoLongerCome)
{
    ReadBackJudge judge;
    judge.Begin(0, Silence);
    judge.Asked(10);
    judge.GivenUp(ReadBackAsked{0x40, 0, false, 10});
    judge.Asked(20);
    const QList<ReadBackAsked> awaited = {ReadBackAsked{0x48, 0, false, 20}};
    judge.Written(0x40, awaited);
    judge.Written(0x48, awaited);
    judge.Written(0x50, awaited);
    EXPECT_TRUE(judge.MayBeStale(0x40, 10 + Silence - 1));
    EXPECT_FALSE(judge.MayBeStale(0x40, 10 + Silence));
    EXPECT_TRUE(judge.MayBeStale(0x48, 20 + Silence - 1));
    EXPECT_FALSE(judge.MayBeStale(0x48, 20 + Silence));
    EXPECT_FALSE(judge.MayBeStale(0x50, 21));

    judge.End(30, awaited);
    judge.Begin(31, Silence);
    EXPECT_TRUE(judge.MayBeStale(0x48, 31)) << "unanswered in the download before";
    EXPECT_TRUE(judge.MayBeStale(0x40, 31)) << "given up in the download before";
    EXPECT_FALSE(judge.MayBeStale(0x50, 31));
    EXPECT_FALSE(judge.MayBeStale(0x48, 20 + Silence));
    judge.End(20 + Silence, {});
    EXPECT_EQ(judge.EarlierRequestsKept(), 0);
}

// A thousand downloads of new programs, one every 20 ticks, each hearing 64 answers: what is kept
// is what the downloads of the last bound heard, never more, and none of it once the bound has
// passed.
TEST(ReadBackJudge, WhatIsKeptIsBoundedByTheTimeACopyCanCome)
{
    ReadBackJudge judge;
    QList<qint32> addresses;
    for (qint32 address = 0; address < 64 * 8; address += 8)
        addresses.append(address);
    const int every = 20;
    qsizetype most = 0;
    for (int n = 0; n < 1000; ++n) {
        const int from = n * every;
        Download(judge, from, from + 5, from + 6, addresses, char(n));
        most = qMax(most, judge.EarlierAnswersKept());
    }
    EXPECT_LE(most, (Silence / every + 1) * addresses.size());
    judge.Begin(1000 * every + Silence, Silence);
    EXPECT_EQ(judge.EarlierAnswersKept(), 0);
    EXPECT_FALSE(judge.MayBeCopy(Answer(0, char(999)), 1000 * every + Silence));
}

} // namespace
} // namespace morva

/*
 * Judges whether a read-back answer can be taken as the reply to the request it seems to answer,
 * by comparing ticks against deadlines. While a download runs, its requests, writes and answers
 * gather in tables keyed by address. Written turns a request left unanswered into a staleness
 * mark, and End turns what remains into deadlines that later downloads meet through MayBeStale and
 * MayBeCopy. Begin has to come first in a download, since it sets the silence that the deadlines
 * are measured with and empties the running tables.
 */
#include "comms/core/ReadBackJudge.h"

namespace morva {

qint32 ReadBackJudge::AddressOf(const QByteArray& payload)
{
    return quint8(payload[0]) * 256 + quint8(payload[1]);
}

void ReadBackJudge::Begin(int now, int silenceTicks)
{
    // At least 1, so that the lower bound in StaleTicks stays below the upper one.
    silenceTicks_ = qMax(1, silenceTicks);
    longestLate_ = 0;
    lastAsked_.reset();
    unansweredAt_.clear();
    staleFrom_.clear();
    heard_.clear();
    ForgetGone(now);
}

void ReadBackJudge::Asked(int at)
{
    lastAsked_ = qMax(lastAsked_.value_or(at), at);
}

void ReadBackJudge::AnsweredAfter(int ticks)
{
    longestLate_ = qMax(longestLate_, ticks);
}

int ReadBackJudge::StaleTicks() const
{
    // With a silence of 10, a longest lateness of 4 gives 10, 14 gives 15 and 40 gives 20. The
    // added tick keeps an answer as late as the latest seen inside the strict comparison of
    // MayBeStale.
    return qBound(silenceTicks_, longestLate_ + 1, 2 * silenceTicks_);
}

void ReadBackJudge::GivenUp(const ReadBackAsked& asked)
{
    int& at = unansweredAt_[asked.Address];
    at = qMax(at, asked.At);
}

void ReadBackJudge::Written(qint32 address, const QList<ReadBackAsked>& awaited)
{
    std::optional<int> last;
    if (const auto given = unansweredAt_.constFind(address); given != unansweredAt_.cend())
        last = *given;
    for (const ReadBackAsked& asked : awaited) {
        if (asked.Address == address)
            last = qMax(last.value_or(asked.At), asked.At);
    }
    // With no unanswered request an older mark stays: a request made before an earlier write was
    // also made before this one.
    if (last)
        staleFrom_[address] = *last;
}

void ReadBackJudge::Heard(const QByteArray& payload)
{
    if (payload.size() >= 2)
        heard_[AddressOf(payload)].insert(qHash(payload));
}

bool ReadBackJudge::MayBeStale(qint32 address, int now) const
{
    const auto from = staleFrom_.constFind(address);
    if (from != staleFrom_.cend() && now - *from < StaleTicks())
        return true;
    const auto due = earlierDue_.constFind(address);
    return due != earlierDue_.cend() && now < *due;
}

bool ReadBackJudge::MayBeCopy(const QByteArray& payload, int now) const
{
    if (payload.size() < 2)
        return false;
    const auto earlier = earlierAnswers_.constFind(AddressOf(payload));
    if (earlier == earlierAnswers_.cend())
        return false;
    const auto until = earlier->constFind(qHash(payload));
    return until != earlier->cend() && now < *until;
}

// The requests this download leaves unanswered may be answered until StaleTicks after each was
// asked; a copy of an answer it heard may come until StaleTicks after its last request.
void ReadBackJudge::End(int now, const QList<ReadBackAsked>& awaited)
{
    const int horizon = StaleTicks();
    QHash<qint32, int> lastAsked = unansweredAt_;
    for (const ReadBackAsked& asked : awaited) {
        const auto at = lastAsked.constFind(asked.Address);
        lastAsked[asked.Address] = at == lastAsked.cend() ? asked.At : qMax(*at, asked.At);
    }
    for (auto at = lastAsked.cbegin(); at != lastAsked.cend(); ++at) {
        int& due = earlierDue_[at.key()];
        due = qMax(due, at.value() + horizon);
    }
    if (lastAsked_) {
        // A last request at 100 with a horizon of 15 keeps the answers heard as possible copies
        // through tick 114.
        const int until = *lastAsked_ + horizon;
        for (auto heard = heard_.cbegin(); heard != heard_.cend(); ++heard) {
            QHash<size_t, int>& earlier = earlierAnswers_[heard.key()];
            for (const size_t answer : heard.value()) {
                int& kept = earlier[answer];
                kept = qMax(kept, until);
            }
        }
    }
    unansweredAt_.clear();
    staleFrom_.clear();
    heard_.clear();
    lastAsked_.reset();
    ForgetGone(now);
}

void ReadBackJudge::LinkDropped()
{
    heard_.clear();
    earlierAnswers_.clear();
}

void ReadBackJudge::ForgetGone(int now)
{
    // A deadline equal to now is already over, as in the strict tests of MayBeStale and MayBeCopy,
    // so dropping it changes no verdict from now on.
    earlierDue_.removeIf([now](const QHash<qint32, int>::iterator& due) { return due.value() <= now; });
    for (auto address = earlierAnswers_.begin(); address != earlierAnswers_.end();) {
        address->removeIf([now](const QHash<size_t, int>::iterator& until) { return until.value() <= now; });
        address = address->isEmpty() ? earlierAnswers_.erase(address) : std::next(address);
    }
}

qsizetype ReadBackJudge::EarlierAnswersKept() const
{
    qsizetype kept = 0;
    for (const QHash<size_t, int>& answers : earlierAnswers_)
        kept += answers.size();
    return kept;
}

} // namespace morva

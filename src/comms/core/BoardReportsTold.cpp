/*
 * Rations boxes per kind of report, counting against a limit that lasts until the hash is cleared.
 */
#include "comms/core/BoardReportsTold.h"

namespace morva {

BoardReportsTold::Telling BoardReportsTold::Tell(const QString& kind, const QString& report, const QString& name)
{
    Kind& k = kinds_[kind];
    // A repeat is refused without raising notShown, which counts only distinct reports over the
    // limit.
    if (k.reports.contains(report))
        return {.show = false, .told = int(k.reports.size()), .names = k.names};
    if (k.reports.size() >= ToldOfAKind) {
        ++k.notShown;
        return {.show = false, .told = int(k.reports.size()), .names = k.names};
    }
    k.reports.append(report);
    k.names.append(name);
    return {.show = true, .told = int(k.reports.size()), .names = k.names};
}

qsizetype BoardReportsTold::size() const
{
    qsizetype n = 0;
    for (const Kind& k : kinds_)
        n += k.reports.size();
    return n;
}

qint64 BoardReportsTold::NotShown(const QString& kind) const
{
    // constFind keeps a mere question from adding an empty kind, as operator[] would.
    const auto found = kinds_.constFind(kind);
    return found == kinds_.constEnd() ? 0 : found->notShown;
}

} // namespace morva

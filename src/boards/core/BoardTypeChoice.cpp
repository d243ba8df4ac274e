/*
 * Keeps the rows behind the hand-choice list and turns a picked index into an identification. The
 * names, the preselection and the choice all refer to the rows built last, so RebuildBoardList has
 * to run first; until then every index is refused.
 */
#include "boards/core/BoardTypeChoice.h"

#include "boards/core/BoardIdentifier.h"
#include "instructions/core/CurrentBoard.h"
#include "shell/core/services/Services.h"

namespace morva {

BoardTypeChoice::BoardTypeChoice(BoardIdentifier& identifier, const TargetBoard& board, const ProgramRun* run)
    : identifier_(identifier), board_(board), run_(run)
{
}

void BoardTypeChoice::RebuildBoardList()
{
    rows_ = BuildBoardTypeList(board_.CurrentDialect(), run_);
}

QStringList BoardTypeChoice::Names() const
{
    QStringList names;
    names.reserve(rows_.size());
    for (const BoardTypeRow& row : rows_)
        names.append(row.name);
    return names;
}

int BoardTypeChoice::Preselection(int current) const
{
    // Both sides are upper-cased because the name tables differ in case, as "RAROR" and "RarOR"
    // do.
    const QString board = board_.CurrentBoardName().toUpper();
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_.at(i).name.toUpper() == board)
            return i;
    }
    return current;
}

bool BoardTypeChoice::Choose(int index)
{
    if (index < 0 || index >= rows_.size() || identifier_.BoardLinked()) {
        Beep();
        return false;
    }
    // A copy: the identification changes the dialect, which rebuilds the table.
    const QByteArray record = rows_.at(index).record;
    identifier_.IdentifyBoard(record);
    // True means the record was handed over; a record the identification refuses still returns
    // true.
    return true;
}

} // namespace morva

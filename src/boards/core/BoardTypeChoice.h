#pragma once
// The choice of a board model by hand: the table of models as the list shows it, the model the
// list preselects, and what choosing one does. The Board Type dialog shows it.
#include "boards/core/BoardTypeTable.h"

#include <QStringList>

namespace morva {

class BoardIdentifier;
class TargetBoard;

class BoardTypeChoice {
public:
    // board: the board's name and the dialect in force; run: the program's, whose "/GoRarOR"
    // switch adds the "RarOR" model (none: no switches).
    BoardTypeChoice(BoardIdentifier& identifier, const TargetBoard& board, const ProgramRun* run = nullptr);

    // Builds the table anew for the dialect in force and the command line.
    void RebuildBoardList();

    const QList<BoardTypeRow>& Rows() const { return rows_; }
    QStringList Names() const;

    // The first model whose name is the board's name (BoardName), case ignored; current when
    // none is.
    int Preselection(int current) const;

    // Hands the model's record to the identification. Refused with a beep, and false, when no
    // model is chosen (-1) or while a board is linked: the linked board's identity stays.
    bool Choose(int index);

private:
    BoardIdentifier& identifier_;
    const TargetBoard& board_;
    const ProgramRun* run_;
    QList<BoardTypeRow> rows_;
};

} // namespace morva

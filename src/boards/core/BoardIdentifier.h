#pragma once
// What the Board Type dialog needs of the board link: whether a board is linked now, and the
// identification of a hand-chosen model as if such a board had answered. The board link
// implements it; app/ hands it to the dialog.
#include <QByteArray>
#include <QList>

namespace morva {

class BoardIdentifier {
public:
    virtual ~BoardIdentifier() = default;

    // True while a board is linked (connecting, connected or running).
    virtual bool BoardLinked() const = 0;

    // Sets the program up from the record (BoardTypeTable.h) as for a board that reported it:
    // memory sizes, timers, I/O panel, analog and NVEM0 set-up, board name, dialect. A record the
    // identification refuses (no data memory) leaves the board unidentified, with its message.
    virtual void IdentifyBoard(const QByteArray& record) = 0;
};

} // namespace morva

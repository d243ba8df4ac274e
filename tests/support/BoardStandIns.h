#pragma once
// Recording stand-ins of the boards' interfaces for tests.
#include "boards/core/BoardIdentifier.h"

#include <QByteArray>
#include <QList>

namespace morva {

// The board link: no board is linked unless a test says so, and every record handed over is recorded.
class StandInBoardIdentifier : public BoardIdentifier {
public:
    bool BoardLinked() const override { return linked; }
    void IdentifyBoard(const QByteArray& record) override { records.append(record); }

    bool linked = false;
    QList<QByteArray> records; // oldest first
};

} // namespace morva
